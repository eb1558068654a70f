// The browser views of the program on Qt WebEngine. Pages read no local files, get no permission
// they ask for, never pass a certificate error, and open new windows only for http and https.
#include <QCoreApplication>
#include <QObject>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QWebEngineCertificateError>
#include <QWebEngineFileSystemAccessRequest>
#include <QWebEngineHttpRequest>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "shell/opengl_probe.h"
#include "shell/web_view.h"

// The engine's own set-up of the OpenGL context its views share. A program that links the engine
// runs it before QApplication exists; loaded as a plugin, the engine has to be set up here, before
// its first view.
namespace QtWebEngineCore {
Q_DECL_IMPORT void initialize();
}

namespace {

// One profile for every view: off the record, nothing kept on disk.
QWebEngineProfile* Profile()
{
    static QWebEngineProfile* profile = [] {
        auto* p = new QWebEngineProfile(QCoreApplication::instance());
        p->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
        p->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
        // A page that loads never takes the focus from the field the user is typing in.
        p->settings()->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, false);
        return p;
    }();
    return profile;
}

class TEnginePage : public QWebEnginePage {
public:
    explicit TEnginePage(QObject* parent) : QWebEnginePage(Profile(), parent)
    {
        settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
        connect(this, &QWebEnginePage::featurePermissionRequested, this,
                [this](const QUrl& origin, QWebEnginePage::Feature feature) {
                    setFeaturePermission(origin, feature, QWebEnginePage::PermissionDeniedByUser);
                });
        connect(this, &QWebEnginePage::certificateError, this,
                [](QWebEngineCertificateError error) { error.rejectCertificate(); });
        connect(this, &QWebEnginePage::fileSystemAccessRequested, this,
                [](QWebEngineFileSystemAccessRequest request) { request.reject(); });
    }

protected:
    // New windows go through newWindowRequested only; what it leaves unhandled is refused.
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }
};

class TEngineView : public QWebEngineView, public TWebView {
public:
    explicit TEngineView(QWidget* parent) : QWebEngineView(parent)
    {
        auto* page = new TEnginePage(this);
        setPage(page);
        connect(page, &QWebEnginePage::newWindowRequested, this, [this](QWebEngineNewWindowRequest& request) {
            if (!IsWebAddress(request.requestedUrl()) || !NewWindow)
                return;
            if (auto* target = dynamic_cast<TEngineView*>(NewWindow()))
                request.openIn(target->page());
        });
    }

    QWidget* Widget() override { return this; }
    void Navigate(const QUrl& url) override { load(url); }
    void Post(const QUrl& url, const QByteArray& formData) override
    {
        QWebEngineHttpRequest request(url, QWebEngineHttpRequest::Post);
        request.setHeader(QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/x-www-form-urlencoded"));
        request.setPostData(formData);
        load(request);
    }
};

}  // namespace

class THalvexWebEnginePlugin : public QObject, public IHalvexWebEngine {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID IHalvexWebEngine_iid)
    Q_INTERFACES(IHalvexWebEngine)
public:
    TWebView* NewView(QWidget* parent) override
    {
        static const bool ready = [] {
            // The views are Qt Quick scenes, drawn through OpenGL unless told otherwise; on a display
            // that makes no context they would draw nothing and take their window down with them.
            if (!OpenGLContextCanBeMade())
                QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
            QtWebEngineCore::initialize();
            return true;
        }();
        (void)ready;
        return new TEngineView(parent);
    }
};

#include "engine_plugin.moc"
