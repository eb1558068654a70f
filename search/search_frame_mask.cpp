// The behaviour of the search mask: what each result tab shows, the trip kind of the flights, the
// region words of the departure field, the date fields with their calendar buttons, the durations,
// the key rules and the focus colour of the fields.
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QAbstractItemView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QWindow>
#include <QToolButton>

#include "ui/exception_guard.h"
#include "search/kalender_form.h"
#include "search/mask_rules.h"
#include "search/search_frame.h"
#include "shell/check_date_edit.h"

namespace {

const QColor kFocusColour(255, 245, 155);
// How long the first search waits for its window to come on the screen: 100 times 50 ms.
constexpr int kAutostartWaits = 100;
constexpr int kAutostartWaitMs = 50;
const char* const kTag = "Tag";

void SetFocusColour(QWidget* field, bool focused)
{
    if (!focused) {
        field->setPalette(QPalette());
        return;
    }
    QPalette p = field->palette();
    p.setColor(QPalette::Base, kFocusColour);
    // A list that takes no typing is drawn as a button.
    if (auto* combo = qobject_cast<QComboBox*>(field); combo && !combo->isEditable())
        p.setColor(QPalette::Button, kFocusColour);
    field->setPalette(p);
}

void SetTag(QObject* field, int tag)
{
    field->setProperty(kTag, tag);
}

// A field that was never tagged has no such property; the invalid QVariant converts to 0, so it
// counts as freshly entered.
int Tag(const QObject* field)
{
    return field->property(kTag).toInt();
}

// Finds a label through its buddy link, searching everything below the field's parent. The field
// must have a parent. The result is null when no label names the field as buddy, so callers test
// it before setting a text.
QLabel* LabelOf(QWidget* field)
{
    for (QLabel* label : field->parentWidget()->findChildren<QLabel*>())
        if (label->buddy() == field)
            return label;
    return nullptr;
}

bool IsEnter(const QKeyEvent* key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

}  // namespace

// Connects the mask's own controls. dfVon is deliberately absent from the textChanged loop: its
// text reaches dfMaxChange only from dfVonExit and the calendar button, so a half-typed departure
// date does not move the return date.
void TframKVX::BindMask()
{
    for (QRadioButton* rb : {rbHinRueck, rbCharterOneway})
        ConnectGuarded(rb, &QRadioButton::clicked, this, &TframKVX::rbCharterOnewayClick);
    ConnectGuarded(sbKalVon, &QToolButton::clicked, this, &TframKVX::sbKalVonClick);
    ConnectGuarded(sbKalBis, &QToolButton::clicked, this, &TframKVX::sbKalBisClick);
    ConnectGuarded(sbKalCharterVon, &QToolButton::clicked, this, &TframKVX::sbKalCharterVonClick);
    // The lambda captures the field because dfMaxChange decides by its sender which text to read
    // and where the focus goes next.
    for (QLineEdit* e : {dfBis, dfMin, dfMax})
        ConnectGuarded(e, &QLineEdit::textChanged, this, [this, e] { dfMaxChange(e); });
    // Every radio button inside the three hotel result frames starts a new search when it is
    // clicked.
    for (TframKVXData* frame : {framKVXPauschal, framKVXFerienHotels, framKVXAutoReisen})
        for (QRadioButton* rb : frame->findChildren<QRadioButton*>())
            ConnectGuarded(rb, &QRadioButton::clicked, this, &TframKVX::pbSuchenClick);
    for (QLineEdit* e : {dfPersonen, dfZielflughafen, dfVon, dfBis, dfMin, dfMax, dfPPab, dfPPbis, dfSuchBegriff,
                         dfCharterAbflug, dfCharterZielflug, dfCharterVon, dfCharterToleranz})
        SetTag(e, 0);
    ConnectGuarded(ResizeTimer, &QTimer::timeout, this, &TframKVX::ResizeTimerTimer);
}

// ---- Result tabs and trip kind ----

void TframKVX::ShowPanelsForPage()
{
    QWidget* page = pcData->currentWidget();
    const bool flights = page == tscharter || page == tsFlexduo;
    auto* split = qobject_cast<QSplitter*>(panInfo->parentWidget());
    rbHinRueck->setVisible(flights);
    rbCharterOneway->setVisible(flights);
    if (page == tscharter) {
        rbCharterOneway->setText(QStringLiteral(" Einfachflug / Oneway"));
        panInfo->hide();
        panStdAbflug->hide();
        panStdSuche->hide();
        panCharterSuche->show();
        rbCharterOnewayClick();
        return;
    }
    if (page == tsFlexduo) {
        // The flight-hotel tab keeps its own layout.
        panStdAbflug->show();
        panStdSuche->show();
        panCharterSuche->hide();
        return;
    }
    // Closed by the charter tab or folded away by the flight-hotel tab: the hotel tabs show it again.
    if (split && (!panInfo->isVisible() || split->sizes().value(1) == 0))
        ShowInfoPane(kInfoPaneWidth);
    panBasisSuche->show();
    panStdAbflug->show();
    panStdSuche->show();
    panCharterSuche->hide();
    cmbAbflughafen->setEnabled(page == tsPauschal);
}

void TframKVX::ShowInfoPane(int width)
{
    auto* split = qobject_cast<QSplitter*>(panInfo->parentWidget());
    if (!split)
        return;
    panInfo->show();
    panInfo->setMinimumWidth(width > 0 ? kInfoPaneMinWidth : 0);
    // A frame set up on a tab that is not shown yet has no width of its own: the result pages keep
    // at least what they need, or the splitter would collapse them for good.
    split->setSizes({std::max(pcData->minimumSizeHint().width(), split->width() - width), width});
}

void TframKVX::pcDataChange()
{
    FSearch.FSearchParams = BuildFragments(ReadMask(), FragmentContext());
    for (QWidget* w : std::initializer_list<QWidget*>{cmbAbflughafen, dfZielflughafen, cmbVA})
        w->setEnabled(true);
    SetFocusColour(cmbAbflughafen, false);
    SetFocusColour(dfZielflughafen, false);
    ShowDurationFields(false);

    ShowPanelsForPage();
    QWidget* page = pcData->currentWidget();
    if (page == tscharter) {
        rbHinRueck->setFocus();
        if (!grdCharterMain->OfferAt(1))
            AutoSearch();
    } else if (page != tsFlexduo) {
        const TResultArea area = page == tsFerienhotels ? TResultArea::NurHotel
                                 : page == tsAutoreisen ? TResultArea::Autoreisen
                                                        : TResultArea::Pauschal;
        THotelGrid* hotels = ResultFrame(area)->grdMain;
        if (!hotels->HotelAt(1))
            AutoSearch();
        else if (hotels->RowCount() > 1)
            HotelSelection(area);
    }
    panMainIn->show();
    update();
}

void TframKVX::rbCharterOnewayClick()
{
    const bool oneway = rbCharterOneway->isChecked();
    panStdAbflug->setVisible(!oneway);
    panCharterSuche->setVisible(oneway);
    ShowDurationFields(oneway);
    PlaceSearchButtons();
}

void TframKVX::ShowDurationFields(bool oneway)
{
    if (QLabel* label = LabelOf(dfMin))
        label->setText(oneway ? QStringLiteral("Toleranz") : QStringLiteral("Min"));
    dfMax->setVisible(!oneway);
    if (QLabel* label = LabelOf(dfMax))
        label->setVisible(!oneway);
}

// ---- Departure words ----

void TframKVX::cmbAbflughafenExit()
{
    SetFocusColour(cmbAbflughafen, false);
    // The region words are expected as the first nine items, the order DepartureItems produces.
    // The count test covers a shorter list. The text is written back only when the expansion
    // changed it.
    QStringList words;
    for (int i = 0; i < 9 && i < cmbAbflughafen->count(); ++i)
        words << cmbAbflughafen->itemText(i);
    const QString text = cmbAbflughafen->currentText();
    const QString expanded = ExpandRegionWords(text, words);
    if (expanded != text)
        cmbAbflughafen->setEditText(expanded);
}

// ---- Dates and durations ----

void TframKVX::dfVonExit()
{
    // A text that gives no date is left as it is, without a message.
    try {
        // The tag is reset first so that it happens even when the date check throws. A throw skips
        // the rest, so no return date is pushed from a text that is no date.
        SetTag(dfVon, 0);
        CheckDateEdit(dfVon, FToday());
        dfMaxChange(dfVon);
        SetFocusColour(dfVon, false);
    } catch (...) {
    }
}

// The return date is read relative to the departure date when that is valid. If dfVon gives no
// date, or the check against it throws, the text is checked once more against today. That second
// check stands outside the try, so its exception reaches the caller.
void TframKVX::dfBisExit()
{
    bool normalised = false;
    try {
        const QDate von = ParseShortDate(dfVon->text(), FToday());
        if (von.isValid()) {
            CheckDateEdit(dfBis, von);
            normalised = true;
        }
    } catch (...) {
    }
    if (!normalised)
        CheckDateEdit(dfBis, FToday());
    SetTag(dfBis, 0);
    SetFocusColour(dfBis, false);
}

void TframKVX::dfCharterVonExit()
{
    CheckDateEdit(dfCharterVon, FToday());
    SetFocusColour(dfCharterVon, false);
}

// Keeps the return date in step with departure and duration. A change of dfVon passes an empty
// duration text. Stop ends the method before any focus move.
void TframKVX::dfMaxChange(QLineEdit* Sender)
{
    const TDurationPush push = PushReturnDate(dfVon->text(), dfBis->text(), Sender == dfVon ? QString() : Sender->text(),
                                              FToday());
    if (push.Stop)
        return;
    // When the text differs, setText emits textChanged, so this method runs nested with dfBis as
    // sender before the lines below continue.
    if (push.NewBis)
        dfBis->setText(FormatShortDate(*push.NewBis));
    // Two characters count as a complete duration: typing 14 in dfMin jumps to dfMax, and 21 there
    // jumps on to dfBis. With one character the focus stays.
    if (Sender->text().size() == 2) {
        if (Sender == dfMin)
            dfMax->setFocus();
        else if (Sender == dfMax)
            dfBis->setFocus();
    }
}

int TframKVX::ShowKalender(QLineEdit* Edit, QDate& Date)
{
    auto* form = new TfrmKalender(Edit);
    // The window's frame, title bar included, stands below the field, which stays in sight.
    form->PlaceFrameAt(Edit->mapToGlobal(QPoint(-2, Edit->height() - 2)));
    form->Date = Date;
    const int result = form->exec();
    if (result == 1)
        Date = form->Date;
    delete form;
    return result;
}

namespace {
// The date in a field; a null date when the text is none.
QDate FieldDate(const QLineEdit* field, const QDate& today)
{
    return ParseShortDate(field->text(), today);
}
}  // namespace

// Setting dfVon triggers no dfMaxChange by itself, so it is called here by hand. The focus returns
// to the field on cancel too.
void TframKVX::sbKalVonClick()
{
    QDate date = FieldDate(dfVon, FToday());
    if (ShowKalender(dfVon, date) == 1) {
        dfVon->setText(FormatShortDate(date));
        dfMaxChange(dfVon);
    }
    dfVon->setFocus();
}

void TframKVX::sbKalBisClick()
{
    // Focus moves before the date is read: if dfVon still had it, its exit rule in MaskEvent runs
    // now and may push dfBis, and the calendar then opens on the pushed date.
    dfBis->setFocus();
    QDate date = FieldDate(dfBis, FToday());
    if (ShowKalender(dfBis, date) == 1)
        dfBis->setText(FormatShortDate(date));
    dfBis->setFocus();
}

void TframKVX::sbKalCharterVonClick()
{
    QDate date = FieldDate(dfCharterVon, FToday());
    if (ShowKalender(dfCharterVon, date) == 1)
        dfCharterVon->setText(FormatShortDate(date));
    dfCharterVon->setFocus();
}

// ---- Layout ----

void TframKVX::PlaceSearchButtons()
{
    // The mask's layouts keep "Suchen" and "Leeren" at the right edge of the visible panels.
    if (panMainIn->layout())
        panMainIn->layout()->activate();
}

// Each start restarts the running timer, so a series of resize events ends in one placing of the
// buttons after the last of them.
void TframKVX::resizeEvent(QResizeEvent* event)
{
    TSearchFrameBase::resizeEvent(event);
    ResizeTimer->start();
}

void TframKVX::ResizeTimerTimer()
{
    ResizeTimer->stop();
    PlaceSearchButtons();
}

void TframKVX::Autostart_SucheTimer()
{
    Autostart_Suche->stop();
    QCoreApplication::processEvents();
    // The first search takes its page size from the grid as the clerk sees it: a window that is
    // shown but not yet on the screen has not had its size from the window manager (a maximised
    // main window would ask for half a page). It is waited for, a while at most.
    const QWindow* screenWindow = window()->windowHandle();
    if (isVisible() && screenWindow && !screenWindow->isExposed() && FAutostartWaits < kAutostartWaits) {
        ++FAutostartWaits;
        QTimer::singleShot(kAutostartWaitMs, this, [this] { Guarded([this] { Autostart_SucheTimer(); }); });
        return;
    }
    {
        const QSignalBlocker blocker(pcData);
        pcData->setCurrentWidget(tsPauschal);
    }
    pcDataChange();
    ResizeTimerTimer();
}

// ---- Keys, focus colour and the first click ----

bool TframKVX::MaskEvent(QObject* watched, QEvent* event)
{
    // Returning true swallows the event, false leaves it to the field. Focus and mouse events are
    // only observed; keys alone can be swallowed.
    auto* field = qobject_cast<QWidget*>(watched);
    if (!field)
        return false;
    auto* edit = qobject_cast<QLineEdit*>(watched);
    auto* combo = qobject_cast<QComboBox*>(watched);
    switch (event->type()) {
    case QEvent::FocusIn: {
        SetFocusColour(field, true);
        // Selecting is delayed until the event loop turns, because the mouse press that brings the
        // focus would otherwise place the caret afterwards and drop the selection. A combo box
        // without an editable line is skipped.
        if (QLineEdit* line = edit ? edit : combo ? combo->lineEdit() : nullptr)
            QTimer::singleShot(0, line, &QLineEdit::selectAll);
        return false;
    }
    case QEvent::FocusOut: {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Leaving means another field of the window; a pop-up or another window is no exit.
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason || FInExit)
            return false;
        // Exit rules may set the focus themselves, as dfMaxChange does, which sends another
        // FocusOut. The flag makes that nested one return at once, and Done clears it on every way
        // out.
        FInExit = true;
        const struct Done {
            bool& flag;
            ~Done() { flag = false; }
        } done{FInExit};
        Guarded([&] {
            if (watched == cmbAbflughafen)
                cmbAbflughafenExit();
            else if (watched == dfVon)
                dfVonExit();
            else if (watched == dfBis)
                dfBisExit();
            else if (watched == dfCharterVon)
                dfCharterVonExit();
            else if (watched == dfMin || watched == dfMax) {
                SetFocusColour(field, false);
                SetTag(field, 0);
                dfMaxChange(edit);
            } else if (watched != dfPersonen && watched != cmbVA && watched != cmbKind1 && watched != cmbKind2 &&
                       watched != cmbKind3 && watched != cmbKind4) {
                SetFocusColour(field, false);
                SetTag(field, 0);
            }
        });
        return false;
    }
    case QEvent::MouseButtonRelease:
        // The first click after entering selects the whole text, the next one places the caret.
        if (edit) {
            // From tag 0 the first click selects all and sets 1, the second places the caret and
            // sets 0, and a third without leaving selects all again.
            if (Tag(edit) == 0) {
                edit->selectAll();
                SetTag(edit, 1);
            } else {
                SetTag(edit, 0);
            }
        }
        return false;
    case QEvent::KeyPress: break;
    default: return false;
    }

