#include "booking/booking_frame.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

#include "booking/backoffice_search.h"
#include "booking/backoffice_transfer.h"
#include "booking/mask_editors.h"
#include "booking/mask_style.h"
#include "booking/mask_widgets.h"
#include "booking/notes_frame.h"
#include "booking/operator_info_frame.h"
#include "booking/print_qvd.h"
#include "ui/exception_guard.h"
#include "ui/message_box.h"
#include "ui/scroll_page.h"
#include "platform/text_codec.h"
#include "shell/wait_cursor.h"
#include "xmlclient/booking_requests.h"
#include "xmlclient/globales.h"
#include "xmlclient/halvex_server.h"
#include "xmlclient/transport.h"
#include "xmlclient/vocabulary.h"

namespace {

const int kServiceWidths[kServiceCols] = {24, 25, 33, 491, 107, 28, 34, 45, 65, 63, 85, 32, 71};
const char* const kServiceHeaders[kServiceCols] = {"Nr",  "M",   "Anf", "Leistung", "Unterbringung", "",     "Bel.",
                                                   "Anz", "Hin", "Rück", "Zuordnung", "S",            "Preis"};
constexpr int kLastEditCol = 10;

const QString kUnreachableText = QStringLiteral("Der Server ist nicht erreichbar.");

bool IsEnterKey(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }
bool LastKeyIsEnter() { return IsEnterKey(LastKey); }

QLineEdit* EditOf(QWidget* field) {
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        return edit;
    if (auto* combo = qobject_cast<QComboBox*>(field))
        return combo->lineEdit();
    return nullptr;
}

// The caret as the edge rule reads it: a selection counts from its start.
int Caret(const QLineEdit* edit) { return edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition(); }

}  // namespace

TframQVD::TframQVD(QWidget* parent, THalvexHost& host)
    : TBookingFrameBase(parent), FollowUps(QVDFollowUps()), FHost(host) {
    setObjectName(QStringLiteral("framQVD"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);

    // The mask scrolls where the window is smaller than it needs (a small screen); the row of
    // buttons below it stays in sight.
    auto* mask = new QWidget(this);
    mask->setObjectName(QStringLiteral("panMaske"));
    auto* maskLayout = new QVBoxLayout(mask);
    maskLayout->setContentsMargins(0, 0, 0, 0);
    maskLayout->setSpacing(4);

    panHead = new QFrame(mask);
    panHead->setObjectName(QStringLiteral("panHead"));
    CreateHead(panHead);
    maskLayout->addWidget(panHead);

    panLeistungen = new QFrame(mask);
    panLeistungen->setObjectName(QStringLiteral("panLeistungen"));
    CreateServices(panLeistungen);
    maskLayout->addWidget(panLeistungen);

    panHinweise = new QFrame(mask);
    panHinweise->setObjectName(QStringLiteral("panHinweise"));
    CreateNotes(panHinweise);
    maskLayout->addWidget(panHinweise, 1);

    panBottom = new QFrame(mask);
    panBottom->setObjectName(QStringLiteral("panBottom"));
    CreateBottom(panBottom);
    maskLayout->addWidget(panBottom);
    layout->addWidget(new TScrollPage(mask, this), 1);

    auto* buttons = new QFrame(this);
    buttons->setObjectName(QStringLiteral("panButtonRow"));
    CreateButtons(buttons);
    layout->addWidget(buttons);

    CreateCommentPanel();
    SetTabOrder();

    for (QWidget* field : FColourFields)
        field->installEventFilter(this);
    for (QLineEdit* field : FClickFields)
        field->installEventFilter(this);
    for (QWidget* field : std::initializer_list<QWidget*>{dfEmail, dfFax, dfMobil, dfKDWunsch})
        field->installEventFilter(this);
    if (cmbVA->lineEdit())
        cmbVA->lineEdit()->installEventFilter(this);
    for (THalvexGrid* grid : {grdLeistungen, FVAHinweise->grdPersonen1, FVAHinweise->grdPersonen2})
        grid->installEventFilter(this);
    FServiceEditors->EditorEvent = [this](QWidget* editor, QEvent* event) {
        return GridEditorEvent(grdLeistungen, FServiceEditors, editor, event);
    };
    FVAHinweise->Editors1()->EditorEvent = [this](QWidget* editor, QEvent* event) {
        return GridEditorEvent(FVAHinweise->grdPersonen1, FVAHinweise->Editors1(), editor, event);
    };
    FVAHinweise->Editors2()->EditorEvent = [this](QWidget* editor, QEvent* event) {
        return GridEditorEvent(FVAHinweise->grdPersonen2, FVAHinweise->Editors2(), editor, event);
    };
    // Also when a click on another tab hides this frame: the travellers were left then too.
    FFocusWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (old && panHinweise->isAncestorOf(old) && !(now && panHinweise->isAncestorOf(now)))
            Guarded([this] { panHinweiseExit(); });
    });

    ConnectGuarded(pbDUE, &QPushButton::clicked, this, [this] { pbDUEClick(); });
    ConnectGuarded(pbClear, &QPushButton::clicked, this, [this] { pbClearClick(); });
    ConnectGuarded(pbPrint, &QPushButton::clicked, this, [this] { pbPrintClick(); });
    ConnectGuarded(pbSearchAdress, &QPushButton::clicked, this, [this] { pbSearchAdressClick(); });
    ConnectGuarded(btnBackoffice, &QPushButton::clicked, this, [this] { btnBackofficeClick(); });
    ConnectOfficeButtons();
}

TframQVD::~TframQVD() {
    // The children go after this body; their focus changes must not reach a frame half destroyed.
    disconnect(FFocusWatch);
    for (QObject* child : findChildren<QObject*>())
        child->removeEventFilter(this);
}

// ---- Layout ----

TMaskEdit* TframQVD::NewEdit(QWidget* parent, const char* name, bool upper) {
    auto* edit = new TMaskEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->SetUpperCase(upper);
    FEdits.push_back(edit);
    return edit;
}

QLabel* TframQVD::NewLabel(QWidget* parent, const QString& text, QWidget* buddy) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setBuddy(buddy);
    return label;
}

