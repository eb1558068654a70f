#include "shell/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QTabBar>
#include <QVBoxLayout>
#include <QWindow>

#include "platform/errors.h"
#include "ui/exception_guard.h"
#include "ui/input_query.h"
#include "ui/message_box.h"
#include "ui/scroll_page.h"
#include "platform/system_state.h"
#include "platform/version_block.h"
#include "shell/info_window.h"
#include "shell/log_window.h"
#include "shell/login_dialog.h"
#include "shell/operator_page.h"
#include "shell/options_page.h"
#include "shell/skin_manager.h"
#include "shell/print_service.h"
#include "shell/request_list.h"
#include "shell/saved_queries.h"
#include "shell/status_bar.h"
#include "shell/user_management.h"
#include "shell/whats_new.h"
#include "shell/progress_window.h"
#include "shell/server_error.h"
#include "shell/sign_on.h"
#include "shell/starter_update.h"
#include "shell/wait_cursor.h"
#include "platform/ini_file.h"
#include "xmlclient/globales.h"
#include "xmlclient/halvex_server.h"
#include "xmlclient/http_downloads.h"
#include "xmlclient/info_requests.h"
#include "xmlclient/transport.h"

TfrmKVXMain* frmKVXMain = nullptr;

const char* const kOfflineText =
    "Fehler: Die Internet-Verbindung steht auf Offline-Betrieb, so dass keine Verbindung zum\r\n"
    "Internet hergestellt werden kann.\r\n\nBitte Ändern Sie den Status der Internet-Verbindung im "
    "Internet Explorer auf Online, um mit \r\ndiesem Programm arbeiten zu können.";
const char* const kWrongStartCaption = "Falscher Programmaufruf!";
const char* const kWrongStartText =
    "Fehler: Das Programm wurde nicht vom Startprogramm aus gestartet!\r\n\nBitte verwenden Sie "
    "KVXStarter, um dieses Programm aufzurufen.\r\n\nDas Programm wird nun beendet.";
const char* const kLoginFailedText = "Anmeldung nicht erfolgreich. Das Programm wird beendet.";
const char* const kAutomationLoginFailedText =
    "Anmeldung an HalvexPelora nicht erfolgreich. HalvexPelora kann nicht verwendet werden!";
const char* const kCloseQuestionCaption = "HalvexPelora - Desktop";
const char* const kCloseQuestionText = "Möchten Sie HalvexPelora - Desktop wirklich beenden?";

namespace {

const QString kNewTabCaption = QStringLiteral("unbenannt");
constexpr int kSearchKind = kSearchQueryKind;
constexpr int kBookingKind = kBookingQueryKind;

QWidget* NewPage(QTabWidget* pageControl, const QString& name, const QString& caption) {
    auto* page = new QWidget(pageControl);
    page->setObjectName(name);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    pageControl->addTab(page, caption);
    return page;
}

TWebPane* NewWebPane(QWidget* page, const QString& name) {
    auto* pane = new TWebPane(page);
    pane->setObjectName(name);
    page->layout()->addWidget(pane);
    return pane;
}

QTabWidget* NewTabPages(QWidget* page, const QString& name) {
    auto* pages = new QTabWidget(page);
    pages->setObjectName(name);
    pages->setTabPosition(QTabWidget::South);
    page->layout()->addWidget(pages);
    return pages;
}

const char* const kTopIconProperty = "HalvexTopIcon";

QToolButton* NewTopButton(QWidget* panel, const QString& name, const QString& hint, QStyle::StandardPixmap icon) {
    auto* button = new QToolButton(panel);
    button->setObjectName(name);
    button->setToolTip(hint);
    // The picture is set when the window is first shown (ShowTopButtonIcons): the style's
    // pictures load the icon theme and picture plugins, which the login dialog does not need.
    button->setProperty(kTopIconProperty, int(icon));
    button->setAutoRaise(true);
    panel->layout()->addWidget(button);
    return button;
}

void ShowTopButtonIcons(QWidget* panel) {
    for (QToolButton* button : panel->findChildren<QToolButton*>()) {
        const QVariant icon = button->property(kTopIconProperty);
        if (!icon.isValid())
            continue;
        button->setIcon(panel->style()->standardIcon(QStyle::StandardPixmap(icon.toInt())));
        button->setProperty(kTopIconProperty, QVariant());
    }
    panel->resize(panel->sizeHint());
}

QAction* NewItem(QMenu* menu, const QString& name, const QString& caption) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    return action;
}

}  // namespace

TfrmKVXMain::TfrmKVXMain(const QStringList& arguments, QWidget* parent)
    : QMainWindow(parent), FArguments(arguments) {
    frmKVXMain = this;
    setObjectName(QStringLiteral("frmKVXMain"));
    resize(1024, 768);
    FitMinimumToScreen();

    CreatePages();
    CreateTabMenus();
    CreateTopPanel();
    sStatusBar1 = new TStatusBar(this, *this);
    setStatusBar(sStatusBar1);
    PrimeForWebViews(this);
    // Key preview: every key typed into the main window passes FormKeyDown first.
    qApp->installEventFilter(this);
}

TfrmKVXMain::~TfrmKVXMain() {
    // Leave the screen while the window is whole: hiding moves the focus, and the frames act on a
    // focus change through this window.
    hide();
    qApp->removeEventFilter(this);
    SetExceptionDisplay({});
    ReleaseLoginSwitchDialog();
    HideProgramStatus();
    delete frmQVDPaging;
    frmQVDPaging = nullptr;
    // The frames belong to their sheets; the list only forgets them.
    FFrameList.Clear();
    if (frmKVXMain == this)
        frmKVXMain = nullptr;
}

