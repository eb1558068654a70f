#include "ui/password_echo.h"

#include <QApplication>
#include <QProxyStyle>
#include <QStyleFactory>

namespace {

class TStarEchoStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        if (hint == SH_LineEdit_PasswordCharacter)
            return '*';
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

}  // namespace

void UseStarPasswordEcho() {
    // A skin in force wraps the application's style: the style goes in underneath it, and the
    // platform's own look stays; only the echo character is ours.
    const QString sheet = qApp->styleSheet();
    if (!sheet.isEmpty())
        qApp->setStyleSheet(QString());
    if (!dynamic_cast<TStarEchoStyle*>(QApplication::style()))
        QApplication::setStyle(new TStarEchoStyle(QStyleFactory::create(QApplication::style()->name())));
    if (!sheet.isEmpty())
        qApp->setStyleSheet(sheet);
}
