#pragma once
// "Kunden-Zahlungsverkehr": the customer, up to two bank accounts and up to three payment cards of
// a booking process, changed and marked by the user and sent back as the transactions reply. Also
// filled without being shown, to collect the holders of a holder-only answer.
#include <QLabel>
#include <QPushButton>

#include <array>
#include <vector>

#include "booking/payment_form_parts.h"
#include "booking/payment_reply.h"
#include "xmlclient/qvd_request.h"
#include "xmlclient/qvd_response.h"

class TfrmKXMaske : public TPaymentFormBase {
    Q_OBJECT
public:
    explicit TfrmKXMaske(QWidget* parent = nullptr);

    void FillMask(const TQVDResponse& response, TQVDRequest& request, bool showForm);
    void SendRequest();
    void ReadRequest(TQVDRequest& request) const;
    TTransactionsValues ReadValues() const;
    // The foreign holders collected by the last fill: views into its answer.
    const std::vector<const TVembaList*>& Holders() const { return FHolders; }

    void btnSendenClick();
    void btnUebersichtClick();
    void btnMenueClick();
    void btnInhaberClick();
    void btnSchliessenClick();

    TCustomerFields Customer;
    TReplyEdit *dfprc, *dfpag, *dfdoa, *dfdoc;
    struct TCardFields {
        TReplyEdit *cac, *ccv;
        std::array<TReplyEdit*, 4> cnb;
        TReplyEdit *vnt, *inh;
    };
    struct TAccountFields {
        TReplyEdit *cac, *ccv, *ano, *bcd, *bnm, *bct, *inh;
    };
    std::array<TCardFields, kCardRows> Cards{};
    std::array<TAccountFields, kAccountRows> Accounts{};
    QPushButton *btnInhaber, *btnUebersicht, *btnMenue, *btnDrucken, *btnSenden, *btnSchliessen;

private:
    TQVDRequest* FRequest = nullptr;
    std::vector<const TVembaList*> FHolders;
};
