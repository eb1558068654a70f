#pragma once
// The booking-mask frame of a booking tab: the one-screen booking mask, its request and its last
// answer. The mask's rules live in booking_mask.h; this frame reads its controls into a TQVDMask,
// calls them and writes the result back.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <memory>
#include <vector>

#include "booking/booking_mask.h"
#include "booking/follow_ups.h"
#include "xmlclient/backoffice_requests.h"
#include "xmlclient/booking_requests.h"
#include "ui/halvex_grid.h"
#include "shell/frame_factory.h"
#include "shell/frame_host.h"
#include "xmlclient/qvd_request.h"
#include "xmlclient/qvd_response.h"

class TMaskEdit;
class TMaskGridDelegate;
class TframQVDVAHinweise;
class TframQVDVAInfo;
class TfrmCallcenterHistorie;

class TframQVD : public TBookingFrameBase {
    Q_OBJECT
public:
    TframQVD(QWidget* parent, THalvexHost& host);
    ~TframQVD() override;

    // ClearMask, then the operator box.
    void Init() override;
    // cmbVA := the operator codes of the main window's list, with its empty first item.
    void LoadVeranstalter() override;
    // Empties the mask: the frame's own controls, the notes and the information frame, the grids
    // with their numbering, the locked call-centre fields.
    void ClearMask();
    // Writes the mask into Request, creating it when there is none.
    void BuildRequest();
    void BuildServices(QString& Fragment) const;
    void BuildTravellers(QString& Fragment) const;

    // "Senden": writes the mask, posts it, shows the answer and runs what the answer asks for next.
    void pbDUEClick() override;
    // "Leeren": request and answer dropped, mask emptied.
    void pbClearClick();
    // Refills the mask from Response; a non-empty Reference replaces the shown reference.
    void ShowResponse(const QString& Reference);
    QString GetStatusText(const QString& Code) const;

    // The entries of the main window.
    void ShowBuchung(const THalvexFillQVDParams& Params) override;
    void FillFromAngebot(const THalvexFillQVDParams& Params) override;
    void SendFillRequest(const QString& RequestText) override;
    void LoadRequest(const QString& SavedText, const THalvexHeader& Header) override;
    QString SavedRequestText() override;

    QString ActionCode() const override;
    void SetCallcenterAgent(const QString& expedient) override;
    void SetAngebot(int AngebotID, const QString& HSC) override;
    void SetZBQCallback(const TZBQCallback& Callback) override;
    // "Drucken": the mask as shown through its layout file.
    void pbPrintClick();
    // "?" beside the name: the back-office program's addresses, the picked one into the mask.
    void pbSearchAdressClick();
    // "Backoffice": the booking number to the caller, the back-office program or the service.
    void btnBackofficeClick();
    // The copies of a flight-hotel group.
    void SetFieldText(const QString& FieldName, const QString& Text) override;
    void CopyNotesFrom(QWidget* Notes) override;

    // The mask as it stands, and written back.
    TQVDMask ReadMask() const;
    void WriteMask(const TQVDMask& mask);

    // Call-centre data: the two toggles unlock the fields and, pressed again, lock and save them.
    void pbCallCenterClick();
    void pbKdWunschClick();
    void btnCCRemarkClick();
    void btnCCKommentatSpeichernClick();
    void btnCCKommentatSchliessenClick();
    void BuildAdminChange(TQVDAdminChangeRequest* ChangeRequest) const;
    // Sends one change request; false when the service did not store it (an error box was shown).
    bool SendAdminChange();
    // "S": cancels the registration shown.
    void pbStatusClick();
    void BuildStornoBooking(THalvexBookingParams& Params) const;
    // One back-office request; its parsed answer is in FBackofficeResponse afterwards.
    void SendBackofficeRequest(quint8 Kind, const QString& Bkc, const QString& Arm, int Che, int Tsc);
    void btnZahlungsinfoClick();
    void btnCallcenterHistorieClick();
    void FillCallcenterHistorie(TfrmCallcenterHistorie* Form);
    std::unique_ptr<TQVDBackofficeRequest> FBackofficeRequest;
    std::unique_ptr<TQVDBackofficeResponseList> FBackofficeResponse;

    TframQVDVAHinweise* NotesFrame() const { return FVAHinweise; }
    TframQVDVAInfo* InfoFrame() const { return FVAInfo; }

    std::unique_ptr<TQVDResponse> Response;
    std::unique_ptr<TQVDRequest> Request;
    int AngebotID = 0;
    QString HSC;
    // The automation caller's callback that receives the booking number.
    TZBQCallback ZBQCallback;
    // What a send runs next; starts as the program's choice.
    TQVDFollowUps FollowUps;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CreateHead(QWidget* panel);
    void CreateServices(QWidget* panel);
    void CreateNotes(QWidget* panel);
    void CreateBottom(QWidget* panel);
    // The row of buttons under the mask: Senden, Leeren, Drucken, Callcenter, Backoffice, Zahlungsinfo.
    void CreateButtons(QWidget* panel);
    void CreateCommentPanel();
    void SetTabOrder();
    TMaskEdit* NewEdit(QWidget* parent, const char* name, bool upper = true);
    QLabel* NewLabel(QWidget* parent, const QString& text, QWidget* buddy);

