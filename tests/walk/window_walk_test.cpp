// The walk itself: small windows with one planted fault each, and the same windows sized from their
// texts, which the walk must let pass.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <memory>

#include "tests/walk/support/window_walk.h"

namespace {

// A drop-down whose popup never opens.
class DeadCombo : public QComboBox {
public:
    using QComboBox::QComboBox;
    void showPopup() override {}
};

QTableWidget* Table(QWidget* parent, int columnWidth)
{
    auto* table = new QTableWidget(3, 2, parent);
    table->setObjectName(QStringLiteral("grid"));
    table->setHorizontalHeaderLabels({QStringLiteral("Zielflughafen"), QStringLiteral("Preis")});
    table->setColumnWidth(0, columnWidth);
    table->horizontalHeader()->setSectionsClickable(true);
    return table;
}

struct PlantedCase {
    const char* name;
    std::function<void(QWidget* window)> build;   // adds the controls to the window's layout
    const char* finding;                          // a text the findings must hold; null: none at all
};

void PrintTo(const PlantedCase& c, std::ostream* os) { *os << c.name; }

const PlantedCase kCases[] = {
    {"ButtonTooNarrow",
     [](QWidget* w) {
         auto* b = new QPushButton(QStringLiteral("Abbrechen"), w);
         b->setObjectName(QStringLiteral("pbCancel"));
         b->setFixedWidth(24);
         w->layout()->addWidget(b);
     },
     "pbCancel: \"Abbrechen\" needs"},
    {"ButtonFromItsText",
     [](QWidget* w) {
         auto* b = new QPushButton(QStringLiteral("Abbrechen"), w);
         b->setFixedSize(b->sizeHint());
         w->layout()->addWidget(b);
     },
     nullptr},
    {"LabelTooNarrow",
     [](QWidget* w) {
         auto* l = new QLabel(QStringLiteral("Anzahl der Bewertungen:"), w);
         l->setObjectName(QStringLiteral("lblCount"));
         l->setFixedWidth(40);
         w->layout()->addWidget(l);
     },
     "lblCount: \"Anzahl der Bewertungen:\" needs"},
    {"LabelElided",
     [](QWidget* w) {
         auto* l = new QLabel(QString::fromUtf8("Buchung bes\u2026"), w);
         l->setObjectName(QStringLiteral("lblElided"));
         w->layout()->addWidget(l);
     },
     "lblElided: \"Buchung bes\u2026\" is elided"},
    {"CaptionTooNarrow", [](QWidget* w) { w->layout()->addWidget(Table(w, 30)); }, "column \"Zielflughafen\" needs"},
    {"CaptionsFromTheirTexts",
     [](QWidget* w) {
         QTableWidget* t = Table(w, 30);
         t->resizeColumnsToContents();
         t->setMinimumWidth(400);
         w->layout()->addWidget(t);
     },
     nullptr},
    {"ValueCutByItsColumn",
     [](QWidget* w) {
         QTableWidget* t = Table(w, 40);
         t->setWordWrap(false);   // as the grids draw their values
         t->setItem(0, 0, new QTableWidgetItem(QString::fromUtf8("Buchung bestätigt")));
         w->layout()->addWidget(t);
     },
     "grid: cell \"Buchung bestätigt\" in column 0 needs"},
    {"FieldTooNarrowForItsValue",
     [](QWidget* w) {
         auto* e = new QLineEdit(QStringLiteral("EUR"), w);
         e->setObjectName(QStringLiteral("dfCur"));
         e->setReadOnly(true);
         e->setFixedWidth(18);
         w->layout()->addWidget(e);
     },
     "dfCur: \"EUR\" needs"},
    {"DropDownThatOpens",
     [](QWidget* w) {
         auto* c = new QComboBox(w);
         c->addItems({QStringLiteral("Pauschal"), QStringLiteral("Nur Hotel")});
         w->layout()->addWidget(c);
     },
     nullptr},
    {"DropDownThatNeverOpens",
     [](QWidget* w) {
         auto* c = new DeadCombo(w);
         c->setObjectName(QStringLiteral("cmbDead"));
         c->addItems({QStringLiteral("Pauschal"), QStringLiteral("Nur Hotel")});
         w->layout()->addWidget(c);
     },
     "cmbDead: its drop-down does not open"},
    {"UnscrollableViewLosesItsLastRow",
     [](QWidget* w) {
         auto* t = new QTableWidget(7, 1, w);
         t->setObjectName(QStringLiteral("weeks"));
         t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
         t->verticalHeader()->setDefaultSectionSize(20);
         t->setFixedHeight(100);
         w->layout()->addWidget(t);
     },
     "weeks: row 6 needs"},
};

class PlantedFaults : public ::testing::TestWithParam<PlantedCase> {};

TEST_P(PlantedFaults, AreFoundAndOnlyThey)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "the walk needs a real display";
    QWidget window;
    window.setObjectName(QStringLiteral("window"));
    new QVBoxLayout(&window);
    GetParam().build(&window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QStringList findings = WalkWindow(&window);
    const char* expected = GetParam().finding;
    if (!expected)
        EXPECT_TRUE(findings.isEmpty()) << findings.join(QLatin1Char('\n')).toStdString();
    else
        EXPECT_TRUE(findings.join(QLatin1Char('\n')).contains(QString::fromUtf8(expected)))
            << findings.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Walk, PlantedFaults, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PlantedCase>& info) { return std::string(info.param.name); });

// A press on a button that opens a modal window returns: the closer closes what opens.
TEST(WalkPresses, AModalWindowOpenedByAButtonIsClosed)
{
    TModalCloser closer;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* open = new QPushButton(QStringLiteral("Öffnen"), &window);
    layout->addWidget(open);
    bool returned = false;
    QObject::connect(open, &QPushButton::clicked, &window, [&] {
        QDialog dialog(&window);
        dialog.setWindowTitle(QStringLiteral("Frage"));
        dialog.exec();
        returned = true;
    });
    TWindowWalk walk;
    walk.PressButtons([&]() -> QWidget* {
        window.show();
        return &window;
    });
    EXPECT_TRUE(returned);
    EXPECT_EQ(closer.closed, QStringList{QStringLiteral("Frage")});
}

}  // namespace
