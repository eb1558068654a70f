#include "search_fixture.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "ui/message_box.h"
#include "shell/skin_manager.h"
#include "shell/skins.h"
#include "search/hotel_rating_window.h"
#include "search/search_frame.h"
#include "standin/default_answers.h"
#include "xmlclient/hotel_ratings.h"
#include "xmlclient/search_requests.h"

search_test::FakeHost::FakeHost()
{
    session.FHeader.Ver = QStringLiteral("1.0");
    session.FHeader.Usr = QStringLiteral("anna");
    session.FHeader.Pwd = QStringLiteral("geheim");
    session.FHeader.Lng = QStringLiteral("de");
    session.FHeader.Enc = QStringLiteral("text");
    for (const char* code : {"", "ALD", "BRT", "CVT"})
        session.FVeranstalter.Add(QString::fromLatin1(code));
    for (const char* code : {"", "MUC", "DUS", "FRA", "HAM"})
        session.FFlughaefen.Add(QString::fromLatin1(code));
    for (const char* code : {"H", "A", "P"})
        session.FUnterkuenfte.Add(QString::fromLatin1(code));
    const char* chains[][2] = {{"RIU", "Riu Hotels"}, {"IBE", "Iberostar"}, {"SOL", "Sol Meliá"}};
    for (const auto& chain : chains)
        session.FHotelketten.AddObject(QString::fromLatin1(chain[0]),
                                       std::make_unique<TStringObject>(QString::fromUtf8(chain[1])));
}

void SearchEnvironment::SetUp()
{
    ASSERT_TRUE(server.Start(0));
    server.SetDefaultAnswers(true);
    savedServer = TakeHalvexServer();
    SetHalvexServer(std::make_unique<THalvexServer>());
    HalvexServer()->SetServer(server.HostPort());
    HalvexServer()->SetScript(QStringLiteral("vembaxml.php"));
    HalvexServer()->SetZipped(false);
    savedPageSize = PageSize();
    Hotelbewertungen().clear();
    MessageBox::ClearShown();
}

void SearchEnvironment::TearDown()
{
    server.Stop();
    SetHalvexServer(std::move(savedServer));
    SetPageSize(savedPageSize);
    Hotelbewertungen().clear();
}

std::vector<QByteArray> SearchEnvironment::SearchDocuments() const
{
    std::vector<QByteArray> documents;
    for (const standin::RecordedRequest& r : server.Requests())
        documents.push_back(r.XmlDocument());
    return documents;
}

QByteArray Attribute(const QByteArray& xml, const QByteArray& element, const QByteArray& name)
{
    return standin::ElementAttribute(xml, element, name);
}

std::unique_ptr<TframKVX> ShownSearchFrame(THalvexHost& host)
{
    return ShownFrame(host, QSize(1024, 720));
}

std::unique_ptr<TframKVX> ShownFrame(THalvexHost& host, QSize size)
{
    auto frame = std::make_unique<TframKVX>(nullptr, host);
    frame->SetClock([] { return QDate(2026, 6, 1); });
    frame->resize(size);
    frame->show();
    frame->Init();
    frame->Autostart_Suche->stop();
    QTest::qWait(1);
    return frame;
}

void SearchFrameEnvironment::TearDown()
{
    frame.reset();
    SearchEnvironment::TearDown();
}

void ShownSearchWindow::SetUp()
{
    SearchEnvironment::SetUp();
    frame = ShownFrame(host, QSize(1280, 680));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
}

void ShownSearchWindow::TearDown()
{
    ReleaseHotelbewertung();
    SkinManager().SwitchOff();
    SearchFrameEnvironment::TearDown();
}

void SearchFrameEnvironment::Search()
{
    server.ClearRequests();
    QTest::mouseClick(frame->pbSuchen, Qt::LeftButton);
}

void ClickTab(TframKVX& frame, QWidget* page)
{
    QTabBar* bar = frame.pcData->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(frame.pcData->indexOf(page)).center());
    QTest::qWait(1);
}

void ClickHeader(QHeaderView* header, int section)
{
    const QPoint at(header->sectionViewportPosition(section) + header->sectionSize(section) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

QStringList EverySkinAndNone()
{
    QStringList skins = ListSkins(QStringLiteral(HALVEX_BINARY_DIR "/Skins"));
    skins.prepend(kNoSkinEntry);
    return skins;
}

bool PutSkinInForce(const QString& skin)
{
    if (skin == kNoSkinEntry) {
        SkinManager().SwitchOff();
        return true;
    }
    SkinManager().SkinDirectory = QStringLiteral(HALVEX_BINARY_DIR "/Skins");
    return SkinManager().TrySetSkin(skin);
}
