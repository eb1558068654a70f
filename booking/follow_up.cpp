/*
 * Leads the user through the dialogs that can follow an answer. RunSubMasks repeats sub-masks
 * until an answer no longer asks for one, RunDirektinkasso opens the direct-debit dialog, and
 * RunPaymentMasks gives HandlePaymentMask a set of modal forms to work with.
 */
#include "booking/follow_up.h"

#include <memory>

#include "booking/customer_search_form.h"
#include "booking/direct_debit_dialog.h"
#include "booking/payment_dispatcher.h"
#include "booking/payment_holder_form.h"
#include "booking/payment_overview_form.h"
#include "booking/payment_reply.h"
#include "booking/payment_transactions_form.h"
#include "booking/sub_mask_dialog.h"

namespace {

// Lower-casing makes the test independent of case. An answer with act="dr" does not count as a
// question even if it contains a mask.
bool AsksForSubMask(const QString& answer)
{
    const QString low = answer.toLower();
    return low.contains(QLatin1String("<mask")) && !low.contains(QLatin1String("act=\"dr\""));
}

// The payment forms as modal dialogs over parent.
class TDialogPaymentForms : public TPaymentForms {
public:
    explicit TDialogPaymentForms(QWidget* parent) : m_parent(parent) {}

    void Overview(const TQVDResponse& response, TQVDRequest& request) override
    {
        TfrmKEMaske form(request, m_parent);
        form.FillMask(response);
    }
    void CustomerSearch(const TQVDResponse& response, TQVDRequest& request) override
    {
        TfrmKCMaske form(m_parent);
        form.FillMask(response, request);
    }
    void Menu(TQVDRequest& request) override
    {
        TfrmKUMaske form(request, m_parent);
        form.exec();
        const QString code = form.Choice();
        // Without a choice the request keeps the action code it had.
        if (!code.isEmpty())
            SetActionCode(request, code);
    }
    std::vector<const TVembaList*> Transactions(const TQVDResponse& response, TQVDRequest& request,
                                                bool show) override
    {
        TfrmKXMaske form(m_parent);
        form.FillMask(response, request, show);
        // The form is destroyed on return, so the pointers must refer to lists that outlive it.
        return form.Holders();
    }
    void Holders(const TQVDResponse& response, const std::vector<const TVembaList*>& holders,
                 TQVDRequest& request) override
    {
        TfrmKIMaske form(request, m_parent);
        form.FillMask(response, holders);
    }

private:
    QWidget* m_parent;
};

}  // namespace

QString RunSubMasks(TQVDRequest& request, const TQVDResponse& response, const QString& answer, QWidget* parent)
{
    QString final = answer;
    // Each round takes mst and bst from the answer it shows, not from the first one.
    std::unique_ptr<TQVDResponse> latest;
    const TQVDResponse* current = &response;
    while (AsksForSubMask(final)) {
        final = ShowSubMask(&request, current, final, parent, &latest);
        // latest owns the answer of the round just finished; the pointer is taken again because a
        // new answer replaces the old object.
        current = latest.get();
    }
    return final;
}

QString RunDirektinkasso(TQVDRequest& request, const TQVDResponse& response, QWidget* parent)
{
    return ShowDirectDebit(parent, &request, &response);
}

QString RunPaymentMasks(TQVDRequest& request, const QString& answer, QWidget* parent)
{
    // The forms object lives on the stack for the duration of this call, so HandlePaymentMask must
    // be done with it when it returns.
    TDialogPaymentForms forms(parent);
    return HandlePaymentMask(request, answer, forms);
}