    auto* key = static_cast<QKeyEvent*>(event);
    const QString typed = key->text();
    // Only single printable characters are tested. Backspace, Tab and similar keys carry control
    // characters or no text and go on to the focus rules below.
    if (typed.size() == 1 && typed.at(0).isPrint()) {
        const QChar c = typed.at(0);
        if ((watched == dfVon || watched == dfBis || watched == dfMax || watched == dfCharterVon) && !DateKeyPasses(c))
            return true;
        if ((watched == cmbKind1 || watched == cmbKind2 || watched == cmbKind3 || watched == cmbKind4) &&
            !ChildAgeKeyPasses(c))
            return true;
        // A lower-case letter is replaced: "f" is swallowed and "F" inserted, which also
        // overwrites a selection as normal typing does.
        if ((watched == cmbAbflughafen || watched == cmbVA) && combo->lineEdit() && c.toUpper() != c) {
            combo->lineEdit()->insert(QString(c.toUpper()));
            return true;
        }
    }

    const int k = key->key();
    // In a combo box left and right always leave the field; in a line edit MoveFocusByCaret
    // decides from the caret position, and None keeps the key for normal caret movement.
    if (combo && (k == Qt::Key_Left || k == Qt::Key_Right)) {
        focusNextPrevChild(k == Qt::Key_Right);
        return true;
    }
    if (edit && (k == Qt::Key_Left || k == Qt::Key_Right)) {
        const TFocusMove move = MoveFocusByCaret(k, edit->cursorPosition(), int(edit->text().size()));
        if (move == TFocusMove::None)
            return false;
        focusNextPrevChild(move == TFocusMove::Next);
        return true;
    }
    // Returns true so that a rule can move the focus and swallow the key in one statement. The
    // reason given is neither pop-up nor window change, so the exit rule of the field left still
    // runs.
    auto focusTo = [](QWidget* target) {
        target->setFocus(Qt::OtherFocusReason);
        return true;
    };
    const bool dateGroup = watched == dfVon || watched == dfBis || watched == dfMin || watched == dfMax ||
                           watched == dfCharterVon || watched == dfCharterToleranz;
    // On the charter tab panStdSuche is hidden, so the key is not redirected to a field the user
    // cannot see.
    if (k == Qt::Key_Down && dateGroup && panStdSuche->isVisible())
        return focusTo(dfSuchBegriff);
    if (k == Qt::Key_Down && watched == dfPersonen && panStdSuche->isVisible())
        return focusTo(cmbVerpflegung);
    if (k == Qt::Key_Up && (watched == dfPPab || watched == dfPPbis))
        return focusTo(cmbKind2);
    if (k == Qt::Key_Up && watched == dfSuchBegriff)
        return focusTo(cmbAbflughafen);

    if (IsEnter(key) && key->modifiers() == Qt::NoModifier) {
        // While the list is open, Enter belongs to it and picks the item. Otherwise the exit rule
        // runs first, because the search starts without the field losing focus and would read the
        // region words unexpanded.
        if (watched == cmbAbflughafen && !combo->view()->isVisible()) {
            Guarded([&] {
                cmbAbflughafenExit();
                pbSuchenClick();
            });
            return true;
        }
        if (watched == dfVon || watched == dfBis) {
            // As with the departure field, the date is normalised before the search reads it. If
            // the exit rule throws, the search is not started.
            Guarded([&] {
                QCoreApplication::processEvents();
                if (watched == dfVon)
                    dfVonExit();
                else
                    dfBisExit();
                pbSuchenClick();
            });
            return true;
        }
    }
    return false;
}