void TframQVD::CreateHead(QWidget* panel) {
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(1);

    stStatus = new QLabel(panel);
    stStatus->setObjectName(QStringLiteral("stStatus"));
    stStatus->setTextFormat(Qt::PlainText);
    stStatus->setFrameShape(QFrame::StyledPanel);
    stStatus->setFrameShadow(QFrame::Sunken);
    stStatus->setAutoFillBackground(true);
    stStatus->setStyleSheet(QStringLiteral("QLabel { background-color: #d4d4d4; padding: 1px 4px; }"));
    stStatus->setMinimumHeight(fontMetrics().height() + 6);
    grid->addWidget(stStatus, 0, 0, 1, 20);

    // Labels above their fields: the head row of the answer, then the input row.
    auto place = [&](int row, int col, const QString& caption, QWidget* field, int width, int span = 1) {
        grid->addWidget(NewLabel(panel, caption, field), row, col, 1, span);
        grid->addWidget(field, row + 1, col, 1, span);
        if (width > 0)
            field->setMinimumWidth(width);
    };
    dfExpedient = NewEdit(panel, "dfExpedient");
    dfAgenturName = NewEdit(panel, "dfAgenturName", false);
    dfReferenz = NewEdit(panel, "dfReferenz");
    dfEingang = NewEdit(panel, "dfEingang");
    dfAnmeldungsnr = NewEdit(panel, "dfAnmeldungsnr");
    dfStatus = NewEdit(panel, "dfStatus", false);
    for (QLineEdit* e : {dfExpedient, dfAgenturName, dfReferenz, dfEingang, dfAnmeldungsnr, dfStatus}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::ClickFocus);
    }
    pbStatus = new TFitButton(QStringLiteral("S"), panel, QStringLiteral("pbStatus"));

    place(1, 0, QStringLiteral("Expedient"), dfExpedient, 80, 2);
    place(1, 2, QStringLiteral("Agenturname"), dfAgenturName, 150, 6);
    place(1, 8, QStringLiteral("Referenz | Partner"), dfReferenz, 100, 3);
    place(1, 11, QStringLiteral("Eingang"), dfEingang, 110, 2);
    place(1, 13, QStringLiteral("Anmeldungsnr."), dfAnmeldungsnr, 90, 3);
    place(1, 16, QStringLiteral("Status"), dfStatus, 100, 3);
    grid->addWidget(pbStatus, 2, 19);

    dfAktion = NewEdit(panel, "dfAktion");
    cmbVA = new QComboBox(panel);
    cmbVA->setObjectName(QStringLiteral("cmbVA"));
    cmbVA->setEditable(true);
    auto* vaEdit = new TMaskEdit(cmbVA);
    vaEdit->SetUpperCase(true);
    cmbVA->setLineEdit(vaEdit);
    cmbVA->setInsertPolicy(QComboBox::NoInsert);
    cmbVA->setMaxVisibleItems(8);
    cmbVA->setCompleter(nullptr);
    dfReiseArt = NewEdit(panel, "dfReiseArt");
    dfPers = NewEdit(panel, "dfPers");
    dfEXP = NewEdit(panel, "dfEXP");
    dfBerater = NewEdit(panel, "dfBerater");
    dfAgentur = NewEdit(panel, "dfAgentur");
    dfVorgang = NewEdit(panel, "dfVorgang");
    dfVorgang2 = NewEdit(panel, "dfVorgang2");
    dfVorgang2->SetTypedMaxLength(2);
    place(3, 0, QStringLiteral("Aktion"), dfAktion, 44);
    place(3, 1, QStringLiteral("Veran"), cmbVA, 80, 2);
    place(3, 3, QStringLiteral("Reiseart"), dfReiseArt, 56);
    place(3, 4, QStringLiteral("Pers"), dfPers, 40);
    place(3, 5, QStringLiteral("EXP"), dfEXP, 60);
    place(3, 6, QStringLiteral("Berater"), dfBerater, 60, 2);
    place(3, 8, QStringLiteral("Agentur"), dfAgentur, 80, 2);
    place(3, 10, QStringLiteral("Vorgang"), dfVorgang, 110, 3);
    place(3, 13, QStringLiteral("-"), dfVorgang2, 32);
    dfVorgang2->setMaximumWidth(40);

    dfCommand = NewEdit(panel, "dfCommand");
    grid->addWidget(dfCommand, 5, 0, 1, 20);
    grid->setRowMinimumHeight(5, dfCommand->sizeHint().height());
    for (int c = 0; c < 20; ++c)
        grid->setColumnStretch(c, 1);
    grid->setColumnStretch(19, 0);
}

void TframQVD::CreateServices(QWidget* panel) {
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    grdLeistungen = new THalvexGrid(panel);
    grdLeistungen->setObjectName(QStringLiteral("grdLeistungen"));
    grdLeistungen->SetColCount(kServiceCols);
    for (int c = 0; c < kServiceCols; ++c) {
        grdLeistungen->SetCells(c, 0, QString::fromUtf8(kServiceHeaders[c]));
        // Wider only where the caption would be cut in the skin's header font.
        grdLeistungen->setColumnWidth(c, std::max(kServiceWidths[c], grdLeistungen->horizontalHeader()->sectionSizeHint(c)));
    }
    grdLeistungen->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    grdLeistungen->horizontalHeader()->setMinimumSectionSize(20);
    // Anz, Hin and Rück take digits only; Nr, S and Preis are not edited.
    std::vector<TColumnEditorKind> editors(kServiceCols, {TColumnEditor::UpperCase, 0});
    editors[0] = {TColumnEditor::ReadOnly, 0};
    editors[7] = {TColumnEditor::Number, 3};
    editors[8] = {TColumnEditor::Number, 6};
    editors[9] = {TColumnEditor::Number, 6};
    editors[11] = {TColumnEditor::ReadOnly, 0};
    editors[12] = {TColumnEditor::ReadOnly, 0};
    FServiceEditors = new TMaskGridDelegate(editors, grdLeistungen);
    std::vector<QColor> colours(kServiceCols);
    colours[0] = palette().color(QPalette::Button);
    colours[11] = kHighlightColour;
    colours[12] = kHighlightColour;
    StyleMaskGrid(grdLeistungen, FServiceEditors, kServiceRows, colours);
    layout->addWidget(grdLeistungen);
}

void TframQVD::CreateNotes(QWidget* panel) {
    auto* layout = new QGridLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    // Both frames share the panel; the one in front is seen.
    FVAInfo = new TframQVDVAInfo(panel);
    FVAHinweise = new TframQVDVAHinweise(panel, this);
    layout->addWidget(FVAHinweise, 0, 0);
    layout->addWidget(FVAInfo, 0, 0);
    FVAHinweise->setVisible(true);
    FVAHinweise->raise();
    FVAInfo->setVisible(false);
}

