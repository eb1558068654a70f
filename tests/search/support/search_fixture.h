#pragma once
// What the search tests share: a host with a signed-on session and its code lists, the stand-in
// service with its catalogue, and the program-wide settings pointed at it.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QStringList>
#include <QSize>
#include <QWidget>
#include <memory>

#include "shell/frame_host.h"
#include "standin/standin_server.h"
#include "xmlclient/halvex_server.h"

// The search folder's own fake host; its namespace keeps it apart from the shared one in
// tests/support, which some search tests use.
namespace search_test {

class FakeHost : public THalvexHost {
public:
    FakeHost();
    THalvexSession& Session() override { return session; }
    QWidget* HostWindow() override { return window; }
    void OpenBuchung(const THalvexFillQVDParams&) override {}
    void OpenAngebot(const THalvexFillQVDParams& Params, bool NewTab, const QString&, int Tag) override
    {
        calls << QStringLiteral("OpenAngebot %1 %2 %3 epc=%4 ka1=%5").arg(Params.Hsc).arg(NewTab).arg(Tag).arg(Params.Epc,
                                                                                                          Params.Ka1);
    }
    void SyncKombiTabs(QWidget*, QWidget*, const QString&, const QString&) override {}
    void ShowKVXD() override {}

    THalvexSession session;
    QWidget* window = nullptr;
    QStringList calls;   // the entry points called
};

}  // namespace search_test

using search_test::FakeHost;

class SearchEnvironment : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The search requests the stand-in received, as decoded documents.
    std::vector<QByteArray> SearchDocuments() const;

    standin::Server server;
    FakeHost host;
    std::unique_ptr<THalvexServer> savedServer;
    int savedPageSize = 0;
};

class TframKVX;
// A search frame on the host as the tests use it: 1024 x 720, shown, set up, its first search
// timer stopped, "today" the 1st of June 2026.
std::unique_ptr<TframKVX> ShownSearchFrame(THalvexHost& host);
// A search frame of host, shown at size, set up as after sign-on on 1 June 2026, its first search
// not started.
std::unique_ptr<TframKVX> ShownFrame(THalvexHost& host, QSize size);

// A search environment with a shown frame (made by the test's SetUp).
class SearchFrameEnvironment : public SearchEnvironment {
protected:
    void TearDown() override;
    // "Suchen" pressed with the stand-in's request log emptied first.
    void Search();

    std::unique_ptr<TframKVX> frame;
};

// A frame shown at 1280 x 680 on a real display, as the clerk's window has it; the skin is switched
// off and the rating pop-up released afterwards.
class ShownSearchWindow : public SearchFrameEnvironment {
protected:
    void SetUp() override;
    void TearDown() override;
};

class QHeaderView;
// A click on the tab of a result page, where the user clicks it.
void ClickTab(TframKVX& frame, QWidget* page);
// A click in the middle of a header section.
void ClickHeader(QHeaderView* header, int section);

// Value of attribute name of the first <element ...> in xml; empty when absent.
QByteArray Attribute(const QByteArray& xml, const QByteArray& element, const QByteArray& name);

// "Kein Skin" first, then every shipped skin, by the names the skin box shows.
QStringList EverySkinAndNone();
// Puts skin (a name of EverySkinAndNone) in force; false when it cannot be had.
bool PutSkinInForce(const QString& skin);
