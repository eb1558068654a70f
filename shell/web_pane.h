#pragma once
// A browser pane. The engine's view is created the first time the pane has a page to show and has
// been painted, so windows appear before the engine starts. Without the engine plugin the pane
// shows the address as a link that opens in the desktop's browser, from its first painting on.
#include <QByteArray>
#include <QUrl>
#include <QWidget>

#include <functional>

class QLabel;
class TWebView;

class TWebPane : public QWidget {
    Q_OBJECT
public:
    explicit TWebPane(QWidget* parent = nullptr);
    ~TWebPane() override;

    void Navigate(const QUrl& url);
    // Posts form data (application/x-www-form-urlencoded) to url and shows the answer page.
    void Post(const QUrl& url, const QByteArray& formData);
    // The form data of the last post; empty after a plain navigation.
    const QByteArray& PostData() const { return FPostData; }
    // True once the pane was sent to an address.
    bool HasDocument() const { return !FUrl.isEmpty(); }
    const QUrl& Url() const { return FUrl; }

    // The engine's view, created now when the engine is there; null without the engine.
    TWebView* EnsureView();
    // The view; null while none was created.
    TWebView* View() const { return FView; }

    // A page of this pane opens a new window: handler gives the pane that shows it (null refuses).
    void SetNewWindowHandler(std::function<TWebPane*()> handler) { FNewWindow = std::move(handler); }

signals:
    // A load of the view ended.
    void LoadFinished(bool ok);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Load(const QUrl& url, const QByteArray& formData);
    void ShowPending();
    void ShowAddress();

    QUrl FUrl;
    QByteArray FPostData;
    bool FPending = false;
    bool FQueued = false;
    QLabel* FLink = nullptr;
    TWebView* FView = nullptr;
    std::function<TWebPane*()> FNewWindow;
};

// Makes window (before it is first shown) composed the way the engine's views draw, so that its first
// page does not rebuild its native window. Costs a graphics context when the window shows: for the
// main window and the pop-up browser, not for the login dialog, which must appear at once.
void PrimeForWebViews(QWidget* window);
