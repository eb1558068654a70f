#pragma once
// The report engine of the printouts: layout files in the program's own XML format, read strictly,
// pages with named text, memo and picture components that the program fills, follow-on pages, and
// the run of a report into the print preview, a PDF file or a text dump.
//
// Layout file (UTF-8, lengths in millimetres from the paper's top-left corner):
//   <reportproject format="halvex-report" version="1">
//     <report name="Report1" firstpage="Page1">
//       <page name="Page1" size="A4" orientation="portrait" gotopage="">
//         <text name="..." x y w h font size bold italic underline color align valign clip>initial text</text>
//         <memo ... as text, plus wrap lineheight>initial text</memo>
//         <bitmap name="..." x y w h fit="aspect|stretch|none"/>
//         <line x1 y1 x2 y2 width color/>
//         <rect x y w h width color fill/>
#include <QColor>
#include <QImage>
#include <QLineF>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

#include "platform/errors.h"

// Every failure of the engine, with a German text.
class EReportError : public PlatformError {
public:
    using PlatformError::PlatformError;
};

enum class TReportKind { Text, Memo, Bitmap, Line, Rect };

// German name of a kind, as the messages use it ("Textfeld", "Memofeld", "Bildfeld", ...).
QString ReportKindName(TReportKind kind);

// One element of a page; named text, memo and bitmap elements are the components the program fills.
struct TReportItem {
    TReportKind Kind = TReportKind::Text;
    QString Name;          // empty: a static element the program never writes
    QRectF Rect;           // mm; for a line the bounding values are unused
    QLineF Line;           // mm, lines only
    QString FontFamily = QStringLiteral("DejaVu Sans");
    double FontSize = 9;   // pt
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    QColor Color = Qt::black;
    QColor Fill;           // rects; invalid: no fill
    double PenWidth = 0.2; // mm, lines and rects
    Qt::Alignment HAlign = Qt::AlignLeft;
    Qt::Alignment VAlign = Qt::AlignVCenter;
    bool Clip = true;
    bool Wrap = true;          // memos
    double LineHeight = 0;     // memos, mm; 0: the font's line spacing
    enum class Fit { Aspect, Stretch, None } ImageFit = Fit::Aspect;
    QString Text;          // text and memo; CR LF kept inside
    QImage Image;          // bitmap

    void SetText(const QString& text) { Text = text; }
    void SetImage(const QImage& image) { Image = image; }
};

class TReportPage {
public:
    QString Name;          // "Page1"
    QString FullName;      // "Report1.Page1"
    QPageSize Size{QPageSize::A4};
    QPageLayout::Orientation Orientation = QPageLayout::Portrait;
    std::vector<TReportItem> Items;   // in file order, which is the drawing order

    // The follow-on page (full name); empty: the report ends after this page.
    void SetGotoPage(const QString& fullName) { m_gotoPage = fullName; }
    const QString& GotoPage() const { return m_gotoPage; }

    // The named element, compared without regard to case; nullptr when the page has none.
    TReportItem* Item(const QString& name);
    const TReportItem* Item(const QString& name) const;
    QPageLayout Layout() const;

private:
    QString m_gotoPage;
};

class TReport {
public:
    QString Name;
    QString FirstPage;     // full name
    std::vector<std::unique_ptr<TReportPage>> Pages;
    TReportPage* Page(const QString& fullName) const;
};

// Where an executed report goes and how; the value behind a frame's report system component.
struct TReportSystem {
    enum class Destination { Preview, Printer, File };
    QString TitleSetup = QStringLiteral("Ausgabeoptionen");
    QString TitleStatus = QStringLiteral("Report Status");
    QString TitlePreview = QStringLiteral("Druckvorschau");
    Destination DefaultDestination = Destination::Preview;
    bool ShowStatus = true;
    bool PreviewMaximized = true;
    int PreviewZoom = 100;
    QString JobTitle = QStringLiteral("ReportPrinter Report");
};

// What an execution hands to the output: the file, the report and its printed pages in order.
struct TRenderJob {
    QString FileName;      // the layout file's name without folder ("PrintQVD_DR.rav")
    QString ReportName;
    std::vector<const TReportPage*> Pages;
};

class TReportProject {
public:
    TReportProject() = default;
    TReportProject(const TReportProject&) = delete;
    TReportProject& operator=(const TReportProject&) = delete;

    void SetProjectFile(const QString& path) { m_file = path; }
    const QString& ProjectFile() const { return m_file; }
    // Reads the file anew, so nothing written by an earlier printout stays. Raises EReportError.
    void Open();
    void Close();
    bool IsOpen() const { return m_open; }

    const std::vector<std::unique_ptr<TReport>>& Reports() const { return m_reports; }
    TReport* Report(const QString& name) const;
    // A page by its dotted name ("Report1.Page1"); nullptr when there is none.
    TReportPage* FindPage(const QString& dotted) const;
    // A component of the given kind on page; nullptr when the page has no element of that name;
    // raises EReportError when it is of another kind.
    TReportItem* FindComponent(TReportPage& page, const QString& name, TReportKind kind) const;

    // The printed pages: from the report's first page along the follow-on pages. A follow-on page
    // that does not exist ends the chain; a page reached twice raises EReportError.
    std::vector<const TReportPage*> PageChain(const QString& reportName) const;

    // Runs the report: with HALVEX_REPORT_OUT=<folder> set, writes <folder>/<file base>.pdf and
    // <folder>/<file base>.txt; otherwise opens the modal preview (parent may be null).
    void ExecuteReport(const QString& reportName, const TReportSystem& system, class QWidget* parent = nullptr);

private:
    QString m_file;
    bool m_open = false;
    std::vector<std::unique_ptr<TReport>> m_reports;
};

// Closes the project when it goes out of scope, also after an error.
class TReportProjectCloser {
public:
    explicit TReportProjectCloser(TReportProject& project) : m_project(project) {}
    ~TReportProjectCloser() { m_project.Close(); }
    TReportProjectCloser(const TReportProjectCloser&) = delete;
    TReportProjectCloser& operator=(const TReportProjectCloser&) = delete;

private:
    TReportProject& m_project;
};

// Reads a layout file into reports; raises EReportError with the German message.
std::vector<std::unique_ptr<TReport>> ReadReportFile(const QString& path);

// The text dump of a job: file, report, pages, then per page its named components in file order.
QString ReportDump(const TRenderJob& job);
