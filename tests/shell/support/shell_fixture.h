#pragma once
// What the window tests of the shell share: frames that record how the main window treats them,
// and an environment with its own settings file, data folder and a stand-in service.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "shell/frame_factory.h"
#include "xmlclient/search_objects.h"
#include "standin/standin_server.h"

class TfrmKVXMain;
class TFLogIn;

class FakeSearchFrame : public TSearchFrameBase {
public:
    using TSearchFrameBase::TSearchFrameBase;
    void Init() override;
    void LoadVeranstalter() override;
    void LoadRequest(const QString& text) override { loadedRequest = text; }
    void RefreshHotelSelection() override { ++refreshCalls; }
    QString SavedRequestText() override { return savedText; }

    int initCalls = 0;
    int refreshCalls = 0;
    QStringList operators;
    QString loadedRequest;
    QString savedText;   // what a save of the tab writes; empty: no query
};

class FakeBookingFrame : public TBookingFrameBase {
public:
    using TBookingFrameBase::TBookingFrameBase;
    void Init() override;
    void LoadVeranstalter() override;
    void LoadRequest(const QString& savedText, const THalvexHeader&) override { loadedRequest = savedText; }
    QString SavedRequestText() override { return savedText; }
    void SetCallcenterAgent(const QString& expedient) override { agent = expedient; }
    void ShowBuchung(const THalvexFillQVDParams& p) override { calls << "ShowBuchung " + p.Bkc; }
    void FillFromAngebot(const THalvexFillQVDParams& p) override { calls << "FillFromAngebot " + p.Hsc; }
    void SendFillRequest(const QString& body) override { calls << "SendFillRequest " + body; }
    QString ActionCode() const override { return action; }
    void pbDUEClick() override { calls << QStringLiteral("pbDUEClick"); }
    void SetAngebot(int id, const QString& hsc) override { calls << QStringLiteral("SetAngebot %1 %2").arg(id).arg(hsc); }
    void SetZBQCallback(const TZBQCallback& c) override {
        callback = c;
        calls << QStringLiteral("SetZBQCallback %1").arg(c.IsSet() ? c.Path() : QStringLiteral("-"));
    }
    void SetFieldText(const QString& name, const QString& text) override { calls << "SetFieldText " + name + "=" + text; }
    void CopyNotesFrom(QWidget*) override { calls << QStringLiteral("CopyNotesFrom"); }

    QStringList calls;
    TZBQCallback callback;
    QString action;
    int initCalls = 0;
    QStringList operators;
    QString agent;
    QString loadedRequest;
    QString savedText;
};

class FakeBookingsList : public TBookingsListFrameBase {
public:
    using TBookingsListFrameBase::TBookingsListFrameBase;
    void Init() override { calls << QStringLiteral("Init"); }
    void pbStartClick() override { calls << QStringLiteral("pbStartClick"); }
    QStringList calls;
};

// One decoded request of the stand-in: root typ, info typ and sub, or "GET <path>".
struct SeenRequest {
    QByteArray root;    // root element's typ
    QByteArray info;    // info element's typ
    QByteArray sub;     // info element's sub
    QByteArray usr;
    QByteArray pwd;
    QByteArray ver;
};

class ShellEnvironment : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A main window after its start-up steps, always in test mode.
    std::unique_ptr<TfrmKVXMain> StartWindow(const QStringList& arguments);
    void WriteIni(const QByteArray& text) const;
    // The requests the stand-in received so far, decoded.
    std::vector<SeenRequest> Seen() const;
    // "user", "status", "description/ahc", ..., "GET /path" for each request in order.
    QStringList RequestKinds() const;
    // Answers the user checks with an answer that has no user data when refuse(usr, pwd) says so.
    void RefuseUsers(std::function<bool(const QByteArray& usr, const QByteArray& pwd)> refuse);

    QTemporaryDir dir;
    standin::Server server;
    QByteArray savedDataHome;
};

// The first flight offer of a flight search from Hamburg to Palma, as the search frame runs it; an
// entry without hsc when the answer has none.
TVembaCharterEntry FirstFlight(const THalvexHeader& header);

// Copies the built client into folder beside a halvex.ini that points every host at service, followed
// by extraIni; the path of the copied program.
QString CopyProgramAgainst(const QString& folder, const standin::Server& service, const QByteArray& extraIni = {});
// Copies the build's browser engine plugin into folder, beside the copied program, as installed.
bool CopyWebEngineBeside(const QString& folder);
// The environment of the program copied into folder, on platform: data and settings folders of its
// own inside folder, and the engine's sandbox off when the test runs as root.
QProcessEnvironment ProgramEnvironment(const QString& folder, const QString& platform);
// Starts program in its folder as the starter does for the stand-in's user: "-LoadFromStarter test",
// switches, the credentials. The program's error output goes to the test's.
void StartFromStarter(QProcess& client, const QString& program, const QProcessEnvironment& env,
                      const QStringList& switches = {});

// Runs action on the first modal window that wanted accepts, as soon as it shows (from a timer, while
// the window's own loop runs). Gives up after a few seconds.
void WhenModalShows(std::function<bool(QWidget*)> wanted, std::function<void(QWidget*)> action);

// Runs action on the login dialog as soon as it is shown modally (from a timer, while the dialog's
// own loop runs). Gives up after a few seconds.
void WhenLoginDialogShows(std::function<void(TFLogIn*)> action);
