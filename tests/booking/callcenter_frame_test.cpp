// The booking frame's call-centre data, the registration cancel, the back-office buttons and
// windows, the operator information pages and the traveller typing aids, against the stand-in.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "booking/callcenter_history_form.h"
#include "booking/callcenter_rules.h"
#include "booking/notes_frame.h"
#include "booking/operator_info_frame.h"
#include "support/booking_fixture.h"
#include "support/booking_support.h"
#include "ui/message_box.h"
#include "xmlclient/booking_requests.h"

namespace {

class CallcenterFrame : public BookingFrameTest {
protected:
    void SetUp() override {
        BookingFrameTest::SetUp();
        host.session.FServerBackoffice = true;
    }
    void Show(const char* bkc) {
        frame->ShowBuchung(DisplayOfBooking(host.session.FHeader, QLatin1String(bkc)));
        server.ClearRequests();
        MessageBox::ClearShown();
    }
    QLineEdit* Edit(const char* name) { return Find<QLineEdit>(name); }
    QPushButton* Button(const char* name) { return Find<QPushButton>(name); }
    static QByteArray Reply(const char* admin) {
        return QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\r\n<QvdXmlResponse ver=\"1.0\">\r\n") + admin +
               "\r\n</QvdXmlResponse>\r\n";
    }
};

TEST_F(CallcenterFrame, UnlockTypeAndLockSavesTheChangeWithEscapedTexts) {
    NewFrame();
    Show("20417");
    TQVDResponse* shown = frame->Response.get();
    frame->pbCallCenterClick();
    EXPECT_EQ(Button("pbCallCenter")->text(), QStringLiteral("übernehmen"));
    EXPECT_FALSE(Edit("dfCCRemark")->isReadOnly());
    EXPECT_FALSE(Edit("dfCCMA")->isReadOnly()) << "a user without expedient names the agent";
    EXPECT_TRUE(Button("btnCCRemark")->isEnabled());
    EXPECT_TRUE(Find<QComboBox>("cmbCCStatus")->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), Edit("dfCCMA"));

    Edit("dfCCMA")->setText("MAYER");
    Edit("dfCCRemark")->setText("A&O Rückruf");
    Edit("dfMobil")->setText("+49 171");
    Find<QComboBox>("cmbCCStatus")->setCurrentIndex(6);
    Find<QPlainTextEdit>("MemoKommentar")->setPlainText("Zeile 1\n+49 & mehr");
    frame->pbCallCenterClick();

    ASSERT_EQ(Documents().size(), 1);
    const QByteArray sent = Documents().at(0);
    EXPECT_TRUE(sent.contains("<admin typ=\"change\" sub=\"\" opt=\"\" bkc=\"20417\" ><comment></comment>"))
        << sent.constData();
    EXPECT_TRUE(sent.contains("mob=\"+49 171\" ast=\"255\" arm=\"A%26O R\xfc" "ckruf\" anm=\"MAYER\" >"
                              "<info itc=\"2\" ><line id=\"1\" >Zeile 1</line><line id=\"2\" >%2B49 %26 mehr</line>"
                              "</info></attachment></admin>"))
        << sent.constData();
    EXPECT_TRUE(MessageBox::ShownTexts().isEmpty());
    EXPECT_EQ(Button("pbCallCenter")->text(), QStringLiteral("Callcenter"));
    EXPECT_TRUE(Edit("dfCCRemark")->isReadOnly());
    EXPECT_FALSE(Find<QComboBox>("cmbCCStatus")->isEnabled());
    EXPECT_TRUE(Find<QPlainTextEdit>("MemoKommentar")->toPlainText().isEmpty());
    EXPECT_EQ(frame->Response.get(), shown) << "the change answer never replaces the booking's answer";
    EXPECT_EQ(TQVDResponse::ValueOf(frame->Response->Admin.get(), "bkc"), "20417");

    // The wish: unlocked, typed, saved through the same request.
    frame->pbKdWunschClick();
    EXPECT_EQ(Button("pbKdWunsch")->text(), QStringLiteral("übernehmen"));
    EXPECT_TRUE(Edit("dfKDWunsch")->isEnabled());
    Edit("dfKDWunsch")->setText("Meer & Sonne");
    frame->pbKdWunschClick();
    ASSERT_EQ(Documents().size(), 2);
    EXPECT_TRUE(Documents().at(1).contains("bkc=\"20417\" ><comment>Meer %26 Sonne</comment>"));
    EXPECT_EQ(Button("pbKdWunsch")->text(), QStringLiteral("KD-Wunsch"));
    EXPECT_FALSE(Edit("dfKDWunsch")->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), Button("pbKdWunsch"));
}

