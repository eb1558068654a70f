#include "search/trips_druck_auswahl.h"

#include <QGridLayout>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

TfrmTripsDruckAuswahl::TfrmTripsDruckAuswahl(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmTripsDruckAuswahl"));
    setWindowTitle(QStringLiteral("Angebote - Auswahl"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(10);
    auto* text = new QLabel(QStringLiteral("Sie haben einen oder mehrere Einträge zur Aufnahme in die Druckliste "
                                           "ausgewählt.\nFür die zu den Einträgen gehörenden Angebote gibt es mehrere "
                                           "Möglichkeiten.\nWas möchten Sie tun?"),
                            this);
    text->setObjectName(QStringLiteral("lblFrage"));
    text->setTextFormat(Qt::PlainText);
    layout->addWidget(text);
    auto* buttons = new QGridLayout;
    buttons->setHorizontalSpacing(12);
    struct Row {
        QPushButton** button;
        const char* name;
        const char* caption;
        const char* label;
        quint8 choice;
    };
    const Row rows[] = {
        {&pbAlle, "pbAlle", "&Alle", "Alle Angebote aufnehmen", 0},
        {&pbMarkiert, "pbMarkiert", "&Markierte", "Das markierte Angebot aufnehmen", 1},
        {&pbBuchbar, "pbBuchbar", "&Buchbare", "Die buchbaren Angebote aufnehmen", 2},
    };
    int r = 0;
    for (const Row& row : rows) {
        auto* button = new QPushButton(QString::fromUtf8(row.caption), this);
        button->setObjectName(QString::fromLatin1(row.name));
        button->setMinimumWidth(110);
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        auto* label = new QLabel(QString::fromUtf8(row.label), this);
        label->setBuddy(button);
        buttons->addWidget(button, r, 0);
        buttons->addWidget(label, r, 1);
        const quint8 choice = row.choice;
        connect(button, &QPushButton::clicked, this, [this, choice] {
            Choice = choice;
            done(1);
        });
        *row.button = button;
        ++r;
    }
    buttons->setColumnStretch(1, 1);
    layout->addLayout(buttons);
    pbAlle->setDefault(true);
    pbAlle->setFocus();
    setFixedSize(sizeHint());
}

int ShowTripsDruckAuswahl(QWidget* owner, quint8& choice) {
    TfrmTripsDruckAuswahl dialog(owner);
    if (const QScreen* screen = dialog.screen())
        dialog.move(screen->availableGeometry().center() - dialog.rect().center());
    const int result = dialog.exec();
    if (result == 1)
        choice = dialog.Choice;
    return result;
}
