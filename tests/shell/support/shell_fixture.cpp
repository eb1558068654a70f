#include "shell_fixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimer>
#include <unistd.h>

#include "platform/ini_file.h"
#include "ui/message_box.h"
#include "platform/system_state.h"
#include "shell/login_dialog.h"
#include "shell/main_window.h"
#include "shell/progress_window.h"
#include "standin/default_answers.h"
#include "xmlclient/globales.h"
#include "xmlclient/search_requests.h"

namespace {

QStringList OperatorNames() {
    QStringList names;
    if (frmKVXMain)
        for (int i = 0; i < frmKVXMain->FVeranstalter.Count(); ++i)
            names << frmKVXMain->FVeranstalter.Strings(i);
    return names;
}

QByteArray Attribute(const QByteArray& xml, const QByteArray& element, const QByteArray& name) {
    const qsizetype at = xml.indexOf('<' + element + ' ');
    if (at < 0)
        return {};
    const qsizetype end = xml.indexOf('>', at);
    const QByteArray tag = xml.mid(at, end - at);
    const QByteArray key = ' ' + name + "=\"";
    const qsizetype p = tag.indexOf(key);
    if (p < 0)
        return {};
    const qsizetype from = p + key.size();
    return tag.mid(from, tag.indexOf('"', from) - from);
}

}  // namespace

void FakeSearchFrame::Init() {
    ++initCalls;
    LoadVeranstalter();
}

void FakeSearchFrame::LoadVeranstalter() { operators = OperatorNames(); }

void FakeBookingFrame::Init() {
    ++initCalls;
    LoadVeranstalter();
}

void FakeBookingFrame::LoadVeranstalter() { operators = OperatorNames(); }

void ShellEnvironment::SetUp() {
    ASSERT_TRUE(dir.isValid());
    savedDataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QDir(dir.path()).filePath("data").toUtf8());
    SetProgramFilePathForTests(QDir(dir.path()).filePath("halvex.exe"));
    SetInternetOfflineForTests(0);
    SetProgramStatusPauseForTests(0);
    MessageBox::ClearShown();
    ResetUserList();
    CurrentUserNr = 0;
    ASSERT_TRUE(server.Start(0));
    server.SetDefaultAnswers(true);
    WriteIni("[Server]\r\nvemba=" + server.HostPort().toLatin1() +
             "\r\n[Skripte]\r\nvemba=vembaxml.php\r\n[Sicherungsscheine]\r\nHost=" + server.HostPort().toLatin1() +
             "\r\n");

    TFrameFactory factory;
    factory.NewSearchFrame = [](QWidget* sheet, THalvexHost&) { return new FakeSearchFrame(sheet); };
    factory.NewBookingFrame = [](QWidget* sheet, THalvexHost&) { return new FakeBookingFrame(sheet); };
    factory.NewBookingsList = [](QWidget* page, THalvexHost&) { return new FakeBookingsList(page); };
    SetFrameFactory(std::move(factory));
}

void ShellEnvironment::TearDown() {
    SetFrameFactory({});
    server.Stop();
    SetInternetOfflineForTests(-1);
    SetProgramFilePathForTests({});
    SetProgramStatusPauseForTests(100);
    qputenv("XDG_DATA_HOME", savedDataHome);
    ResetUserList();
    CurrentUserNr = 0;
}

std::unique_ptr<TfrmKVXMain> ShellEnvironment::StartWindow(const QStringList& arguments) {
    // Test mode points the client at the stand-in (the word counts among the first parameters).
    QStringList all = QStringList{QStringLiteral("halvex.exe")} + arguments;
    if (!all.contains(QStringLiteral("test")))
        all.insert(std::min<qsizetype>(2, all.size()), QStringLiteral("test"));
    auto window = std::make_unique<TfrmKVXMain>(all);
    EXPECT_TRUE(window->FormCreate());
    return window;
}