TEST_F(CallcenterFrame, TheWishOfANewBookingTravelsWithTheMaskAndIsShownAgain) {
    NewFrame();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    THalvexFillQVDParams fill;
    fill.Header = host.session.FHeader;
    fill.Header.Typ = QStringLiteral("info");
    fill.Typ = QStringLiteral("fillqvd");
    fill.Hsc = QStringLiteral("H10001-2-20270607");
    fill.Rem = QStringLiteral("QMRW");
    fill.Epc = QStringLiteral("2");
    frame->FillFromAngebot(fill);
    ASSERT_TRUE(Edit("dfAnmeldungsnr")->text().isEmpty()) << "a new booking has no number yet";
    server.ClearRequests();

    // "KD-Wunsch", the wish, "übernehmen": nothing to save it with yet.
    QTest::mouseClick(Button("pbKdWunsch"), Qt::LeftButton);
    ASSERT_TRUE(Edit("dfKDWunsch")->hasFocus());
    QTest::keyClicks(Edit("dfKDWunsch"), QStringLiteral("Zimmer mit Meerblick & Balkon"));
    QTest::mouseClick(Button("pbKdWunsch"), Qt::LeftButton);
    EXPECT_TRUE(Documents().isEmpty());
    EXPECT_TRUE(MessageBox::ShownTexts().isEmpty());

    // The names, then "Senden".
    QTest::mouseClick(Edit("dfName"), Qt::LeftButton);
    QTest::keyClicks(Edit("dfName"), QStringLiteral("meier"));
    QTest::mouseClick(Button("pbDUE"), Qt::LeftButton);
    ASSERT_FALSE(Documents().isEmpty());
    const QByteArray sent = Documents().first();
    EXPECT_TRUE(sent.contains("anm=\"\" /><comment>Zimmer mit Meerblick & Balkon</comment></admin>")) << sent.constData();
    const QString bkc = Edit("dfAnmeldungsnr")->text();
    ASSERT_FALSE(bkc.isEmpty());
    EXPECT_EQ(Edit("dfKDWunsch")->text(), QStringLiteral("Zimmer mit Meerblick & Balkon")) << "the answer keeps the wish";

    // Shown again later, the booking still has it.
    frame->pbClearClick();
    EXPECT_TRUE(Edit("dfKDWunsch")->text().isEmpty());
    Show(bkc.toLatin1().constData());
    EXPECT_EQ(Edit("dfName")->text(), QStringLiteral("MEIER"));
    EXPECT_EQ(Edit("dfKDWunsch")->text(), QStringLiteral("Zimmer mit Meerblick & Balkon"));
}

TEST_F(CallcenterFrame, TheCommentPanelGoesWithTheEditModeThatOpenedIt) {
    // Locking saves the typed comment; emptying the mask drops it.
    const struct {
        const char* button;
        int saves;
    } ways[] = {{"pbCallCenter", 1}, {"pbClear", 0}};
    for (const auto& way : ways) {
        NewFrame();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        Show("20417");
        QTest::mouseClick(Button("pbCallCenter"), Qt::LeftButton);
        QTest::mouseClick(Button("btnCCRemark"), Qt::LeftButton);
        auto* panel = Find<QWidget>("PanelKommentar");
        ASSERT_TRUE(panel->isVisible()) << way.button;
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Rueckruf morgen"));
        QTest::mouseClick(Button(way.button), Qt::LeftButton);
        EXPECT_FALSE(panel->isVisible()) << way.button;
        ASSERT_EQ(Documents().size(), way.saves) << way.button;
        if (way.saves)
            EXPECT_TRUE(Documents().at(0).contains("<line id=\"1\" >Rueckruf morgen</line>")) << Documents().at(0).constData();
        EXPECT_TRUE(Find<QPlainTextEdit>("MemoKommentar")->toPlainText().isEmpty()) << way.button;
    }
}

