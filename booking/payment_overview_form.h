#pragma once
// "Kunden-Zahlungsübersicht" (a read-only overview of a booking process's payments) and
// "Kunden-Menü" (three entries that choose the next payment mask).
#include <QLabel>
#include <QPushButton>

#include <array>

#include "booking/mask_widgets.h"
#include "xmlclient/qvd_request.h"
#include "xmlclient/qvd_response.h"

class TfrmKEMaske : public TPaymentFormBase {
    Q_OBJECT
public:
    TfrmKEMaske(TQVDRequest& request, QWidget* parent = nullptr);

    // Fills the overview from the answer (FillMask without showing it).
    void Fill(const TQVDResponse& response);
    // Fills and shows the form modally.
    void FillMask(const TQVDResponse& response);

    void btnKXClick();
    void btnMenueClick();
    void btnSendenClick();
    void btnSchliessenClick();

    QLabel *dfprc, *dfvnd, *dfbsd, *dfamo, *dffee, *dftot, *dfcur;
    struct THistoryRow {
        QLabel *dat, *pti, *dpt, *due, *ptp, *csn, *cur;
    };
    std::array<THistoryRow, 2> History{};
    QPushButton *btnKX, *btnMenue, *btnDrucken, *btnSenden, *btnSchliessen;

private:
    TQVDRequest& FRequest;
};

class TfrmKUMaske : public TPaymentFormBase {
    Q_OBJECT
public:
    TfrmKUMaske(TQVDRequest& request, QWidget* parent = nullptr);

    void pbDUEClick();
    void pbCloseClick();
    // The action code of the filled entry, empty when all three are empty.
    QString Choice() const;

    TReplyEdit *dfZahlung, *dfStamm, *dfZahlunguebersicht;
    QPushButton *pbDUE, *pbClose;

private:
    TQVDRequest& FRequest;
};
