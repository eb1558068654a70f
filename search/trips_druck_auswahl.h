#pragma once
// "Angebote - Auswahl": which dates of the marked entries go into the print list.
#include <QDialog>
#include <QPushButton>

class TfrmTripsDruckAuswahl : public QDialog {
    Q_OBJECT
public:
    explicit TfrmTripsDruckAuswahl(QWidget* owner = nullptr);

    quint8 Choice = 0;   // 0 all, 1 marked, 2 bookable

    QPushButton* pbAlle = nullptr;
    QPushButton* pbMarkiert = nullptr;
    QPushButton* pbBuchbar = nullptr;
};

// Shows the dialog modally. 1 when one of the three buttons was pressed, which then sets choice;
// any other way of closing leaves choice as it was.
int ShowTripsDruckAuswahl(QWidget* owner, quint8& choice);
