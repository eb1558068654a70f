// The layout reader, the page chain, the text dump and the PDF output of the report engine.
#include <gtest/gtest.h>

#include <QFile>
#include <QApplication>
#include <QPdfDocument>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTimer>
#include <QTemporaryDir>

#include "report/report_project.h"
#include "report/report_render.h"

namespace {

const QByteArray kHead = R"(<?xml version="1.0" encoding="UTF-8"?>
<reportproject format="halvex-report" version="1">
)";

// Gives each test its own temporary folder, which is removed with the fixture, and helpers to
// write a layout file and to fetch the reader's error text.
class ReportFiles : public ::testing::Test {
protected:
    // An existing file of the same name is replaced, so a loop can write case after case to one
    // path. The file is closed when the function returns, and the returned path can be read at
    // once.
    QString Write(const QByteArray& content, const QString& name = QStringLiteral("Test.rav"))
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        return path;
    }
    // An empty result means the file was read without an error. Exceptions of other types are not
    // caught and fail the test.
    QString Error(const QString& path)
    {
        try {
            ReadReportFile(path);
        } catch (const EReportError& error) {
            return error.message();
        }
        return {};
    }
    QTemporaryDir m_dir;
};

TEST_F(ReportFiles, ReadsAGoodFileWithEveryElement)
{
    // One page uses all element kinds with many of their attributes, the other is empty and relies
    // on the defaults. The second memo contains a real line break.
    const QString path = Write(kHead + R"(
  <report name="Report1" firstpage="Page2">
    <page name="Page1" size="A5" orientation="landscape">
      <text x="10" y="8.5" w="190" h="7" size="14" bold="1" align="center" color="#1F3A5F">Buchungsbestätigung</text>
      <memo name="qrlblNr" x="10" y="80" w="8" h="120" font="DejaVu Sans Mono" size="8" wrap="0" lineheight="4"/>
      <memo name="Multi" x="10" y="80" w="8" h="120">eins
zwei</memo>
      <bitmap name="Logo" x="1" y="1" w="2" h="2" fit="stretch"/>
      <line x1="10" y1="18" x2="200" y2="18" width="0.3"/>
      <rect x="10" y="78" w="190" h="124" fill="#EEEEEE" color="none"/>
    </page>
    <page name="Page2"/>
  </report>
</reportproject>
)");
    const auto reports = ReadReportFile(path);
    ASSERT_EQ(reports.size(), 1u);
    const TReport& report = *reports.front();
    // The file names the first page without its report, but the reader stores the full name in the
    // form that FindPage and SetGotoPage use.
    EXPECT_EQ(report.FirstPage, QStringLiteral("Report1.Page2"));
    ASSERT_EQ(report.Pages.size(), 2u);
    const TReportPage& page = *report.Pages.front();
    EXPECT_EQ(page.FullName, QStringLiteral("Report1.Page1"));
    EXPECT_EQ(page.Size.id(), QPageSize::A5);
    EXPECT_EQ(page.Orientation, QPageLayout::Landscape);
    // Items keep the order of the file, which the indexes below depend on.
    ASSERT_EQ(page.Items.size(), 6u);
    EXPECT_EQ(page.Items[0].Text, QStringLiteral("Buchungsbestätigung"));
    EXPECT_TRUE(page.Items[0].Bold);
    EXPECT_DOUBLE_EQ(page.Items[0].Rect.y(), 8.5);
    EXPECT_EQ(page.Items[0].Color, QColor(0x1F, 0x3A, 0x5F));
    EXPECT_EQ(page.Items[1].Kind, TReportKind::Memo);
    EXPECT_FALSE(page.Items[1].Wrap);
    EXPECT_DOUBLE_EQ(page.Items[1].LineHeight, 4);
    // The single line feed in the file comes back as carriage return and line feed.
    EXPECT_EQ(page.Items[2].Text, QStringLiteral("eins\r\nzwei"));
    EXPECT_EQ(page.Items[3].ImageFit, TReportItem::Fit::Stretch);
    EXPECT_EQ(page.Items[4].Kind, TReportKind::Line);
    // The colour "none" is stored as an invalid QColor, which tells a missing outline apart from a
    // black one.
    EXPECT_FALSE(page.Items[5].Color.isValid());
    EXPECT_TRUE(page.Item(QStringLiteral("QRLBLNR")));   // names without regard to case
}