void TframQVD::CreateBottom(QWidget* panel) {
    auto* outer = new QVBoxLayout(panel);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(3);

    auto* wish = new QHBoxLayout;
    wish->setSpacing(4);
    dfKDWunsch = NewEdit(panel, "dfKDWunsch", false);
    dfKDWunsch->SetEscapedInRequest(true);
    pbKdWunsch = new QPushButton(QStringLiteral("KD-Wunsch"), panel);
    pbKdWunsch->setObjectName(QStringLiteral("pbKdWunsch"));
    dfBem = NewEdit(panel, "dfBem");
    dfGes = NewEdit(panel, "dfGes");
    dfGes->setReadOnly(true);
    dfGes->setFocusPolicy(Qt::ClickFocus);
    dfGes->setMaximumWidth(110);
    dfGes->setAlignment(Qt::AlignRight);
    SetFieldColour(dfGes, TFieldPaint::Button);
    wish->addWidget(NewLabel(panel, QStringLiteral("KD-Wunsch"), dfKDWunsch));
    wish->addWidget(dfKDWunsch, 5);
    wish->addWidget(pbKdWunsch);
    wish->addSpacing(8);
    wish->addWidget(NewLabel(panel, QStringLiteral("Bem."), dfBem));
    wish->addWidget(dfBem, 4);
    wish->addSpacing(8);
    wish->addWidget(NewLabel(panel, QStringLiteral("Ges."), dfGes));
    wish->addWidget(dfGes, 1);
    outer->addLayout(wish);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(3);
    auto pair = [&](int row, int col, const QString& caption, QWidget* field) {
        grid->addWidget(NewLabel(panel, caption, field), row, col);
        grid->addWidget(field, row, col + 1);
    };
    auto box = [&](int row, int col, const QString& caption, std::initializer_list<QWidget*> fields,
                   std::initializer_list<int> stretch) {
        auto* h = new QHBoxLayout;
        h->setSpacing(2);
        auto s = stretch.begin();
        for (QWidget* f : fields)
            h->addWidget(f, s != stretch.end() ? *s++ : 0);
        grid->addWidget(NewLabel(panel, caption, *fields.begin()), row, col);
        grid->addLayout(h, row, col + 1);
    };

    dfName = NewEdit(panel, "dfName");
    pbSearchAdress = new TFitButton(QStringLiteral("?"), panel, QStringLiteral("pbSearchAdress"));
    pbSearchAdress->setFocusPolicy(Qt::ClickFocus);
    dfVorname = NewEdit(panel, "dfVorname");
    dfStrasse = NewEdit(panel, "dfStrasse");
    dfPLZ = NewEdit(panel, "dfPLZ");
    dfOrt = NewEdit(panel, "dfOrt");
    DFKDNUMMER = NewEdit(panel, "DFKDNUMMER");
    box(0, 0, QStringLiteral("Name"), {dfName, pbSearchAdress}, {1, 0});
    pair(0, 2, QStringLiteral("Vorname"), dfVorname);
    pair(0, 4, QStringLiteral("Strasse"), dfStrasse);
    pair(0, 6, QStringLiteral("PLZ"), dfPLZ);
    pair(0, 8, QStringLiteral("Ort"), dfOrt);
    pair(0, 10, QStringLiteral("Kundennummer"), DFKDNUMMER);

    dfZusatz = NewEdit(panel, "dfZusatz");
    dfTelefon = NewEdit(panel, "dfTelefon");
    dfTLF = NewEdit(panel, "dfTLF");
    dfFax = NewEdit(panel, "dfFax");
    dfEmail = NewEdit(panel, "dfEmail");
    dfMobil = NewEdit(panel, "dfMobil");
    pair(1, 0, QStringLiteral("Zusatz"), dfZusatz);
    box(1, 2, QStringLiteral("Telefon"), {dfTelefon, dfTLF}, {3, 2});
    pair(1, 4, QStringLiteral("Email"), dfEmail);
    pair(1, 6, QStringLiteral("Fax"), dfFax);
    pair(1, 8, QStringLiteral("Mobil"), dfMobil);

    dfCCMA = NewEdit(panel, "dfCCMA");
    dfCCRemark = NewEdit(panel, "dfCCRemark");
    btnCCRemark = new TFitButton(QStringLiteral("..."), panel, QStringLiteral("btnCCRemark"));
    btnCallcenterHistorie = new TFitButton(QStringLiteral("H"), panel, QStringLiteral("btnCallcenterHistorie"));
    btnCallcenterHistorie->setToolTip(QStringLiteral("Callcenter-Historie anzeigen"));
    cmbCCStatus = new QComboBox(panel);
    cmbCCStatus->setObjectName(QStringLiteral("cmbCCStatus"));
    for (const TCallcenterStatus& row : CallcenterStatusCodes)
        cmbCCStatus->addItem(row.Caption);
    pair(2, 0, QStringLiteral("Expedient"), dfCCMA);
    auto* remark = new QHBoxLayout;
    remark->setSpacing(2);
    remark->addWidget(dfCCRemark, 1);
    remark->addWidget(btnCCRemark);
    remark->addWidget(btnCallcenterHistorie);
    grid->addWidget(NewLabel(panel, QStringLiteral("interne Notiz"), dfCCRemark), 2, 2);
    grid->addLayout(remark, 2, 3, 1, 5);
    pair(2, 8, QStringLiteral("Status"), cmbCCStatus);
    // Wide enough for a name, a street or a telephone number at the smallest window size.
    for (const auto& [field, width] : {std::pair<QWidget*, int>{dfName, 80}, {dfVorname, 80}, {dfStrasse, 100},
                                       {dfPLZ, 45}, {dfOrt, 80}, {DFKDNUMMER, 70}, {dfZusatz, 80},
                                       {dfTelefon, 60}, {dfTLF, 40}, {dfEmail, 100}, {dfFax, 60}, {dfMobil, 80},
                                       {dfCCMA, 80}, {cmbCCStatus, 120}})
        field->setMinimumWidth(width);
    // Field columns share the width; PLZ and Fax need less.
    for (const auto& [column, stretch] : {std::pair{1, 3}, {3, 3}, {5, 3}, {7, 2}, {9, 3}, {11, 2}})
        grid->setColumnStretch(column, stretch);
    outer->addLayout(grid);

    FColourFields = {dfAktion,  dfReiseArt, dfPers,   dfEXP,  dfBerater, dfAgentur, dfVorgang, dfVorgang2,
                     dfCommand, cmbVA,      dfBem,    dfName, dfVorname, dfStrasse, dfPLZ,     dfOrt,
                     dfZusatz,  dfTelefon,  dfTLF,    DFKDNUMMER, dfCCMA, dfCCRemark, cmbCCStatus};
    FClickFields = {dfAktion, dfReiseArt, dfPers,  dfEXP,   dfBerater, dfAgentur, dfVorgang, dfVorgang2,
                    dfCommand, dfKDWunsch, dfBem,  dfName,  dfVorname, dfStrasse, dfPLZ,     dfOrt,
                    dfZusatz, dfTelefon,  dfTLF,   DFKDNUMMER, dfEmail, dfFax,    dfMobil,   dfCCMA};
    FCustomerFields = {dfName, dfVorname, dfStrasse, dfPLZ, dfOrt, dfZusatz, dfTelefon, dfTLF, DFKDNUMMER};
}

void TframQVD::CreateButtons(QWidget* panel) {
    auto* buttons = new QHBoxLayout(panel);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(6);
    auto button = [&](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, panel);
        b->setObjectName(QLatin1String(name));
        b->setMinimumWidth(96);
        return b;
    };
    pbDUE = button("pbDUE", QStringLiteral("Senden"));
    pbDUE->setDefault(true);
    pbClear = button("pbClear", QStringLiteral("Leeren"));
    pbPrint = button("pbPrint", QStringLiteral("Drucken"));
    pbCallCenter = button("pbCallCenter", QStringLiteral("Callcenter"));
    btnBackoffice = button("btnBackoffice", QStringLiteral("Backoffice"));
    btnZahlungsinfo = button("btnZahlungsinfo", QStringLiteral("Zahlungsinfo"));
    buttons->addWidget(pbDUE);
    buttons->addWidget(pbClear);
    buttons->addWidget(pbPrint);
    buttons->addStretch(1);
    buttons->addWidget(pbCallCenter);
    buttons->addWidget(btnBackoffice);
    buttons->addWidget(btnZahlungsinfo);
}

void TframQVD::CreateCommentPanel() {
    PanelKommentar = new QFrame(this);
    PanelKommentar->setObjectName(QStringLiteral("PanelKommentar"));
    PanelKommentar->setFrameShape(QFrame::Box);
    PanelKommentar->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(PanelKommentar);
    MemoKommentar = new QPlainTextEdit(PanelKommentar);
    MemoKommentar->setObjectName(QStringLiteral("MemoKommentar"));
    layout->addWidget(MemoKommentar);
    auto* buttons = new QHBoxLayout;
    btnCCKommentatSpeichern = new QPushButton(QStringLiteral("Speichern und Schliessen"), PanelKommentar);
    btnCCKommentatSpeichern->setObjectName(QStringLiteral("btnCCKommentatSpeichern"));
    btnCCKommentatSchliessen = new QPushButton(QStringLiteral("Schliessen"), PanelKommentar);
    btnCCKommentatSchliessen->setObjectName(QStringLiteral("btnCCKommentatSchliessen"));
    buttons->addStretch(1);
    buttons->addWidget(btnCCKommentatSpeichern);
    buttons->addWidget(btnCCKommentatSchliessen);
    layout->addLayout(buttons);
    PanelKommentar->resize(420, 220);
    PanelKommentar->hide();
}