void TfrmKVXMain::CreatePages() {
    pcMain = new TPageControl(this);
    pcMain->setObjectName(QStringLiteral("pcMain"));
    QFont bold = pcMain->font();
    bold.setBold(true);
    pcMain->tabBar()->setFont(bold);
    // The tab rows above the pages: multi-line, so that every caption stays visible.
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("panMain"));
    auto* centralLayout = new QVBoxLayout(central);
    centralLayout->setContentsMargins(0, 0, 0, 0);
    centralLayout->setSpacing(0);
    centralLayout->addWidget(pcMain->Header());
    centralLayout->addWidget(pcMain, 1);
    setCentralWidget(central);

    tsKVX = NewPage(pcMain, QStringLiteral("tsKVX"), QStringLiteral("Preisvergleich"));
    pcKVXData = NewTabPages(tsKVX, QStringLiteral("pcKVXData"));
    tsQVDMain = NewPage(pcMain, QStringLiteral("tsQVDMain"), QStringLiteral("QVD"));
    pcQVDData = NewTabPages(tsQVDMain, QStringLiteral("pcQVDData"));
    tsBuchungen = NewPage(pcMain, QStringLiteral("tsBuchungen"), QStringLiteral("Buchungen"));
    if (FrameFactory().NewBookingsList) {
        framBuchungen1 = FrameFactory().NewBookingsList(tsBuchungen, *this);
        framBuchungen1->setObjectName(QStringLiteral("framBuchungen1"));
        tsBuchungen->layout()->addWidget(new TScrollPage(framBuchungen1, tsBuchungen));
    }
    tsDruckcenter = NewPage(pcMain, QStringLiteral("tsDruckcenter"), QStringLiteral("Online-Druckcenter"));
    wbDruckcenter = NewWebPane(tsDruckcenter, QStringLiteral("wbDruckcenter"));
    tsAmadeus = NewPage(pcMain, QStringLiteral("tsAmadeus"), QStringLiteral("Demo"));
    wbAmadeus = NewWebPane(tsAmadeus, QStringLiteral("wbAmadeus"));
    tsKatalog = NewPage(pcMain, QStringLiteral("tsKatalog"), QStringLiteral("Online-Katalog"));
    wbKatalog = NewWebPane(tsKatalog, QStringLiteral("wbKatalog"));
    tsVeranstalter = NewPage(pcMain, QStringLiteral("tsVeranstalter"), QStringLiteral("Veranstalterauswahl"));
    FOperatorPage = new TOperatorPage(tsVeranstalter, *this);
    tsVeranstalter->layout()->addWidget(FOperatorPage);
    tsVTO = NewPage(pcMain, QStringLiteral("tsVTO"), QStringLiteral("VTO-DEMO"));
    wbVTO = NewWebPane(tsVTO, QStringLiteral("wbVTO"));
    tsOptionen = NewPage(pcMain, QStringLiteral("tsOptionen"), QStringLiteral("Optionen"));
    FOptionsPage = new TOptionsPage(tsOptionen);
    tsOptionen->layout()->addWidget(FOptionsPage);
    FOptionsPage->WatchLeaving(pcMain, tsOptionen);

    pcMain->setTabVisible(pcMain->indexOf(tsAmadeus), false);
    pcMain->setTabVisible(pcMain->indexOf(tsVTO), false);
    pcMain->setCurrentWidget(tsKVX);
    connect(pcMain, &QTabWidget::currentChanged, this, [this] { Guarded([this] { pcMainChange(); }); });
}

void TfrmKVXMain::CreateTabMenus() {
    popQVD = new QMenu(this);
    popQVD->setObjectName(QStringLiteral("popQVD"));
    QVDNeu = NewItem(popQVD, QStringLiteral("QVDNeu"), QStringLiteral("Neu"));
    QVDSpeichern = NewItem(popQVD, QStringLiteral("QVDSpeichern"), QStringLiteral("Speichern..."));
    QVDLaden = NewItem(popQVD, QStringLiteral("QVDLaden"), QStringLiteral("Laden..."));
    Umbenennen2 = NewItem(popQVD, QStringLiteral("Umbenennen2"), QStringLiteral("Umbenennen..."));
    QVDLschen = NewItem(popQVD, QStringLiteral("QVDLschen"), QStringLiteral("Löschen"));
    Schlieen1 = NewItem(popQVD, QStringLiteral("Schlieen1"), QStringLiteral("Schließen"));
    AllesSchliessen1 = NewItem(popQVD, QStringLiteral("AllesSchliessen1"), QStringLiteral("Alle Schliessen"));

    popKVX = new QMenu(this);
    popKVX->setObjectName(QStringLiteral("popKVX"));
    KVXNeu = NewItem(popKVX, QStringLiteral("KVXNeu"), QStringLiteral("Neu"));
    KVXSpeichern = NewItem(popKVX, QStringLiteral("KVXSpeichern"), QStringLiteral("Speichern..."));
    KVXLaden = NewItem(popKVX, QStringLiteral("KVXLaden"), QStringLiteral("Laden..."));
    Umbenennen1 = NewItem(popKVX, QStringLiteral("Umbenennen1"), QStringLiteral("Umbenennen..."));
    KVXLschen = NewItem(popKVX, QStringLiteral("KVXLschen"), QStringLiteral("Löschen"));
    Schlieen2 = NewItem(popKVX, QStringLiteral("Schlieen2"), QStringLiteral("Schließen"));

    const auto guarded = [this](void (TfrmKVXMain::*handler)()) {
        return [this, handler] { Guarded([this, handler] { (this->*handler)(); }); };
    };
    connect(QVDNeu, &QAction::triggered, this, guarded(&TfrmKVXMain::QVDNeuClick));
    connect(Schlieen1, &QAction::triggered, this, guarded(&TfrmKVXMain::Schlieen1Click));
    connect(AllesSchliessen1, &QAction::triggered, this, guarded(&TfrmKVXMain::AllesSchliessen1Click));
    connect(KVXNeu, &QAction::triggered, this, guarded(&TfrmKVXMain::KVXNeuClick));
    connect(Schlieen2, &QAction::triggered, this, guarded(&TfrmKVXMain::Schlieen2Click));
    connect(QVDSpeichern, &QAction::triggered, this, guarded(&TfrmKVXMain::QVDSpeichernClick));
    connect(QVDLaden, &QAction::triggered, this, guarded(&TfrmKVXMain::QVDLadenClick));
    connect(Umbenennen2, &QAction::triggered, this, guarded(&TfrmKVXMain::Umbenennen2Click));
    connect(QVDLschen, &QAction::triggered, this, guarded(&TfrmKVXMain::QVDLschenClick));
    connect(KVXSpeichern, &QAction::triggered, this, guarded(&TfrmKVXMain::KVXSpeichernClick));
    connect(KVXLaden, &QAction::triggered, this, guarded(&TfrmKVXMain::KVXLadenClick));
    connect(Umbenennen1, &QAction::triggered, this, guarded(&TfrmKVXMain::Umbenennen1Click));
    connect(KVXLschen, &QAction::triggered, this, guarded(&TfrmKVXMain::KVXLschenClick));

    // The menus open on a right click anywhere on the two tab controls.
    for (QTabWidget* pages : {pcKVXData, pcQVDData}) {
        pages->installEventFilter(this);
        pages->tabBar()->installEventFilter(this);
    }
}

