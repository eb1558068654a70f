/*
 * Checks the colour chosen for a hotel rating and the popup that shows the ratings of one hotel.
 * Ratings arrive as XML through ParseEvaluations, stay in storage shared by the whole process, and
 * are read back by hotel id in ShowBewertung. Because of that shared state the popup test resets
 * it before and after its work. The last test covers the two ways the popup goes away, hiding and
 * deletion.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QToolButton>

#include "search/hotel_rating_window.h"
#include "search/rating_rules.h"
#include "tests/support/control.h"
#include "xmlclient/hotel_ratings.h"

namespace {

TEST(HotelRating, ColourByValue)
{
    // The pairs sit on the borders: 60 is green and 59 blue, 40 is blue and 39 red. Zero alone is
    // black, while -5 is red again.
    const std::pair<int, QColor> cases[] = {
        {85, QColor(0, 128, 0)}, {60, QColor(0, 128, 0)},   {59, QColor(0, 0, 128)}, {45, QColor(0, 0, 128)},
        {40, QColor(0, 0, 128)}, {39, QColor(255, 0, 0)},   {12, QColor(255, 0, 0)}, {1, QColor(255, 0, 0)},
        {0, QColor(0, 0, 0)},    {-5, QColor(255, 0, 0)}};
    for (const auto& [value, colour] : cases)
        EXPECT_EQ(BewertungColor(value), colour) << value;
}

TEST(HotelRating, PopupShowsTheFiguresOfTheHotel)
{
    ResetHotelbewertungen();
    ParseEvaluations(QStringLiteral("<evaluation gid=\"777\">\r\n"
                                    "<rating ovr=\"85\" cnt=\"12\" emf=\"45\" htl=\"12\" svc=\"0\" loc=\"70\" fod=\"60\" />\r\n"
                                    "</evaluation>"),
                     1, kBewertungPauschal);
    TFHotelbewertung popup;
    EXPECT_EQ(popup.size(), QSize(203, 150));
    EXPECT_TRUE(popup.windowFlags().testFlag(Qt::FramelessWindowHint));
    // Before a hotel is shown, the label already holds a formatted zero.
    EXPECT_EQ(Control<QLabel>(&popup, "LbGes")->text(), "0 %");
    popup.ShowBewertung(777);

    struct Row { const char* label; const char* text; QColor colour; };
    // LbAnz and LbHtl both carry 12, but only LbHtl turns red: a count is not coloured as a
    // rating. LbRom and LbLsr have no attribute in the XML and read as zero.
    const Row rows[] = {{"LbAnz", "12", Qt::black},           {"LbGes", "85 %", QColor(0, 128, 0)},
                        {"LbEmf", "45 %", QColor(0, 0, 128)}, {"LbHtl", "12 %", QColor(255, 0, 0)},
                        {"LbSvc", "0 %", Qt::black},          {"LbLoc", "70 %", QColor(0, 128, 0)},
                        {"LbFod", "60 %", QColor(0, 128, 0)}, {"LbRom", "0 %", Qt::black},
                        {"LbLsr", "0 %", Qt::black}};
    for (const Row& r : rows) {
        auto* label = Control<QLabel>(&popup, r.label);
        EXPECT_EQ(label->text(), r.text) << r.label;
        EXPECT_EQ(label->palette().color(QPalette::WindowText), r.colour) << r.label;
    }
    EXPECT_EQ(Control<QToolButton>(&popup, "MainCloseBtn")->toolTip(), "Hotelbewertung schließen.");
    ResetHotelbewertungen();
}

TEST(HotelRating, CloseButtonHidesMovingOntoItReleases)
{
    // Allocated with new because the popup is deleted through the event queue further down; an
    // object on the stack would be destroyed twice.
    auto* popup = new TFHotelbewertung();
    FHotelbewertung = popup;
    popup->show();
    QTest::mouseClick(Control<QToolButton>(popup, "MainCloseBtn"), Qt::LeftButton);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(FHotelbewertung, popup);

    popup->show();
    QMouseEvent move(QEvent::MouseMove, QPointF(50, 50), QPointF(50, 50), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(popup->findChild<QFrame*>("sPanel1"), &move);
    EXPECT_EQ(FHotelbewertung, nullptr);
    QPointer<TFHotelbewertung> watch(popup);
    // Deferred deletes wait for an event loop, and none runs here, so they are sent by hand before
    // the guarded pointer is read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watch.isNull());
}

}  // namespace
