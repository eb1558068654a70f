#include "report/report_render.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>

#include "ui/exception_guard.h"

namespace {

QRectF ToDevice(const QRectF& mm, double k)
{
    return QRectF(mm.x() * k, mm.y() * k, mm.width() * k, mm.height() * k);
}

QFont FontOf(const TReportItem& item)
{
    QFont font(item.FontFamily);
    font.setPointSizeF(item.FontSize);
    font.setBold(item.Bold);
    font.setItalic(item.Italic);
    font.setUnderline(item.Underline);
    font.setStyleStrategy(QFont::PreferOutline);
    return font;
}

QStringList MemoLines(const QString& text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    return t.split(u'\n');
}

void PrepareText(QPainter& painter, const TReportItem& item, const QRectF& rect)
{
    if (item.Clip)
        painter.setClipRect(rect);
    painter.setFont(FontOf(item));
    painter.setPen(item.Color);
}

void DrawItem(QPainter& painter, const TReportItem& item, double k)
{
    const QRectF rect = ToDevice(item.Rect, k);
    painter.save();
    switch (item.Kind) {
    case TReportKind::Line: {
        painter.setPen(QPen(item.Color, item.PenWidth * k));
        painter.drawLine(QLineF(item.Line.p1() * k, item.Line.p2() * k));
        break;
    }
    case TReportKind::Rect: {
        painter.setPen(item.PenWidth > 0 && item.Color.isValid() ? QPen(item.Color, item.PenWidth * k) : QPen(Qt::NoPen));
        painter.setBrush(item.Fill.isValid() ? QBrush(item.Fill) : QBrush(Qt::NoBrush));
        painter.drawRect(rect);
        break;
    }
    case TReportKind::Text: {
        PrepareText(painter, item, rect);
        QString text = item.Text;
        text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        text.replace(u'\r', u' ');
        text.replace(u'\n', u' ');
        painter.drawText(rect, int(item.HAlign | item.VAlign) | Qt::TextSingleLine, text);
        break;
    }
    case TReportKind::Memo: {
        PrepareText(painter, item, rect);
        const QStringList lines = MemoLines(item.Text);
        if (item.LineHeight > 0) {
            const double pitch = item.LineHeight * k;
            double y = rect.top();
            for (const QString& line : lines) {
                painter.drawText(QRectF(rect.left(), y, rect.width(), pitch),
                                 int(item.HAlign | Qt::AlignVCenter) | Qt::TextSingleLine, line);
                y += pitch;
            }
        } else {
            const int wrap = item.Wrap ? Qt::TextWordWrap : 0;
            painter.drawText(rect, int(item.HAlign | item.VAlign) | wrap, lines.join(u'\n'));
        }
        break;
    }
    case TReportKind::Bitmap: {
        if (item.Image.isNull())
            break;
        painter.setClipRect(rect);
        QRectF target = rect;
        const QSizeF size = item.Image.size();
        if (item.ImageFit == TReportItem::Fit::Aspect) {
            const QSizeF fitted = size.scaled(rect.size(), Qt::KeepAspectRatio);
            target = QRectF(rect.topLeft(), fitted);
            target.moveCenter(QPointF(rect.center().x(), rect.top() + fitted.height() / 2));
        } else if (item.ImageFit == TReportItem::Fit::None) {
            // The picture at 300 dots per inch, from the top-left corner.
            target = QRectF(rect.topLeft(), size * (25.4 / 300.0) * k);
        }
        painter.drawImage(target, item.Image);
        break;
    }
    }
    painter.restore();
}

}  // namespace