    TQVDSessionValues SessionValues() const;
    QString Post(const QString& body);
    // The request dropped; the information frame forgets it with it.
    void ResetRequest();
    void ReplaceResponse(const QString& answer);
    void CommitGridEditors();
    void FocusAktion();
    void LockCallcenterFields();
    void UpdateButtons();
    void ConnectOfficeButtons();
    // Locks the fields again and saves them when a booking is shown.
    void SaveCallcenterData();
    // The wait window is never left over a modal window of a follow-up.
    void RunMaskExchange(const QString& firstAnswer, std::shared_ptr<void>& wait);

    // Keys, focus and clicks of the mask.
    void FieldEnter(QWidget* field);
    void FieldExit(QWidget* field, bool toOtherControl);
    void FieldClick(QLineEdit* field);
    bool FieldKeyDown(QWidget* field, QKeyEvent* event);
    bool MoveAtEdge(QWidget* field, int key);
    bool GridKeyDown(THalvexGrid* grid, int key, Qt::KeyboardModifiers modifiers);
    bool grdLeistungenKeyDown(int key, bool shift);
    bool grdPersonen1KeyDown(int key, bool shift);
    bool grdPersonen2KeyDown(int key, bool shift);
    bool GridEditorEvent(THalvexGrid* grid, TMaskGridDelegate* editors, QWidget* editor, QEvent* event);
    void GridEnter(THalvexGrid* grid);
    void MoveFocus(bool next);
    void FocusIfFocusable(QWidget* target);
    static void FocusCell(THalvexGrid* grid, int col, int row);
    void panHinweiseExit();

    THalvexHost& FHost;

public:
    // Controls, named as in the mask's description.
    QFrame* panHead = nullptr;
    QLabel* stStatus = nullptr;
    TMaskEdit* dfExpedient = nullptr;
    TMaskEdit* dfAgenturName = nullptr;
    TMaskEdit* dfReferenz = nullptr;
    TMaskEdit* dfEingang = nullptr;
    TMaskEdit* dfAnmeldungsnr = nullptr;
    TMaskEdit* dfStatus = nullptr;
    QPushButton* pbStatus = nullptr;
    TMaskEdit* dfAktion = nullptr;
    QComboBox* cmbVA = nullptr;
    TMaskEdit* dfReiseArt = nullptr;
    TMaskEdit* dfPers = nullptr;
    TMaskEdit* dfEXP = nullptr;
    TMaskEdit* dfBerater = nullptr;
    TMaskEdit* dfAgentur = nullptr;
    TMaskEdit* dfVorgang = nullptr;
    TMaskEdit* dfVorgang2 = nullptr;
    TMaskEdit* dfCommand = nullptr;

    QFrame* panLeistungen = nullptr;
    THalvexGrid* grdLeistungen = nullptr;

    QFrame* panHinweise = nullptr;

    QFrame* panBottom = nullptr;
    TMaskEdit* dfKDWunsch = nullptr;
    QPushButton* pbKdWunsch = nullptr;
    TMaskEdit* dfBem = nullptr;
    TMaskEdit* dfGes = nullptr;
    TMaskEdit* dfName = nullptr;
    QPushButton* pbSearchAdress = nullptr;
    TMaskEdit* dfVorname = nullptr;
    TMaskEdit* dfStrasse = nullptr;
    TMaskEdit* dfPLZ = nullptr;
    TMaskEdit* dfOrt = nullptr;
    TMaskEdit* DFKDNUMMER = nullptr;
    TMaskEdit* dfZusatz = nullptr;
    TMaskEdit* dfTelefon = nullptr;
    TMaskEdit* dfTLF = nullptr;
    TMaskEdit* dfFax = nullptr;
    TMaskEdit* dfEmail = nullptr;
    TMaskEdit* dfMobil = nullptr;
    TMaskEdit* dfCCMA = nullptr;
    QComboBox* cmbCCStatus = nullptr;
    TMaskEdit* dfCCRemark = nullptr;
    QPushButton* btnCCRemark = nullptr;
    QPushButton* btnCallcenterHistorie = nullptr;
    QPushButton* pbDUE = nullptr;
    QPushButton* pbClear = nullptr;
    QPushButton* pbPrint = nullptr;
    QPushButton* btnBackoffice = nullptr;
    QPushButton* pbCallCenter = nullptr;
    QPushButton* btnZahlungsinfo = nullptr;

    QFrame* PanelKommentar = nullptr;
    QPlainTextEdit* MemoKommentar = nullptr;
    QPushButton* btnCCKommentatSpeichern = nullptr;
    QPushButton* btnCCKommentatSchliessen = nullptr;

    // Edit modes of the wish and of the call-centre fields.
    bool FKDWunschEdit = false;
    bool FCallCenterEdit = false;

private:
    TframQVDVAInfo* FVAInfo = nullptr;
    TframQVDVAHinweise* FVAHinweise = nullptr;
    TMaskGridDelegate* FServiceEditors = nullptr;
    // The edits of the mask itself (not those of the embedded frames), for ClearMask and the copies.
    std::vector<QLineEdit*> FEdits;
    // Fields with focus colours, with click selection, and the customer fields copied in a group.
    std::vector<QWidget*> FColourFields;
    std::vector<QLineEdit*> FClickFields;
    std::vector<QLineEdit*> FCustomerFields;
    bool FSending = false;
    QMetaObject::Connection FFocusWatch;
    // The last save did not store what was typed: unlocking again keeps it.
    bool FSaveFailed = false;
};
