/*
 * Shows a mask described by a server answer as a modal dialog, sends the user's entries back and
 * returns the next answer. ShowSubMask sets the request, lets BuildSubMask create one panel per
 * described row and runs the dialog. A click on "Absenden" or on a button within the mask ends in
 * Send, which reads the widgets through ReadStates, puts the reply into the request and parses
 * what comes back. FRows runs parallel to FDescription.Rows, and both must be rebuilt together.
 * FAnswer holds the shown mask until a send succeeds and the new answer afterwards.
 */
#include "booking/sub_mask_dialog.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

#include "booking/mask_widgets.h"
#include "platform/errors.h"
#include "ui/exception_guard.h"
#include "ui/message_box.h"
#include "platform/text_codec.h"
#include "shell/wait_cursor.h"
#include "xmlclient/transport.h"

// Points to the dialog while ShowSubMask runs and is null otherwise. It does not own the dialog.
TFSubMask* FSubMask = nullptr;

namespace {

// Sized in pixels because the rows are placed at pixel positions. The style hint asks for another
// typewriter face where the named one is not installed.
QFont Courier(int pixels)
{
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::TypeWriter);
    f.setPixelSize(pixels);
    return f;
}

// A label that acts as a link: releasing the left button over it opens the address, which is also
// shown as its tooltip.
class TSubLink : public QLabel {
public:
    TSubLink(const QString& text, QString address, QWidget* parent) : QLabel(parent), m_address(std::move(address))
    {
        // Set before the text, so that markup in the server's wording is shown literally.
        setTextFormat(Qt::PlainText);
        setText(text);
        setCursor(Qt::PointingHandCursor);
        setStyleSheet(QStringLiteral("color: blue;"));
        setToolTip(m_address);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // The result is not used: an address that OpenSubMaskLink refuses simply does nothing.
        if (event->button() == Qt::LeftButton)
            OpenSubMaskLink(m_address);
        QLabel::mouseReleaseEvent(event);
    }

private:
    QString m_address;
};

// Carries the operator's two status values from an answer into the request, both as separate
// fields and inside the operator text. Without an operator the two fields are emptied and the
// operator text stays unchanged.
void TakeOperatorStatus(TQVDRequest& request, const TQVDResponse* response)
{
    if (response && response->Operator) {
        request.SetMst(response->Operator->GetValue(QStringLiteral("mst")));
        request.SetBst(response->Operator->GetValue(QStringLiteral("bst")));
        // Reads request.Mst, so the setters have to run first. The second patch works on the
        // result of the first; starting from request.Operator again would lose the first value.
        QString op = PatchOperatorAttr(request.Operator, QStringLiteral("mst"), request.Mst);
        op = PatchOperatorAttr(op, QStringLiteral("bst"), request.Bst);
        request.SetOperator(op);
    } else {
        request.SetMst(QString());
        request.SetBst(QString());
    }
}

}  // namespace

bool OpenSubMaskLink(const QString& address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // Only http and https addresses with a host reach the desktop. "file:" and "mailto:"
    // addresses, or a bare host name without a scheme, return false and open nothing.
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return false;
    return QDesktopServices::openUrl(url);
}