void RenderReport(const std::vector<const TReportPage*>& pages, QPagedPaintDevice& device)
{
    if (pages.empty())
        return;
    device.setPageLayout(pages.front()->Layout());
    QPainter painter;
    if (!painter.begin(&device))
        throw EReportError(QStringLiteral("Der Bericht kann nicht ausgegeben werden."));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    bool first = true;
    for (const TReportPage* page : pages) {
        if (!first) {
            device.setPageLayout(page->Layout());
            device.newPage();
        }
        first = false;
        const double k = device.logicalDpiX() / 25.4;
        for (const TReportItem& item : page->Items)
            DrawItem(painter, item, k);
    }
    painter.end();
}

void WriteReportPdf(const TRenderJob& job, const QString& path)
{
    QPdfWriter writer(path);
    writer.setResolution(300);
    writer.setTitle(QFileInfo(job.FileName).completeBaseName());
    writer.setCreator(QStringLiteral("Halvex"));
    RenderReport(job.Pages, writer);
    if (!QFileInfo(path).isFile() || QFileInfo(path).size() == 0)
        throw EReportError(QStringLiteral("Die Datei \"%1\" konnte nicht geschrieben werden.").arg(path));
}

void ShowReportPreview(const TRenderJob& job, const TReportSystem& system, QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);
    printer.setDocName(system.JobTitle);
    if (!job.Pages.empty())
        printer.setPageLayout(job.Pages.front()->Layout());
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(system.TitlePreview);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&job](QPrinter* target) { Guarded([&] { RenderReport(job.Pages, *target); }); });
    if (auto* view = dialog.findChild<QPrintPreviewWidget*>()) {
        view->setZoomMode(QPrintPreviewWidget::CustomZoom);
        view->setZoomFactor(system.PreviewZoom / 100.0);
    }
    if (system.PreviewMaximized)
        dialog.setWindowState(Qt::WindowMaximized);
    dialog.exec();
}

namespace {

QString Escaped(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else
            out += c;
    }
    return out;
}

}  // namespace

QString ReportDump(const TRenderJob& job)
{
    QStringList lines;
    lines << QStringLiteral("file=") + job.FileName << QStringLiteral("report=") + job.ReportName;
    QStringList names;
    for (const TReportPage* page : job.Pages)
        names << page->FullName;
    lines << QStringLiteral("pages=") + names.join(u',');
    for (const TReportPage* page : job.Pages) {
        lines << QStringLiteral("[%1]").arg(page->FullName);
        for (const TReportItem& item : page->Items) {
            if (item.Name.isEmpty())
                continue;
            if (item.Kind == TReportKind::Bitmap) {
                lines << item.Name + u'=' +
                             (item.Image.isNull() ? QString()
                                                  : QStringLiteral("image %1x%2").arg(item.Image.width()).arg(item.Image.height()));
            } else if (item.Kind == TReportKind::Text || item.Kind == TReportKind::Memo) {
                lines << item.Name + u'=' + Escaped(item.Text);
            }
        }
    }
    return lines.join(u'\n') + u'\n';
}

void TReportProject::ExecuteReport(const QString& reportName, const TReportSystem& system, QWidget* parent)
{
    if (!m_open)
        throw EReportError(QStringLiteral("Das Berichtsprojekt \"%1\" ist nicht geöffnet.").arg(m_file));
    TRenderJob job;
    job.FileName = QFileInfo(m_file).fileName();
    job.ReportName = reportName;
    job.Pages = PageChain(reportName);
    const QString folder = qEnvironmentVariable("HALVEX_REPORT_OUT");
    if (folder.isEmpty()) {
        ShowReportPreview(job, system, parent);
        return;
    }
    QDir().mkpath(folder);
    const QString base = QDir(folder).filePath(QFileInfo(m_file).completeBaseName());
    WriteReportPdf(job, base + QStringLiteral(".pdf"));
    QFile dump(base + QStringLiteral(".txt"));
    if (!dump.open(QIODevice::WriteOnly | QIODevice::Truncate) || dump.write(ReportDump(job).toUtf8()) < 0)
        throw EReportError(QStringLiteral("Die Datei \"%1\" konnte nicht geschrieben werden.").arg(dump.fileName()));
}
