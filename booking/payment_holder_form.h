#pragma once
// "Kunden-Zahlungsart-Inhaber": the customer and the first two holders of payment means who are not
// the customer; the user picks the owner or goes on to another mask. A read-only view.
#include <QPushButton>

#include <array>
#include <vector>

#include "booking/payment_form_parts.h"
#include "booking/payment_reply.h"
#include "xmlclient/qvd_request.h"
#include "xmlclient/qvd_response.h"

class TfrmKIMaske : public TPaymentFormBase {
    Q_OBJECT
public:
    TfrmKIMaske(TQVDRequest& request, QWidget* parent = nullptr);

    void Fill(const TQVDResponse& response, const std::vector<const TVembaList*>& holders);
    void FillMask(const TQVDResponse& response, const std::vector<const TVembaList*>& holders);
    void BuildReply(int choice);

    void btnSendenClick();
    void btnKXClick();
    void btnMenueClick();
    void btnInhaber1Click();
    void btnInhaber2Click();
    void btnSchliessenClick();

    TCustomerFields Customer;
    TReplyEdit* dfprc = nullptr;
    std::array<TCustomerFields, 2> HolderFields;
    QPushButton *btnKX, *btnInhaber1, *btnInhaber2, *btnMenue, *btnDrucken, *btnSenden, *btnSchliessen;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TQVDRequest& FRequest;
    const TQVDResponse* FResponse = nullptr;
    std::vector<const TVembaList*> FHolders;
};