// Builds the fixed frame of heading, scroll area and button bar; the rows come later from
// BuildSubMask. The connections made here last for the dialog's whole life.
TFSubMask::TFSubMask(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FSubMask"));
    setWindowTitle(kSubMaskDefaultCaption);
    setFont(Courier(13));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    TopPanel = new QFrame(this);
    TopPanel->setObjectName(QStringLiteral("TopPanel"));
    TopPanel->setFixedHeight(kSubTopPanelHeight);
    TopPanel->setFrameShape(QFrame::StyledPanel);
    auto* top = new QHBoxLayout(TopPanel);
    top->setContentsMargins(6, 2, 6, 2);
    TopLabel = PlainLabel(QString(), TopPanel, QStringLiteral("TopLabel"));
    QFont bold(QStringLiteral("Verdana"));
    bold.setPixelSize(15);
    bold.setBold(true);
    TopLabel->setFont(bold);
    TopLabel->setStyleSheet(QStringLiteral("color: black;"));
    TopLabel->setWordWrap(true);
    top->addWidget(TopLabel, 1);
    TopImage = new QLabel(TopPanel);
    TopImage->setObjectName(QStringLiteral("TopImage"));
    TopImage->hide();
    top->addWidget(TopImage);
    outer->addWidget(TopPanel);

    // The rows are placed by the service's columns; the area scrolls where the last row reaches
    // below the panel.
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Created without a parent because the scroll area takes ownership in setWidget.
    MainPanel = new QWidget;
    MainPanel->setObjectName(QStringLiteral("MainPanel"));
    MainPanel->setFont(Courier(13));
    // The template of the generated drop-down lists; never shown.
    auto* sComboBox1 = new QComboBox(MainPanel);
    sComboBox1->setObjectName(QStringLiteral("sComboBox1"));
    sComboBox1->hide();
    scroll->setWidget(MainPanel);
    outer->addWidget(scroll, 1);

    NavigationPanel = new QFrame(this);
    NavigationPanel->setObjectName(QStringLiteral("NavigationPanel"));
    NavigationPanel->setFixedHeight(kSubNavigationPanelHeight);
    NavigationPanel->setFrameShape(QFrame::StyledPanel);
    auto* nav = new QHBoxLayout(NavigationPanel);
    nav->setContentsMargins(4, 4, 4, 4);
    auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, NavigationPanel);
        b->setObjectName(QLatin1String(name));
        b->setFixedSize(121, 25);
        // In a dialog, auto-default buttons become the default when focused; switching this off
        // keeps Enter with "Absenden".
        b->setAutoDefault(false);
        return b;
    };
    DruckBtn = button("DruckBtn", QStringLiteral("&Drucken"));
    DruckBtn->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    AbsendenBtn = button("AbsendenBtn", QStringLiteral("&Absenden"));
    CloseBtn = button("CloseBtn", QStringLiteral("&Schließen"));
    CloseBtn->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    nav->addWidget(DruckBtn);
    nav->addStretch(1);
    nav->addWidget(AbsendenBtn);
    nav->addWidget(CloseBtn);
    outer->addWidget(NavigationPanel);
    AbsendenBtn->setDefault(true);

    // Send throws on failure, and an exception must not leave a slot into Qt's event loop, so the
    // click runs inside Guarded.
    connect(AbsendenBtn, &QPushButton::clicked, this, [this] { Guarded([this] { AbsendenBtnClick(); }); });
    connect(CloseBtn, &QPushButton::clicked, this, [this] { reject(); });
    connect(DruckBtn, &QPushButton::clicked, this, [this] { Guarded([this] { DruckBtnClick(); }); });
    // Closing without a send, by Escape, the close box or "Schließen", returns no answer.
    connect(this, &QDialog::finished, this, [this] {
        // A successful send also passes here through accept(), so Send has to set FSent first or
        // the new answer would be cleared.
        if (!FSent)
            FAnswer.clear();
    });
}

TFSubMask::~TFSubMask() = default;

