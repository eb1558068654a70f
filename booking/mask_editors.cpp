#include "booking/mask_editors.h"

#include <QKeyEvent>

#include "booking/mask_widgets.h"

QChar TypedUpper(QChar c) {
    const QString upper = QString(c).toUpper();
    if (upper.size() != 1 || upper.at(0).unicode() > 0xFF)
        return c;
    return upper.at(0);
}

TMaskEdit::TMaskEdit(QWidget* parent) : QLineEdit(parent) {}

QString TMaskEdit::Accept(const QString& typed) const {
    QString out;
    for (QChar c : typed) {
        if (FEscaped ? IsRefusedEscapedChar(c)
                     : c == QLatin1Char('"') || c == QLatin1Char('<') || c == QLatin1Char('>'))
            return {};
        if (FDigitsOnly && !(c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            return {};
        out += FUpperCase ? TypedUpper(c) : c;
    }
    if (FTypedMaxLength > 0 && text().size() - selectedText().size() + out.size() > FTypedMaxLength)
        return {};
    return out;
}

void TMaskEdit::keyPressEvent(QKeyEvent* event) {
    const QString typed = event->text();
    const bool printable = !typed.isEmpty() && typed.at(0).isPrint() &&
                           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (!printable || isReadOnly()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QString taken = Accept(typed);
    if (!taken.isEmpty())
        insert(taken);
    event->accept();
}

TMaskGridDelegate::TMaskGridDelegate(std::vector<TColumnEditorKind> columns, QObject* parent)
    : QStyledItemDelegate(parent), FColumns(std::move(columns)) {}

TColumnEditorKind TMaskGridDelegate::Column(int col) const {
    if (col < 0 || col >= static_cast<int>(FColumns.size()))
        return {TColumnEditor::ReadOnly, 0};
    return FColumns[static_cast<size_t>(col)];
}

QWidget* TMaskGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const {
    const TColumnEditorKind kind = Column(index.column());
    if (kind.Kind == TColumnEditor::ReadOnly)
        return nullptr;
    auto* editor = new TMaskEdit(parent);
    editor->setFrame(false);
    editor->SetUpperCase(true);
    editor->SetDigitsOnly(kind.Kind == TColumnEditor::Number);
    editor->SetTypedMaxLength(kind.MaxLength);
    FOpen = editor;
    return editor;
}

void TMaskGridDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const {
    if (FOpen == editor)
        FOpen = nullptr;
    QStyledItemDelegate::destroyEditor(editor, index);
}

void TMaskGridDelegate::CommitOpenEditor() {
    if (QWidget* editor = FOpen) {
        FOpen = nullptr;
        emit commitData(editor);
        emit closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

bool TMaskGridDelegate::eventFilter(QObject* object, QEvent* event) {
    auto* editor = qobject_cast<QWidget*>(object);
    if (editor && editor == FOpen && EditorEvent && EditorEvent(editor, event))
        return true;
    return QStyledItemDelegate::eventFilter(object, event);
}
