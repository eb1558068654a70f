/*
 * Answers each request for a file or directory name from three sources in a fixed order: a name
 * queued by a test, an empty name in test mode, and only then Qt's own dialog. The queue is shared
 * by the three kinds of dialog, so queued names are handed out in the order the dialogs are asked
 * for, whatever their kind. A test must queue its names before the code that asks for them runs.
 */
#include "platform/file_dialog.h"

#include <QFileDialog>

#include <deque>

#include "platform/message_box.h"

namespace {

std::deque<QString>& queuedNames() {
    static std::deque<QString> names;
    return names;
}

// The result tells whether a name was queued, because the name itself may be empty, which stands
// for a cancelled dialog.
bool takeQueued(QString& name) {
    if (queuedNames().empty())
        return false;
    name = queuedNames().front();
    queuedNames().pop_front();
    return true;
}

}  // namespace

QString FileDialog::GetSaveFileName(QWidget* parent, const QString& caption, const QString& dir,
                                    const QString& filter) {
    QString name;
    if (takeQueued(name))
        return name;
    // With nothing queued, test mode reports a cancelled dialog; an open one would wait for a
    // user.
    if (MessageBox::TestMode())
        return {};
    return QFileDialog::getSaveFileName(parent, caption, dir, filter);
}

QString FileDialog::GetOpenFileName(QWidget* parent, const QString& caption, const QString& dir,
                                    const QString& filter) {
    QString name;
    if (takeQueued(name))
        return name;
    if (MessageBox::TestMode())
        return {};
    return QFileDialog::getOpenFileName(parent, caption, dir, filter);
}

QString FileDialog::GetExistingDirectory(QWidget* parent, const QString& caption, const QString& dir) {
    QString name;
    if (takeQueued(name))
        return name;
    if (MessageBox::TestMode())
        return {};
    return QFileDialog::getExistingDirectory(parent, caption, dir);
}

void FileDialog::SetNextFileName(const QString& fileName) {
    queuedNames().push_back(fileName);
}