void ShellEnvironment::WriteIni(const QByteArray& text) const {
    QFile file(ProgramIniPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

std::vector<SeenRequest> ShellEnvironment::Seen() const {
    std::vector<SeenRequest> seen;
    for (const standin::RecordedRequest& request : server.Requests()) {
        SeenRequest s;
        if (request.method == "GET") {
            s.root = "GET " + request.path;
        } else {
            const QByteArray xml = request.XmlDocument();
            s.root = Attribute(xml, "VembaXmlRequest", "typ");
            s.info = Attribute(xml, "info", "typ");
            s.sub = Attribute(xml, "info", "sub");
            s.usr = Attribute(xml, "VembaXmlRequest", "usr");
            s.pwd = Attribute(xml, "VembaXmlRequest", "pwd");
            s.ver = Attribute(xml, "VembaXmlRequest", "ver");
        }
        seen.push_back(s);
    }
    return seen;
}

QStringList ShellEnvironment::RequestKinds() const {
    QStringList kinds;
    for (const SeenRequest& s : Seen()) {
        if (s.root.startsWith("GET "))
            kinds << QString::fromLatin1(s.root);
        else if (s.info == "description")
            kinds << QStringLiteral("description/") + QString::fromLatin1(s.sub);
        else
            kinds << QString::fromLatin1(s.info);
    }
    return kinds;
}

void ShellEnvironment::RefuseUsers(std::function<bool(const QByteArray&, const QByteArray&)> refuse) {
    server.SetHandler([refuse](const standin::RecordedRequest& request) -> std::optional<standin::Reply> {
        const QByteArray xml = request.XmlDocument();
        if (Attribute(xml, "info", "typ") != "user")
            return std::nullopt;
        if (!refuse(Attribute(xml, "VembaXmlRequest", "usr"), Attribute(xml, "VembaXmlRequest", "pwd")))
            return std::nullopt;
        return standin::AnswerAsAsked(xml, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\r\n"
                                           "<VembaXmlResponse ver=\"1.0\">\r\n</VembaXmlResponse>\r\n");
    });
}

void WhenModalShows(std::function<bool(QWidget*)> wanted, std::function<void(QWidget*)> action) {
    auto* timer = new QTimer(qApp);
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, wanted, action] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (dialog && dialog->isVisible() && wanted(dialog)) {
            timer->stop();
            timer->deleteLater();
            action(dialog);
        } else if (++*tries > 500) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(10);
}

void WhenLoginDialogShows(std::function<void(TFLogIn*)> action) {
    WhenModalShows([](QWidget* w) { return qobject_cast<TFLogIn*>(w) != nullptr; },
                   [action](QWidget* w) { action(qobject_cast<TFLogIn*>(w)); });
}

TVembaCharterEntry FirstFlight(const THalvexHeader& header) {
    THalvexSearchParams p;
    p.Header = header;
    p.Header.Typ = QStringLiteral("search");
    p.Typ = QStringLiteral("charter");
    p.Sub = QStringLiteral("all");
    p.Out = QStringLiteral("detail");
    p.Epc = QStringLiteral("2");
    p.HomeXml = QStringLiteral("<home hmr=\"\" hmi=\"HAM\" hmx=\"\" />");
    p.DestinationXml = QStringLiteral("<destination dsr=\"\" dsi=\"PMI\" dsx=\"\" />");
    p.ItemTag = QStringLiteral("<charter");
    p.ItemEnd = QStringLiteral(">");
    p.SubItemTag = QStringLiteral("<trip");
    p.SubItemEnd = QStringLiteral("/>");
    p.Tmc = 250;
    TNavigation nav;
    TStringList result;
    GetSearchResult(p, nav, &result);
    TVembaCharterEntry entry;
    for (int i = 0; i < result.Count() && entry.Hsc.isEmpty(); ++i)
        if (auto* charter = result.ObjectAs<TVembaList>(i); charter && charter->SubItems && charter->SubItems->Count())
            entry.SetHsc(charter->SubItems->ItemAs<TVembaList>(0)->GetValue(QStringLiteral("hsc")));
    return entry;
}

QString CopyProgramAgainst(const QString& folder, const standin::Server& service, const QByteArray& extraIni) {
    const QDir d(folder);
    const QString program = d.filePath(QStringLiteral("halvex.exe"));
    if (!QFile::copy(QStringLiteral(HALVEX_BINARY_DIR "/halvex.exe"), program))
        return {};
    QFile ini(d.filePath(QStringLiteral("halvex.ini")));
    if (!ini.open(QIODevice::WriteOnly))
        return {};
    const QByteArray host = service.HostPort().toLatin1();
    ini.write("[Server]\r\nvemba=" + host + "\r\n[Sicherungsscheine]\r\nHost=" + host +
              "\r\n[Options]\r\nzipped=1\r\n" + extraIni);
    return program;
}

bool CopyWebEngineBeside(const QString& folder) {
    return QFile::copy(QStringLiteral(HALVEX_BINARY_DIR "/halvex_webengine.so"), QDir(folder).filePath(QStringLiteral("halvex_webengine.so")));
}

QProcessEnvironment ProgramEnvironment(const QString& folder, const QString& platform) {
    const QDir d(folder);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    env.insert(QStringLiteral("XDG_DATA_HOME"), d.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), d.filePath(QStringLiteral("config")));
    if (geteuid() == 0)
        env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
#if defined(__SANITIZE_ADDRESS__)
    // The engine's own code frees some objects with a size other than the one they were made with
    // and keeps others to the end: the program started here runs with that check off and with the
    // test programs' leak suppressions.
    const auto add = [&env](const QString& name, const QString& option) {
        const QString options = env.value(name);
        env.insert(name, (options.isEmpty() ? QString() : options + u':') + option);
    };
    add(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("new_delete_type_mismatch=0"));
    add(QStringLiteral("LSAN_OPTIONS"), QStringLiteral("suppressions=" HALVEX_FIXTURES "/../lsan.supp"));
#endif
    return env;
}

void StartFromStarter(QProcess& client, const QString& program, const QProcessEnvironment& env,
                      const QStringList& switches) {
    client.setProcessEnvironment(env);
    client.setWorkingDirectory(QFileInfo(program).path());
    client.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    client.start(program, QStringList{QStringLiteral("-LoadFromStarter"), QStringLiteral("test")} + switches +
                              QStringList{QStringLiteral("username=agentur1"), QStringLiteral("passwort=geheim"),
                                          QStringLiteral("expedient=EX1")});
}
