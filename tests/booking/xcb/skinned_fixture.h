#pragma once
// The looks a window test goes through: "Kein Skin", the built-in skin and every shipped one, and a
// booking-frame test under one of them on a real window system.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTest>
#include <vector>

#include "support/booking_fixture.h"

struct Skin {
    QString name;
    QString sheet;   // the application's style sheet; empty for "Kein Skin"
};

inline std::vector<Skin> Skins() {
    const QDir root(QStringLiteral(HALVEX_FIXTURES "/../../skins"));
    std::vector<Skin> skins{{QStringLiteral("KeinSkin"), QString()}};
    QStringList files{QStringLiteral("internal/builtin.qss")};
    files += root.entryList({QStringLiteral("*.qss")}, QDir::Files, QDir::Name);
    for (const QString& file : files) {
        QFile f(root.filePath(file));
        if (f.open(QIODevice::ReadOnly))
            skins.push_back({QFileInfo(file).baseName(), QString::fromUtf8(f.readAll())});
    }
    return skins;
}

// Shows window and makes it the active one. Without a window manager the server may pass over a
// request that comes before the window is mapped or with an older time, so it is asked again.
inline bool Activate(QWidget* window) {
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        return false;
    for (int i = 0; i < 50 && !window->isActiveWindow(); ++i) {
        window->activateWindow();
        QTest::qWait(20);
    }
    return window->isActiveWindow();
}

class SkinnedBookingTest : public BookingFrameTest, public ::testing::WithParamInterface<Skin> {
protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "needs a window system";
        BookingFrameTest::SetUp();
        qApp->setStyleSheet(GetParam().sheet);
        host.session.FServerBackoffice = true;
    }
    void TearDown() override {
        BookingFrameTest::TearDown();
        qApp->setStyleSheet(QString());
    }
};
