#include "shell/web_pane.h"

#include <QVBoxLayout>

TWebPane::TWebPane(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    FLink = new QLabel(this);
    FLink->setObjectName(QStringLiteral("lblAddress"));
    FLink->setAlignment(Qt::AlignCenter);
    FLink->setTextFormat(Qt::RichText);
    FLink->setOpenExternalLinks(true);
    layout->addWidget(FLink);
}

void TWebPane::Post(const QUrl& url, const QByteArray& formData) {
    Navigate(url);
    FPostData = formData;
}

void TWebPane::Navigate(const QUrl& url) {
    FPostData.clear();
    FUrl = url;
    const QString address = url.toString(QUrl::FullyEncoded).toHtmlEscaped();
    FLink->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(address));
}