void TfrmKVXMain::CreateTopPanel() {
    TopPanel = new QWidget(this);
    TopPanel->setObjectName(QStringLiteral("TopPanel"));
    auto* topLayout = new QHBoxLayout(TopPanel);
    topLayout->setContentsMargins(0, 0, 0, 0);
    TestModusLabel = new QLabel(QStringLiteral("TEST"), TopPanel);
    TestModusLabel->setObjectName(QStringLiteral("TestModusLabel"));
    TestModusLabel->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    TestModusLabel->setVisible(false);
    topLayout->addWidget(TestModusLabel);

    SkinBox = new QComboBox(TopPanel);
    SkinBox->setObjectName(QStringLiteral("SkinBox"));
    SkinBox->setToolTip(QStringLiteral("Skinauswahl"));
    topLayout->addWidget(SkinBox);
    MainWhatsNewBtn = NewTopButton(TopPanel, QStringLiteral("MainWhatsNewBtn"), QStringLiteral("Neuerungen und BugFixes"),
                                   QStyle::SP_MessageBoxInformation);
    MainWhatsNewBtn->setText(QStringLiteral("What's new?"));
    MainWhatsNewBtn->setToolButtonStyle(Qt::ToolButtonTextOnly);
    MainUserManagementBtn = NewTopButton(TopPanel, QStringLiteral("MainUserManagementBtn"),
                                         QStringLiteral("Benutzermanagement"), QStyle::SP_FileDialogDetailedView);
    MainLogOffBtn = NewTopButton(TopPanel, QStringLiteral("MainLogOffBtn"),
                                 QStringLiteral("Schneller Benutzerwechsel / An- und Abmelden"), QStyle::SP_BrowserReload);
    MainCloseBtn = NewTopButton(TopPanel, QStringLiteral("MainCloseBtn"),
                                QStringLiteral("HalvexPelora Desktop Edition schließen."), QStyle::SP_TitleBarCloseButton);
    connect(MainLogOffBtn, &QToolButton::clicked, this, [this] { Guarded([this] { MainLogOffBtnClick(); }); });
    connect(MainCloseBtn, &QToolButton::clicked, this, [this] { Guarded([this] { MainCloseBtnClick(); }); });
    connect(SkinBox, qOverload<int>(&QComboBox::activated), this, [this] { Guarded([this] { SkinBoxCloseUp(); }); });
    connect(MainUserManagementBtn, &QToolButton::clicked, this, [this] { Guarded([this] { ShowUserManagement(this); }); });
    connect(MainWhatsNewBtn, &QToolButton::clicked, this, [] { Guarded([] { ShowWhatsNew(); }); });
    // The login dialog's button opens the same dialog.
    SetUserManagementRunner(&ShowUserManagement);
    // At the right end of the tab rows: the tabs wrap before they would run under it.
    pcMain->SetCornerWidget(TopPanel);
}

bool TfrmKVXMain::FormCreate() {
    FCommandLine = ParseCommandLine(FArguments);
    ApplyCommandLine(FCommandLine);
    SetHalvexServer(std::make_unique<THalvexServer>());
    SetWindowAnimation(false);

    if (IsInternetOffline()) {
        MessageBox::ShowError(QString::fromUtf8(kOfflineText), this);
        return false;
    }

    FillSkinBox();
    SelectStoredSkin(SkinBox, GetSkin());
    SkinBoxCloseUp();

    if (TestMode) {
        TestModusLabel->setVisible(true);
        sStatusBar1->FillTestMenus();
    }

    update();
    QCoreApplication::processEvents();

    FStandalone = !FCommandLine.Automation;
    if (FStandalone) {
        if (!FCommandLine.FromStarter) {
            MessageBox::ShowSystem(QString::fromUtf8(kWrongStartCaption), QString::fromUtf8(kWrongStartText),
                                   MessageBox::Error, this);
            return false;
        }
        // A failed swap leaves the old starter in place; the client itself still works.
        if (FCommandLine.StarterUpdate) {
            try {
                StarterUpdate(QDir::currentPath());
            } catch (...) {
                ShowStandardException(std::current_exception());
            }
        }
    }

    // Log mode: the log window belongs to the main window and takes the transport's log; the sign-on
    // shows it.
    if (LogMode && !frmLog) {
        frmLog = new TfrmLog(this);
        SetLogSink(frmLog);
    }

    if (!frmQVDPaging && FrameFactory().NewPagingForm)
        frmQVDPaging = FrameFactory().NewPagingForm(this);

    if (FStandalone)
        SetExceptionDisplay([this](const std::exception_ptr& error) { AppException(error); });

    if (!frmInfo)
        frmInfo = new TfrmInfo(this);

    FFrameList.Clear();
    // An options file that cannot be created is reported; the program runs on with both options off.
    Guarded([this] {
        const TAllgOptions options = FOptionsPage->LoadAllgOptions();
        FCallcenterPflicht = options.Callcentermitarbeiter;
        FHalvexOffice = options.HalvexOffice;
    });
    FUserDir = UserDataFolder() + QStringLiteral("/Sundrel/");
    // A progress window open at this moment shows its last two steps and goes.
    SetProgramStatus(QStringLiteral("Skin-Engine wird aktiviert.."), 90);
    SetProgramStatus(QStringLiteral("Starte Anwendung.."), 100);
    HideProgramStatus();
    setWindowTitle(OwnVersionValue(QStringLiteral("ProductName")));
    return true;
}

