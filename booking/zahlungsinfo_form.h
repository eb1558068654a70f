#pragma once
// The payment information window: what the service's back office holds on the payment of the
// booking in the mask. Read-only; it is filled by the booking frame and closed with "Schließen".
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "booking/office_calls.h"

class TfrmZahlungsinfo : public QDialog {
    Q_OBJECT
public:
    explicit TfrmZahlungsinfo(QWidget* parent);

    // Empties the twelve fields, then shows what the payment information holds.
    void Fill(const TPaymentInfo& info);
    void pbCloseClick() { accept(); }

    QLabel* stTxt = nullptr;
    QGroupBox* gbKunde = nullptr;
    QLineEdit *dfNme = nullptr, *dfAik = nullptr, *dfAno = nullptr, *dfBnm = nullptr, *dfBcd = nullptr,
              *dfPtp = nullptr, *dfCnb = nullptr, *dfVmt = nullptr, *dfCur = nullptr, *dfptt = nullptr,
              *dfpdp = nullptr, *dfpdu = nullptr;
    QLabel* sLabel5 = nullptr;
    QPushButton* pbClose = nullptr;
};
