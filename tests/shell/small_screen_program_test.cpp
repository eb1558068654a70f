// The real program on a small logical screen (a large screen at 200 % or a laptop's at 150 %), on a
// display of its own with a window manager: the maximised main window fits the screen, and the tab
// bars and the buttons of the booking tab lie on the screen and take the clerk's clicks. The
// program's controls are found as a screen reader finds them, through the accessibility bus.
#include <gtest/gtest.h>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <unistd.h>

#include "standin/standin_server.h"
#include "support/program_display.h"
#include "support/shell_fixture.h"

namespace {

// Roles and states of the accessibility bus.
constexpr uint kRolePageTab = 37;
constexpr uint kRolePushButton = 43;
constexpr uint kRoleTable = 55;
constexpr uint kRoleTree = 65;
constexpr uint kRoleTreeTable = 66;
constexpr int kStateEnabled = 8;
// A page tab has the focus state while it is the current tab of its bar.
constexpr int kStateFocused = 12;
constexpr int kStateShowing = 25;

struct Node {
    QString bus;
    QString path;
};

// The program's objects on its accessibility bus.
class Accessibility {
public:
    // Connects to the accessibility bus that the session bus at sessionAddress names.
    bool Connect(const QString& sessionAddress) {
        QDBusConnection session = QDBusConnection::connectToBus(sessionAddress, QStringLiteral("program-session"));
        const QDBusMessage reply = session.call(QDBusMessage::createMethodCall(
            QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"), QStringLiteral("org.a11y.Bus"),
            QStringLiteral("GetAddress")));
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return false;
        FBus = QDBusConnection::connectToBus(reply.arguments().first().toString(), QStringLiteral("program-a11y"));
        return FBus.isConnected();
    }
    ~Accessibility() {
        QDBusConnection::disconnectFromBus(QStringLiteral("program-a11y"));
        QDBusConnection::disconnectFromBus(QStringLiteral("program-session"));
    }

    // The program's windows, once it has announced itself.
    std::vector<Node> Windows() {
        const std::vector<Node> apps =
            Children({QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("/org/a11y/atspi/accessible/root")});
        return apps.empty() ? std::vector<Node>{} : Children(apps.front());
    }
    std::vector<Node> Children(const Node& node) {
        std::vector<Node> children;
        const QDBusMessage reply = Call(node, QStringLiteral("org.a11y.atspi.Accessible"), QStringLiteral("GetChildren"));
        if (reply.arguments().isEmpty())
            return children;
        const QDBusArgument list = reply.arguments().first().value<QDBusArgument>();
        list.beginArray();
        while (!list.atEnd())
            children.push_back(RefOf(list));
        list.endArray();
        return children;
    }
    QString Name(const Node& node) {
        const QDBusMessage reply = Call(node, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                                        {QStringLiteral("org.a11y.atspi.Accessible"), QStringLiteral("Name")});
        return reply.arguments().isEmpty() ? QString()
                                           : reply.arguments().first().value<QDBusVariant>().variant().toString();
    }
    uint Role(const Node& node) {
        const QDBusMessage reply = Call(node, QStringLiteral("org.a11y.atspi.Accessible"), QStringLiteral("GetRole"));
        return reply.arguments().isEmpty() ? 0 : reply.arguments().first().toUInt();
    }
    bool Has(const Node& node, int state) {
        const QDBusMessage reply = Call(node, QStringLiteral("org.a11y.atspi.Accessible"), QStringLiteral("GetState"));
        if (reply.arguments().isEmpty())
            return false;
        const QList<uint> words = qdbus_cast<QList<uint>>(reply.arguments().first());
        return words.size() > state / 32 && (words.at(state / 32) & (1u << (state % 32)));
    }
    // The object's rectangle on the screen, in the program's logical pixels.
    QRect Extents(const Node& node) {
        const QDBusMessage reply =
            Call(node, QStringLiteral("org.a11y.atspi.Component"), QStringLiteral("GetExtents"), {uint(0)});
        if (reply.arguments().isEmpty())
            return {};
        const QDBusArgument box = reply.arguments().first().value<QDBusArgument>();
        int x = 0, y = 0, w = 0, h = 0;
        box.beginStructure();
        box >> x >> y >> w >> h;
        box.endStructure();
        return QRect(x, y, w, h);
    }

