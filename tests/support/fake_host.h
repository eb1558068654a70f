#pragma once
// A host for frame and dialog tests: a session to fill by hand, a plain window, and a record of
// every entry point called. No signed-on main window is needed.
#include <QStringList>
#include <QWidget>

#include "shell/frame_host.h"

// Other test folders have fake hosts of their own; the namespace keeps a test program that links
// two of them from merging their classes.
namespace test_support {

class FakeHost : public THalvexHost {
public:
    THalvexSession& Session() override { return session; }
    QWidget* HostWindow() override { return &window; }
    void OpenBuchung(const THalvexFillQVDParams& Params) override { calls << "OpenBuchung " + Params.Bkc; }
    void OpenAngebot(const THalvexFillQVDParams& Params, bool NewTab, const QString& Caption, int Tag) override
    {
        calls << QStringLiteral("OpenAngebot %1 %2 %3 %4").arg(Params.Hsc).arg(NewTab).arg(Caption).arg(Tag);
    }
    void SyncKombiTabs(QWidget*, QWidget* Notes, const QString& FieldName, const QString& Text) override
    {
        calls << QStringLiteral("SyncKombiTabs %1 %2=%3").arg(Notes ? "notes" : "field", FieldName, Text);
    }
    void ShowKVXD() override { calls << QStringLiteral("ShowKVXD"); }
    QStringList SkinNames() override { return skins; }
    void ChooseSkin(int index) override { calls << QStringLiteral("ChooseSkin %1").arg(index); }
    void UserSwitched() override { calls << "UserSwitched " + session.FUser.User; }

    THalvexSession session;
    QWidget window;
    QStringList skins;
    QStringList calls;
};

}  // namespace test_support

using test_support::FakeHost;
