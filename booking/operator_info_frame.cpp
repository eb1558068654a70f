/*
 * Shows one page of operator information and fetches its neighbours by sending a borrowed request
 * again. ShowInfo stores the request pointer and a copy of the operator list, and ShowPage sets
 * the page buttons from that copy. A page button leads to RequestPage, which rewrites the
 * request's operator fragment, sends it and ends in ShowInfo or ShowPage. The request belongs to
 * the booking frame, which has to call ForgetRequest when it frees it.
 */
#include "booking/operator_info_frame.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QShortcut>
#include <QStyle>

#include "booking/mask_widgets.h"
#include "platform/text_codec.h"
#include "shell/wait_cursor.h"
#include "ui/exception_guard.h"
#include "xmlclient/qvd_request.h"
#include "xmlclient/qvd_response.h"
#include "xmlclient/string_routines.h"
#include "xmlclient/transport.h"

TframQVDVAInfo::TframQVDVAInfo(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("framQVDVAInfo"));
    // The notes behind it never show through.
    setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    memInfo = new QPlainTextEdit(this);
    memInfo->setObjectName(QStringLiteral("memInfo"));
    memInfo->setReadOnly(true);
    layout->addWidget(memInfo, 1);

    // The button column is laid out by hand: close at the top, the two page buttons share the rest.
    panButtons = new QFrame(this);
    panButtons->setObjectName(QStringLiteral("panButtons"));
    panButtons->setFixedWidth(28);
    pbClose = new QPushButton(panButtons);
    pbClose->setObjectName(QStringLiteral("pbClose"));
    pbClose->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    pbClose->setToolTip(QStringLiteral("Schliessen"));
    pbBack = new QPushButton(panButtons);
    pbBack->setObjectName(QStringLiteral("pbBack"));
    pbBack->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    pbBack->setToolTip(QStringLiteral("zurück"));
    pbForward = new QPushButton(panButtons);
    pbForward->setObjectName(QStringLiteral("pbForward"));
    pbForward->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    pbForward->setToolTip(QStringLiteral("vorwärts"));
    // The height of 21 set here is the one panButtonsResize reads back and keeps; the width is set
    // again there.
    pbClose->setGeometry(0, 0, 28, 21);
    layout->addWidget(panButtons);

    ConnectGuarded(pbClose, &QPushButton::clicked, this, [this] { pbCloseClick(); });
    // pbClose is the frame's cancel button.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Escape closes the information only while the focus is in this frame or one of its children,
    // so it keeps its usual meaning elsewhere in the window.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    ConnectGuarded(escape, &QShortcut::activated, this, [this] { pbCloseClick(); });
    ConnectGuarded(pbBack, &QPushButton::clicked, this, [this] { pbBackClick(); });
    ConnectGuarded(pbForward, &QPushButton::clicked, this, [this] { pbForwardClick(); });
}

// The list is copied because it may belong to a response that soon goes, as in RequestPage. A null
// list leaves the copy empty, which disables both page buttons.
void TframQVDVAInfo::ShowInfo(TQVDRequest* Request, const TVembaList* Operator, const QString& Text) {
    FRequest = Request;
    FOperator.clear();
    if (Operator)
        for (int i = 0; i < Operator->Count(); ++i)
            FOperator.append({Operator->Strings(i), Operator->ValueAt(i)});
    ShowPage(Text);
}

void TframQVDVAInfo::ShowPage(const QString& Text) {
    const TPageButtons buttons = PageButtonsOf(OperatorValue(QStringLiteral("pgc")));
    // At the first or last page the button just pressed goes; the keyboard stays on the pages.
    QPushButton* stay = buttons.Back ? pbBack : buttons.Forward ? pbForward : pbClose;
    SetEnabledKeepingFocus(pbBack, buttons.Back, stay);
    SetEnabledKeepingFocus(pbForward, buttons.Forward, stay);
    memInfo->clear();
    // Set as plain text after decoding, so a tag left in it shows as characters and is not applied
    // as formatting.
    memInfo->setPlainText(HtmlDecode(Text));
}

// The display is touched only after the answer has been parsed, so an exception on the way leaves
// the shown page in place.
void TframQVDVAInfo::RequestPage(const QString& Direction) {
    if (!FRequest)
        return;
    TWaitCursor cursor;
    TQVDRequest& request = *FRequest;
    request.SetOperator(PageOperatorFragment(FOperator, request.Operator, request.Mst, request.Bst, Direction));
    QString answer;
    GetHalvexXML(ToWire(BuildAdminXML(request)), 0, answer);
    TQVDResponse response;
    ParseQVDResponse(answer, &response);
    // The next page press builds its fragment from these two values. An answer without an operator
    // list leaves them as they were.
    if (response.Operator) {
        request.SetMst(response.Operator->GetValue(QStringLiteral("mst")));
        request.SetBst(response.Operator->GetValue(QStringLiteral("bst")));
    }
    // The response is local, but ShowInfo copies its list before it goes. The other branch keeps
    // the previous operator values, so the buttons follow the earlier paging code.
    if (response.InfoLines && !response.InfoLines->IsEmpty())
        ShowInfo(FRequest, response.Operator.get(), response.InfoLines->ToStringList().join(QLatin1Char('\n')));
    else
        ShowPage(QStringLiteral("Keine Informationen vorhanden!"));
}

// Only the stacking order changes: the frame keeps its text, request and operator values.
void TframQVDVAInfo::pbCloseClick() { lower(); }

void TframQVDVAInfo::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    panButtonsResize();
}

// With a frame height of 121 and a close button of 21, each page button gets (121 - 21 - 1) / 2 =
// 49, at y 22 and 71. A frame too low for them would give a negative height, hence the qMax.
void TframQVDVAInfo::panButtonsResize() {
    const int h = (height() - pbClose->height() - 1) / 2;
    const int w = panButtons->width();
    pbClose->setGeometry(0, 0, w, pbClose->height());
    pbBack->setGeometry(0, pbClose->height() + 1, w, qMax(0, h));
    pbForward->setGeometry(0, pbBack->y() + pbBack->height(), w, qMax(0, h));
}
