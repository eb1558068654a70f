#pragma once
// The main window, the hub of the client.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QStringList>
#include <QTabWidget>
#include <QToolButton>
#include <exception>
#include <memory>
#include <optional>

#include "shell/command_line.h"
#include "shell/frame_factory.h"
#include "shell/frame_host.h"
#include "shell/session.h"
#include "shell/frame_list.h"
#include "shell/page_control.h"
#include "shell/halvex_user.h"
#include "shell/web_pane.h"
#include "shell/zbq_callback.h"
#include "xmlclient/envelope.h"
#include "xmlclient/vemba_list.h"

class TOptionsPage;
class TOperatorPage;
class TStatusBar;

class TfrmKVXMain : public QMainWindow, public THalvexHost {
    Q_OBJECT
public:
    explicit TfrmKVXMain(const QStringList& arguments, QWidget* parent = nullptr);
    ~TfrmKVXMain() override;

    // The start-up steps. False: the program must end now (the reason has been shown).
    bool FormCreate();

    // The application-wide display of exceptions in a normal start.
    void AppException(const std::exception_ptr& error);

    // The sign-on; runs on the first showing of a normally started program and on the automation
    // login. A second sign-on only replaces the signed-on user when the new login succeeds.
    virtual void InitSession();
    // The login without a dialog, with user name and password in user. Works on what it is given;
    // the caller commits header and user when it returns true.
    bool VerifyUser(THalvexHeader& header, THalvexUser& user);
    // Removes the operators the current user hid from FVeranstalter.
    void DropHiddenVeranstalter();
    // Credentials of the automation login, used by the next InitSession of an automation start.
    void SetAutomationLogin(const QString& user, const QString& password, const QString& expedient);
    // True once a failed sign-on of a normal start decided that the program ends.
    bool Terminated() const { return FTerminated; }

    // Tabs.
    QWidget* NewKVXTab();
    QWidget* NewQVDTab();
    // Removes the frame entry of a tab that the caller frees right after the call.
    void CloseKVXTab(QWidget* sheet, bool deleteFile);
    void CloseQVDTab(QWidget* sheet, bool deleteFile);
    bool IsSearchSheet(const QWidget* sheet) const;
    bool IsBookingSheet(const QWidget* sheet) const;
    TSearchFrameBase* SearchFrameOf(const QWidget* sheet) const;
    TBookingFrameBase* BookingFrameOf(const QWidget* sheet) const;

    // Menu and button handlers.
    void QVDNeuClick();
    void KVXNeuClick();
    void Schlieen1Click();         // closes the active booking tab
    void Schlieen2Click();         // closes the active search tab
    void AllesSchliessen1Click();  // closes all booking tabs, one new empty one remains
    // The saved queries of the two tab menus.
    void QVDSpeichernClick();
    void KVXSpeichernClick();
    void QVDLadenClick();
    void KVXLadenClick();
    void Umbenennen2Click();       // booking tab
    void Umbenennen1Click();       // search tab
    void QVDLschenClick();
    void KVXLschenClick();
    void MainLogOffBtnClick();
    void MainCloseBtnClick();
    void framBuchungen1pbStartClick();

    // The page-change handling for the page now shown (also run without a change of page).
    void pcMainChange();
    // Runs the hotel selection of the visible search frames again.
    void RefreshKVXGrids();
    // The skin box: filled from the skin folder; its choice applied to the whole program.
    void FillSkinBox();
    void SkinBoxCloseUp();
    // The close question; also stores the skin number. True: the window may close.
    bool FormCloseQuery();

    const TCommandLine& CommandLine() const { return FCommandLine; }

    // The host of the frames and dialogs.
    THalvexSession& Session() override { return FSession; }
    QWidget* HostWindow() override { return this; }
    QStringList SkinNames() override;
    void ChooseSkin(int index) override;
    void UserSwitched() override;
    void OpenBuchung(const THalvexFillQVDParams& Params) override;
    void OpenAngebot(const THalvexFillQVDParams& Params, bool NewTab, const QString& Caption, int Tag) override;
    void SyncKombiTabs(QWidget* Source, QWidget* Notes, const QString& FieldName, const QString& Text) override;
    void ShowKVXD() override;
    void ShowDruckcenter(const QByteArray& postBody) override;
    // The automation caller's fill: a new booking tab keeps offer number, key and callback and sends
    // the caller's complete request.
    void FillQVD(const QString& RequestText, int AngebotID, const QString& HSC,
                 const TZBQCallback& Callback = TZBQCallback());

    // The one session of the program. The F-names below are the session's members under the names
    // the main window always had.
    THalvexSession FSession;
    QStringList& FNVTOCodes = FSession.FNVTOCodes;
    TVembaList& FVAListe = FSession.FVAListe;
    TVembaList* FSessionVA = nullptr;
    TFrameList FFrameList;
    QString& FUserDir = FSession.FUserDir;
    bool FInitialized = false;
    bool FStandalone = true;
    THalvexHeader& FHeader = FSession.FHeader;
    TVembaList& FFlughaefen = FSession.FFlughaefen;
    TVembaList& FUnterkuenfte = FSession.FUnterkuenfte;
    std::unique_ptr<TVembaList>& FBuchungsStatus = FSession.FBuchungsStatus;
    TVembaList& FVeranstalter = FSession.FVeranstalter;
    TVembaList& FHotelketten = FSession.FHotelketten;
    THalvexUser& FUser = FSession.FUser;
    std::unique_ptr<QStringList>& FSicherungsscheine = FSession.FSicherungsscheine;
    bool& FServerBackoffice = FSession.FServerBackoffice;
    bool& FCallcenterPflicht = FSession.FCallcenterPflicht;
    bool& FHalvexOffice = FSession.FHalvexOffice;
    TVembaList& FServerStatus = FSession.FServerStatus;

