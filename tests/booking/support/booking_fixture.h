#pragma once
// What the booking-frame tests share: a host that records what the frame asks of the main window,
// a signed-on session, the stand-in service behind the transport, and the main window's habit of
// remembering the last key.
#include <gtest/gtest.h>

#include <QObject>
#include <QStringList>
#include <memory>

#include "booking/booking_frame.h"
#include "shell/frame_host.h"
#include "standin/standin_server.h"

class FakeHost : public THalvexHost {
public:
    FakeHost();
    THalvexSession& Session() override { return session; }
    QWidget* HostWindow() override { return nullptr; }
    void OpenBuchung(const THalvexFillQVDParams& p) override { calls << "OpenBuchung " + p.Bkc; }
    void OpenAngebot(const THalvexFillQVDParams& p, bool, const QString&, int) override {
        calls << "OpenAngebot " + p.Hsc;
    }
    void SyncKombiTabs(QWidget*, QWidget* notes, const QString& name, const QString& text) override {
        calls << (notes ? QStringLiteral("SyncKombiTabs notes") : "SyncKombiTabs " + name + "=" + text);
    }
    void ShowKVXD() override { calls << QStringLiteral("ShowKVXD"); }

    THalvexSession session;
    QStringList calls;
};

// Records the key of every key press, as the main window's key preview does.
class LastKeyRecorder : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

class BookingFrameTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A frame of its own top-level window, shown at 1024 x 768, after Init.
    TframQVD* NewFrame();
    // The admin documents the stand-in received (form-decoded), in order.
    QList<QByteArray> Documents() const;
    template <class T>
    T* Find(const char* name) const {
        return frame->findChild<T*>(QLatin1String(name));
    }

    FakeHost host;
    standin::Server server;
    std::unique_ptr<QWidget> window;
    TframQVD* frame = nullptr;
    LastKeyRecorder keys;
};

// A fixture file's text.
QByteArray Fixture(const QString& name);
