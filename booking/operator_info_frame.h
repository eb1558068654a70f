#pragma once
// The operator information frame of a booking tab: one page of the tour operator's information,
// shown in front of the notes when an answer announces paged information. The page buttons fetch
// the next or previous page by sending the booking frame's request again with a paging mark.
#include <QFrame>
#include <QPlainTextEdit>
#include <QPushButton>

#include "booking/notes_rules.h"
#include "xmlclient/qvd_request.h"
#include "xmlclient/vemba_list.h"

class TframQVDVAInfo : public QFrame {
    Q_OBJECT
public:
    explicit TframQVDVAInfo(QWidget* parent);

    // Request: the booking frame's request (not owned, may be null); Operator: the answer's operator
    // list (may be null), of which the frame keeps its own copy.
    void ShowInfo(TQVDRequest* Request, const TVembaList* Operator, const QString& Text);
    void ShowInfo(TQVDRequest* Request, const TVembaList& Operator, const QString& Text) {
        ShowInfo(Request, &Operator, Text);
    }
    // Page buttons by the paging code, then the page text.
    void ShowPage(const QString& Text);
    // Fetches the page "+" (forward) or "-" (back); nothing without a request. The shown page
    // stays when the request fails.
    void RequestPage(const QString& Direction);
    // The booking frame freed its request.
    void ForgetRequest() { FRequest = nullptr; }
    TQVDRequest* CurrentRequest() const { return FRequest; }
    // A value of the kept operator list.
    QString OperatorValue(const QString& name) const { return OperatorValueOf(FOperator, name); }

    void pbBackClick() { RequestPage(QStringLiteral("-")); }
    void pbForwardClick() { RequestPage(QStringLiteral("+")); }
    // Sends the information behind the notes.
    void pbCloseClick();

    QPlainTextEdit* memInfo = nullptr;
    QFrame* panButtons = nullptr;
    QPushButton* pbClose = nullptr;
    QPushButton* pbBack = nullptr;
    QPushButton* pbForward = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void panButtonsResize();

    TQVDRequest* FRequest = nullptr;
    TOperatorValues FOperator;
};