TEST_F(CallcenterFrame, TypedQuotesReachTheWishButNoFieldThatTravelsUnescaped) {
    NewFrame();
    Show("20417");
    QTest::mouseClick(Button("pbKdWunsch"), Qt::LeftButton);
    ASSERT_TRUE(Edit("dfKDWunsch")->hasFocus());
    QTest::keyClicks(Edit("dfKDWunsch"), QStringLiteral("1+1 \"x<\""));
    EXPECT_EQ(Edit("dfKDWunsch")->text(), QStringLiteral("1+1 \"x\"")) << "'<' alone would still reshape it";
    QTest::mouseClick(Button("pbKdWunsch"), Qt::LeftButton);
    ASSERT_EQ(Documents().size(), 1);
    EXPECT_TRUE(Documents().at(0).contains("<comment>1%2B1 %22x%22</comment>")) << Documents().at(0).constData();

    // The call-centre remark and the customer's fields go unescaped into the mask's request.
    QTest::mouseClick(Button("pbCallCenter"), Qt::LeftButton);
    for (const char* name : {"dfCCRemark", "dfEmail", "dfName"}) {
        QLineEdit* field = Edit(name);
        field->clear();
        field->setFocus();
        QTest::keyClicks(field, QStringLiteral("A\"B<C>D"));
        EXPECT_EQ(field->text(), QStringLiteral("ABCD")) << name;
    }
}

TEST_F(CallcenterFrame, ChangeAnswersThatDidNotStoreShowTheRetryBoxAndKeepWhatWasTyped) {
    const struct {
        const char* name;
        QByteArray answer;
        bool saved;
    } cases[] = {
        {"rtc 1", Reply("<admin typ=\"change\" bkc=\"20417\" rtc=\"1\" >"), true},
        {"rtc 0", Reply("<admin typ=\"change\" bkc=\"20417\" rtc=\"0\" >"), false},
        {"no admin element", Reply("<result txt=\"x\" />"), false},
    };
    for (const auto& c : cases) {
        NewFrame();
        Show("20417");
        frame->pbCallCenterClick();
        Edit("dfCCRemark")->setText("Notiz");
        Find<QPlainTextEdit>("MemoKommentar")->setPlainText("Memo");
        server.Queue(standin::Reply::Plain(c.answer));
        frame->pbCallCenterClick();
        EXPECT_EQ(MessageBox::ShownTexts(), c.saved ? QStringList() : QStringList{kSaveFailedRetryText}) << c.name;
        EXPECT_EQ(Find<QPlainTextEdit>("MemoKommentar")->toPlainText(), c.saved ? "" : "Memo") << c.name;
        frame->pbCallCenterClick();   // unlocked again
        EXPECT_EQ(Edit("dfCCRemark")->text(), c.saved ? "" : "Notiz") << c.name;
        EXPECT_EQ(TQVDResponse::ValueOf(frame->Response->Admin.get(), "bkc"), "20417") << c.name;
    }
}

