// The booking frame's call-centre data, the cancel of a registration and the back-office
// questions with their windows.
#include <QHBoxLayout>

#include "booking/booking_frame.h"
#include "booking/callcenter_history_form.h"
#include "booking/callcenter_rules.h"
#include "booking/mask_editors.h"
#include "booking/mask_style.h"
#include "booking/mask_widgets.h"
#include "booking/office_calls.h"
#include "booking/zahlungsinfo_form.h"
#include "platform/text_codec.h"
#include "shell/wait_cursor.h"
#include "ui/exception_guard.h"
#include "ui/message_box.h"
#include "xmlclient/halvex_server.h"
#include "xmlclient/transport.h"

void TframQVD::ConnectOfficeButtons() {
    ConnectGuarded(pbCallCenter, &QPushButton::clicked, this, [this] { pbCallCenterClick(); });
    ConnectGuarded(pbKdWunsch, &QPushButton::clicked, this, [this] { pbKdWunschClick(); });
    ConnectGuarded(btnCCRemark, &QPushButton::clicked, this, [this] { btnCCRemarkClick(); });
    ConnectGuarded(btnCCKommentatSpeichern, &QPushButton::clicked, this, [this] { btnCCKommentatSpeichernClick(); });
    ConnectGuarded(btnCCKommentatSchliessen, &QPushButton::clicked, this, [this] { btnCCKommentatSchliessenClick(); });
    ConnectGuarded(pbStatus, &QPushButton::clicked, this, [this] { pbStatusClick(); });
    ConnectGuarded(btnZahlungsinfo, &QPushButton::clicked, this, [this] { btnZahlungsinfoClick(); });
    ConnectGuarded(btnCallcenterHistorie, &QPushButton::clicked, this, [this] { btnCallcenterHistorieClick(); });
}

// ---- Call-centre data ----

void TframQVD::pbCallCenterClick() {
    if (!FCallCenterEdit) {
        pbCallCenter->setText(QStringLiteral("übernehmen"));
        FCallCenterEdit = true;
        cmbCCStatus->setProperty("readOnly", false);
        cmbCCStatus->setEnabled(true);
        if (FHost.Session().FUser.Expedient.isEmpty()) {
            dfCCMA->setReadOnly(false);
            SetFieldColour(dfCCMA, TFieldPaint::Window);
        }
        // Each save carries a new note, unless the last one did not store what was typed.
        if (!FSaveFailed) {
            dfCCRemark->clear();
            MemoKommentar->clear();
        }
        for (QLineEdit* field : {dfCCRemark, dfEmail, dfFax, dfMobil})
            field->setReadOnly(false);
        for (QLineEdit* field : {dfCCMA, dfCCRemark, dfEmail, dfFax, dfMobil})
            field->setFocusPolicy(Qt::StrongFocus);
        if (FHost.Session().FServerBackoffice)
            btnCCRemark->setEnabled(true);
        for (QWidget* field : std::initializer_list<QWidget*>{dfCCRemark, cmbCCStatus, dfEmail, dfFax, dfMobil})
            SetFieldColour(field, TFieldPaint::Window);
        dfCCMA->setFocus(Qt::OtherFocusReason);
        return;
    }
    pbCallCenter->setText(QStringLiteral("Callcenter"));
    FCallCenterEdit = false;
    LockCallcenterFields();
    btnCCRemark->setEnabled(false);
    dfCCMA->setFocus(Qt::OtherFocusReason);
    SaveCallcenterData();
    if (!FSaveFailed)
        MemoKommentar->clear();
}

void TframQVD::pbKdWunschClick() {
    if (!FKDWunschEdit) {
        pbKdWunsch->setText(QStringLiteral("übernehmen"));
        FKDWunschEdit = true;
        dfKDWunsch->setEnabled(true);
        SetFieldColour(dfKDWunsch, TFieldPaint::Window);
        dfKDWunsch->setFocus(Qt::OtherFocusReason);
        return;
    }
    struct Lock {
        TframQVD* f;
        ~Lock() {
            f->pbKdWunsch->setText(QStringLiteral("KD-Wunsch"));
            f->FKDWunschEdit = false;
            f->dfKDWunsch->setEnabled(false);
            SetFieldColour(f->dfKDWunsch, TFieldPaint::Silver);
            f->pbKdWunsch->setFocus(Qt::OtherFocusReason);
        }
    } lock{this};
    SaveCallcenterData();
}

void TframQVD::SaveCallcenterData() {
    switch (SaveStartOf(Response.get())) {
    case TSaveStart::NoAnswer:
        MessageBox::ShowError(kSaveFailedShowAgainText, this);
        return;
    case TSaveStart::NothingToDo:
        return;
    case TSaveStart::Send:
        SendAdminChange();
        return;
    }
}

void TframQVD::btnCCRemarkClick() {
    PanelKommentar->move((width() - PanelKommentar->width()) / 2, (height() - PanelKommentar->height()) / 2);
    PanelKommentar->show();
    PanelKommentar->raise();
    MemoKommentar->setFocus(Qt::OtherFocusReason);
}

void TframQVD::btnCCKommentatSpeichernClick() { PanelKommentar->hide(); }

void TframQVD::btnCCKommentatSchliessenClick() {
    MemoKommentar->clear();
    PanelKommentar->hide();
}