    // The objects on the screen named name (any name when it is null; with that role, unless 0), as a
    // walk through what the program's windows show meets them, past the cells of tables. Stops at
    // the first one when first is set.
    std::vector<Node> Shown(const QString& name, uint role, bool first) {
        std::vector<Node> found;
        std::vector<Node> todo = Windows();
        while (!todo.empty() && !(first && !found.empty())) {
            const Node node = todo.front();
            todo.erase(todo.begin());
            if (!Has(node, kStateShowing))
                continue;
            const uint own = Role(node);
            if ((name.isNull() || Name(node) == name) && (role == 0 || own == role))
                found.push_back(node);
            if (own == kRoleTable || own == kRoleTree || own == kRoleTreeTable)
                continue;
            for (const Node& child : Children(node))
                todo.push_back(child);
        }
        return found;
    }
    std::optional<Node> Find(const QString& name, uint role = 0) {
        const std::vector<Node> found = Shown(name, role, true);
        return found.empty() ? std::nullopt : std::optional<Node>(found.front());
    }
    // The cell of the first table on the screen whose text in column (from 0) is text.
    std::optional<Node> CellOfTable(const QString& text, int column) {
        const std::vector<Node> tables = Shown(QString(), kRoleTable, true);
        if (tables.empty())
            return std::nullopt;
        const QDBusMessage rows = Call(tables.front(), QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                                       {QStringLiteral("org.a11y.atspi.Table"), QStringLiteral("NRows")});
        const int count = rows.arguments().isEmpty() ? 0 : rows.arguments().first().value<QDBusVariant>().variant().toInt();
        for (int row = 0; row < count; ++row) {
            const QDBusMessage cell = Call(tables.front(), QStringLiteral("org.a11y.atspi.Table"),
                                           QStringLiteral("GetAccessibleAt"), {row, column});
            if (cell.arguments().isEmpty())
                continue;
            const Node node = RefOf(cell.arguments().first().value<QDBusArgument>());
            if (Name(node) == text)
                return node;
        }
        return std::nullopt;
    }
    std::optional<Node> WaitFor(const QString& name, uint role = 0, int ms = 15000) {
        QDeadlineTimer deadline(ms);
        while (!deadline.hasExpired()) {
            if (std::optional<Node> node = Find(name, role))
                return node;
            QTest::qWait(200);
        }
        return std::nullopt;
    }
    // Every object on the screen named name with that role, from left to right.
    std::vector<Node> FindAll(const QString& name, uint role) {
        std::vector<Node> found = Shown(name, role, false);
        std::sort(found.begin(), found.end(),
                  [this](const Node& a, const Node& b) { return Extents(a).x() < Extents(b).x(); });
        return found;
    }

private:
    QDBusMessage Call(const Node& node, const QString& interface, const QString& method, const QVariantList& args = {}) {
        QDBusMessage message = QDBusMessage::createMethodCall(node.bus, node.path, interface, method);
        message.setArguments(args);
        // An error answers nothing.
        const QDBusMessage reply = FBus.call(message, QDBus::Block, 5000);
        return reply.type() == QDBusMessage::ReplyMessage ? reply : QDBusMessage();
    }
    // A reference (bus name, object path) in an answer.
    static Node RefOf(const QDBusArgument& ref) {
        QString bus;
        QDBusObjectPath path;
        ref.beginStructure();
        ref >> bus >> path;
        ref.endStructure();
        return {bus, path.path()};
    }

