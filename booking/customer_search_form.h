#pragma once
// "Kunden-Suche": the customer the service found for the booking process, editable, and up to
// eight matching customers to mark with "X"; the reply is the answer's own mask block with the
// changes.
#include <QLabel>
#include <QPushButton>

#include <array>

#include "booking/payment_form_parts.h"
#include "booking/payment_reply.h"
#include "xmlclient/qvd_request.h"
#include "xmlclient/qvd_response.h"

class TfrmKCMaske : public TPaymentFormBase {
    Q_OBJECT
public:
    explicit TfrmKCMaske(QWidget* parent = nullptr);

    // Keeps both, fills the fields and the list (Fill) and shows the form modally (FillMask).
    void Fill(const TQVDResponse& response, TQVDRequest& request);
    void FillMask(const TQVDResponse& response, TQVDRequest& request);
    void ShowCustomerList(const TQVDResponse& response);
    void ClearCustomerList();
    void BuildReply(const TQVDResponse& response, const QString& pageNo);
    TCustomerSearchValues ReadValues() const;

    void btnSendenClick();
    void btnSchliessenClick();
    void btnMenueClick();
    void btnUebersichtClick();
    void btnVorClick();
    void btnzurueckClick();

    TCustomerFields Customer;
    TReplyEdit* dfprc = nullptr;
    std::array<TReplyEdit*, kCustomerListRows> dfsel{}, dfcsn{}, dfcst{};
    std::array<QLabel*, 3> ListHeader{};
    QPushButton *btnzurueck, *btnVor, *btnUebersicht, *btnMenue, *btnDrucken, *btnSenden, *btnSchliessen;
    int VorPage = 0;
    int ZurueckPage = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    const TQVDResponse* FResponse = nullptr;
    TQVDRequest* FRequest = nullptr;
};