void TfrmKVXMain::AppException(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const EHalvexXml& e) {
        ShowServerError(e.message());
    } catch (...) {
        ShowStandardException(error);
    }
}

// ---- Sign-on ----

void TfrmKVXMain::SetAutomationLogin(const QString& user, const QString& password, const QString& expedient) {
    THalvexUser login;
    login.User = user;
    login.Password = password;
    login.Expedient = expedient;
    FAutomationLogin = login;
}

void TfrmKVXMain::InitSession() {
    if (LogMode && frmLog)
        frmLog->show();
    // The header and user are built on copies; the window's own change only with a login that succeeded.
    THalvexHeader header = NewSessionHeader(HalvexServer() ? HalvexServer()->Zipped : true);

    if (FInitialized) {
        // A further automation login (also from a caller attached to a normally started client): the
        // new user replaces the signed-on one only when accepted.
        if (!FAutomationLogin)
            return;
        THalvexUser user = *FAutomationLogin;
        FAutomationLogin.reset();
        if (VerifyUser(header, user)) {
            FHeader = header;
            FUser = user;
        } else {
            MessageBox::ShowError(QString::fromUtf8(kAutomationLoginFailedText), this);
        }
        return;
    }

    THalvexUser user = FUser;
    bool ok = false;
    if (!ParamUsername.isEmpty()) {
        user.User = ParamUsername;
        user.Password = ParamPasswort;
        user.Expedient = ParamExpedient;
        try {
            ok = VerifyUser(header, user);
        } catch (...) {
            // This road has no dialog to try again in: the service's error is shown, and the check
            // counts as failed, so that the program ends instead of staying unsigned and empty.
            HandleException(std::current_exception());
            ok = false;
        }
    } else if (FStandalone) {
        ok = ExecuteLogin(header, user, 0, this);
    } else {
        if (FAutomationLogin) {
            user = *FAutomationLogin;
            FAutomationLogin.reset();
        }
        ok = VerifyUser(header, user);
    }
    if (!ok) {
        LoginFailed();
        return;
    }
    FHeader = header;
    FUser = user;
    LoadSession();
}

void TfrmKVXMain::LoginFailed() {
    if (FStandalone) {
        MessageBox::ShowError(QString::fromUtf8(kLoginFailedText), this);
        // The program ends (the program body sees Terminated): the window goes without its close question.
        FTerminated = true;
        hide();
        return;
    }
    MessageBox::ShowError(QString::fromUtf8(kAutomationLoginFailedText), this);
    pcMain->hide();
}

bool TfrmKVXMain::VerifyUser(THalvexHeader& header, THalvexUser& user) {
    TWaitCursor cursor;
    return CheckUser(header, user);
}

void TfrmKVXMain::DropHiddenVeranstalter() { ::DropHiddenVeranstalter(FVeranstalter, CurrentUserNr); }

void TfrmKVXMain::LoadSession() {
    FServerStatus.Clear();
    GetInfoList(FHeader, QStringLiteral("status"), QString(), QStringLiteral("id"), &FServerStatus);
    FServerBackoffice = ServerHasBackoffice(FServerStatus);

    TWaitCursor cursor;
    ShowProgramStatus();
    struct ProgressEnd {
        ~ProgressEnd() { HideProgramStatus(); }
    } progressEnd;

    SetProgramStatus(QStringLiteral("Initialisiere Umgebungsvariablen.."), 10);
    FInitialized = true;
    FFlughaefen.Clear();
    FFlughaefen.Add(QString());

    SetProgramStatus(QStringLiteral("Lade Vemba-Infos.."), 20);
    GetInfoList(FHeader, QStringLiteral("description"), QStringLiteral("ahc"), QStringLiteral("cde"), &FFlughaefen);
    FUnterkuenfte.Clear();
    GetInfoList(FHeader, QStringLiteral("description"), QStringLiteral("zac"), QStringLiteral("cde"), &FUnterkuenfte);
    FHotelketten.Clear();
    GetInfoList(FHeader, QStringLiteral("description"), QStringLiteral("hki"), QStringLiteral("cde"), &FHotelketten);
    // The empty first entry stays: the operator boxes of the frames begin with it.
    FVeranstalter.Clear();
    FVeranstalter.Add(QString());

    SetProgramStatus(QStringLiteral("Lade Touroperator-Daten.."), 30);
    GetInfoList(FHeader, QStringLiteral("description"), QStringLiteral("toc"), QStringLiteral("cde"), &FVeranstalter);

    SetProgramStatus(QStringLiteral("Lade Veranstalter.."), 40);
    DropHiddenVeranstalter();

    SetProgramStatus(QStringLiteral("Erzeuge QVD.."), 60);
    NewQVDTab();

    SetProgramStatus(QStringLiteral("Erzeuge KVX.."), 70);
    NewKVXTab();
    pcMain->setCurrentWidget(tsKVX);

    SetProgramStatus(QStringLiteral("Lade Oberflächenumgebung.."), 80);
    QCoreApplication::processEvents();
    showMaximized();

    if (TestMode)
        pcMain->setTabVisible(pcMain->indexOf(tsVTO), true);

    if (FServerBackoffice) {
        FBuchungsStatus = std::make_unique<TVembaList>();
        GetInfoList(FHeader, QStringLiteral("description"), QStringLiteral("bkt"), QStringLiteral("cde"),
                    FBuchungsStatus.get());
    }

    FSicherungsscheine = std::make_unique<QStringList>();
    struct CertificatesEnd {
        std::unique_ptr<QStringList>& list;
        ~CertificatesEnd() {
            if (list && list->isEmpty())
                list.reset();
        }
    } certificatesEnd{FSicherungsscheine};
    QString certificates;
    DownloadText(CertificateListUrl(), certificates);
    FSicherungsscheine->append(certificates);
}