    // Controls.
    TPageControl* pcMain = nullptr;
    QWidget* tsKVX = nullptr;
    QTabWidget* pcKVXData = nullptr;
    QWidget* tsQVDMain = nullptr;
    QTabWidget* pcQVDData = nullptr;
    QWidget* tsBuchungen = nullptr;
    TBookingsListFrameBase* framBuchungen1 = nullptr;
    QWidget* tsDruckcenter = nullptr;
    TWebPane* wbDruckcenter = nullptr;
    QWidget* tsAmadeus = nullptr;
    TWebPane* wbAmadeus = nullptr;
    QWidget* tsKatalog = nullptr;
    TWebPane* wbKatalog = nullptr;
    QWidget* tsVeranstalter = nullptr;
    QWidget* tsVTO = nullptr;
    TWebPane* wbVTO = nullptr;
    QWidget* tsOptionen = nullptr;
    TOptionsPage* FOptionsPage = nullptr;
    TOperatorPage* FOperatorPage = nullptr;
    TStatusBar* sStatusBar1 = nullptr;
    // The paging form, hidden from start-up to shut-down unless shown.
    QWidget* frmQVDPaging = nullptr;

    QMenu* popQVD = nullptr;
    QAction* QVDNeu = nullptr;
    QAction* QVDSpeichern = nullptr;
    QAction* QVDLaden = nullptr;
    QAction* Umbenennen2 = nullptr;
    QAction* QVDLschen = nullptr;
    QAction* Schlieen1 = nullptr;
    QAction* AllesSchliessen1 = nullptr;
    QMenu* popKVX = nullptr;
    QAction* KVXNeu = nullptr;
    QAction* KVXSpeichern = nullptr;
    QAction* KVXLaden = nullptr;
    QAction* Umbenennen1 = nullptr;
    QAction* KVXLschen = nullptr;
    QAction* Schlieen2 = nullptr;

    QWidget* TopPanel = nullptr;
    QLabel* TestModusLabel = nullptr;
    QToolButton* MainLogOffBtn = nullptr;
    QToolButton* MainCloseBtn = nullptr;
    QToolButton* MainUserManagementBtn = nullptr;
    QToolButton* MainWhatsNewBtn = nullptr;
    QComboBox* SkinBox = nullptr;

    // Addresses of the outside pages.
    static QUrl KatalogAddress();
    static QUrl VTOAddress();
    static QUrl AmadeusAddress();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // WMMOVING: a visible paging form never stays behind a moved main window.
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The log window comes in front once this window is on the screen.
    void changeEvent(QEvent* event) override;

    void FormShow();
    void FormResize();

private:
    // The smallest size: 800 x 600, or the free area of the window's screen less the window's frame
    // where that is smaller, so that the whole window fits on a small screen.
    void FitMinimumToScreen();
    // The first booking frame in creation order, with its tab sheet.
    TBookingFrameBase* FirstBookingFrame(QWidget** sheet) const;
    // Applies the skin box's choice again.
    void ApplySkin();
    void CreatePages();
    void CreateTabMenus();
    void CreateTopPanel();
    QWidget* NewTab(QTabWidget* pageControl, const QString& prefix, bool booking);
    void CloseTab(QTabWidget* pageControl, QWidget* sheet, bool deleteFile, int kind);
    // Closes the active tab of the page control and frees its sheet; errors are swallowed.
    void CloseActiveTab(QTabWidget* pageControl, int kind, bool deleteFile = false);
    void DeleteQueryFile(int kind, const QString& name);
    // The saved-query actions on the active tab of a kind.
    QTabWidget* QueryPages(int kind) const;
    QString SavedRequestTextOf(QWidget* sheet, int kind);
    void SaveQuery(int kind);
    void LoadQuery(int kind);
    void RenameQuery(int kind);
    void DeleteQuery(int kind);
    // The sign-on after the login: status list, code lists, first tabs, certificate list.
    void LoadSession();
    void LoginFailed();

    TCommandLine FCommandLine;
    QStringList FArguments;
    std::optional<THalvexUser> FAutomationLogin;
    bool FTerminated = false;
    bool FLogBroughtForward = false;
    QMetaObject::Connection FScreenWatch;
};

// The program-wide main window; valid from the start of FormCreate to the end of the destructor.
extern TfrmKVXMain* frmKVXMain;

// Texts of the two refusals.
extern const char* const kOfflineText;
extern const char* const kWrongStartCaption;
extern const char* const kWrongStartText;
// Texts of a refused sign-on.
extern const char* const kLoginFailedText;
extern const char* const kAutomationLoginFailedText;
extern const char* const kCloseQuestionCaption;
extern const char* const kCloseQuestionText;