// Can be called again with another answer: the old rows are removed first. It belongs before the
// dialog is shown, because Qt leaves children added to a visible parent hidden until they are
// shown themselves.
void TFSubMask::BuildSubMask(const QString& AnswerText)
{
    // Kept because Send needs the text of the shown mask to build the reply.
    FAnswer = AnswerText;
    // Deleting a panel also deletes the controls it owns. The list is cleared right after, since
    // its control pointers are then dangling.
    for (TPanelRec& row : FRows)
        delete row.Panel;
    FRows.clear();
    FDescription = ReadSubMaskDescription(AnswerText);
    const TSubMaskLayout layout = LayoutSubMask(FDescription);

    setWindowTitle(FDescription.Caption);
    TopLabel->setText(FDescription.ResultText);

    for (size_t r = 0; r < FDescription.Rows.size(); ++r) {
        const TSubRow& row = FDescription.Rows[r];
        // The layout is read with the same row and control indexes as the description, so it has
        // to come from the same FDescription.
        const TSubRowLayout& geo = layout.Rows[r];
        TPanelRec rec;
        rec.Id = row.Id;
        rec.Panel = new QFrame(MainPanel);
        rec.Panel->setObjectName(QStringLiteral("SubRow%1").arg(r + 1));
        rec.Panel->setProperty("skinSection", QStringLiteral("MENUITEM"));
        rec.Panel->setGeometry(geo.Panel.Left, geo.Panel.Top, geo.Panel.Width, geo.Panel.Height);
        for (size_t k = 0; k < row.Controls.size(); ++k) {
            const TSubControl& c = row.Controls[k];
            const TSubGeometry& g = geo.Controls[k];
            QWidget* w = nullptr;
            switch (c.Kind) {
            case TSubControlKind::Text: {
                QLabel* label = PlainLabel(c.Text, rec.Panel);
                if (c.Bold) {
                    QFont f = label->font();
                    f.setBold(true);
                    label->setFont(f);
                }
                w = label;
                break;
            }
            case TSubControlKind::Input: {
                auto* edit = new TReplyEdit(rec.Panel);
                edit->SetUpperCase(true);
                edit->SetTypedLimit(SubInputMaxLength(c));
                edit->setText(c.Text);
                edit->setEnabled(c.Enabled);
                w = edit;
                break;
            }
            case TSubControlKind::Radio: {
                // Qt makes radio buttons with the same parent exclusive, so a choice clears the
                // others of this row but not those of other rows.
                auto* radio = new QRadioButton(rec.Panel);
                radio->setCursor(Qt::PointingHandCursor);
                radio->setEnabled(c.Enabled);
                w = radio;
                break;
            }
            case TSubControlKind::Link: {
                // For a link the control's Id is the address to open.
                auto* link = new TSubLink(c.Text, c.Id, rec.Panel);
                if (c.Bold) {
                    QFont f = link->font();
                    f.setBold(true);
                    link->setFont(f);
                }
                w = link;
                break;
            }
            case TSubControlKind::Select: {
                auto* combo = new QComboBox(rec.Panel);
                // The blank entry takes index 0, so Selected counts the options from 1: with
                // options A and B, 2 selects B and 0 shows the blank.
                combo->addItem(QString());
                combo->addItems(c.Options);
                combo->setCurrentIndex(c.Selected);
                combo->setEnabled(c.Enabled);
                // Lets the opened list be wider than a narrow field, so long options stay
                // readable.
                combo->view()->setMinimumWidth(300);
                UseFocusColour(combo);
                w = combo;
                break;
            }
            case TSubControlKind::Line: {
                auto* line = new QFrame(rec.Panel);
                line->setFrameShape(QFrame::Panel);
                line->setFrameShadow(QFrame::Sunken);
                w = line;
                break;
            }
            case TSubControlKind::Button:
            case TSubControlKind::NavButton: {
                auto* b = new QPushButton(c.Text, rec.Panel);
                b->setAutoDefault(false);
                b->setCursor(Qt::PointingHandCursor);
                b->setEnabled(c.Enabled);
                // The Id "+" gives the forward arrow; every other Id of a navigation button gives
                // the back arrow.
                if (c.Kind == TSubControlKind::NavButton)
                    b->setIcon(style()->standardIcon(c.Id == QLatin1String("+") ? QStyle::SP_ArrowForward
                                                                                 : QStyle::SP_ArrowBack));
                connect(b, &QPushButton::clicked, this, [this, b] { SubButtonClick(b); });
                // One mark per button, not per control: a row of text, button, input, button has
                // four entries in Controls and two in Pressed, and the second button is
                // Controls[3] and Pressed[1].
                rec.Pressed.push_back(false);
                w = b;
                break;
            }
            }
            w->setObjectName(QStringLiteral("Sub%1_%2").arg(r + 1).arg(k + 1));
            w->setProperty("subId", c.Id);
            // A negative width means the control's natural size; the height from the layout is
            // then not used.
            if (g.Width < 0) {
                w->adjustSize();
                w->move(g.Left, g.Top);
            } else {
                w->setGeometry(g.Left, g.Top, g.Width, g.Height);
                // A value wider than its place in the skin's frame and padding widens the field.
                if (auto* edit = qobject_cast<TReplyEdit*>(w); edit && !edit->text().isEmpty()) {
                    edit->SetFixedTextWidth(g.Width, edit->text());
                    edit->resize(edit->sizeHint().width(), g.Height);
                }
            }
            rec.Controls.push_back(w);
        }
        // Each new panel goes beneath the earlier ones, so where panels overlap the earlier row
        // stays on top and clickable.
        rec.Panel->lower();
        FRows.push_back(std::move(rec));
    }
    // The lowest bottom edge of all rows, whatever their order: panels at 0 and 30, each 24 high,
    // give 54. The panel may be taller than the dialog, and the scroll area covers the difference.
    int contentHeight = 0;
    for (const TSubRowLayout& r : layout.Rows)
        contentHeight = qMax(contentHeight, r.Panel.Top + r.Panel.Height);
    MainPanel->setFixedSize(layout.ClientWidth, contentHeight);
    setFixedSize(layout.ClientWidth, layout.ClientHeight);
}