// ---- Tabs ----

QWidget* TfrmKVXMain::NewKVXTab() { return NewTab(pcKVXData, QStringLiteral("tsKVX"), false); }

QWidget* TfrmKVXMain::NewQVDTab() { return NewTab(pcQVDData, QStringLiteral("tsQVD"), true); }

QWidget* TfrmKVXMain::NewTab(QTabWidget* pageControl, const QString& prefix, bool booking) {
    if ((booking && !FrameFactory().NewBookingFrame) || (!booking && !FrameFactory().NewSearchFrame))
        throw PlatformError(QStringLiteral("Fehler: Der Rahmen des neuen Reiters kann nicht erzeugt werden."));

    auto* sheet = new QWidget(pageControl);
    sheet->setObjectName(prefix + QDateTime::currentDateTime().toString(QStringLiteral("ddMMyyyyhhmmsszzz")));
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    // Adding a page keeps the active one (only the very first page becomes active by itself).
    const int active = pageControl->currentIndex();
    pageControl->addTab(sheet, kNewTabCaption);
    if (active >= 0)
        pageControl->setCurrentIndex(active);

    auto entry = std::make_unique<TFrameEntry>();
    entry->SetTabSheet(sheet);
    // The frame lies on the sheet in a scroll area: on a small screen the tab bars stay in sight and
    // the frame scrolls.
    if (booking) {
        TBookingFrameBase* frame = FrameFactory().NewBookingFrame(sheet, *this);
        layout->addWidget(new TScrollPage(frame, sheet));
        entry->SetFrame(frame);
        frame->Init();
        frame->SetCallcenterAgent(FUser.Expedient);
    } else {
        TSearchFrameBase* frame = FrameFactory().NewSearchFrame(sheet, *this);
        layout->addWidget(new TScrollPage(frame, sheet));
        entry->SetFrame(frame);
        frame->Init();
    }
    FFrameList.Add(std::move(entry));
    return sheet;
}

bool TfrmKVXMain::IsSearchSheet(const QWidget* sheet) const {
    return sheet && pcKVXData->indexOf(const_cast<QWidget*>(sheet)) >= 0;
}

bool TfrmKVXMain::IsBookingSheet(const QWidget* sheet) const {
    return sheet && pcQVDData->indexOf(const_cast<QWidget*>(sheet)) >= 0;
}

TSearchFrameBase* TfrmKVXMain::SearchFrameOf(const QWidget* sheet) const {
    const TFrameEntry* entry = FFrameList.EntryOfSheet(sheet);
    return entry && IsSearchSheet(sheet) ? qobject_cast<TSearchFrameBase*>(entry->Frame()) : nullptr;
}

TBookingFrameBase* TfrmKVXMain::BookingFrameOf(const QWidget* sheet) const {
    const TFrameEntry* entry = FFrameList.EntryOfSheet(sheet);
    return entry && IsBookingSheet(sheet) ? qobject_cast<TBookingFrameBase*>(entry->Frame()) : nullptr;
}

void TfrmKVXMain::CloseKVXTab(QWidget* sheet, bool deleteFile) { CloseTab(pcKVXData, sheet, deleteFile, kSearchKind); }

void TfrmKVXMain::CloseQVDTab(QWidget* sheet, bool deleteFile) {
    CloseTab(pcQVDData, sheet, deleteFile, kBookingKind);
}

void TfrmKVXMain::CloseTab(QTabWidget* pageControl, QWidget* sheet, bool deleteFile, int kind) {
    if (!sheet)
        return;
    const int index = FFrameList.IndexOfSheet(sheet);
    // The last tab is never lost: a new empty one takes its place.
    if (index < 0) {
        if (pageControl->count() == 1)
            NewTab(pageControl, kind == kBookingKind ? QStringLiteral("tsQVD") : QStringLiteral("tsKVX"),
                   kind == kBookingKind);
        return;
    }
    const TFrameEntry* entry = FFrameList.Items(index);
    if (deleteFile && !entry->QueryName().isEmpty())
        DeleteQueryFile(kind, entry->QueryName());
    FFrameList.Delete(index);
    if (pageControl->count() == 1)
        NewTab(pageControl, kind == kBookingKind ? QStringLiteral("tsQVD") : QStringLiteral("tsKVX"),
               kind == kBookingKind);
}

void TfrmKVXMain::DeleteQueryFile(int kind, const QString& name) {
    const QString box = DeleteRequest(FUserDir, name, kind);
    if (!box.isEmpty())
        MessageBox::ShowError(box, this);
}

