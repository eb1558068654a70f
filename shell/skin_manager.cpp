#include "shell/skin_manager.h"

#include <QApplication>
#include <QSignalBlocker>
#include <QWidget>

#include "ui/file_dialog.h"
#include "ui/message_box.h"
#include "shell/skins.h"
#include "xmlclient/globales.h"

const char* const kSkinUnreadableText =
    "Der Skin \"%1\" kann nicht verwendet werden:\r\n%2\r\n\r\nEs wird die Standard-Oberfläche verwendet.";
const char* const kSkinFolderCaption = "Skin-Ordner auswählen";

namespace {

QStringList* gCaught = nullptr;
QtMessageHandler gPrevious = nullptr;

void CatchWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (gCaught && type != QtDebugMsg && type != QtInfoMsg) {
        gCaught->append(message);
        return;
    }
    if (gPrevious)
        gPrevious(type, context, message);
}

void SetSheet(const QString& sheet) {
    if (qApp->styleSheet() != sheet)
        qApp->setStyleSheet(sheet);
}

}  // namespace

QStringList StyleSheetWarnings(const QString& text) {
    QStringList caught;
    gCaught = &caught;
    gPrevious = qInstallMessageHandler(CatchWarnings);
    {
        // A widget of its own parses the sheet at once, before the program's windows see it.
        QWidget probe;
        probe.setStyleSheet(text);
        probe.ensurePolished();
    }
    qInstallMessageHandler(gPrevious);
    gCaught = nullptr;
    return caught;
}

QString TSkinManager::DefaultFolder() { return DefaultSkinFolder(); }

namespace {

TSkinText CheckedSkin(const QString& folder, const QString& name) {
    TSkinText skin = ReadSkin(folder, name);
    // The built-in skin comes with the program and parses cleanly; only files are probed.
    if (skin.Ok && name != kBuiltInSkinName) {
        const QStringList warnings = StyleSheetWarnings(skin.Text);
        if (!warnings.isEmpty()) {
            skin.Ok = false;
            skin.Error = warnings.join(QStringLiteral("\r\n"));
        }
    }
    return skin;
}

}  // namespace

bool TSkinManager::TrySetSkin(const QString& name) {
    const TSkinText skin = CheckedSkin(SkinDirectory, name);
    if (!skin.Ok)
        return false;
    Active = true;
    SkinName = name;
    FSheet = skin.Text;
    SetSheet(FSheet);
    return true;
}

bool TSkinManager::SetSkin(const QString& name, QWidget* parent) {
    const TSkinText skin = CheckedSkin(SkinDirectory, name);
    Active = true;
    if (skin.Ok) {
        SkinName = name;
        FSheet = skin.Text;
        SetSheet(FSheet);
        return true;
    }
    SkinName = kBuiltInSkinName;
    FSheet = BuiltInSkinText();
    SetSheet(FSheet);
    MessageBox::ShowWarning(QString::fromUtf8(kSkinUnreadableText).arg(name, skin.Error), parent);
    return false;
}

void TSkinManager::SwitchOff() {
    Active = false;
    FSheet.clear();
    SetSheet(FSheet);
}

void TSkinManager::Reapply() { SetSheet(Active ? FSheet : QString()); }

TSkinManager& SkinManager() {
    static TSkinManager manager;
    return manager;
}

void FillSkinBox(QComboBox* box) {
    const QSignalBlocker blocker(box);
    box->clear();
    box->addItems(SkinBoxEntries(ListSkins(SkinManager().SkinDirectory), true));
}

bool ApplyStoredSkin(QStringList& entries, int& position) {
    TSkinManager& manager = SkinManager();
    entries = SkinBoxEntries(ListSkins(manager.SkinDirectory), true);
    position = SkinBoxPosition(GetSkin(), entries);
    if (position <= 0 || position >= entries.size())
        return false;
    if (entries.at(position) == kNoSkinEntry) {
        manager.SwitchOff();
        return true;
    }
    return manager.TrySetSkin(entries.at(position));
}

void SelectStoredSkin(QComboBox* box, int stored) {
    QStringList entries;
    for (int i = 0; i < box->count(); ++i)
        entries << box->itemText(i);
    const QSignalBlocker blocker(box);
    box->setCurrentIndex(SkinBoxPosition(stored, entries));
}

void SkinBoxCloseUp(QComboBox* box, QWidget* parent) {
    TSkinManager& manager = SkinManager();
    const int position = box->currentIndex();
    const QString text = box->currentText();
    if (position < 0)
        return;
    if (text == kNoSkinEntry) {
        manager.SwitchOff();
        return;
    }
    if (position != 0) {
        manager.SetSkin(text, parent);
        return;
    }
    const QString folder =
        FileDialog::GetExistingDirectory(parent, QString::fromUtf8(kSkinFolderCaption), manager.SkinDirectory);
    if (folder.isEmpty()) {
        // Nothing changes: the box shows the skin in force again.
        const QSignalBlocker blocker(box);
        box->setCurrentIndex(manager.Active ? box->findText(manager.SkinName) : box->findText(kNoSkinEntry));
        return;
    }
    manager.SkinDirectory = folder;
    const QStringList skins = ListSkins(folder);
    const QSignalBlocker blocker(box);
    box->clear();
    box->addItems(SkinBoxEntries(skins, false));
    box->setCurrentIndex(1);
    manager.SetSkin(skins.first(), parent);
}
