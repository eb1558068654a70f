#pragma once
// The operator information frame of a booking tab: one page of the tour operator's information,
// shown in front of the notes when an answer announces paged information.
#include <QFrame>
#include <QList>
#include <QPair>
#include <QPlainTextEdit>
#include <QPushButton>

#include "xmlclient/qvd_request.h"
#include "xmlclient/vemba_list.h"

class TframQVDVAInfo : public QFrame {
    Q_OBJECT
public:
    explicit TframQVDVAInfo(QWidget* parent);

    // Request: the booking frame's request (not owned, may be null); Operator: the answer's operator
    // list, of which the frame keeps its own copy.
    void ShowInfo(TQVDRequest* Request, const TVembaList& Operator, const QString& Text);
    // Page buttons by the paging code, then the page text.
    void ShowPage(const QString& Text);
    // The booking frame freed its request.
    void ForgetRequest() { FRequest = nullptr; }
    TQVDRequest* CurrentRequest() const { return FRequest; }
    // A value of the kept operator list.
    QString OperatorValue(const QString& name) const;

    QPlainTextEdit* memInfo = nullptr;
    QFrame* panButtons = nullptr;
    QPushButton* pbClose = nullptr;
    QPushButton* pbBack = nullptr;
    QPushButton* pbForward = nullptr;

private:
    TQVDRequest* FRequest = nullptr;
    QList<QPair<QString, QString>> FOperator;
};
