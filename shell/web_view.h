#pragma once
// The embedded browser as the program sees it. The browser engine lives in a plugin
// ("halvex_webengine.so" beside the program) that is loaded the first time a page is shown, so the
// program neither links nor starts the engine before it is needed.
#include <QString>
#include <QUrl>
#include <QtPlugin>

#include <functional>

class QByteArray;
class QWidget;

// One browser view. Its widget is the engine's view; the signal loadFinished(bool) of that widget
// reports the end of each load.
class TWebView {
public:
    virtual ~TWebView() = default;
    virtual QWidget* Widget() = 0;
    virtual void Navigate(const QUrl& url) = 0;
    // Posts formData as application/x-www-form-urlencoded and shows the answer page.
    virtual void Post(const QUrl& url, const QByteArray& formData) = 0;

    // Asked when a page opens a new window for an http or https address: the view that shows it, or
    // null to refuse. Without a handler no new window opens.
    std::function<TWebView*()> NewWindow;
};

// New windows open only for these addresses.
inline bool IsWebAddress(const QUrl& url)
{
    return url.scheme() == u"http" || url.scheme() == u"https";
}

class IHalvexWebEngine {
public:
    virtual ~IHalvexWebEngine() = default;
    // A new view, a child of parent. The view reads no local files, denies the permissions pages ask
    // for and never accepts a certificate error.
    virtual TWebView* NewView(QWidget* parent) = 0;
};

#define IHalvexWebEngine_iid "de.halvex.IHalvexWebEngine/1"
Q_DECLARE_INTERFACE(IHalvexWebEngine, IHalvexWebEngine_iid)

inline const QString kWebEnginePluginName = QStringLiteral("halvex_webengine.so");

// The engine, loaded on the first call; null when the plugin cannot be loaded.
IHalvexWebEngine* WebEngine();
// True once the plugin was loaded.
bool WebEngineLoaded();
// True once loading the engine was tried and failed.
bool WebEngineMissing();
// Whether a view will have the engine: the plugin is loaded, or not tried yet and its file is there.
bool WebEngineExpected();
// The plugin file to load (tests); the default is kWebEnginePluginName beside the program.
void SetWebEnginePluginPath(const QString& path);
