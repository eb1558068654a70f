#include "shell/status_bar.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyleOption>

#include "ui/exception_guard.h"
#include "platform/ini_file.h"
#include "platform/version_block.h"
#include "xmlclient/globales.h"
#include "xmlclient/halvex_server.h"

namespace {

const char* const kSizeCaptions[] = {"Auflösung: 1280 x 1024", "Auflösung: 1280 x 960", "Auflösung: 1152 x 864",
                                     "Auflösung: 1024 x 768", "Auflösung: 800 x 600"};
const char* const kServerItem = "Server";
const char* const kScriptItem = "Script";

QAction* NewItem(QMenu* menu, const char* name, const QString& caption) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(QString::fromLatin1(name));
    return item;
}

}  // namespace

TStatusBar::TStatusBar(QWidget* window, THalvexHost& host) : QStatusBar(window), FWindow(window), FHost(host) {
    setObjectName(QStringLiteral("sStatusBar1"));
    setSizeGripEnabled(false);
    setMouseTracking(true);
    setMinimumHeight(fontMetrics().height() + 8);
    FTexts = QStringList(kStatusPanelCount, QString());
    FTexts[kStatusPanelCount - 1] = ResolutionText({1024, 768});
    FWidths = {200, 120, 100, 110, 150, 150, 50, 50};

    PopupAufloesung = new QMenu(this);
    PopupAufloesung->setObjectName(QStringLiteral("PopupAufloesung"));
    FensterstatusMaximiert1 = NewItem(PopupAufloesung, "FensterstatusMaximiert1", QStringLiteral("Fensterstatus: Maximiert"));
    FensterstatusMinimiert1 = NewItem(PopupAufloesung, "FensterstatusMinimiert1", QStringLiteral("Fensterstatus: Minimiert"));
    PopupAufloesung->addSeparator();
    for (int i = 0; i < SizePresets().size(); ++i) {
        QAction* item = NewItem(PopupAufloesung, SizePresets()[i].Name, QString::fromUtf8(kSizeCaptions[i]));
        connect(item, &QAction::triggered, this, [this, i] { Guarded([this, i] { SizeItemClick(i); }); });
        SizeItems << item;
    }
    connect(FensterstatusMaximiert1, &QAction::triggered, this, [this] { Guarded([this] { FensterstatusMaximiert1Click(); }); });
    connect(FensterstatusMinimiert1, &QAction::triggered, this, [this] { Guarded([this] { FensterstatusMinimiert1Click(); }); });
    connect(PopupAufloesung, &QMenu::aboutToShow, this, [this] { Guarded([this] { PopupAufloesungPopup(); }); });

    PopUpServer = new QMenu(this);
    PopUpServer->setObjectName(QStringLiteral("PopUpServer"));
    PopUpScript = new QMenu(this);
    PopUpScript->setObjectName(QStringLiteral("PopUpScript"));
    for (QMenu* menu : {PopUpServer, PopUpScript})
        connect(menu, &QMenu::triggered, this, [this](QAction* item) { Guarded([this, item] { TestMenuClick(item); }); });
    FPopup = PopupAufloesung;

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, [this] { Guarded([this] { Timer1Timer(); }); });
    Timer1->start();
}

void TStatusBar::Timer1Timer() {
    TStatusInputs inputs;
    inputs.ProductName = OwnVersionValue(QStringLiteral("ProductName"));
    inputs.FileVersion = OwnVersionValue(QStringLiteral("FileVersion"));
    inputs.User = FHost.Session().FUser.User;
    if (HalvexServer()) {
        inputs.Server = HalvexServer()->Server;
        inputs.Script = HalvexServer()->Script;
    }
    inputs.TestMode = TestMode;
    inputs.Now = QDateTime::currentDateTime();
    inputs.WindowSize = FWindow->size();
    FTexts = StatusPanelTexts(inputs);
    for (int i = 0; i < kStatusPanelCount - 1; ++i)
        FWidths[i] = fontMetrics().horizontalAdvance(FTexts[i]) + kStatusPanelPadding;
    update();
}