void TframQVD::BuildAdminChange(TQVDAdminChangeRequest* ChangeRequest) const {
    TAdminChangeInput input;
    input.Bkc = Response ? TQVDResponse::ValueOf(Response->Admin.get(), QStringLiteral("bkc")) : QString();
    input.KDWunsch = dfKDWunsch->text();
    input.Email = dfEmail->text();
    input.Fax = dfFax->text();
    input.Mobil = dfMobil->text();
    input.CCStatusCaption = cmbCCStatus->currentText();
    input.CCRemark = dfCCRemark->text();
    input.CCMA = dfCCMA->text();
    const QString memo = MemoKommentar->toPlainText();
    if (!memo.isEmpty())
        input.MemoLines = MemoLines(memo);
    ::BuildAdminChange(input, FHost.Session().FHeader, ChangeRequest);
}

bool TframQVD::SendAdminChange() {
    TWaitCursor cursor;
    // Counted as failed until the answer says it was stored; an exception leaves it so.
    FSaveFailed = true;
    TQVDAdminChangeRequest change;
    CommitGridEditors();
    BuildAdminChange(&change);
    // The change answer is judged on its own; Response stays the booking's answer.
    TQVDResponse answer;
    ParseQVDResponse(Post(BuildAdminChangeXML(change)), &answer);
    if (!AdminChangeSaved(answer)) {
        MessageBox::ShowError(kSaveFailedRetryText, this);
        return false;
    }
    FSaveFailed = false;
    return true;
}

// ---- Cancel and button states ----

void TframQVD::BuildStornoBooking(THalvexBookingParams& Params) const {
    const QString bkc = Response ? TQVDResponse::ValueOf(Response->Admin.get(), QStringLiteral("bkc")) : QString();
    Params = ::BuildStornoBooking(FHost.Session().FHeader, bkc, FHost.Session().FUser.Tml,
                                  HalvexServer() && HalvexServer()->Production);
}

void TframQVD::pbStatusClick() {
    TWaitCursor cursor;
    TKVXBookingResponse booking;
    CommitGridEditors();
    THalvexBookingParams params;
    BuildStornoBooking(params);
    ParseBookingResponse(Post(BuildBookingXML(params)), &booking);
    const QString rtc = booking.Booking->GetValue(QStringLiteral("rtc"));
    if (rtc != kCancelSuccessCode) {
        MessageBox::ShowError(kCancelFailedText.arg(rtc), this);
        return;
    }
    dfStatus->setText(CancelledStatusText(FHost.Session().FBuchungsStatus.get()));
    SetEnabledKeepingFocus(pbStatus, false, dfAktion);
}

void TframQVD::UpdateButtons() {
    FSaveFailed = false;
    const THalvexSession& session = FHost.Session();
    TBackofficeButtonsInput input;
    input.ServerBackoffice = session.FServerBackoffice;
    input.HalvexOffice = session.FHalvexOffice;
    input.Response = Response.get();
    const QString bkc = StatusRequestBkc(session.FServerBackoffice, Response.get());
    if (!bkc.isEmpty()) {
        SendBackofficeRequest(kBackofficeStatus, bkc, QString(), 0, 1);
        if (FBackofficeResponse->Attrs)
            input.StatusBtc = FBackofficeResponse->Attrs->GetValue(QStringLiteral("btc"));
    }
    const TBackofficeButtons buttons = DecideButtons(input);
    if (buttons.Zahlungsinfo)
        btnZahlungsinfo->setEnabled(*buttons.Zahlungsinfo);
    if (buttons.CallcenterHistorie)
        btnCallcenterHistorie->setEnabled(*buttons.CallcenterHistorie);
    if (buttons.Backoffice)
        btnBackoffice->setEnabled(*buttons.Backoffice);
}

// ---- Back-office questions ----

void TframQVD::SendBackofficeRequest(quint8 Kind, const QString& Bkc, const QString& Arm, int Che, int Tsc) {
    TWaitCursor cursor;
    QString bkc = Bkc;
    if (!dfAnmeldungsnr->text().isEmpty() && bkc.isEmpty())
        bkc = dfAnmeldungsnr->text();
    if (!FBackofficeRequest)
        FBackofficeRequest = std::make_unique<TQVDBackofficeRequest>();
    FBackofficeRequest->Header = FHost.Session().FHeader;
    FBackofficeRequest->Header.Typ = QStringLiteral("backoffice");
    SetBackofficeFragments(*FBackofficeRequest, Kind, bkc, Arm, Che, Tsc, cmbCCStatus->currentText(), dfCCMA->text());
    const QString xml = BuildBackofficeXML(*FBackofficeRequest, Kind);
    FBackofficeResponse = std::make_unique<TQVDBackofficeResponseList>();
    ParseBackofficeResponse(Post(xml), FBackofficeResponse.get());
}

void TframQVD::btnZahlungsinfoClick() {
    SendBackofficeRequest(kBackofficeDetail, QString(), QString(), 1, 1);
    const TVembaList* payment = FirstPayment(*FBackofficeResponse);
    if (!payment)
        return;
    TfrmZahlungsinfo form(this);
    form.Fill(PaymentInfoOf(*payment));
    form.exec();
}

void TframQVD::btnCallcenterHistorieClick() {
    SendBackofficeRequest(kBackofficeCallcenterList, QString(), QString(), 0, 1);
    TfrmCallcenterHistorie form(this, FHost);
    form.FStart = 1;
    FillCallcenterHistorie(&form);
    form.OpenHistory(FBackofficeRequest.get(), 0);
}

void TframQVD::FillCallcenterHistorie(TfrmCallcenterHistorie* Form) {
    if (Form && FBackofficeResponse)
        Form->CreateHistoryAnzeige(*FBackofficeResponse);
}