// Two kinds of refusal are told apart. A file whose root, format or version does not fit gets the
// general message, even if it is not XML at all. Once the root is accepted, errors carry a line
// number and a detail.
TEST_F(ReportFiles, RefusesEveryOtherFileWithItsMessage)
{
    const QByteArray page = R"(<report name="Report1"><page name="Page1">)";
    const QByteArray end = "</page></report></reportproject>";
    struct Case {
        const char* what;
        QByteArray content;
        QString message;   // %1 is the file
    };
    // The arg call with three texts replaces all markers in one pass, so the "%1" passed as first
    // text stays in the result as a marker. The real path goes in later, when the case's file has
    // been written.
    const QString bad = QStringLiteral("Die Berichtsdatei \"%1\" ist fehlerhaft (Zeile %2): %3");
    const QString unsupported = QStringLiteral("Die Berichtsdatei \"%1\" hat kein unterstütztes Format.");
    const QList<Case> cases = {
        {"foreign binary", QByteArray("\x00\x01RAV\x02\xff", 6), unsupported},
        {"other root", "<?xml version=\"1.0\"?>\n<project/>", unsupported},
        {"other format", "<reportproject format=\"rave\" version=\"1\"/>", unsupported},
        {"other version", "<reportproject format=\"halvex-report\" version=\"2\"/>", unsupported},
        {"unknown element", kHead + page + "\n<label x=\"1\" y=\"1\" w=\"1\" h=\"1\"/>" + end,
         bad.arg("%1", "4", "unbekanntes Element <label>")},
        {"unknown attribute", kHead + page + "\n<text x=\"1\" y=\"1\" w=\"1\" h=\"1\" colour=\"#000000\"/>" + end,
         bad.arg("%1", "4", "unbekanntes Attribut \"colour\" in <text>")},
        {"missing size", kHead + page + "\n<memo name=\"a\" x=\"1\" y=\"1\" w=\"1\"/>" + end,
         bad.arg("%1", "4", "Attribut \"h\" fehlt in <memo>")},
        {"decimal comma", kHead + page + "\n<text x=\"1,5\" y=\"1\" w=\"1\" h=\"1\"/>" + end,
         bad.arg("%1", "4", "\"1,5\" ist keine Zahl (Attribut \"x\")")},
        {"negative width", kHead + page + "\n<rect x=\"1\" y=\"1\" w=\"-4\" h=\"1\"/>" + end,
         bad.arg("%1", "4", "negativer Wert -4 (Attribut \"w\")")},
        {"duplicate name", kHead + page + "\n<text name=\"qrlblKdWunsch\" x=\"1\" y=\"1\" w=\"1\" h=\"1\"/>\n"
                                          "<memo name=\"qrlblKDWunsch\" x=\"1\" y=\"1\" w=\"1\" h=\"1\"/>" + end,
         bad.arg("%1", "5", "der Name \"qrlblKDWunsch\" kommt auf der Seite \"Page1\" doppelt vor")},
        {"bad flag", kHead + page + "\n<text x=\"1\" y=\"1\" w=\"1\" h=\"1\" bold=\"yes\"/>" + end,
         bad.arg("%1", "4", "\"yes\" ist weder 0 noch 1 (Attribut \"bold\")")},
        {"unknown first page", kHead + "<report name=\"Report1\" firstpage=\"Page7\"><page name=\"Page1\"/>\n</report></reportproject>",
         bad.arg("%1", "4", "die erste Seite \"Page7\" gibt es nicht")},
        {"cut short", kHead + page, bad.arg("%1", "3", "die Datei endet vorzeitig")},
        {"text in a line", kHead + page + "\n<line x1=\"1\" y1=\"1\" x2=\"1\" y2=\"1\">x</line>" + end,
         bad.arg("%1", "4", "<line> darf keinen Inhalt haben")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = Write(c.content);
        EXPECT_EQ(Error(path).toStdString(), c.message.arg(path).toStdString());
    }
    // A file that does not exist has its own message, without a line number.
    const QString missing = m_dir.filePath(QStringLiteral("PrintQVD.rav"));
    EXPECT_EQ(Error(missing), QStringLiteral("Die Berichtsdatei \"%1\" wurde nicht gefunden.").arg(missing));
}

// A lookup has three outcomes: the component, null if the page has no such name, and an exception
// if the name exists but belongs to another kind.
TEST_F(ReportFiles, ComponentsAreFoundByKindAndMissingOnesAreNull)
{
    TReportProject project;
    project.SetProjectFile(Write(kHead + R"(<report name="Report1"><page name="Page1">
      <text name="qrlblAgentur" x="1" y="1" w="1" h="1">alt</text>
    </page></report></reportproject>)"));
    project.Open();
    TReportPage* page = project.FindPage(QStringLiteral("Report1.Page1"));
    ASSERT_TRUE(page);
    EXPECT_FALSE(project.FindPage(QStringLiteral("Report1.Page2")));
    EXPECT_FALSE(project.FindPage(QStringLiteral("Report2.Page1")));
    // The name is written in other case than in the file and still has to match.
    TReportItem* text = project.FindComponent(*page, QStringLiteral("qrlblagentur"), TReportKind::Text);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->Text, QStringLiteral("alt"));
    EXPECT_FALSE(project.FindComponent(*page, QStringLiteral("qrlblVorgang"), TReportKind::Text));
    try {
        // The component exists as a text field, so asking for a memo must throw. Returning null
        // would make a wrong layout look like one that simply lacks the field.
        project.FindComponent(*page, QStringLiteral("qrlblAgentur"), TReportKind::Memo);
        FAIL() << "no kind error";
    } catch (const EReportError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Die Komponente \"qrlblAgentur\" auf Report1.Page1 ist kein Memofeld."));
    }
    // Opening again forgets what was written.
    text->SetText(QStringLiteral("neu"));
    // Opening reads the file afresh, so the page is looked up again and the pointers taken before
    // are not used any more.
    project.Open();
    page = project.FindPage(QStringLiteral("Report1.Page1"));
    EXPECT_EQ(page->Item(QStringLiteral("qrlblAgentur"))->Text, QStringLiteral("alt"));
}

