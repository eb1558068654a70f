#pragma once
// A page that shows an outside web address. This build has no embedded browser engine: the pane
// shows the address it was sent to as a link that opens in the desktop's browser.
#include <QByteArray>
#include <QLabel>
#include <QUrl>
#include <QWidget>

class TWebPane : public QWidget {
    Q_OBJECT
public:
    explicit TWebPane(QWidget* parent = nullptr);

    void Navigate(const QUrl& url);
    // Posts form data (application/x-www-form-urlencoded) to url and shows the answer page.
    void Post(const QUrl& url, const QByteArray& formData);
    // The form data of the last post; empty after a plain navigation.
    const QByteArray& PostData() const { return FPostData; }
    // True once the pane was sent to an address.
    bool HasDocument() const { return !FUrl.isEmpty(); }
    const QUrl& Url() const { return FUrl; }

private:
    QUrl FUrl;
    QByteArray FPostData;
    QLabel* FLink = nullptr;
};
