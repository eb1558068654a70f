#pragma once
// "Direktinkasso": the customer, account, card and payment data of an answer's payment block,
// completed by the user and sent back with the action "DI" as often as needed.
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <array>
#include <functional>
#include <memory>

#include "booking/direct_debit_rules.h"
#include "booking/mask_widgets.h"

inline const QString kNoDirectDebitRequestText = QStringLiteral("Kein gültiger QVD-Request an DI übergeben.");

class TfrmDirektinkasso : public QDialog {
    Q_OBJECT
public:
    TfrmDirektinkasso(QWidget* parent, const TQVDRequest& request, const TQVDResponse* response);
    ~TfrmDirektinkasso() override;

    // The answer shown: the caller's until a send succeeded, then the last answer received.
    const TQVDResponse* Response() const { return FResponse; }
    TQVDRequest& Request() { return *FRequest; }

    void ClearDirectDebit();
    void FillDirectDebit();
    TDirectDebitInput ReadInput() const;
    void pbDUEClick();

    QLabel* stTxt = nullptr;
    QLabel* stMtx = nullptr;
    std::array<TReplyEdit*, 6> dfCC{};
    QGroupBox* gbKunde = nullptr;
    QGroupBox* gbZahlung = nullptr;
    TReplyEdit *dfNme, *dfAno, *dfBnm, *dfPtp, *dfCnb, *dfCno, *dfPno, *dfAik, *dfBcd, *dfVmt, *dfVyr;
    TReplyEdit *dfVfv, *dfCur, *dfDpt, *dfDue, *dfTot;
    QLabel* lblVft = nullptr;
    QLabel* lblZW = nullptr;
    std::array<QRadioButton*, 4> rbPt{};
    QPushButton* pbDUE = nullptr;
    QPushButton* pbPrint = nullptr;
    QPushButton* pbClose = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetField(TReplyEdit* field, const TDirectDebitField& value);

    std::unique_ptr<TQVDRequest> FRequest;
    const TQVDResponse* FResponse = nullptr;        // the caller's or FOwnResponse
    std::unique_ptr<TQVDResponse> FOwnResponse;
    QString FMtxRaw;
};

// Runs the dialog for the caller's request and answer; returns the raw text of the last answer it
// holds (the caller's own answer when nothing was sent). The caller's request takes the answer's mst.
QString ShowDirectDebit(QWidget* Owner, TQVDRequest* Request, const TQVDResponse* Response);