void TframQVD::SetTabOrder() {
    const std::vector<QWidget*> order = {
        dfAktion, cmbVA, dfReiseArt, dfPers, dfEXP, dfBerater, dfAgentur, dfVorgang, dfVorgang2, dfCommand,
        grdLeistungen, FVAHinweise->grdPersonen1, FVAHinweise->grdPersonen2, dfKDWunsch, pbKdWunsch, dfBem,
        dfName, dfVorname, dfStrasse, dfPLZ, dfOrt, DFKDNUMMER, dfZusatz, dfTelefon, dfTLF, dfEmail, dfFax,
        dfMobil, dfCCMA, dfCCRemark, btnCCRemark, btnCallcenterHistorie, cmbCCStatus, pbDUE, pbClear, pbPrint,
        pbCallCenter, btnBackoffice, btnZahlungsinfo, pbStatus};
    for (size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

// ---- Mask and request ----

void TframQVD::Init() {
    ClearMask();
    LoadVeranstalter();
}

void TframQVD::LoadVeranstalter() {
    cmbVA->clear();
    const TVembaList& operators = FHost.Session().FVeranstalter;
    for (int i = 0; i < operators.Count(); ++i)
        cmbVA->addItem(operators.Strings(i));
    cmbVA->setCurrentIndex(-1);
    cmbVA->setEditText(QString());
}

void TframQVD::SetCallcenterAgent(const QString& expedient) { dfCCMA->setText(expedient); }

// Locked fields are read-only and leave the tab order; the arrow keys of the mask skip a field
// without a tab stop, so unlocking gives it back Qt::StrongFocus.
void TframQVD::LockCallcenterFields() {
    for (QLineEdit* field : {dfCCMA, dfCCRemark, dfEmail, dfFax, dfMobil}) {
        field->setReadOnly(true);
        field->setFocusPolicy(Qt::ClickFocus);
        SetFieldColour(field, TFieldPaint::Silver);
    }
    cmbCCStatus->setProperty("readOnly", true);
    cmbCCStatus->setEnabled(false);
    SetFieldColour(cmbCCStatus, TFieldPaint::Silver);
    // The comment panel belongs to the unlocked fields; its "..." is disabled with them.
    PanelKommentar->hide();
}

void TframQVD::ClearMask() {
    for (QLineEdit* edit : FEdits)
        edit->clear();
    cmbVA->setCurrentIndex(-1);
    cmbCCStatus->setCurrentIndex(-1);
    stStatus->clear();
    for (int r = 1; r < grdLeistungen->RowCount(); ++r)
        for (int c = 0; c < grdLeistungen->ColCount(); ++c)
            grdLeistungen->SetCells(c, r, QString());

    if (FVAInfo->isVisible()) {
        FVAInfo->hide();
        FVAInfo->lower();
        FVAInfo->memInfo->clear();
    }
    FVAHinweise->setVisible(true);
    FVAHinweise->raise();
    FVAHinweise->ClearGrids();
    FVAHinweise->ClearFields();

    cmbVA->setEditText(QString());

    SetMaskGridRows(grdLeistungen, kServiceRows + 1);
    for (int r = 1; r <= kServiceRows; ++r)
        grdLeistungen->SetCells(0, r, QString::number(r));
    grdLeistungen->setCurrentCell(0, 1);

    pbKdWunsch->setText(QStringLiteral("KD-Wunsch"));
    FKDWunschEdit = false;
    dfKDWunsch->setEnabled(false);
    SetFieldColour(dfKDWunsch, TFieldPaint::Silver);

    pbCallCenter->setText(QStringLiteral("Callcenter"));
    FCallCenterEdit = false;
    MemoKommentar->clear();

    LockCallcenterFields();
    for (QPushButton* b : {pbStatus, btnZahlungsinfo, btnBackoffice, btnCallcenterHistorie, btnCCRemark})
        b->setEnabled(false);

    const QString& expedient = FHost.Session().FUser.Expedient;
    if (!expedient.isEmpty())
        dfCCMA->setText(expedient);
}

TQVDMask TframQVD::ReadMask() const {
    TQVDMask m;
    m.StatusLine = stStatus->text();
    m.Expedient = dfExpedient->text();
    m.AgenturName = dfAgenturName->text();
    m.Referenz = dfReferenz->text();
    m.Eingang = dfEingang->text();
    m.Anmeldungsnr = dfAnmeldungsnr->text();
    m.Status = dfStatus->text();
    m.StatusEnabled = pbStatus->isEnabled();
    m.Aktion = dfAktion->text();
    m.VA = cmbVA->currentText();
    m.ReiseArt = dfReiseArt->text();
    m.Pers = dfPers->text();
    m.EXP = dfEXP->text();
    m.Berater = dfBerater->text();
    m.Agentur = dfAgentur->text();
    m.Vorgang = dfVorgang->text();
    m.Vorgang2 = dfVorgang2->text();
    m.Command = dfCommand->text();
    m.Services.assign(static_cast<size_t>(grdLeistungen->RowCount() - 1), {});
    for (int r = 1; r < grdLeistungen->RowCount(); ++r)
        for (int c = 0; c < kServiceCols; ++c)
            m.Services[static_cast<size_t>(r - 1)][static_cast<size_t>(c)] = grdLeistungen->Cells(c, r);
    auto readTravellers = [](const THalvexGrid* grid, std::vector<TTravellerRow>& rows) {
        rows.assign(static_cast<size_t>(grid->RowCount() - 1), {});
        for (int r = 1; r < grid->RowCount(); ++r)
            for (int c = 0; c < kTravellerCols && c < grid->ColCount(); ++c)
                rows[static_cast<size_t>(r - 1)][static_cast<size_t>(c)] = grid->Cells(c, r);
    };
    readTravellers(FVAHinweise->grdPersonen1, m.Travellers1);
    readTravellers(FVAHinweise->grdPersonen2, m.Travellers2);
    m.Hinweise = FVAHinweise->memQVDVAHinweis->toPlainText();
    m.KDWunsch = dfKDWunsch->text();
    m.Bem = dfBem->text();
    m.Ges = dfGes->text();
    m.Name = dfName->text();
    m.Vorname = dfVorname->text();
    m.Strasse = dfStrasse->text();
    m.PLZ = dfPLZ->text();
    m.Ort = dfOrt->text();
    m.Kundennummer = DFKDNUMMER->text();
    m.Zusatz = dfZusatz->text();
    m.Telefon = dfTelefon->text();
    m.TLF = dfTLF->text();
    m.Fax = dfFax->text();
    m.Email = dfEmail->text();
    m.Mobil = dfMobil->text();
    m.CCMA = dfCCMA->text();
    m.CCStatus = cmbCCStatus->currentIndex();
    m.CCRemark = dfCCRemark->text();
    return m;
}

void TframQVD::WriteMask(const TQVDMask& m) {
    auto set = [](QLineEdit* edit, const QString& text) {
        if (edit->text() != text)
            edit->setText(text);
    };
    stStatus->setText(m.StatusLine);
    set(dfExpedient, m.Expedient);
    set(dfAgenturName, m.AgenturName);
    set(dfReferenz, m.Referenz);
    set(dfEingang, m.Eingang);
    set(dfAnmeldungsnr, m.Anmeldungsnr);
    set(dfStatus, m.Status);
    pbStatus->setEnabled(m.StatusEnabled);
    set(dfAktion, m.Aktion);
    if (cmbVA->currentText() != m.VA)
        cmbVA->setEditText(m.VA);
    set(dfReiseArt, m.ReiseArt);
    set(dfPers, m.Pers);
    set(dfEXP, m.EXP);
    set(dfBerater, m.Berater);
    set(dfAgentur, m.Agentur);
    set(dfVorgang, m.Vorgang);
    set(dfVorgang2, m.Vorgang2);
    set(dfCommand, m.Command);
    // The services grid grows with the answer; it never shrinks here.
    if (static_cast<int>(m.Services.size()) + 1 > grdLeistungen->RowCount())
        SetMaskGridRows(grdLeistungen, static_cast<int>(m.Services.size()) + 1);
    for (size_t r = 0; r < m.Services.size(); ++r)
        for (int c = 0; c < kServiceCols; ++c)
            if (grdLeistungen->Cells(c, static_cast<int>(r) + 1) != m.Services[r][static_cast<size_t>(c)])
                grdLeistungen->SetCells(c, static_cast<int>(r) + 1, m.Services[r][static_cast<size_t>(c)]);
    auto writeTravellers = [](THalvexGrid* grid, const std::vector<TTravellerRow>& rows) {
        for (size_t r = 0; r < rows.size() && static_cast<int>(r) + 1 < grid->RowCount(); ++r)
            for (int c = 0; c < kTravellerCols && c < grid->ColCount(); ++c)
                if (grid->Cells(c, static_cast<int>(r) + 1) != rows[r][static_cast<size_t>(c)])
                    grid->SetCells(c, static_cast<int>(r) + 1, rows[r][static_cast<size_t>(c)]);
    };
    writeTravellers(FVAHinweise->grdPersonen1, m.Travellers1);
    writeTravellers(FVAHinweise->grdPersonen2, m.Travellers2);
    if (FVAHinweise->memQVDVAHinweis->toPlainText() != m.Hinweise)
        FVAHinweise->memQVDVAHinweis->setPlainText(m.Hinweise);
    set(dfKDWunsch, m.KDWunsch);
    set(dfBem, m.Bem);
    set(dfGes, m.Ges);
    set(dfName, m.Name);
    set(dfVorname, m.Vorname);
    set(dfStrasse, m.Strasse);
    set(dfPLZ, m.PLZ);
    set(dfOrt, m.Ort);
    set(DFKDNUMMER, m.Kundennummer);
    set(dfZusatz, m.Zusatz);
    set(dfTelefon, m.Telefon);
    set(dfTLF, m.TLF);
    set(dfFax, m.Fax);
    set(dfEmail, m.Email);
    set(dfMobil, m.Mobil);
    set(dfCCMA, m.CCMA);
    cmbCCStatus->setCurrentIndex(m.CCStatus);
    set(dfCCRemark, m.CCRemark);
}

TQVDSessionValues TframQVD::SessionValues() const {
    const THalvexSession& session = FHost.Session();
    TQVDSessionValues values;
    values.Header = session.FHeader;
    values.Tml = session.FUser.Tml;
    values.UserExpedient = session.FUser.Expedient;
    values.Production = HalvexServer() && HalvexServer()->Production;
    values.StatusTexts = session.FBuchungsStatus.get();
    return values;
}

void TframQVD::BuildRequest() {
    if (!Request)
        Request = std::make_unique<TQVDRequest>();
    BuildRequestFromMask(ReadMask(), SessionValues(), *Request);
}

void TframQVD::BuildServices(QString& Fragment) const { Fragment = BuildServicesFragment(ReadMask().Services); }

void TframQVD::BuildTravellers(QString& Fragment) const {
    const TQVDMask mask = ReadMask();
    Fragment = BuildTravellersFragment(mask.Travellers1, mask.Travellers2);
}

QString TframQVD::ActionCode() const { return dfAktion->text(); }

void TframQVD::SetAngebot(int id, const QString& hsc) {
    AngebotID = id;
    HSC = hsc;
}

// ---- Answers ----

QString TframQVD::GetStatusText(const QString& Code) const {
    return ::GetStatusText(Code, FHost.Session().FBuchungsStatus.get());
}

void TframQVD::ShowResponse(const QString& Reference) {
    if (!Response)
        return;
    TQVDMask mask = ReadMask();
    TShowEffects effects;
    try {
        ApplyResponse(*Response, Reference, SessionValues(), mask, effects);
    } catch (...) {
        // What was filled before the fault stays shown.
        WriteMask(mask);
        throw;
    }
    WriteMask(mask);
    if (effects.NotesToFront) {
        FVAHinweise->setVisible(true);
        FVAHinweise->raise();
    }
    if (effects.InfoFrame == TShowEffects::Info::Show && Response->Operator) {
        FVAInfo->setVisible(true);
        FVAInfo->raise();
        FVAInfo->ShowInfo(Request.get(), *Response->Operator, effects.InfoText);
    } else if (effects.InfoFrame == TShowEffects::Info::Hide && FVAInfo->isVisible()) {
        FVAInfo->hide();
        FVAHinweise->setVisible(true);
        FVAHinweise->raise();
    }
    UpdateButtons();
}

QString TframQVD::Post(const QString& body) {
    QString answer;
    GetHalvexXML(ToWire(body), 0, answer);
    return answer;
}

void TframQVD::ReplaceResponse(const QString& answer) {
    Response = std::make_unique<TQVDResponse>();
    ParseQVDResponse(answer, Response.get());
}

void TframQVD::ResetRequest() {
    Request.reset();
    FVAInfo->ForgetRequest();
}

void TframQVD::FocusAktion() {
    if (dfAktion->isVisible())
        dfAktion->setFocus(Qt::OtherFocusReason);
    dfAktion->selectAll();
}

void TframQVD::CommitGridEditors() {
    FServiceEditors->CommitOpenEditor();
    FVAHinweise->Editors1()->CommitOpenEditor();
    FVAHinweise->Editors2()->CommitOpenEditor();
}

// ---- Send ----

void TframQVD::pbDUEClick() {
    // A key that arrives while a send runs never starts a second one.
    if (FSending)
        return;
    FSending = true;
    struct SendEnd {
        bool& sending;
        ~SendEnd() { sending = false; }
    } sendEnd{FSending};
    TWaitCursor cursor;
    std::shared_ptr<void> wait = FollowUps.WaitWindow ? FollowUps.WaitWindow(this) : nullptr;

    CommitGridEditors();
    BuildRequest();
    const QString xml = BuildAdminXML(*Request);
    QString act = dfAktion->text();
    const THalvexHeader& header = FHost.Session().FHeader;

    // The answer of the first post decides what follows.
    QString answer;
    std::unique_ptr<TQVDResponse> previous = std::move(Response);
    Response = std::make_unique<TQVDResponse>();
    answer = Post(xml);
    if (answer.isEmpty()) {
        // Nothing came back: the mask and the request stay as typed.
        Response = std::move(previous);
        wait.reset();
        MessageBox::ShowError(kUnreachableText, this);
        return;
    }
    previous.reset();
    ParseQVDResponse(answer, Response.get());
    TakeOverAnswerValues(*Response, *Request);

    auto directDebit = [&] {
        wait.reset();
        const QString text = FollowUps.Direktinkasso(*Request, *Response, header, this);
        ReplaceResponse(text);
        if (!text.isEmpty())
            ShowResponse(QString());
        TakeOverAnswerValues(*Response, *Request);
    };

    if (act != QLatin1String("DI")) {
        ClearMask();
        ShowResponse(QString());
        FocusAktion();
        if (AsksForDirectDebit(answer) && FollowUps.Direktinkasso) {
            BuildRequest();
            directDebit();
        }
        act = dfAktion->text();
        if (act == QLatin1String("DR") && Response->Confirm && FollowUps.PrintConfirmation) {
            wait.reset();
            FollowUps.PrintConfirmation(*Response, IsPaymentMaskConfirmation(answer), FHost.Session(), this);
        }
    } else if (AsksForDirectDebit(answer) && FollowUps.Direktinkasso) {
        directDebit();
    } else {
        ShowResponse(QString());
        FocusAktion();
    }

    RunMaskExchange(answer, wait);
}

void TframQVD::RunMaskExchange(const QString& firstAnswer, std::shared_ptr<void>& wait) {
    const THalvexHeader& header = FHost.Session().FHeader;
    QString final;
    switch (MaskExchangeOf(firstAnswer)) {
    case TMaskExchange::None:
    case TMaskExchange::Done:
        return;
    case TMaskExchange::PaymentMasks:
        if (!FollowUps.PaymentMasks)
            return;
        wait.reset();
        final = FollowUps.PaymentMasks(*Request, *Response, firstAnswer, header, this);
        break;
    case TMaskExchange::SubMasks:
        if (!FollowUps.SubMask)
            return;
        wait.reset();
        final = firstAnswer;
        while (AsksForSubMask(final))
            final = FollowUps.SubMask(*Request, *Response, final, header, this);
        break;
    }
    // The next send starts from a fresh request, without the replies of this exchange.
    Response.reset();
    ResetRequest();
    Response = std::make_unique<TQVDResponse>();
    try {
        ParseQVDResponse(final, Response.get());
    } catch (...) {
    }
    if (!final.isEmpty())
        ShowResponse(QString());
}

void TframQVD::pbClearClick() {
    ResetRequest();
    Response.reset();
    ClearMask();
    dfAktion->setFocus(Qt::OtherFocusReason);
}

// ---- Entries ----

void TframQVD::ShowBuchung(const THalvexFillQVDParams& Params) {
    TWaitCursor cursor;
    ClearMask();
    const QString answer = Post(BuildAttachmentXML(Params));
    ReplaceResponse(answer);
    ShowResponse(QString());
}

void TframQVD::FillFromAngebot(const THalvexFillQVDParams& Params) {
    TWaitCursor cursor;
    ClearMask();
    const QString answer = Post(BuildFillQVDXML(Params));
    ReplaceResponse(answer);
    ShowResponse(Params.Rem);
    // The offer comes from a page the main window has just hidden, and its focus went to whatever
    // followed it there; the customer data is typed here next.
    const QWidget* focus = QApplication::focusWidget();
    if (!focus || (focus->window() == window() && !isAncestorOf(focus)))
        FocusAktion();
}

void TframQVD::SendFillRequest(const QString& RequestText) {
    TWaitCursor cursor;
    ClearMask();
    const QString answer = Post(RequestText);
    ReplaceResponse(answer);
    ShowResponse(QString());
}

void TframQVD::LoadRequest(const QString& SavedText, const THalvexHeader& Header) {
    TWaitCursor cursor;
    ResetRequest();
    Request = std::make_unique<TQVDRequest>();
    Request->Header = Header;
    Request->Header.Typ = QStringLiteral("admin");
    TQVDAdminParams& admin = Request->Admin;
    admin.Typ = QStringLiteral("through");
    admin.Opt.clear();
    admin.Bkc = QVDAttr(dfAnmeldungsnr->text());
    admin.Tml = QVDAttr(FHost.Session().FUser.Tml);
    admin.Prd = HalvexServer() && HalvexServer()->Production ? QStringLiteral("yes") : QStringLiteral("no");
    admin.Rem = QStringLiteral("QVDD");
    CutSavedMask(SavedText, *Request);

    const QString xml = BuildAdminXML(*Request);
    Response = std::make_unique<TQVDResponse>();
    const QString answer = Post(xml);
    ParseQVDResponse(answer, Response.get());
    TakeOverAnswerValues(*Response, *Request);
    ShowResponse(QString());
    dfAktion->setFocus(Qt::OtherFocusReason);
}

QString TframQVD::SavedRequestText() {
    if (!Request)
        BuildRequest();
    return Request ? Request->GetXml() : QString();
}

// ---- Copies of a flight-hotel group ----

void TframQVD::SetFieldText(const QString& FieldName, const QString& Text) {
    for (QLineEdit* edit : FEdits)
        if (edit->objectName() == FieldName)
            edit->setText(Text);
    for (QComboBox* combo : {cmbVA, cmbCCStatus})
        if (combo->objectName() == FieldName && combo->isEditable())
            combo->setEditText(Text);
}

void TframQVD::CopyNotesFrom(QWidget* Notes) {
    auto* source = qobject_cast<TframQVDVAHinweise*>(Notes);
    TframQVDVAHinweise* target = panHinweise->findChild<TframQVDVAHinweise*>(QStringLiteral("framQVDVAHinweise"),
                                                                              Qt::FindDirectChildrenOnly);
    if (!source || !target || source == target)
        return;
    for (const auto& [from, to] : {std::pair{source->grdPersonen1, target->grdPersonen1},
                                   std::pair{source->grdPersonen2, target->grdPersonen2}}) {
        // Only cells that both grids have: the copy never writes outside the target grid.
        const int rows = std::min(from->RowCount(), to->RowCount());
        const int cols = std::min(from->ColCount(), to->ColCount());
        for (int r = 1; r < rows; ++r)
            for (int c = 1; c < cols; ++c)
                to->SetCells(c, r, from->Cells(c, r));
    }
}

void TframQVD::panHinweiseExit() { FHost.SyncKombiTabs(this, FVAHinweise, QString(), QString()); }

// ---- Keys, focus, clicks ----

void TframQVD::FieldEnter(QWidget* field) {
    auto* edit = qobject_cast<QLineEdit*>(field);
    if (edit && edit->isReadOnly())
        return;
    SetFieldColour(field, TFieldPaint::Highlight);
}

void TframQVD::FieldExit(QWidget* field, bool toOtherControl) {
    auto* edit = qobject_cast<QLineEdit*>(field);
    if (!(edit && edit->isReadOnly()))
        SetFieldColour(field, TFieldPaint::Window);
    if (!toOtherControl || !edit)
        return;
    if (std::find(FCustomerFields.begin(), FCustomerFields.end(), edit) != FCustomerFields.end())
        FHost.SyncKombiTabs(this, nullptr, edit->objectName(), edit->text());
}

void TframQVD::FieldClick(QLineEdit* field) {
    // The first click selects the whole text, the next one leaves the caret where it was placed.
    const bool selected = field->property("clickSelected").toBool();
    if (!selected)
        field->selectAll();
    field->setProperty("clickSelected", !selected);
}

void TframQVD::MoveFocus(bool next) { focusNextPrevChild(next); }

void TframQVD::FocusIfFocusable(QWidget* target) {
    if (target->isEnabled() && target->isVisible() && (target->focusPolicy() & Qt::TabFocus))
        target->setFocus(Qt::OtherFocusReason);
}

void TframQVD::FocusCell(THalvexGrid* grid, int col, int row) {
    grid->setFocus(Qt::OtherFocusReason);
    if (row >= 1 && row < grid->RowCount() && col >= 0 && col < grid->ColCount())
        grid->setCurrentCell(row - 1, col);
}

bool TframQVD::MoveAtEdge(QWidget* field, int key) {
    QLineEdit* edit = EditOf(field);
    if (!edit)
        return false;
    if (key == Qt::Key_Left && Caret(edit) == 0) {
        MoveFocus(false);
        return true;
    }
    if (key == Qt::Key_Right && Caret(edit) == edit->text().size()) {
        MoveFocus(true);
        return true;
    }
    return false;
}

bool TframQVD::FieldKeyDown(QWidget* field, QKeyEvent* event) {
    const int key = event->key();
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    const bool enterSends = field != dfEmail && field != dfFax && field != dfMobil && field != dfCCMA &&
                            field != dfCCRemark;
    if (IsEnterKey(key)) {
        if (!enterSends)
            return false;
        pbDUEClick();
        return true;
    }
    if (key == Qt::Key_Left || key == Qt::Key_Right)
        return MoveAtEdge(field, key);
    if (key != Qt::Key_Up && key != Qt::Key_Down)
        return false;
    const bool up = key == Qt::Key_Up;
    auto go = [](QWidget* target) {
        target->setFocus(Qt::OtherFocusReason);
        return true;
    };
    auto goIfFocusable = [this](QWidget* target) {
        FocusIfFocusable(target);
        return true;
    };
    if (field == dfCommand) {
        if (up)
            return go(dfAktion);
        FocusCell(grdLeistungen, 1, 1);
        return true;
    }
    if (field == dfAktion || field == dfReiseArt || field == dfPers || field == dfEXP || field == dfBerater ||
        field == dfAgentur || field == dfVorgang || field == dfVorgang2 || field == dfKDWunsch)
        return up ? false : go(dfCommand);
    if (field == cmbVA || field == cmbCCStatus)
        return false;
    if (field == dfName)
        return go(up ? static_cast<QWidget*>(dfBem) : dfZusatz);
    if (field == dfVorname || field == dfStrasse || field == dfPLZ || field == dfOrt)
        return go(up ? static_cast<QWidget*>(dfBem) : dfTelefon);
    if (field == dfZusatz || field == DFKDNUMMER)
        return up ? go(dfName) : goIfFocusable(dfCCMA);
    if (field == dfTelefon || field == dfTLF)
        return up ? go(dfVorname) : goIfFocusable(dfCCRemark);
    if (field == dfBem) {
        if (up)
            return go(FVAHinweise->grdPersonen2);
        return go(dfVorname);
    }
    if (field == dfEmail)
        return up ? go(dfStrasse) : goIfFocusable(dfCCRemark);
    if (field == dfFax)
        return up ? go(dfPLZ) : goIfFocusable(dfCCRemark);
    if (field == dfMobil) {
        if (up)
            return go(dfOrt);
        if (!cmbCCStatus->property("readOnly").toBool())
            cmbCCStatus->setFocus(Qt::OtherFocusReason);
        return true;
    }
    if (field == dfCCMA || field == dfCCRemark)
        return up ? go(dfZusatz) : false;
    return false;
}

void TframQVD::GridEnter(THalvexGrid* grid) {
    const int col = grid->currentColumn();
    const int row = grid->currentRow();
    pbDUEClick();
    grid->setFocus(Qt::OtherFocusReason);
    if (row >= 0 && row < grid->rowCount() && col >= 0)
        grid->setCurrentCell(row, col);
}

namespace {

// One rule of a grid's key table: the key (Tab stands for both Tab directions), whether Shift must
// be held (-1: either), the condition on the cursor and what happens; the key is then consumed.
struct TGridKeyRule {
    int key;
    int shift;
    std::function<bool()> when;
    std::function<void()> act;
};

bool RunGridKeyRules(const std::vector<TGridKeyRule>& rules, int key, bool shift) {
    if (key == Qt::Key_Backtab) {
        key = Qt::Key_Tab;
        shift = true;
    }
    for (const TGridKeyRule& rule : rules) {
        if (rule.key != key || (rule.shift >= 0 && rule.shift != int(shift)) || !rule.when())
            continue;
        rule.act();
        return true;
    }
    return false;
}

}  // namespace

bool TframQVD::grdLeistungenKeyDown(int key, bool shift) {
    THalvexGrid* g = grdLeistungen;
    THalvexGrid* persons = FVAHinweise->grdPersonen1;
    const int col = g->currentColumn();
    const int row = g->Row();
    const int last = g->RowCount() - 1;
    const auto toCommand = [this] { dfCommand->setFocus(Qt::OtherFocusReason); };
    const std::vector<TGridKeyRule> rules = {
        {Qt::Key_Tab, 1, [&] { return col == 1 && row >= 2; }, [&] { FocusCell(g, kLastEditCol, row - 1); }},
        {Qt::Key_Tab, 1, [&] { return col == 1 && row == 1; }, [&] { MoveFocus(false); }},
        {Qt::Key_Tab, 0, [&] { return col == kLastEditCol && row < last; }, [&] { FocusCell(g, 1, row + 1); }},
        {Qt::Key_Tab, 0, [&] { return col == kLastEditCol && row == last; }, [&] { MoveFocus(true); }},
        {Qt::Key_Left, -1, [&] { return col == 1 && row >= 2; }, [&] { FocusCell(g, kLastEditCol, row - 1); }},
        {Qt::Key_Left, -1, [&] { return col == 1 && row == 1; }, toCommand},
        {Qt::Key_Right, -1, [&] { return col == kLastEditCol && row < last; }, [&] { FocusCell(g, 1, row + 1); }},
        {Qt::Key_Right, -1, [&] { return col == kLastEditCol && row == last; }, [&] { FocusCell(persons, 1, 1); }},
        {Qt::Key_Up, -1, [&] { return row == 1; }, toCommand},
        {Qt::Key_Down, -1, [&] { return row == last; }, [&] { FocusCell(persons, 1, 1); }},
    };
    return RunGridKeyRules(rules, key, shift);
}

bool TframQVD::grdPersonen1KeyDown(int key, bool shift) {
    THalvexGrid* g = FVAHinweise->grdPersonen1;
    THalvexGrid* other = FVAHinweise->grdPersonen2;
    const int col = g->currentColumn();
    const int row = g->Row();
    const std::vector<TGridKeyRule> rules = {
        {Qt::Key_Down, -1, [&] { return row == kTravellerRows; }, [&] { FocusCell(other, col, 1); }},
        {Qt::Key_Right, -1, [&] { return col == 3; }, [&] { FocusCell(other, 1, row); }},
        {Qt::Key_Up, -1, [&] { return row == 1; },
         [&] { FocusCell(grdLeistungen, 1, grdLeistungen->RowCount() - 1); }},
        {Qt::Key_Left, -1, [&] { return col == 1 && row >= 2; }, [&] { FocusCell(other, 3, row - 1); }},
        {Qt::Key_Left, -1, [&] { return col == 1 && row == 1; },
         [&] { grdLeistungen->setFocus(Qt::OtherFocusReason); }},
        {Qt::Key_Tab, 1, [&] { return col == 1 && row >= 2; }, [&] { FocusCell(other, 3, row - 1); }},
        {Qt::Key_Tab, 1, [&] { return col == 1 && row == 1; }, [&] { MoveFocus(false); }},
        {Qt::Key_Tab, 0, [&] { return col == 3; }, [&] { FocusCell(other, 1, row); }},
    };
    return RunGridKeyRules(rules, key, shift);
}

bool TframQVD::grdPersonen2KeyDown(int key, bool shift) {
    THalvexGrid* g = FVAHinweise->grdPersonen2;
    THalvexGrid* other = FVAHinweise->grdPersonen1;
    const int col = g->currentColumn();
    const int row = g->Row();
    const int last = g->RowCount() - 1;
    const auto toBem = [this] { dfBem->setFocus(Qt::OtherFocusReason); };
    const std::vector<TGridKeyRule> rules = {
        {Qt::Key_Down, -1, [&] { return row == kTravellerRows; }, toBem},
        {Qt::Key_Right, -1, [&] { return col == 3 && row != kTravellerRows; }, [&] { FocusCell(other, 1, row + 1); }},
        {Qt::Key_Right, -1, [&] { return col == 3 && row == kTravellerRows; }, toBem},
        {Qt::Key_Up, -1, [&] { return row == 1; }, [&] { FocusCell(other, col, kTravellerRows); }},
        {Qt::Key_Left, -1, [&] { return col == 1; }, [&] { FocusCell(other, 3, row); }},
        {Qt::Key_Tab, 1, [&] { return col == 1; }, [&] { FocusCell(other, 3, row); }},
        {Qt::Key_Tab, 0, [&] { return col == 3 && row < last; }, [&] { FocusCell(other, 1, row + 1); }},
        {Qt::Key_Tab, 0, [&] { return col == 3 && row == last; }, toBem},
    };
    return RunGridKeyRules(rules, key, shift);
}

bool TframQVD::GridKeyDown(THalvexGrid* grid, int key, Qt::KeyboardModifiers modifiers) {
    if (IsEnterKey(key)) {
        if (!LastKeyIsEnter())
            return false;
        GridEnter(grid);
        return true;
    }
    const bool shift = modifiers & Qt::ShiftModifier;
    if (grid == grdLeistungen)
        return grdLeistungenKeyDown(key, shift);
    if (grid == FVAHinweise->grdPersonen1)
        return grdPersonen1KeyDown(key, shift);
    if (grid == FVAHinweise->grdPersonen2)
        return grdPersonen2KeyDown(key, shift);
    return false;
}

bool TframQVD::GridEditorEvent(THalvexGrid* grid, TMaskGridDelegate* editors, QWidget* editor, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    const int key = keyEvent->key();
    auto* edit = qobject_cast<QLineEdit*>(editor);
    // The keys the open editor hands on to its grid, as the grid's own editor did.
    bool handOn = key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Tab || key == Qt::Key_Backtab ||
                  IsEnterKey(key);
    if (edit && key == Qt::Key_Left)
        handOn = Caret(edit) == 0;
    if (edit && key == Qt::Key_Right)
        handOn = Caret(edit) == edit->text().size() && !edit->hasSelectedText();
    if (!handOn)
        return false;
    bool consumed = false;
    Guarded([&] {
        const int col = grid->currentColumn();
        const int row = grid->currentRow();
        editors->CommitOpenEditor();
        grid->setFocus(Qt::OtherFocusReason);
        consumed = GridKeyDown(grid, key, keyEvent->modifiers());
        if (consumed)
            return;
        // Otherwise the key moves the cursor as the grid does.
        int nextRow = row;
        int nextCol = col;
        if (key == Qt::Key_Up)
            nextRow = std::max(0, row - 1);
        else if (key == Qt::Key_Down)
            nextRow = std::min(grid->rowCount() - 1, row + 1);
        else if (key == Qt::Key_Left)
            nextCol = std::max(0, col - 1);
        else if (key == Qt::Key_Right)
            nextCol = std::min(grid->columnCount() - 1, col + 1);
        else if (key == Qt::Key_Tab)
            nextCol = std::min(grid->columnCount() - 1, col + 1);
        else if (key == Qt::Key_Backtab)
            nextCol = std::max(0, col - 1);
        grid->setCurrentCell(nextRow, nextCol);
        consumed = true;
    });
    return true;
}

bool TframQVD::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget)
        return TBookingFrameBase::eventFilter(watched, event);
    // The combo box's edit part speaks for the combo box.
    if (cmbVA->lineEdit() && watched == cmbVA->lineEdit())
        widget = cmbVA;
    bool consumed = false;
    switch (event->type()) {
    case QEvent::FocusIn:
        if (std::find(FColourFields.begin(), FColourFields.end(), widget) != FColourFields.end())
            Guarded([&] { FieldEnter(widget); });
        break;
    case QEvent::FocusOut: {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        const bool toOther = reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
        if (std::find(FColourFields.begin(), FColourFields.end(), widget) != FColourFields.end())
            Guarded([&] { FieldExit(widget, toOther); });
        break;
    }
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            if (auto* edit = qobject_cast<QLineEdit*>(widget);
                edit && std::find(FClickFields.begin(), FClickFields.end(), edit) != FClickFields.end())
                Guarded([&] { FieldClick(edit); });
        break;
    case QEvent::KeyPress: {
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        Guarded([&] {
            if (auto* grid = qobject_cast<THalvexGrid*>(widget))
                consumed = GridKeyDown(grid, keyEvent->key(), keyEvent->modifiers());
            else
                consumed = FieldKeyDown(widget, keyEvent);
        });
        break;
    }
    default:
        break;
    }
    return consumed || TBookingFrameBase::eventFilter(watched, event);
}

