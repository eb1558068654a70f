#pragma once
// The input fields of the booking mask and the editors of its grids. Upper case and length limits
// apply to what the user types, never to text the program sets, so an answer's value is shown and
// sent back unchanged. Typed '"', '<' and '>' are refused: the values go unescaped into the request,
// except in a field whose text passes through UrlEscape.
#include <QLineEdit>
#include <QPointer>
#include <QStyledItemDelegate>
#include <functional>
#include <vector>

class TMaskEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TMaskEdit(QWidget* parent = nullptr);

    void SetUpperCase(bool on) { FUpperCase = on; }
    void SetDigitsOnly(bool on) { FDigitsOnly = on; }
    // 0: no limit.
    void SetTypedMaxLength(int length) { FTypedMaxLength = length; }
    // The text passes through UrlEscape on its way into the request.
    void SetEscapedInRequest(bool on) { FEscaped = on; }

    // The typed text as the field takes it; empty when the field refuses it.
    QString Accept(const QString& typed) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool FUpperCase = false;
    bool FDigitsOnly = false;
    int FTypedMaxLength = 0;
    bool FEscaped = false;
};

// Upper case of a typed character, kept only when it stays a single Latin-1 character.
QChar TypedUpper(QChar c);

// The editor kind of each grid column.
enum class TColumnEditor { ReadOnly, UpperCase, Number };
struct TColumnEditorKind {
    TColumnEditor Kind = TColumnEditor::UpperCase;
    int MaxLength = 0;
};

class TMaskGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    TMaskGridDelegate(std::vector<TColumnEditorKind> columns, QObject* parent);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;

    TColumnEditorKind Column(int col) const;
    // The editor open now, if any.
    QWidget* OpenEditor() const { return FOpen; }
    // Takes the open editor's text into its cell and closes it.
    void CommitOpenEditor();
    // Asked first with every event of an open editor; true consumes the event.
    std::function<bool(QWidget* editor, QEvent* event)> EditorEvent;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    std::vector<TColumnEditorKind> FColumns;
    mutable QPointer<QWidget> FOpen;
};
