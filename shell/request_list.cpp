#include "shell/request_list.h"

#include <QApplication>
#include <QDir>
#include <QFileIconProvider>
#include <QHBoxLayout>
#include <QMimeDatabase>
#include <QPainter>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <optional>

#include "shell/saved_queries.h"
#include "shell/wait_cursor.h"
#include "ui/exception_guard.h"
#include "ui/message_box.h"

namespace {

constexpr int kRowHeight = 17;
constexpr int kIconSize = 16;
constexpr int kHourGlassFrom = 100;

// The small icon of a file, by its name alone.
QIcon FileIcon(const QString& name)
{
    static const QFileIconProvider provider;
    const QMimeType type = QMimeDatabase().mimeTypeForFile(name, QMimeDatabase::MatchExtension);
    const QIcon fallback = provider.icon(QAbstractFileIconProvider::File);
    return QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName(), fallback));
}

// A row: the icon at the left edge, the name 17 pixels to its right.
class TFileRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QString text = index.data(Qt::DisplayRole).toString();
        return {kRowHeight + option.fontMetrics.horizontalAdvance(text) + 4, kRowHeight};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem row = option;
        initStyleOption(&row, index);
        const QWidget* view = option.widget;
        QStyle* style = view ? view->style() : QApplication::style();
        row.text.clear();
        row.icon = QIcon();
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &row, painter, view);

        const QRect r = option.rect;
        const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
        icon.paint(painter, QRect(r.left() + 1, r.top() + (r.height() - kIconSize) / 2, kIconSize, kIconSize));
        const bool selected = option.state & QStyle::State_Selected;
        painter->save();
        painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(r.adjusted(kRowHeight + 1, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                          index.data(Qt::DisplayRole).toString());
        painter->restore();
    }
};

}  // namespace

TFileListBoxEx::TFileListBoxEx(QWidget* parent) : QListWidget(parent)
{
    setItemDelegate(new TFileRowDelegate(this));
    setUniformItemSizes(true);
    setIconSize(QSize(kIconSize, kIconSize));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void TFileListBoxEx::SetDirectory(const QString& folder)
{
    FDirectory = folder;
    ReadDirectory();
}

void TFileListBoxEx::SetMask(const QString& mask)
{
    FMask = mask;
    ReadDirectory();
}

void TFileListBoxEx::ReadDirectory()
{
    clear();
    if (FDirectory.isEmpty())
        return;
    std::optional<TWaitCursor> wait;
    const QStringList names = RequestNames(FDirectory, FMask);
    for (int i = 0; i < names.size(); ++i) {
        if (i == kHourGlassFrom)
            wait.emplace();
        auto* item = new QListWidgetItem(FileIcon(names.at(i)), names.at(i), this);
        item->setSizeHint(QSize(-1, kRowHeight));
    }
}

QString TFileListBoxEx::SelectedName() const
{
    const QList<QListWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

TfrmRequestList::TfrmRequestList(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmRequestList"));
    setWindowTitle(QStringLiteral("Gespeicherte Anfragen"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    resize(341, 324);

    flbRequests = new TFileListBoxEx(this);
    flbRequests->setObjectName(QStringLiteral("flbRequests"));
    pbLaden = new QPushButton(QStringLiteral("&Laden"), this);
    pbLaden->setObjectName(QStringLiteral("pbLaden"));
    pbLaden->setDefault(true);
    pbCancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    pbCancel->setObjectName(QStringLiteral("pbCancel"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(pbLaden);
    buttons->addWidget(pbCancel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(flbRequests, 1);
    layout->addLayout(buttons);

    setTabOrder(flbRequests, pbLaden);
    setTabOrder(pbLaden, pbCancel);
    flbRequests->setFocus();

    ConnectGuarded(pbLaden, &QPushButton::clicked, this, &TfrmRequestList::pbLadenClick);
    ConnectGuarded(flbRequests, &QListWidget::itemDoubleClicked, this, [this] { pbLadenClick(); });
    connect(pbCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmRequestList::ShowFolder(const QString& folder) { flbRequests->SetDirectory(folder); }

void TfrmRequestList::pbLadenClick()
{
    const QString name = flbRequests->SelectedName();
    if (name.isEmpty())
        return;
    FText = ReadRequest(flbRequests->Directory(), name);
    FName = name;
    accept();
}

int ShowRequestList(QWidget* owner, int kind, const QString& dir, QString& text, QString& name)
{
    text.clear();
    name.clear();
    TfrmRequestList dialog(owner);
    dialog.FKind = kind;
    dialog.FDir = dir;
    const QString folder = RequestListFolder(dir, kind);
    if (!QDir(folder).exists()) {
        MessageBox::ShowError(QString::fromUtf8(kMissingQueryFolderText).arg(folder), owner);
        return 0;
    }
    dialog.ShowFolder(folder);
    // Centred on the screen, whatever the owner.
    if (QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen())
        dialog.move(screen->availableGeometry().center() - dialog.rect().center());
    const int result = dialog.exec();
    if (result == QDialog::Accepted) {
        name = dialog.FName;
        text = dialog.FText;
    }
    return result;
}