// The chain starts at the report's first page and follows the page set by SetGotoPage until there
// is none. Pages that nothing leads to are left out, as Page3 is here.
TEST_F(ReportFiles, PageChainFollowsTheFollowOnPages)
{
    TReportProject project;
    project.SetProjectFile(Write(kHead + R"(<report name="Report1">
      <page name="Page1"/><page name="Page2"/><page name="Page3"/><page name="Page9"/>
    </report></reportproject>)"));
    project.Open();
    auto page = [&](int n) { return project.FindPage(QStringLiteral("Report1.Page%1").arg(n)); };
    // Joins the names for a short comparison. An exception from PageChain passes through, which
    // the EXPECT_THROW below needs.
    auto chain = [&] {
        QStringList names;
        for (const TReportPage* p : project.PageChain(QStringLiteral("Report1")))
            names << p->Name;
        return names.join(u',');
    };
    // No first page is named in the file, so the chain begins with Page1, and without a follow-on
    // page it ends there too.
    EXPECT_EQ(chain(), QStringLiteral("Page1"));
    page(1)->SetGotoPage(QStringLiteral("Report1.Page2"));
    page(2)->SetGotoPage(QStringLiteral("Report1.Page9"));
    EXPECT_EQ(chain(), QStringLiteral("Page1,Page2,Page9"));
    page(9)->SetGotoPage(QStringLiteral("Report1.Page5"));   // no such page: the chain ends
    EXPECT_EQ(chain(), QStringLiteral("Page1,Page2,Page9"));
    // Now Page9 leads back to Page2, giving 1, 2, 9, 2 and so on. A loop has to throw, as
    // following it would never end.
    page(9)->SetGotoPage(QStringLiteral("Report1.Page2"));
    EXPECT_THROW(chain(), EReportError);
    EXPECT_THROW(project.PageChain(QStringLiteral("Report2")), EReportError);
}

// With HALVEX_REPORT_OUT set, the report goes to that folder as a PDF and a text dump, both named
// after the layout file: PrintQVD_DR.rav gives PrintQVD_DR.pdf and PrintQVD_DR.txt.
TEST_F(ReportFiles, OutputFolderGetsThePdfAndTheDump)
{
    TReportProject project;
    // Both pages have a bitmap called Sicherung, which is allowed because names need to be unique
    // within a page only. The first text has no name.
    project.SetProjectFile(Write(kHead + R"(<report name="Report1">
      <page name="Page1">
        <text x="10" y="10" w="100" h="8" size="12">Reisebestätigung</text>
        <text name="qrlblAgentur" x="10" y="20" w="100" h="6"/>
        <memo name="PeakMemo" x="10" y="30" w="100" h="30"/>
        <bitmap name="Sicherung" x="10" y="70" w="50" h="50"/>
      </page>
      <page name="Page2"><bitmap name="Sicherung" x="10" y="10" w="50" h="50"/></page>
    </report></reportproject>)", QStringLiteral("PrintQVD_DR.rav")));
    project.Open();
    TReportPage* one = project.FindPage(QStringLiteral("Report1.Page1"));
    TReportPage* two = project.FindPage(QStringLiteral("Report1.Page2"));
    project.FindComponent(*one, QStringLiteral("qrlblAgentur"), TReportKind::Text)->SetText(QStringLiteral("Agentur Süd"));
    project.FindComponent(*one, QStringLiteral("PeakMemo"), TReportKind::Memo)
        ->SetText(QStringLiteral("Reise GmbH\r\nHauptstr. 1 \\ Hof"));
    QImage image(80, 120, QImage::Format_RGB32);
    // A new QImage has undefined pixels until it is filled.
    image.fill(Qt::darkGreen);
    project.FindComponent(*two, QStringLiteral("Sicherung"), TReportKind::Bitmap)->SetImage(image);
    // Without this link the chain would end after the first page, and the second would be missing
    // from the PDF and the dump.
    one->SetGotoPage(two->FullName);

    QTemporaryDir out;
    qputenv("HALVEX_REPORT_OUT", out.path().toLocal8Bit());
    project.ExecuteReport(QStringLiteral("Report1"), TReportSystem{});
    // The variable belongs to the whole process. It is removed before the first assertion that can
    // leave the test, so that later tests do not write to a deleted folder.
    qunsetenv("HALVEX_REPORT_OUT");

    QFile dump(out.filePath(QStringLiteral("PrintQVD_DR.txt")));
    ASSERT_TRUE(dump.open(QIODevice::ReadOnly));
    // The dump lists named items, so the unnamed heading does not appear. Line breaks and
    // backslashes in values are escaped, which keeps each value on one line. A bitmap is given by
    // its size in pixels, and one without an image has nothing after the equals sign.
    EXPECT_EQ(QString::fromUtf8(dump.readAll()),
              QStringLiteral("file=PrintQVD_DR.rav\nreport=Report1\npages=Report1.Page1,Report1.Page2\n"
                             "[Report1.Page1]\nqrlblAgentur=Agentur Süd\nPeakMemo=Reise GmbH\\r\\nHauptstr. 1 \\\\ Hof\n"
                             "Sicherung=\n[Report1.Page2]\nSicherung=image 80x120\n"));
    QPdfDocument pdf;
    ASSERT_EQ(pdf.load(out.filePath(QStringLiteral("PrintQVD_DR.pdf"))), QPdfDocument::Error::None);
    ASSERT_EQ(pdf.pageCount(), 2);
    const QString text = pdf.getAllText(0).text();
    // The unnamed heading can be checked in the PDF only.
    EXPECT_TRUE(text.contains(QStringLiteral("Reisebestätigung"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Agentur Süd"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Hauptstr. 1"))) << text.toStdString();
    // No page size is given in the layout, so A4 applies: 210 mm / 25.4 * 72 is about 595.3
    // points.
    EXPECT_NEAR(pdf.pagePointSize(0).width(), 595.3, 1.0);   // A4
}

TEST_F(ReportFiles, WithoutAnOutputFolderTheReportOpensThePreview)
{
    TReportProject project;
    project.SetProjectFile(Write(kHead + R"(<report name="Report1"><page name="Page1">
      <text name="qrlblAgentur" x="10" y="10" w="100" h="8"/>
    </page><page name="Page2"/></report></reportproject>)"));
    project.Open();
    project.FindPage(QStringLiteral("Report1.Page1"))->SetGotoPage(QStringLiteral("Report1.Page2"));
    // A value set outside the test program would send the report to files, and no preview would
    // open.
    qunsetenv("HALVEX_REPORT_OUT");
    QString title;
    int pages = 0;
    bool maximized = false;
    // ExecuteReport does not return while the preview is open. The timer is therefore started
    // beforehand and fires inside the dialog's own event loop, where it notes what it sees and
    // closes the dialog.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        // Without a preview the noted values keep their defaults, and the expectations at the end
        // report it.
        if (!dialog)
            return;
        title = dialog->windowTitle();
        maximized = dialog->windowState().testFlag(Qt::WindowMaximized);
        if (auto* view = dialog->findChild<QPrintPreviewWidget*>())
            pages = view->pageCount();
        // This ends the event loop and lets ExecuteReport return.
        dialog->reject();
    });
    project.ExecuteReport(QStringLiteral("Report1"), TReportSystem{});
    EXPECT_EQ(title.toStdString(), "Druckvorschau");
    EXPECT_TRUE(maximized);
    // Two pages show that the preview follows the same page chain as the file output.
    EXPECT_EQ(pages, 2);
}

}  // namespace