void TStatusBar::sStatusBar1MouseMove(int x) {
    switch (StatusMenuAt(x, FWidths)) {
    case TStatusMenu::Server: FPopup = PopUpServer; break;
    case TStatusMenu::Script: FPopup = PopUpScript; break;
    case TStatusMenu::Aufloesung: FPopup = PopupAufloesung; break;
    }
}

void TStatusBar::PopupAufloesungPopup() {
    const int marked = MarkedSizePreset(FWindow->size());
    PopupAufloesung->setDefaultAction(marked >= 0 ? SizeItems[marked] : nullptr);
    // The mark is drawn bold by the item itself: a skin's menu style leaves the default action plain.
    for (int i = 0; i < SizeItems.size(); ++i) {
        QFont font = PopupAufloesung->font();
        font.setBold(i == marked);
        SizeItems[i]->setFont(font);
    }
}

void TStatusBar::FensterstatusMaximiert1Click() { FWindow->showMaximized(); }

void TStatusBar::FensterstatusMinimiert1Click() { FWindow->showMinimized(); }

void TStatusBar::SizeItemClick(int preset) {
    const QSize size = SizePresets().at(preset).Size;
    // The largest size is set out of sight, so the window does not flicker through the change.
    const bool hideWhileResizing = preset == 0 && FWindow->isVisible();
    if (hideWhileResizing)
        FWindow->hide();
    FWindow->showNormal();
    FWindow->resize(size);
    const QScreen* screen = FWindow->screen() ? FWindow->screen() : QGuiApplication::primaryScreen();
    if (screen)
        FWindow->move(screen->geometry().topLeft() + CenteredPosition(screen->geometry().size(), size));
    if (hideWhileResizing)
        FWindow->show();
}

void TStatusBar::FillTestMenus() {
    FillTestMenu(PopUpServer, QStringLiteral("Server"), QString::fromLatin1(kServerItem));
    FillTestMenu(PopUpScript, QStringLiteral("Skripte"), QString::fromLatin1(kScriptItem));
}

void TStatusBar::FillTestMenu(QMenu* menu, const QString& section, const QString& prefix) {
    menu->clear();
    for (const TTestMenuItem& entry : TestMenuItems(ProgramIniPath(), section, prefix)) {
        // A caption shows exactly the value: '&' would otherwise mark an accelerator.
        QAction* item = menu->addAction(QString(entry.Caption).replace(QLatin1Char('&'), QStringLiteral("&&")));
        item->setObjectName(entry.Name);
        item->setData(entry.Caption);
        item->setProperty("kind", prefix);
    }
}

void TStatusBar::TestMenuClick(QAction* item) {
    if (!HalvexServer() || !item)
        return;
    // Which menu the item belongs to decides; a line named "Script1" in [Server] stays a server.
    const QString kind = item->property("kind").toString();
    if (kind == QLatin1String(kServerItem))
        HalvexServer()->SetServer(item->data().toString());
    else if (kind == QLatin1String(kScriptItem))
        HalvexServer()->SetScript(item->data().toString());
}

void TStatusBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    painter.setPen(palette().color(QPalette::WindowText));
    int x = 0;
    for (int i = 0; i < kStatusPanelCount; ++i) {
        const bool last = i == kStatusPanelCount - 1;
        const int width = last ? std::max(FWidths[i], this->width() - x) : FWidths[i];
        const QRect panel(x, 0, width, height());
        painter.drawText(panel.adjusted(4, 0, -4, 0), Qt::AlignVCenter | (last ? Qt::AlignRight : Qt::AlignLeft),
                         FTexts[i]);
        if (!last) {
            painter.save();
            painter.setPen(palette().color(QPalette::Mid));
            painter.drawLine(panel.right(), 3, panel.right(), height() - 4);
            painter.restore();
        }
        x += width;
    }
}

void TStatusBar::mouseMoveEvent(QMouseEvent* event) {
    sStatusBar1MouseMove(event->position().toPoint().x());
    QStatusBar::mouseMoveEvent(event);
}

void TStatusBar::contextMenuEvent(QContextMenuEvent* event) {
    sStatusBar1MouseMove(event->pos().x());
    // Outside test mode the server and script menus are empty: nothing opens.
    if (FPopup && !FPopup->isEmpty())
        FPopup->popup(event->globalPos());
    event->accept();
}