TEST_F(CallcenterFrame, LockingWithoutABookingSendsNothing) {
    NewFrame();
    frame->pbCallCenterClick();
    frame->pbCallCenterClick();
    EXPECT_EQ(MessageBox::ShownTexts(), QStringList{kSaveFailedShowAgainText});
    frame->pbKdWunschClick();
    frame->pbKdWunschClick();
    EXPECT_EQ(MessageBox::ShownTexts().size(), 2);
    EXPECT_TRUE(server.Requests().empty());

    // An answer without registration number: nothing sent, nothing shown.
    MessageBox::ClearShown();
    frame->Response = std::make_unique<TQVDResponse>();
    ParseQVDResponse(QString::fromLatin1(Reply("<admin typ=\"through\" bkc=\"\" rtc=\"1\" >")), frame->Response.get());
    frame->pbCallCenterClick();
    frame->pbCallCenterClick();
    EXPECT_TRUE(MessageBox::ShownTexts().isEmpty());
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(CallcenterFrame, AUserWithExpedientCannotChangeTheAgent) {
    host.session.FUser.Expedient = QStringLiteral("EX9");
    NewFrame();
    frame->pbCallCenterClick();
    EXPECT_TRUE(Edit("dfCCMA")->isReadOnly());
    EXPECT_EQ(Edit("dfCCMA")->text(), "EX9");
    EXPECT_FALSE(Edit("dfEmail")->isReadOnly());
}

TEST_F(CallcenterFrame, CancelOfARegistration) {
    const struct {
        const char* name;
        QByteArray answer;
        const char* listedSA;   // the service's caption of "SA"; "": a list without it; nullptr: no list
        const char* status;
        const char* box;
    } cases[] = {
        {"rtc 25", "<VembaXmlResponse>\r\n<booking rtc=\"25\" >\r\n</VembaXmlResponse>", nullptr, "Anmeldungsstorno",
         nullptr},
        {"rtc 25 with the service's list", "<VembaXmlResponse>\r\n<booking rtc=\"25\" >\r\n</VembaXmlResponse>",
         "Storniert (A)", "Storniert (A)", nullptr},
        {"rtc 25, the service's list without SA", "<VembaXmlResponse>\r\n<booking rtc=\"25\" >\r\n</VembaXmlResponse>",
         "", "Anmeldungsstorno", nullptr},
        {"rtc 0", "<VembaXmlResponse>\r\n<booking rtc=\"0\" >\r\n</VembaXmlResponse>", nullptr, "Anmeldung", "0"},
        {"no rtc", "<VembaXmlResponse>\r\n<price ttp=\"1\" />\r\n</VembaXmlResponse>", nullptr, "Anmeldung", ""},
    };
    for (const auto& c : cases) {
        host.session.FBuchungsStatus.reset();
        NewFrame();
        // In the main window the booking tabs' bar comes after the mask.
        auto* tabBar = new QLineEdit(window.get());
        window->layout()->addWidget(tabBar);
        tabBar->show();
        Show("20388");
        ASSERT_TRUE(Button("pbStatus")->isEnabled()) << c.name;
        if (c.listedSA) {
            host.session.FBuchungsStatus = std::make_unique<TVembaList>();
            host.session.FBuchungsStatus->AddObject("A", std::make_unique<TStringObject>("Anmeldung"));
            if (*c.listedSA)
                host.session.FBuchungsStatus->AddObject("SA", std::make_unique<TStringObject>(c.listedSA));
        }
        server.Queue(standin::Reply::Plain(c.answer));
        QTest::mouseClick(Button("pbStatus"), Qt::LeftButton);
        ASSERT_EQ(Documents().size(), 1) << c.name;
        EXPECT_TRUE(Documents().at(0).contains(
            "typ=\"booking\"") && Documents().at(0).contains(
            "<booking typ=\"cancel\" bkc=\"20388\" tml=\"T1\" prd=\"no\" rem=\"QVDD\" toc=\"\" ></booking>"))
            << Documents().at(0).constData();
        EXPECT_EQ(Edit("dfStatus")->text(), QString::fromUtf8(c.status)) << c.name;
        EXPECT_EQ(Button("pbStatus")->isEnabled(), c.box != nullptr) << c.name;
        // The clicked button may have gone; the keyboard stays in the mask.
        QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focus && focus->isEnabled() && frame->isAncestorOf(focus)) << c.name;
        QTest::keyClicks(focus, QStringLiteral("ba"));
        EXPECT_EQ(Edit("dfAktion")->text(), c.box ? QString() : QStringLiteral("BA")) << c.name;
        EXPECT_EQ(MessageBox::ShownTexts(),
                  c.box ? QStringList{kCancelFailedText.arg(QLatin1String(c.box))} : QStringList())
            << c.name;
    }
    host.session.FBuchungsStatus.reset();
}