void TfrmKVXMain::CloseActiveTab(QTabWidget* pageControl, int kind, bool deleteFile) {
    QWidget* sheet = pageControl->currentWidget();
    if (!sheet)
        return;
    CloseTab(pageControl, sheet, deleteFile, kind);
    try {
        delete sheet;
    } catch (...) {
        // Closing always completes.
    }
}

void TfrmKVXMain::QVDNeuClick() {
    QWidget* sheet = NewQVDTab();
    pcQVDData->setCurrentWidget(sheet);
    sheet->repaint();
}

void TfrmKVXMain::KVXNeuClick() { pcKVXData->setCurrentWidget(NewKVXTab()); }

void TfrmKVXMain::Schlieen1Click() { CloseActiveTab(pcQVDData, kBookingKind); }

void TfrmKVXMain::Schlieen2Click() { CloseActiveTab(pcKVXData, kSearchKind); }

void TfrmKVXMain::AllesSchliessen1Click() {
    while (pcQVDData->count() > 1)
        CloseActiveTab(pcQVDData, kBookingKind);
    CloseActiveTab(pcQVDData, kBookingKind);
}

// ---- Saved queries ----

QTabWidget* TfrmKVXMain::QueryPages(int kind) const { return kind == kBookingKind ? pcQVDData : pcKVXData; }

QString TfrmKVXMain::SavedRequestTextOf(QWidget* sheet, int kind) {
    if (kind == kBookingKind) {
        TBookingFrameBase* frame = BookingFrameOf(sheet);
        return frame ? frame->SavedRequestText() : QString();
    }
    TSearchFrameBase* frame = SearchFrameOf(sheet);
    return frame ? frame->SavedRequestText() : QString();
}

namespace {

void ShowNoQuery(QWidget* parent) {
    MessageBox::ShowSystem(QApplication::applicationDisplayName(), QString::fromUtf8(kNoQueryText),
                           MessageBox::System, parent);
}

}  // namespace

void TfrmKVXMain::SaveQuery(int kind) {
    QTabWidget* pages = QueryPages(kind);
    QWidget* sheet = pages->currentWidget();
    TFrameEntry* entry = FFrameList.EntryOfSheet(sheet);
    if (!sheet || !entry)
        return;
    const QString text = SavedRequestTextOf(sheet, kind);
    if (text.isEmpty()) {
        ShowNoQuery(this);
        return;
    }
    if (entry->QueryName().isEmpty()) {
        QString name;
        if (InputQuery::Ask(QString::fromUtf8(kQueryNameCaption), QString::fromUtf8(kQueryNamePrompt), name, false,
                            this))
            entry->SetQueryName(name);
    }
    if (entry->QueryName().isEmpty())
        throw PlatformError(QString::fromUtf8(kind == kBookingKind ? kBookingNameMissingText : kSearchNameMissingText));
    pages->setTabText(pages->indexOf(sheet), entry->QueryName());
    SaveRequest(FUserDir, text, entry->QueryName(), kind);
    if (kind == kBookingKind)
        NewQVDTab();
    else
        NewKVXTab();
}

void TfrmKVXMain::LoadQuery(int kind) {
    QString text;
    QString name;
    if (ShowRequestList(this, kind, FUserDir, text, name) != QDialog::Accepted)
        return;
    QTabWidget* pages = QueryPages(kind);
    QWidget* sheet = pages->currentWidget();
    TFrameEntry* entry = FFrameList.EntryOfSheet(sheet);
    if (!sheet || !entry)
        return;
    entry->SetQueryName(name);
    pages->setTabText(pages->indexOf(sheet), name);
    if (kind == kBookingKind) {
        if (TBookingFrameBase* frame = BookingFrameOf(sheet))
            frame->LoadRequest(text, FHeader);
    } else if (TSearchFrameBase* frame = SearchFrameOf(sheet)) {
        frame->LoadRequest(text);
    }
}

void TfrmKVXMain::RenameQuery(int kind) {
    QTabWidget* pages = QueryPages(kind);
    QWidget* sheet = pages->currentWidget();
    TFrameEntry* entry = FFrameList.EntryOfSheet(sheet);
    if (!sheet || !entry)
        return;
    if (SavedRequestTextOf(sheet, kind).isEmpty()) {
        ShowNoQuery(this);
        return;
    }
    QString name;
    const char* caption = kind == kBookingKind ? kQueryNameCaption : kNewQueryNameCaption;
    if (!InputQuery::Ask(QString::fromUtf8(caption), QString::fromUtf8(kQueryNamePrompt), name, false, this) ||
        name.isEmpty())
        return;
    // A failed rename keeps the old name: the tab must not name another query's file.
    const QString box = RenameRequest(FUserDir, entry->QueryName(), name, kind);
    if (!box.isEmpty()) {
        MessageBox::ShowError(box, this);
        return;
    }
    entry->SetQueryName(name);
    pages->setTabText(pages->indexOf(sheet), name);
}

void TfrmKVXMain::DeleteQuery(int kind) {
    if (!MessageBox::AskInformation(QString::fromUtf8(kDeleteQuestionText), this))
        return;
    CloseActiveTab(QueryPages(kind), kind, true);
}

void TfrmKVXMain::QVDSpeichernClick() { SaveQuery(kBookingKind); }
void TfrmKVXMain::KVXSpeichernClick() { SaveQuery(kSearchKind); }
void TfrmKVXMain::QVDLadenClick() { LoadQuery(kBookingKind); }
void TfrmKVXMain::KVXLadenClick() { LoadQuery(kSearchKind); }
void TfrmKVXMain::Umbenennen2Click() { RenameQuery(kBookingKind); }
void TfrmKVXMain::Umbenennen1Click() { RenameQuery(kSearchKind); }
void TfrmKVXMain::QVDLschenClick() { DeleteQuery(kBookingKind); }
void TfrmKVXMain::KVXLschenClick() { DeleteQuery(kSearchKind); }