// Collects the entries per row, in one list per kind and in the order of the controls. The casts
// rely on BuildSubMask having created the widget type that belongs to each Kind. Disabled controls
// are read as well, and texts, links and lines contribute nothing.
std::vector<TSubRowState> TFSubMask::ReadStates() const
{
    std::vector<TSubRowState> states;
    for (size_t r = 0; r < FRows.size(); ++r) {
        const TSubRow& row = FDescription.Rows[r];
        TSubRowState s;
        int b = 0;
        for (size_t k = 0; k < row.Controls.size(); ++k) {
            QWidget* w = FRows[r].Controls[k];
            switch (row.Controls[k].Kind) {
            case TSubControlKind::Input:
                s.Inputs.push_back(static_cast<QLineEdit*>(w)->text());
                break;
            case TSubControlKind::Radio:
                s.Radios.push_back(static_cast<QRadioButton*>(w)->isChecked());
                break;
            case TSubControlKind::Select:
                // Gives the option's text rather than its index; the blank entry gives an empty
                // string.
                s.Selects.push_back(static_cast<QComboBox*>(w)->currentText());
                break;
            case TSubControlKind::Button:
            case TSubControlKind::NavButton:
                // Counts the row's buttons only, matching the way BuildSubMask fills Pressed.
                s.Buttons.push_back(FRows[r].Pressed[size_t(b++)]);
                break;
            default:
                break;
            }
        }
        states.push_back(std::move(s));
    }
    return states;
}

void TFSubMask::showEvent(QShowEvent* event)
{
    // Centred on the area left free by the taskbar: with 1920 x 1040 available and a dialog of 800
    // x 600 the corner lands at 959 - 399 = 560 and 519 - 299 = 220.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // Default button and focus are set on each show, so Enter sends the mask at once.
    DruckBtn->setDefault(false);
    AbsendenBtn->setDefault(true);
    AbsendenBtn->setFocus();
    QDialog::showEvent(event);
}

void TFSubMask::AbsendenBtnClick()
{
    // Leaves every button mark false, so the reply names no button within the mask as pressed.
    Send();
}

// Finds the clicked button's row and its place among that row's buttons, counting b only for
// buttons. The mark must be set before Send, because ReadStates reads it from there.
void TFSubMask::SubButtonClick(QPushButton* button)
{
    for (TPanelRec& row : FRows)
        for (size_t k = 0, b = 0; k < row.Controls.size(); ++k) {
            if (!qobject_cast<QPushButton*>(row.Controls[k]))
                continue;
            if (row.Controls[k] == button) {
                row.Pressed[b] = true;
                // A failed send is reported; the dialog stays with the entries, the mark is cleared.
                if (!Guarded([this] { Send(); }))
                    row.Pressed[b] = false;
                return;
            }
            ++b;
        }
}