TEST_F(CallcenterFrame, ButtonsAfterEveryShownAnswer) {
    const struct {
        const char* bkc;
        bool server, office;
        bool pay, history, backoffice;
        int statusRequests;
    } cases[] = {
        {"20417", true, false, true, true, true, 1},
        {"20388", true, false, true, true, false, 1},   // btc 2
        {"20388", true, true, true, true, true, 1},
        {"20417", false, false, false, false, false, 0},
        {"20417", false, true, false, false, true, 0},
    };
    for (const auto& c : cases) {
        host.session.FServerBackoffice = c.server;
        host.session.FHalvexOffice = c.office;
        NewFrame();
        server.ClearRequests();
        THalvexFillQVDParams p;
        p.Header = host.session.FHeader;
        p.Header.Typ = QStringLiteral("admin");
        p.Typ = QStringLiteral("display");
        p.Bkc = QLatin1String(c.bkc);
        frame->ShowBuchung(p);
        const QString name = QStringLiteral("%1 %2 %3").arg(c.bkc).arg(c.server).arg(c.office);
        EXPECT_EQ(Button("btnZahlungsinfo")->isEnabled(), c.pay) << name.toStdString();
        EXPECT_EQ(Button("btnCallcenterHistorie")->isEnabled(), c.history) << name.toStdString();
        EXPECT_EQ(Button("btnBackoffice")->isEnabled(), c.backoffice) << name.toStdString();
        int status = 0;
        for (const QByteArray& d : Documents())
            status += d.contains(QByteArray("<backoffice typ=\"backoffice\" bkc=\"") + c.bkc +
                                 "\" subtyp=\"status\" che=\"0\"></backoffice>");
        EXPECT_EQ(status, c.statusRequests) << name.toStdString();
    }
}

TEST_F(CallcenterFrame, PaymentInformationFromTheBackOfficeDetail) {
    const struct {
        const char* bkc;
        const char* account;
        const char* card;
    } cases[] = {{"20417", "1234567890", ""}, {"20388", "", "4111111111111111"}};
    for (const auto& c : cases) {
        NewFrame();
        Show(c.bkc);
        QHash<QString, QString> seen;
        QString text;
        OnNextDialog([&](QWidget* dialog) {
            for (auto* e : dialog->findChildren<QLineEdit*>())
                seen.insert(e->objectName(), e->text());
            text = dialog->findChild<QLabel*>("stTxt")->text();
            dialog->findChild<QPushButton*>("pbClose")->click();
        });
        frame->btnZahlungsinfoClick();
        ASSERT_EQ(Documents().size(), 1);
        EXPECT_TRUE(Documents().at(0).contains(QByteArray("<backoffice typ=\"detail\" bkc=\"") + c.bkc +
                                               "\" subtyp=\"\" che=\"1\"><callcenter ast="))
            << Documents().at(0).constData();
        EXPECT_EQ(seen.value("dfAno"), QLatin1String(c.account)) << c.bkc;
        EXPECT_EQ(seen.value("dfCnb"), QLatin1String(c.card)) << c.bkc;
        EXPECT_EQ(seen.value("dfCur"), "EUR");
        EXPECT_EQ(text, "Zahlungsinformationen dargestellt");
        EXPECT_EQ(seen.size(), 12);
    }
}

TEST_F(CallcenterFrame, HistoryPagesThroughTheServiceAndAFailedPageChangesNothing) {
    NewFrame();
    Show("20417");
    QStringList lines;
    OnNextDialog([&](QWidget* dialog) {
        auto* form = qobject_cast<TfrmCallcenterHistorie*>(dialog);
        auto nav = [&] {
            lines << QStringLiteral("%1 | %2%3%4%5 | %6")
                         .arg(form->lblNavigation->text())
                         .arg(form->btnFirst->isEnabled())
                         .arg(form->btnBack->isEnabled())
                         .arg(form->btnNext->isEnabled())
                         .arg(form->btnLast->isEnabled())
                         .arg(form->grdDetails->RowCount() - 1);
        };
        nav();
        lines << form->MemoKommentar->toPlainText();
        form->btnNext->click();
        nav();
        form->btnLast->click();
        nav();
        server.Queue(standin::Reply::ServiceError("9", "kaputt"));
        form->btnBack->click();
        nav();
        lines << QString::number(form->FStart) << form->grdDetails->Cells(1, 1);
        form->MainCloseBtn->click();
    });
    frame->btnCallcenterHistorieClick();
    EXPECT_EQ(lines, (QStringList{"1 bis 20 von 45 | 0011 | 20", "Kunde rief an, Eintrag 1.\nRückruf zugesagt.",
                                  "21 bis 40 von 45 | 1111 | 20",
                                  "41 bis 45 von 45 | 1100 | 5",
                                  "41 bis 45 von 45 | 1100 | 5", "41", "41"}));
    const QList<QByteArray> docs = Documents();
    ASSERT_EQ(docs.size(), 4);
    EXPECT_TRUE(docs.at(0).contains("<backoffice typ=\"callcenter\" bkc=\"20417\" subtyp=\"list\" che=\"0\">"
                                    "<navigation tsc=\"1\" tmc=\"20\" /></backoffice>"));
    EXPECT_TRUE(docs.at(1).contains("<navigation tsc=\"21\" tmc=\"20\" />"));
    EXPECT_TRUE(docs.at(2).contains("<navigation tsc=\"41\" tmc=\"20\" />"));
    EXPECT_TRUE(docs.at(3).contains("<navigation tsc=\"21\" tmc=\"20\" />"));
    EXPECT_EQ(MessageBox::ShownBoxes().size(), 1) << "the failed page reaches the error display";
}

