#include "booking/backoffice_transfer.h"

#include <memory>

#include "booking/backoffice_login.h"
#include "booking/backoffice_program.h"
#include "ui/message_box.h"
#include "shell/frame_host.h"

QString AnswerBkc(const TQVDResponse* Response) {
    return Response ? TQVDResponse::ValueOf(Response->Admin.get(), QStringLiteral("bkc")) : QString();
}

std::optional<QString> BackofficeReturnCode(const TQVDBackofficeResponseList* Answer) {
    if (!Answer || !Answer->Attrs)
        return std::nullopt;
    return Answer->Attrs->GetValue(QStringLiteral("btc"));
}

QString StatusErrorText(const TQVDBackofficeResponseList& Status) {
    const TQVDBackofficeResponse* first = Status.GetItem(0);
    const QString message = first ? TQVDBackofficeResponse::ValueOf(first->Status.get(), QStringLiteral("msg")) : QString();
    return QStringLiteral("Folgender Fehler ist aufgetreten:\r\n\nServermeldung: %1, Rückgabecode: %2")
        .arg(message, BackofficeReturnCode(&Status).value_or(QString()));
}

namespace {

void ServiceRoad(QWidget* window, const QString& bkc, const TBackofficeSend& Send) {
    if (bkc.isEmpty())
        return;
    const TQVDBackofficeResponseList* status = Send(kBackofficeStatus, bkc, QString(), 0, 1);
    const std::optional<QString> statusCode = BackofficeReturnCode(status);
    if (!statusCode)
        return;
    if (*statusCode != QLatin1String("1")) {
        MessageBox::ShowError(StatusErrorText(*status), window);
        return;
    }
    // The add request replaces the status answer.
    const std::optional<QString> addCode =
        BackofficeReturnCode(Send(kBackofficeCallcenterAdd, bkc, QString(), 1, 1));
    if (!addCode)
        return;
    if (*addCode == QLatin1String("1"))
        MessageBox::ShowInformation(QString::fromUtf8(kTransferDoneText), window);
    else
        MessageBox::ShowError(QString::fromUtf8(kTransferFailedText), window);
}

void ProgramRoad(THalvexHost& host, const TQVDResponse& Response) {
    QWidget* window = host.HostWindow();
    const std::optional<QString> running = TBackofficeProgram::FindRunning();
    if (!EnsureBackofficeLogin(host.Session().FUser, window))
        return;
    const std::unique_ptr<TBackofficeProgram> program =
        running ? TBackofficeProgram::Attach(*running) : TBackofficeProgram::Create();
    program->Login(host.Session().FUser.BoUser, host.Session().FUser.BoPassword);
    program->TransferBuchung(Response.Raw);
}

}  // namespace

void BackofficeTransfer(THalvexHost& host, const TQVDResponse* Response, const TZBQCallback& Callback, int AngebotID,
                        const QString& HSC, const TBackofficeSend& Send) {
    QWidget* window = host.HostWindow();
    if (!MessageBox::Confirm(QString::fromUtf8(kTransferQuestion), window))
        return;
    const QString bkc = AnswerBkc(Response);
    if (!host.Session().FHalvexOffice) {
        ServiceRoad(window, bkc, Send);
        return;
    }
    // Only an answer that carries a booking number is handed over.
    if (!Response || bkc.isEmpty())
        return;
    if (Callback.IsSet()) {
        // Sent without waiting; an error reply shows the box when it arrives.
        Callback.TransferBKC(AngebotID, HSC, bkc, window);
        return;
    }
    try {
        ProgramRoad(host, *Response);
    } catch (const EBackofficeAutomation&) {
        MessageBox::ShowError(QString::fromUtf8(kCallbackErrorText), window);
    }
}