// Sends the entries and closes the dialog on success. The answer, the parsed response and FSent
// change only after transfer and parsing have gone through, so after an exception the dialog can
// send again from the same mask.
void TFSubMask::Send()
{
    if (!FRequest)
        throw PlatformError(kNoSubMaskRequestText);
    TQVDRequest& request = *FRequest;
    // Must precede BuildAdminXML, which builds the body from the request. After a failed send the
    // reply stays in the request until the next attempt replaces it.
    request.SetMask(BuildSubMaskReply(FAnswer, FDescription, ReadStates()));
    const QString body = BuildAdminXML(request);

    QString answer;
    {
        TWaitCursor wait;
        // The dialog is disabled during the transfer so that a click cannot start a second send.
        // The local struct enables it again on leaving the block, also when the transfer throws.
        setEnabled(false);
        struct Enable {
            QWidget* w;
            ~Enable() { w->setEnabled(true); }
        } enable{this};
        GetHalvexXML(ToWire(body), 0, answer);
    }
    auto response = std::make_unique<TQVDResponse>();
    ParseQVDResponse(answer, response.get());

    // The attachment travels with the first reply of a request only.
    request.SetAttachment(QString());
    FAnswer = answer;
    FResponse = std::move(response);
    // If the answer holds another mask, its operator status is taken over for the reply to follow.
    // Otherwise the mask text is removed, so the request no longer carries this reply.
    if (answer.contains(QLatin1String("<mask")))
        TakeOperatorStatus(request, FResponse.get());
    else
        request.SetMask(QString());
    FSent = true;
    accept();
}

// Prints a picture of the dialog as it is on the screen, entries included; rows scrolled out of
// view are not in it.
void TFSubMask::DruckBtnClick()
{
    NavigationPanel->repaint();
    const QPixmap image = grab();
    QPrinter printer(QPrinter::HighResolution);
    const QString out = qEnvironmentVariable("HALVEX_REPORT_OUT");
    // With the output folder set, the page goes to a PDF file and no installed printer is needed;
    // the default printer is checked only without it.
    if (!out.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(out + QStringLiteral("/SubMask.pdf"));
    } else if (QPrinterInfo::defaultPrinter().isNull()) {
        throw PlatformError(kNoPrinterText);
    }
    QPainter painter;
    if (!painter.begin(&printer))
        throw PlatformError(kNoPrinterText);
    const QRect page = painter.viewport();
    // Fits the picture to the page with its proportions kept, enlarging it if need be: 800 x 600
    // on a page of 4000 x 6000 becomes 4000 x 3000, placed at the top left.
    const QSize size = image.size().scaled(page.size(), Qt::KeepAspectRatio);
    painter.drawPixmap(QRect(page.topLeft(), size), image);
    // Ends the print job before the message box waits for the user.
    painter.end();
    MessageBox::ShowInformation(kSubMaskPrintedText, this);
}

// Handles one mask per call: an answer that holds a further mask is returned, not shown. The
// request is changed in place and must outlive the call. A dialog closed without sending returns
// an empty text.
QString ShowSubMask(TQVDRequest* Request, const TQVDResponse* Response, const QString& AnswerText, QWidget* parent,
                    std::unique_ptr<TQVDResponse>* parsed)
{
    if (!Request)
        throw PlatformError(kNoSubMaskRequestText);
    auto dialog = std::make_unique<TFSubMask>(parent);
    FSubMask = dialog.get();
    // Declared after the dialog and so destroyed before it, also on an exception: FSubMask is null
    // again before the dialog is gone.
    struct Reset {
        ~Reset() { FSubMask = nullptr; }
    } reset;
    dialog->FRequest = Request;
    // Has to run before the dialog opens, so that the reply is built with the status values of the
    // answer being shown.
    TakeOperatorStatus(*Request, Response);
    dialog->BuildSubMask(AnswerText);
    dialog->exec();
    // Overwrites the caller's pointer in either case; null tells that nothing was sent.
    if (parsed)
        *parsed = dialog->FSent ? std::move(dialog->FResponse) : nullptr;
    return dialog->FAnswer;
}