TEST_F(CallcenterFrame, HistoryRowsCommentsAndAnEmptyAnswer) {
    NewFrame();
    TfrmCallcenterHistorie form(nullptr, host);
    TQVDBackofficeResponseList list;
    ParseBackofficeResponse(QStringLiteral("<backoffice rcc=\"2\" >\r\n"
                                           "<callcenter id=\"7\" anm=\"A\" crd=\"2024-03-05\" crt=\"1\" arm=\"x\" sts=\"B\" "
                                           "ast=\"255\">\r\n<line>M&uuml;ller &amp; Co</line>\r\n</callcenter>\r\n"
                                           "<callcenter id=\"8\" anm=\"B\" crd=\"2024-03-06\" crt=\"2\" arm=\"y\" sts=\"A\" "
                                           "ast=\"1\">\r\n</callcenter>\r\n</backoffice>\r\n</x>"),
                            &list);
    form.CreateHistoryAnzeige(list);
    EXPECT_EQ(form.grdDetails->Cells(7, 1), "erledigt");
    EXPECT_EQ(form.grdDetails->Cells(3, 1), "05.03.2024");
    EXPECT_EQ(form.MemoKommentar->toPlainText(), "Müller & Co");
    EXPECT_FALSE(form.grdDetails->CellItem(0, 1)->icon().isNull());
    EXPECT_EQ(form.grdDetails->CellItem(0, 1)->toolTip(), "Weitere Informationen verfügbar");
    form.grdDetails->setCurrentCell(1, 2);
    EXPECT_TRUE(form.MemoKommentar->toPlainText().isEmpty());
    EXPECT_TRUE(form.grdDetails->CellItem(0, 2)->icon().isNull());

    TQVDBackofficeResponseList none;
    ParseBackofficeResponse(QString(), &none);
    form.CreateHistoryAnzeige(none);
    EXPECT_EQ(form.lblNavigation->text(), "Keine Einträge gefunden!");
    EXPECT_EQ(form.grdDetails->RowCount(), 2);
    EXPECT_TRUE(form.grdDetails->Cells(1, 1).isEmpty()) << "no row of the earlier answer stays";
    EXPECT_FALSE(form.btnNext->isEnabled());
}

TEST_F(CallcenterFrame, TheKeyboardStaysOnThePageButtonsAtTheLastPage) {
    NewFrame();
    // In the main window the booking tabs' bar comes after the mask.
    auto* tabBar = new QLineEdit(window.get());
    window->layout()->addWidget(tabBar);
    tabBar->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    Find<QComboBox>("cmbVA")->setEditText("SUN");
    Edit("dfAktion")->setText("VI");
    QTest::keyClick(Edit("dfAktion"), Qt::Key_Return);
    TframQVDVAInfo* info = frame->InfoFrame();
    ASSERT_TRUE(info->isVisible());
    QTest::mouseClick(info->pbForward, Qt::LeftButton);
    QTest::mouseClick(info->pbForward, Qt::LeftButton);
    ASSERT_TRUE(info->memInfo->toPlainText().startsWith("Seite 3 von 3"));
    ASSERT_FALSE(info->pbForward->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), info->pbBack);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_TRUE(info->memInfo->toPlainText().startsWith("Seite 2 von 3")) << info->memInfo->toPlainText().toStdString();
    QTest::mouseClick(info->pbBack, Qt::LeftButton);
    ASSERT_FALSE(info->pbBack->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), info->pbForward);
    EXPECT_TRUE(tabBar->text().isEmpty());
}

