#pragma once
// "Backoffice": hands the booking of a mask over to the agency's back office, on the first road
// that applies: with the option HalvexOffice and a tab opened through automation, the caller's
// callback gets the booking number; with the option alone the back-office program gets the whole
// answer; without the option the service's back-office functions take the booking into their table.
#include <QString>
#include <functional>

#include "shell/zbq_callback.h"
#include "xmlclient/backoffice_requests.h"
#include "xmlclient/qvd_response.h"

class THalvexHost;

inline const char* const kTransferQuestion = "Wollen Sie die Übertragung ins Backoffice wirklich starten?.";
inline const char* const kTransferDoneText = "Übertragung in Backoffice-Tabelle erfolgreich";
inline const char* const kTransferFailedText = "Übertragung in Backoffice-Tabelle nicht erfolgreich";

// The frame's back-office request (kind, bkc, remark, che, first entry); returns the frame's answer
// list afterwards, or null.
using TBackofficeSend =
    std::function<const TQVDBackofficeResponseList*(quint8 Kind, const QString& Bkc, const QString& Arm, int Che,
                                                    int Tsc)>;

// The booking number of an answer; empty without answer or admin list.
QString AnswerBkc(const TQVDResponse* Response);
// The back-office answer's return code "btc"; none when the answer has no backoffice element.
std::optional<QString> BackofficeReturnCode(const TQVDBackofficeResponseList* Answer);
// The error text of a refused status query: the first item's status message and the return code.
QString StatusErrorText(const TQVDBackofficeResponseList& Status);

// The whole click. Response is the frame's current answer (may be null); the option comes from the
// host's session.
void BackofficeTransfer(THalvexHost& host, const TQVDResponse* Response, const TZBQCallback& Callback, int AngebotID,
                        const QString& HSC, const TBackofficeSend& Send);