// ---- Pages ----

namespace {

// The outside sites lie with their makers: their addresses are settings, like the newsletter's.
QString AddressSetting(const char* key, const char* fallback) {
    return IniFile(ProgramIniPath()).ReadString(QStringLiteral("Adressen"), QString::fromLatin1(key), QString::fromLatin1(fallback));
}

QUrl DemoAddress(const char* path) {
    QString base = AddressSetting("Demo", "https://demo.halvex.de");
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return QUrl(base + QString::fromLatin1(path));
}

}  // namespace

QUrl TfrmKVXMain::KatalogAddress() { return QUrl(AddressSetting("Katalog", "https://www.hotelfuehrer.halvex.de/")); }

QUrl TfrmKVXMain::VTOAddress() { return DemoAddress("/vto/start/run.do?PROCESS_NAME=Login"); }

QUrl TfrmKVXMain::AmadeusAddress() { return DemoAddress("/vto/index.jsp"); }

void TfrmKVXMain::pcMainChange() {
    TWaitCursor cursor;
    QWidget* page = pcMain->currentWidget();
    if (page == tsKatalog && !wbKatalog->HasDocument())
        wbKatalog->Navigate(KatalogAddress());
    else if (page == tsVTO && !wbVTO->HasDocument())
        wbVTO->Navigate(VTOAddress());
    else if (page == tsAmadeus && !wbAmadeus->HasDocument())
        wbAmadeus->Navigate(AmadeusAddress());
    else if (page == tsBuchungen && framBuchungen1) {
        framBuchungen1->Init();
        framBuchungen1pbStartClick();
    }
    if (page == tsVeranstalter) {
        FSessionVA = &FVeranstalter;
        FOperatorPage->EnterPage();
    }
}

void TfrmKVXMain::framBuchungen1pbStartClick() {
    if (framBuchungen1)
        framBuchungen1->pbStartClick();
}

void TfrmKVXMain::RefreshKVXGrids() {
    if (!isVisible() || pcMain->currentWidget() != tsKVX)
        return;
    for (int i = 0; i < FFrameList.Count(); ++i) {
        const TFrameEntry* entry = FFrameList.Items(i);
        if (!IsSearchSheet(entry->TabSheet()))
            continue;
        if (auto* frame = qobject_cast<TSearchFrameBase*>(entry->Frame()))
            frame->RefreshHotelSelection();
    }
}

// ---- User switch and closing ----

void TfrmKVXMain::MainLogOffBtnClick() {
    if (FStandalone) {
        ExecuteLogin(FHeader, FUser, 1, this);
        return;
    }
    // Started as automation server: the same user checked again, without a dialog.
    THalvexHeader header = FHeader;
    THalvexUser user = FUser;
    if (VerifyUser(header, user)) {
        FHeader = header;
        FUser = user;
    }
}

void TfrmKVXMain::MainCloseBtnClick() { close(); }

bool TfrmKVXMain::FormCloseQuery() {
    const bool yes =
        MessageBox::Confirm(QString::fromUtf8(kCloseQuestionText), this, QString::fromUtf8(kCloseQuestionCaption));
    // A skin the file cannot take is told; the answer to the question stands.
    if (SkinBox->currentIndex() >= 0)
        Guarded([this] { SetSkin(SkinBox->currentIndex()); });
    return yes;
}

void TfrmKVXMain::closeEvent(QCloseEvent* event) {
    bool mayClose = FTerminated;
    if (!mayClose)
        Guarded([&] { mayClose = FormCloseQuery(); });
    if (!mayClose) {
        event->ignore();
        return;
    }
    event->accept();
    // The log window belongs to this window: it goes with it and keeps no program alive.
    if (frmLog)
        frmLog->close();
}

void TfrmKVXMain::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // The window manager puts this (maximised) window in front when it maps it, after the sign-on
    // showed the log window: the log window is brought forward again then, once.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !FLogBroughtForward && frmLog &&
        frmLog->isVisible()) {
        FLogBroughtForward = true;
        frmLog->PlaceOnScreen();
    }
}

bool TfrmKVXMain::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->window() == this)
            LastKey = static_cast<QKeyEvent*>(event)->key();
    } else if (event->type() == QEvent::MouseButtonRelease &&
               static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        QMenu* menu = nullptr;
        if (watched == pcKVXData || watched == pcKVXData->tabBar())
            menu = popKVX;
        else if (watched == pcQVDData || watched == pcQVDData->tabBar())
            menu = popQVD;
        if (menu) {
            menu->popup(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TfrmKVXMain::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    // The window manager's frame is known once it has placed the window.
    FitMinimumToScreen();
    if (frmQVDPaging && frmQVDPaging->isVisible())
        frmQVDPaging->close();
}

void TfrmKVXMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!event->spontaneous()) {
        FitMinimumToScreen();
        if (QWindow* handle = windowHandle(); handle && !FScreenWatch)
            FScreenWatch = connect(handle, &QWindow::screenChanged, this, [this] { FitMinimumToScreen(); });
        Guarded([this] { FormShow(); });
    }
}

void TfrmKVXMain::FitMinimumToScreen() {
    QSize least(800, 600);
    if (const QScreen* s = screen()) {
        const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
        least = least.boundedTo(s->availableGeometry().size().shrunkBy(frame));
    }
    setMinimumSize(least);
}

void TfrmKVXMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    FormResize();
}

void TfrmKVXMain::FormShow() {
    if (FStandalone && !FInitialized && !FTerminated)
        InitSession();
    setWindowTitle(OwnVersionValue(QStringLiteral("ProductName")));
    if (TopPanel)
        ShowTopButtonIcons(TopPanel);
    FormResize();
    // The log window was shown during the sign-on, before this window: it stays in front.
    if (frmLog && frmLog->isVisible())
        frmLog->PlaceOnScreen();
}