TEST_F(CallcenterFrame, OperatorInformationPagesForwardFromTheLastPagesValues) {
    NewFrame();
    Find<QComboBox>("cmbVA")->setEditText("SUN");
    Edit("dfAktion")->setText("VI");
    frame->pbDUEClick();
    TframQVDVAInfo* info = frame->InfoFrame();
    ASSERT_TRUE(info->isVisible());
    auto state = [&] {
        return QStringLiteral("%1 %2 %3")
            .arg(info->memInfo->toPlainText().section('\n', 0, 0))
            .arg(info->pbBack->isEnabled())
            .arg(info->pbForward->isEnabled());
    };
    QStringList seen{state()};
    server.ClearRequests();
    info->pbForward->click();
    seen << state();
    info->pbForward->click();
    seen << state();
    server.Queue(standin::Reply::ServiceError("9", "kaputt"));
    info->pbBack->click();
    seen << state();
    info->pbBack->click();
    seen << state();
    EXPECT_EQ(seen, (QStringList{"Seite 1 von 3 0 1", "Seite 2 von 3 1 1", "Seite 3 von 3 1 0", "Seite 3 von 3 1 0",
                                 "Seite 2 von 3 1 1"}));
    const QList<QByteArray> docs = Documents();
    ASSERT_EQ(docs.size(), 4);
    EXPECT_TRUE(docs.at(0).contains("toc=\"SUN\" psn=\"\" pgc=\"+\"") && docs.at(0).contains("mst=\"P1\" bst=\"B1\" />"))
        << docs.at(0).constData();
    EXPECT_TRUE(docs.at(1).contains("pgc=\"+\"") && docs.at(1).contains("mst=\"P2\""));
    EXPECT_TRUE(docs.at(3).contains("pgc=\"-\"") && docs.at(3).contains("mst=\"P3\""));

    // Without a request the buttons do nothing.
    frame->pbClearClick();
    info->ShowInfo(nullptr, nullptr, QStringLiteral("x"));
    server.ClearRequests();
    info->RequestPage(QStringLiteral("+"));
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(CallcenterFrame, TravellerTypingAids) {
    NewFrame();
    TframQVDVAHinweise* notes = frame->NotesFrame();
    THalvexGrid* g1 = notes->grdPersonen1;
    THalvexGrid* g2 = notes->grdPersonen2;
    g1->setFocus();
    g1->setCurrentCell(0, 2);
    g1->SetCells(2, 1, "MEIER/ANNA");
    g1->setCurrentCell(0, 3);
    g2->SetCells(2, 1, "/OTTO");
    g2->setCurrentCell(0, 2);
    g2->setCurrentCell(0, 3);
    EXPECT_EQ(g2->Cells(2, 1), "MEIER/OTTO");

    g1->setFocus();
    Edit("dfBem")->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(Edit("dfName")->text(), "MEIER");
    EXPECT_EQ(Edit("dfVorname")->text(), "ANNA");

    g1->setFocus();
    g1->setCurrentCell(1, 1);
    QTest::keyClick(g1, Qt::Key_H, Qt::NoModifier);
    EXPECT_EQ(g1->Cells(1, 2), "h");
    EXPECT_EQ(g1->currentColumn(), 2);
    EXPECT_EQ(QApplication::focusWidget(), g1) << "the letter opens no editor in the name column";
    EXPECT_TRUE(g1->Cells(2, 2).isEmpty());
    g1->setCurrentCell(2, 1);
    QTest::keyClick(g1, Qt::Key_5, Qt::NoModifier);
    EXPECT_EQ(g1->currentColumn(), 1) << "a digit does not move on";
}

}  // namespace
