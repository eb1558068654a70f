#pragma once
// The looks a window test goes through: "Kein Skin", the built-in skin and every shipped one, and a
// booking-frame test under one of them on a real window system.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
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
