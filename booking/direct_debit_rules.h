#pragma once
// The rules of the direct-debit dialog: what it shows of an answer's payment block (values, which
// fields may be edited, which payment types the service offers), the request copy it sends, and
// the payment block it writes from the fields.
#include <QString>

#include <array>
#include <memory>

#include "xmlclient/qvd_request.h"
#include "xmlclient/qvd_response.h"

struct TDirectDebitField {
    QString Text;
    bool Enabled = false;
};

struct TDirectDebitView {
    QString Txt;       // result text, entities decoded
    QString Mtx;       // payment text, entities decoded (shown)
    QString MtxRaw;    // the same as received (sent back)
    std::array<QString, 6> CC;
    TDirectDebitField Nme, Cno, Pno, Ano, Bnm, Bcd, Ptp, Cnb, Aik, Vmt, Vyr, Cur, Dpt, Due, Tot, Vfv;
    bool VfvVisible = false;
    QString VftCaption;
    std::array<bool, 4> PtVisible{};
    std::array<QString, 4> PtCaption;
    bool ZwVisible = false;
};

// The cleared dialog; with a payment block in the answer, the block's values and flags on top.
TDirectDebitView ReadDirectDebit(const TQVDResponse* response);

// What the user left in the fields.
struct TDirectDebitInput {
    QString Nme, Cno, Pno;
    QString Ptp, Bnm, Bcd, Aik, Ano, Cnb, Vmt, Vyr;
    std::array<QString, 6> CC;
    int Choice = 0;   // the selected payment type 1-4, 0 for none
    QString Vfv, Cur, Dpt;
    QString Mtx;      // the answer's payment text as received
};

// The dialog's own request: the caller's without the mask replies and without a payment block.
std::unique_ptr<TQVDRequest> CopyForDirectDebit(const TQVDRequest& request);

// The payment block from the fields, and act="B" turned into act="DI" in the operator fragment.
void WriteDirectDebit(TQVDRequest& request, const TDirectDebitInput& input);