void TfrmKVXMain::FormResize() {
    if (!TopPanel || !pcMain)
        return;
    // The top panel stays above the tab rows on every resize.
    TopPanel->raise();
}

// ---- Entry points of the frames ----

namespace {

bool IsKombiSource(const QString& caption) {
    return caption.startsWith(QStringLiteral("Kombi Hinflug:")) || caption.startsWith(QStringLiteral("Kombi Flug:"));
}

}  // namespace

TBookingFrameBase* TfrmKVXMain::FirstBookingFrame(QWidget** sheet) const {
    for (int i = 0; i < FFrameList.Count(); ++i) {
        const TFrameEntry* entry = FFrameList.Items(i);
        if (!IsBookingSheet(entry->TabSheet()))
            continue;
        if (auto* frame = qobject_cast<TBookingFrameBase*>(entry->Frame())) {
            if (sheet)
                *sheet = entry->TabSheet();
            return frame;
        }
    }
    return nullptr;
}

void TfrmKVXMain::OpenBuchung(const THalvexFillQVDParams& Params) {
    QWidget* sheet = nullptr;
    if (TBookingFrameBase* frame = FirstBookingFrame(&sheet)) {
        pcMain->setCurrentWidget(tsQVDMain);
        pcQVDData->setCurrentWidget(sheet);
        frame->ShowBuchung(Params);
        if (frame->ActionCode() != QStringLiteral("B"))
            frame->pbDUEClick();
    }
    pcMainChange();
}

void TfrmKVXMain::OpenAngebot(const THalvexFillQVDParams& Params, bool NewTab, const QString& Caption, int Tag) {
    QWidget* sheet = nullptr;
    TBookingFrameBase* frame = FirstBookingFrame(&sheet);
    if (!frame || NewTab) {
        sheet = NewQVDTab();
        frame = BookingFrameOf(sheet);
        sheet->setProperty("Tag", Tag);
        const int index = pcQVDData->indexOf(sheet);
        if (!Caption.isEmpty())
            pcQVDData->setTabText(index, Caption);
        pcMain->setCurrentWidget(tsQVDMain);
        pcQVDData->setCurrentWidget(sheet);
        if (frame)
            frame->FillFromAngebot(Params);
    } else {
        pcMain->setCurrentWidget(tsQVDMain);
        pcQVDData->setCurrentWidget(sheet);
        frame->FillFromAngebot(Params);
    }
    ApplySkin();
    pcQVDData->update();
    pcMainChange();
}

void TfrmKVXMain::SyncKombiTabs(QWidget* Source, QWidget* Notes, const QString& FieldName, const QString& Text) {
    // The tab of the frame whose field was left, not the active one: a click on another tab has
    // made that tab active before the field learns that it lost the focus.
    const TFrameEntry* sourceEntry = FFrameList.Items(FFrameList.IndexOfFrame(Source));
    QWidget* source = sourceEntry ? sourceEntry->TabSheet() : nullptr;
    if (!IsBookingSheet(source))
        return;
    const int tag = source->property("Tag").toInt();
    if (tag == 0 || !IsKombiSource(pcQVDData->tabText(pcQVDData->indexOf(source))))
        return;
    for (int i = 0; i < FFrameList.Count(); ++i) {
        const TFrameEntry* entry = FFrameList.Items(i);
        QWidget* sheet = entry->TabSheet();
        if (!IsBookingSheet(sheet) || sheet->property("Tag").toInt() != tag ||
            IsKombiSource(pcQVDData->tabText(pcQVDData->indexOf(sheet))))
            continue;
        auto* frame = qobject_cast<TBookingFrameBase*>(entry->Frame());
        if (!frame)
            continue;
        if (Notes)
            frame->CopyNotesFrom(Notes);
        else
            frame->SetFieldText(FieldName, Text);
    }
}

void TfrmKVXMain::FillQVD(const QString& RequestText, int AngebotID, const QString& HSC,
                          const TZBQCallback& Callback) {
    QWidget* sheet = NewQVDTab();
    TBookingFrameBase* frame = BookingFrameOf(sheet);
    if (!frame)
        return;
    pcMain->setCurrentWidget(tsQVDMain);
    pcQVDData->setCurrentWidget(sheet);
    ApplySkin();
    pcQVDData->update();
    frame->SetAngebot(AngebotID, HSC);
    frame->SetZBQCallback(Callback);
    frame->SendFillRequest(RequestText);
}

QStringList TfrmKVXMain::SkinNames() {
    QStringList names;
    for (int i = 0; SkinBox && i < SkinBox->count(); ++i)
        names << SkinBox->itemText(i);
    return names;
}

void TfrmKVXMain::ChooseSkin(int index) {
    if (SkinBox && index < SkinBox->count()) {
        SkinBox->setCurrentIndex(index);
        SkinBoxCloseUp();
    }
}

void TfrmKVXMain::UserSwitched() {
    show();
    pcMainChange();
}

void TfrmKVXMain::ShowKVXD() {
    pcMain->setCurrentWidget(tsKVX);
    if (pcKVXData->count() == 0)
        NewKVXTab();
    pcKVXData->setCurrentIndex(0);
}

void TfrmKVXMain::ShowDruckcenter(const QByteArray& postBody) {
    wbDruckcenter->Post(PrintServiceUrl(), postBody);
    pcMain->setCurrentWidget(tsDruckcenter);
}

void TfrmKVXMain::ApplySkin() { SkinManager().Reapply(); }

void TfrmKVXMain::FillSkinBox() { ::FillSkinBox(SkinBox); }

void TfrmKVXMain::SkinBoxCloseUp() {
    if (isVisible())
        pcMain->setFocus();
    ::SkinBoxCloseUp(SkinBox, this);
    RefreshKVXGrids();
}
