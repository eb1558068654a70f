#include "shell/web_pane.h"

#include <QGuiApplication>
#include <QLabel>
#include <QOpenGLWidget>
#include <QVBoxLayout>

#include "shell/opengl_probe.h"
#include "shell/web_view.h"
#include "ui/exception_guard.h"

namespace {

bool IsBlank(const QUrl& url)
{
    return url.isEmpty() || url.toString() == u"about:blank";
}

// Whether a window here can be composed through OpenGL: the display must make contexts, and the
// offscreen platform composes no window that way even where the display beside it makes them.
bool WindowsComposeThroughOpenGL()
{
    return QGuiApplication::platformName() != u"offscreen" && OpenGLContextCanBeMade();
}

}  // namespace

TWebPane::TWebPane(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FLink = new QLabel(this);
    FLink->setObjectName(QStringLiteral("lblAddress"));
    FLink->setAlignment(Qt::AlignCenter);
    FLink->setTextFormat(Qt::RichText);
    FLink->setOpenExternalLinks(true);
    layout->addWidget(FLink);
}

TWebPane::~TWebPane() = default;

void PrimeForWebViews(QWidget* window)
{
    // The engine's view draws through the graphics card; the first such child turns its window into
    // one composed that way, which rebuilds the native window when it already shows: the window
    // manager then maps a new window, forgets that it was maximised and stacks it over the windows
    // placed in front of it. A hidden child of that kind, made before the window shows, gives the
    // window that form from its start. Where no context can be made, a window of that kind cannot
    // be drawn at all: it stays plain, and the engine draws its views in software.
    if (!WebEngineExpected() || !WindowsComposeThroughOpenGL())
        return;
    auto* primer = new QOpenGLWidget(window);
    primer->setObjectName(QStringLiteral("glPrimer"));
    primer->hide();
}

void TWebPane::Post(const QUrl& url, const QByteArray& formData) {
    Load(url, formData);
}

void TWebPane::Navigate(const QUrl& url) {
    Load(url, {});
}

void TWebPane::Load(const QUrl& url, const QByteArray& formData) {
    FUrl = url;
    FPostData = formData;
    // An empty page needs no engine; one already running shows it.
    FPending = FView || !IsBlank(url);
    if (FView)
        ShowPending();
    else if (FPending && isVisible())
        update();
    // The link stands in for the page only where no engine shows it: building it costs the first
    // window noticeably, and with the engine it would never be seen.
    if (!FPending || WebEngineMissing())
        ShowAddress();
}

void TWebPane::ShowAddress() {
    if (FView)
        return;
    const QString address = IsBlank(FUrl) ? QString() : FUrl.toString(QUrl::FullyEncoded).toHtmlEscaped();
    FLink->setText(address.isEmpty() ? QString() : QStringLiteral("<a href=\"%1\">%1</a>").arg(address));
}

void TWebPane::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    // The window is painted first; the engine starts right after.
    if (FPending && !FView && !FQueued) {
        FQueued = true;
        QMetaObject::invokeMethod(this, [this] { Guarded([this] { FQueued = false; ShowPending(); }); },
                                  Qt::QueuedConnection);
    }
}

TWebView* TWebPane::EnsureView() {
    if (FView)
        return FView;
    IHalvexWebEngine* engine = WebEngine();
    if (!engine)
        return nullptr;
    FView = engine->NewView(this);
    QWidget* widget = FView->Widget();
    widget->setObjectName(objectName() + QStringLiteral("View"));
    layout()->addWidget(widget);
    FLink->hide();
    connect(widget, SIGNAL(loadFinished(bool)), this, SIGNAL(LoadFinished(bool)));
    FView->NewWindow = [this]() -> TWebView* {
        TWebPane* pane = FNewWindow ? FNewWindow() : nullptr;
        return pane ? pane->EnsureView() : nullptr;
    };
    return FView;
}

void TWebPane::ShowPending() {
    if (!FPending)
        return;
    FPending = false;
    TWebView* view = EnsureView();
    if (!view) {
        ShowAddress();
        return;
    }
    if (FPostData.isEmpty())
        view->Navigate(FUrl);
    else
        view->Post(FUrl, FPostData);
}