void TframQVD::keyPressEvent(QKeyEvent* event) {
    // pbDUE is the frame's default button: Enter that no control took sends, unless a button has
    // the focus, which then is the one pressed.
    if (IsEnterKey(event->key()) && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        event->accept();
        if (auto* button = qobject_cast<QPushButton*>(QApplication::focusWidget()); button && isAncestorOf(button))
            button->click();
        else
            Guarded([this] { pbDUEClick(); });
        return;
    }
    TBookingFrameBase::keyPressEvent(event);
}

// ---- Printout and the back office ----

void TframQVD::pbPrintClick() {
    TQVDPrint print;
    print.PrintMask(MaskTextsOf(ReadMask(), cmbCCStatus->currentText()), this);
}

void TframQVD::pbSearchAdressClick() {
    for (const auto& [field, text] : SearchBackofficeKunden(dfName->text(), FHost))
        SetFieldText(field, text);
}

void TframQVD::btnBackofficeClick() {
    BackofficeTransfer(FHost, Response.get(), ZBQCallback, AngebotID, HSC,
                       [this](quint8 kind, const QString& bkc, const QString& arm, int che, int tsc) {
                           SendBackofficeRequest(kind, bkc, arm, che, tsc);
                           return FBackofficeResponse.get();
                       });
}

void TframQVD::SetZBQCallback(const TZBQCallback& Callback) { ZBQCallback = Callback; }
