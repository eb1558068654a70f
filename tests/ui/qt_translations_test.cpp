// Qt's own texts come in German once the programs' start has installed Qt's catalogues.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTranslator>

#include "ui/qt_translations.h"

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

// The installed German base catalogue, read on its own: the texts the widgets must show.
class QtTranslations : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FCatalogue.load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            << "Qt's German catalogues are not installed (scripts/install-deps installs them)";
    }
    void TearDown() override {
        // The translators belong to the application object: gone with them, the next case starts English.
        qDeleteAll(qApp->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly));
    }
    QString German(const char* context, const char* source) const {
        const QString text = FCatalogue.translate(context, source);
        EXPECT_FALSE(text.isEmpty()) << context << " / " << source << " is not in the catalogue";
        EXPECT_NE(text, QString::fromLatin1(source));
        return text;
    }
    QTranslator FCatalogue;
};

// The actions of the menu a right click on the field opens, read while it is open.
QStringList ContextMenuTexts(QLineEdit& edit) {
    const QPoint at = edit.rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, edit.mapToGlobal(at));
    QApplication::sendEvent(&edit, &event);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu)
        return {};
    QStringList texts;
    for (QAction* action : menu->actions())
        if (!action->isSeparator())
            texts << action->text().section(QLatin1Char('\t'), 0, 0);
    menu->close();
    QApplication::processEvents();
    return texts;
}

TEST_F(QtTranslations, TextFieldContextMenuAndStandardButtonsAreGerman) {
    QLineEdit english;
    english.show();
    const QStringList before = ContextMenuTexts(english);
    ASSERT_TRUE(before.contains(QStringLiteral("&Undo"))) << before.join(u'|').toStdString();

    ASSERT_TRUE(InstallQtTranslations());

    QLineEdit edit;
    edit.setText(QStringLiteral("Kunde"));
    edit.show();
    const QStringList texts = ContextMenuTexts(edit);
    for (const char* source : {"&Undo", "&Redo", "Cu&t", "&Copy", "&Paste", "Delete", "Select All"})
        EXPECT_TRUE(texts.contains(German("QLineEdit", source))) << source << " in " << texts.join(u'|').toStdString();

    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Yes |
                         QDialogButtonBox::No | QDialogButtonBox::Close);
    const struct {
        QDialogButtonBox::StandardButton button;
        const char* source;
    } buttons[] = {{QDialogButtonBox::Cancel, "Cancel"},
                   {QDialogButtonBox::Yes, "&Yes"},
                   {QDialogButtonBox::No, "&No"},
                   {QDialogButtonBox::Close, "Close"}};
    for (const auto& b : buttons)
        EXPECT_EQ(box.button(b.button)->text(), German("QPlatformTheme", b.source)) << b.source;
}

TEST_F(QtTranslations, AMissingCatalogueLeavesEnglishWithoutAWord) {
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    EXPECT_FALSE(InstallQtTranslations(empty.path()));
    QDialogButtonBox box(QDialogButtonBox::Cancel);
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancel"));
}

}  // namespace