    QDBusConnection FBus{QString()};
};

// A session bus of the test's own: the program's accessibility bus starts from it, so that
// programs on other displays never share it.
class SessionBus {
public:
    // What the bus starts (the accessibility bus and its registry) runs with this folder and display.
    bool Start(const QString& runtimeDir, const QString& display) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
        env.insert(QStringLiteral("DISPLAY"), display);
        FDaemon.setProcessEnvironment(env);
        FDaemon.start(QStringLiteral("dbus-daemon"),
                      {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (!FDaemon.waitForStarted(10000))
            return false;
        Address = QString::fromLatin1(FirstLine(FDaemon, 10000));
        return !Address.isEmpty();
    }
    ~SessionBus() {
        if (FDaemon.state() != QProcess::NotRunning) {
            FDaemon.terminate();
            if (!FDaemon.waitForFinished(3000))
                FDaemon.kill();
            FDaemon.waitForFinished(3000);
        }
    }
    QString Address;

private:
    QProcess FDaemon;
};

struct Screen {
    int width;
    int height;
    double scale;
};

void PrintTo(const Screen& s, std::ostream* os) { *os << s.width << "x" << s.height << " at " << s.scale * 100 << " %"; }

int CountOf(const std::vector<standin::RecordedRequest>& requests, const QByteArray& text) {
    int n = 0;
    for (const auto& r : requests)
        n += r.XmlDocument().contains(text) ? 1 : 0;
    return n;
}

class SmallScreenProgram : public ::testing::TestWithParam<Screen> {
protected:
    // The object's rectangle in screen pixels.
    QRect OnScreen(const Node& node) {
        const QRect r = a11y.Extents(node);
        const double s = GetParam().scale;
        return QRect(QPoint(int(std::lround(r.left() * s)), int(std::lround(r.top() * s))),
                     QSize(int(std::lround(r.width() * s)), int(std::lround(r.height() * s))));
    }
    // Clicks the middle of the object with the real pointer, after checking that the object lies
    // wholly on the screen.
    void Click(const Node& node, const QString& what, int button = 1) {
        const QRect r = OnScreen(node);
        EXPECT_TRUE(QRect(0, 0, GetParam().width, GetParam().height).contains(r))
            << what.toStdString() << " lies at " << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
        display->Xdotool({QStringLiteral("mousemove"), QString::number(r.center().x()), QString::number(r.center().y()),
                          QStringLiteral("click"), QString::number(button)});
        QTest::qWait(300);
    }
    // A right click on the tab opens its menu; its first item ("Neu") is chosen by its keys. The
    // menus of a program are no part of its windows on the accessibility bus; an open menu is a
    // window of its own on the screen, beside the framed ones. On a loaded machine the keys can
    // come before the menu holds the keyboard: the menu is then closed and opened again.
    bool MenuOpen() const {
        return !display->Xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--maxdepth"),
                                  QStringLiteral("1"), QStringLiteral("--class"), QStringLiteral("halvex")})
                    .trimmed()
                    .isEmpty();
    }
    void ChooseFirstItemOfMenu(const Node& tab, const QString& what, const std::function<bool()>& chosen) {
        for (int attempt = 0; attempt < 3 && !chosen(); ++attempt) {
            if (MenuOpen()) {
                display->Xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
                Until([&] { return !MenuOpen(); }, 5000);
            }
            Click(tab, what, 3);
            if (!Until([&] { return MenuOpen(); }))
                continue;
            QTest::qWait(300);
            display->Xdotool({QStringLiteral("key"), QStringLiteral("Down"), QStringLiteral("Return")});
            Until([&] { return chosen() && !MenuOpen(); }, 8000);
        }
        EXPECT_FALSE(MenuOpen()) << "the menu of the " << what.toStdString() << " stays open";
    }
    bool Until(const std::function<bool()>& done, int ms = 15000) {
        QDeadlineTimer deadline(ms);
        while (!deadline.hasExpired()) {
            if (done())
                return true;
            QTest::qWait(200);
        }
        return done();
    }

    std::unique_ptr<ProgramDisplay> display;
    Accessibility a11y;
};

