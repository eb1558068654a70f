/*
 * Gets a file or folder name from the user, or from names queued beforehand. All three dialogs go
 * through askName and share one queue, so names are used up in the order of the calls, whatever
 * kind of dialog asks.
 */
#include "ui/file_dialog.h"

#include <QFileDialog>

#include <deque>

#include "ui/message_box.h"

namespace {

std::deque<QString>& queuedNames() {
    static std::deque<QString> names;
    return names;
}

// A queued name first; in test mode no real dialog opens.
template <class Dialog>
QString askName(Dialog dialog) {
    // The queue is checked before test mode, so a queued name also answers outside it. Dialog is a
    // callable and runs only at the end; a queued empty name is returned like a cancelled dialog.
    if (!queuedNames().empty()) {
        QString name = queuedNames().front();
        queuedNames().pop_front();
        return name;
    }
    if (MessageBox::TestMode())
        return {};
    return dialog();
}

}  // namespace

QString FileDialog::GetSaveFileName(QWidget* parent, const QString& caption, const QString& dir,
                                    const QString& filter) {
    return askName([&] { return QFileDialog::getSaveFileName(parent, caption, dir, filter); });
}

QString FileDialog::GetOpenFileName(QWidget* parent, const QString& caption, const QString& dir,
                                    const QString& filter) {
    return askName([&] { return QFileDialog::getOpenFileName(parent, caption, dir, filter); });
}

QString FileDialog::GetExistingDirectory(QWidget* parent, const QString& caption, const QString& dir) {
    return askName([&] { return QFileDialog::getExistingDirectory(parent, caption, dir); });
}

void FileDialog::SetNextFileName(const QString& fileName) {
    queuedNames().push_back(fileName);
}