TEST_P(SmallScreenProgram, TheWindowFitsAndItsTabBarsAndBookingButtonsTakeClicks) {
    const Screen screen = GetParam();
    display = std::make_unique<ProgramDisplay>(screen.width, screen.height);
    ASSERT_TRUE(display->Start()) << "no display with a window manager; missing: " << display->Missing().toStdString()
                                  << " (scripts/install-deps installs it)";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir d(dir.path());
    ASSERT_TRUE(d.mkpath(QStringLiteral("run")));
    QFile::setPermissions(d.filePath(QStringLiteral("run")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    SessionBus bus;
    ASSERT_TRUE(bus.Start(d.filePath(QStringLiteral("run")), display->Name)) << "no dbus-daemon";
    // The accessibility bus is there before the program: the program joins it as it starts.
    ASSERT_TRUE(a11y.Connect(bus.Address)) << "no accessibility bus (scripts/install-deps installs it)";

    standin::Server service;
    ASSERT_TRUE(service.Start());
    service.SetDefaultAnswers(true);
    const QString program = CopyProgramAgainst(dir.path(), service);
    ASSERT_FALSE(program.isEmpty());
    // With the browser engine beside it, as installed.
    ASSERT_TRUE(QFile::copy(QStringLiteral(HALVEX_BINARY_DIR "/halvex_webengine.so"), d.filePath(QStringLiteral("halvex_webengine.so"))));
    // The mask printout's layout lies beside the program.
    ASSERT_TRUE(QFile::copy(QStringLiteral(HALVEX_BINARY_DIR "/PrintQVD.rav"), d.filePath(QStringLiteral("PrintQVD.rav"))));

    QProcess client;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), display->Name);
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(screen.scale));
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.Address);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), d.filePath(QStringLiteral("run")));
    env.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), d.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), d.filePath(QStringLiteral("config")));
    if (geteuid() == 0)
        env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    // The printout goes to a file instead of the preview.
    env.insert(QStringLiteral("HALVEX_REPORT_OUT"), d.filePath(QStringLiteral("report")));
    client.setProcessEnvironment(env);
    client.setWorkingDirectory(dir.path());
    client.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    client.start(program, {QStringLiteral("-LoadFromStarter"), QStringLiteral("test"), QStringLiteral("username=agentur1"),
                           QStringLiteral("passwort=geheim"), QStringLiteral("expedient=EX1")});
    ASSERT_TRUE(client.waitForStarted(10000));
    struct End {
        QProcess& p;
        ~End() {
            p.kill();
            p.waitForFinished(5000);
        }
    } end{client};

    // Signed on: the main window is maximised, inside the screen with its frame.
    const QString title = QStringLiteral("HalvexPelora - Desktop");
    QString mainId;
    ASSERT_TRUE(Until([&] {
        mainId = display->WindowTitled(title);
        return !mainId.isEmpty() && display->Maximised(mainId);
    }, 60000)) << "no maximised main window";
    QTest::qWait(1500);
    const QRect window = display->Geometry(mainId);
    EXPECT_TRUE(QRect(0, 0, screen.width, screen.height).contains(window))
        << "main window at " << window.x() << "," << window.y() << " " << window.width() << "x" << window.height();

    ASSERT_TRUE(Until([&] { return !a11y.Windows().empty(); }, 30000)) << "the program shows nothing on the accessibility bus";

    // The search tabs' bar: "Neu" of the tab's menu adds a tab.
    std::optional<Node> searchTab = a11y.WaitFor(QStringLiteral("unbenannt"), kRolePageTab);
    ASSERT_TRUE(searchTab);
    const auto twoTabs = [&] { return a11y.FindAll(QStringLiteral("unbenannt"), kRolePageTab).size() == 2; };
    ChooseFirstItemOfMenu(*searchTab, QStringLiteral("search tab"), twoTabs);
    EXPECT_TRUE(Until(twoTabs)) << "no new search tab";

    // The booking page, and the same on its tabs' bar.
    std::optional<Node> booking = a11y.Find(QStringLiteral("QVD"));
    ASSERT_TRUE(booking);
    Click(*booking, QStringLiteral("QVD"));
    ASSERT_TRUE(a11y.WaitFor(QStringLiteral("Senden"), kRolePushButton)) << "the booking page does not show";
    std::optional<Node> bookingTab = a11y.WaitFor(QStringLiteral("unbenannt"), kRolePageTab);
    ASSERT_TRUE(bookingTab);
    ChooseFirstItemOfMenu(*bookingTab, QStringLiteral("booking tab"), twoTabs);
    std::vector<Node> bookingTabs;
    ASSERT_TRUE(Until([&] {
        bookingTabs = a11y.FindAll(QStringLiteral("unbenannt"), kRolePageTab);
        return bookingTabs.size() == 2 && a11y.Has(bookingTabs[1], kStateFocused);
    })) << "no new booking tab";
    Click(bookingTabs[0], QStringLiteral("first booking tab"));
    EXPECT_TRUE(Until([&] { return a11y.Has(a11y.FindAll(QStringLiteral("unbenannt"), kRolePageTab).at(0), kStateFocused); }))
        << "the first booking tab is not shown";

    // A booking opened from the bookings list, with its payment information and its back office.
    std::optional<Node> list = a11y.Find(QStringLiteral("Buchungen"));
    ASSERT_TRUE(list);
    Click(*list, QStringLiteral("Buchungen"));
    std::optional<Node> row;
    ASSERT_TRUE(Until([&] { return (row = a11y.CellOfTable(QStringLiteral("20417"), 1)).has_value(); }))
        << "no booking 20417 in the list";
    Click(*row, QStringLiteral("booking 20417"));
    std::optional<Node> payment = a11y.WaitFor(QStringLiteral("Zahlungsinfo"), kRolePushButton);
    ASSERT_TRUE(payment);
    ASSERT_TRUE(Until([&] { return a11y.Has(*payment, kStateEnabled); })) << "booking 20417 did not open";

    // "Zahlungsinfo" opens the payment information, which "Schließen" closes.
    Click(*payment, QStringLiteral("Zahlungsinfo"));
    ASSERT_TRUE(Until([&] { return !display->WindowTitled(QStringLiteral("Zahlungsinfo")).isEmpty(); }))
        << "no payment information";
    std::optional<Node> close = a11y.WaitFor(QStringLiteral("Schließen"), kRolePushButton);
    ASSERT_TRUE(close);
    Click(*close, QStringLiteral("Schließen"));
    EXPECT_TRUE(Until([&] { return display->WindowTitled(QStringLiteral("Zahlungsinfo")).isEmpty(); }));

    // "Backoffice" asks, and takes the booking into the back-office table.
    std::optional<Node> office = a11y.Find(QStringLiteral("Backoffice"), kRolePushButton);
    ASSERT_TRUE(office);
    Click(*office, QStringLiteral("Backoffice"));
    std::optional<Node> yes = a11y.WaitFor(QStringLiteral("Ja"), kRolePushButton);
    ASSERT_TRUE(yes) << "no question before the transfer";
    Click(*yes, QStringLiteral("Ja"));
    EXPECT_TRUE(a11y.WaitFor(QStringLiteral("Übertragung in Backoffice-Tabelle erfolgreich"))) << "no transfer";
    std::optional<Node> ok = a11y.WaitFor(QStringLiteral("OK"), kRolePushButton);
    ASSERT_TRUE(ok);
    Click(*ok, QStringLiteral("OK"));

    // "Callcenter" opens the call-centre data for editing and "übernehmen" stores them.
    std::optional<Node> callcenter = a11y.WaitFor(QStringLiteral("Callcenter"), kRolePushButton);
    ASSERT_TRUE(callcenter);
    Click(*callcenter, QStringLiteral("Callcenter"));
    EXPECT_TRUE(Until([&] { return a11y.Name(*callcenter) == QStringLiteral("übernehmen"); }));
    Click(*callcenter, QStringLiteral("übernehmen"));
    EXPECT_TRUE(Until([&] { return a11y.Name(*callcenter) == QStringLiteral("Callcenter"); }));

    // "Drucken" prints the mask, "Senden" sends it, "Leeren" empties it.
    std::optional<Node> print = a11y.Find(QStringLiteral("Drucken"), kRolePushButton);
    ASSERT_TRUE(print);
    Click(*print, QStringLiteral("Drucken"));
    EXPECT_TRUE(Until([&] { return QFile::exists(d.filePath(QStringLiteral("report/PrintQVD.pdf"))); })) << "no printout";
    std::optional<Node> send = a11y.Find(QStringLiteral("Senden"), kRolePushButton);
    ASSERT_TRUE(send);
    const int sent = CountOf(service.Requests(), "<QvdXmlRequest");
    Click(*send, QStringLiteral("Senden"));
    EXPECT_TRUE(Until([&] { return CountOf(service.Requests(), "<QvdXmlRequest") > sent; })) << "nothing sent";
    std::optional<Node> clear = a11y.Find(QStringLiteral("Leeren"), kRolePushButton);
    ASSERT_TRUE(clear);
    Click(*clear, QStringLiteral("Leeren"));
    EXPECT_TRUE(Until([&] { return !a11y.Has(*payment, kStateEnabled); })) << "the mask was not emptied";
}

// 1920 x 1080 at 200 % is a logical 960 x 540; 1366 x 768 at 150 % a logical 910 x 512.
INSTANTIATE_TEST_SUITE_P(Scaled, SmallScreenProgram,
                         ::testing::Values(Screen{1920, 1080, 2.0}, Screen{1366, 768, 1.5}),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                             return QStringLiteral("%1x%2").arg(info.param.width).arg(info.param.height).toStdString();
                         });

}  // namespace
