#include "report/report_project.h"

#include <cmath>

#include <QBuffer>
#include <QLocale>
#include <QFileInfo>
#include <QSet>
#include <QXmlStreamReader>

#include "platform/checked_read.h"
#include "platform/errors.h"

namespace {

const QString kFormat = QStringLiteral("halvex-report");
const QString kVersion = QStringLiteral("1");

QString NotFoundText(const QString& path)
{
    return QStringLiteral("Die Berichtsdatei \"%1\" wurde nicht gefunden.").arg(path);
}

QString UnsupportedText(const QString& path)
{
    return QStringLiteral("Die Berichtsdatei \"%1\" hat kein unterstütztes Format.").arg(path);
}

// Reads one file; every fault raises with the file and the line.
class TLayoutReader {
public:
    explicit TLayoutReader(const QString& path) : m_path(path) {}

    std::vector<std::unique_ptr<TReport>> Read()
    {
        if (!QFileInfo::exists(m_path))
            throw EReportError(NotFoundText(m_path));
        std::optional<QByteArray> bytes;
        try {
            bytes = ReadCheckedFile(m_path, TFileKind::Layout);
        } catch (const PlatformError& e) {
            throw EReportError(e.message());
        }
        if (!bytes)
            throw EReportError(QStringLiteral("Die Berichtsdatei \"%1\" kann nicht gelesen werden.").arg(m_path));
        QBuffer buffer(&*bytes);
        buffer.open(QIODevice::ReadOnly);
        m_xml.setDevice(&buffer);
        ReadRoot();
        return std::move(m_reports);
    }

private:
    [[noreturn]] void Fail(const QString& what)
    {
        throw EReportError(QStringLiteral("Die Berichtsdatei \"%1\" ist fehlerhaft (Zeile %2): %3")
                               .arg(m_path)
                               .arg(m_xml.lineNumber())
                               .arg(what));
    }

    // The next start or end element; text between elements must be blank.
    QXmlStreamReader::TokenType Next()
    {
        while (true) {
            const auto token = m_xml.readNext();
            switch (token) {
            case QXmlStreamReader::StartElement:
            case QXmlStreamReader::EndElement:
            case QXmlStreamReader::EndDocument:
                return token;
            case QXmlStreamReader::Invalid:
                FailSyntax();
            case QXmlStreamReader::Characters:
                if (!m_xml.isWhitespace())
                    Fail(QStringLiteral("Text außerhalb eines Elements"));
                break;
            case QXmlStreamReader::DTD:
            case QXmlStreamReader::EntityReference:
                Fail(QStringLiteral("Dokumenttyp-Angaben sind nicht erlaubt"));
            default:
                break;   // declaration, comments, processing instructions
            }
        }
    }

    [[noreturn]] void FailSyntax()
    {
        if (m_xml.error() == QXmlStreamReader::PrematureEndOfDocumentError)
            Fail(QStringLiteral("die Datei endet vorzeitig"));
        Fail(QStringLiteral("kein gültiges XML"));
    }

    void ReadRoot()
    {
        // Up to the root element, anything that is not our XML is another format.
        auto token = m_xml.readNext();
        while (token != QXmlStreamReader::StartElement) {
            if (token == QXmlStreamReader::Invalid || token == QXmlStreamReader::EndDocument ||
                (token == QXmlStreamReader::Characters && !m_xml.isWhitespace()))
                throw EReportError(UnsupportedText(m_path));
            token = m_xml.readNext();
        }
        if (m_xml.name() != u"reportproject")
            NotSupported();
        const auto attrs = m_xml.attributes();
        if (attrs.value(QStringLiteral("format")) != kFormat || attrs.value(QStringLiteral("version")) != kVersion)
            NotSupported();
        CheckAttributes({QStringLiteral("format"), QStringLiteral("version")}, {});
        while (Next() == QXmlStreamReader::StartElement) {
            if (m_xml.name() != u"report")
                UnknownElement();
            ReadReport();
        }
        if (Next() != QXmlStreamReader::EndDocument)
            Fail(QStringLiteral("Inhalt nach dem Ende des Berichtsprojekts"));
    }

    [[noreturn]] void NotSupported()
    {
        if (m_xml.hasError())
            FailSyntax();
        throw EReportError(UnsupportedText(m_path));
    }

    [[noreturn]] void UnknownElement()
    {
        Fail(QStringLiteral("unbekanntes Element <%1>").arg(m_xml.name().toString()));
    }

    // Refuses attributes outside allowed and requires those of required.
    void CheckAttributes(const QStringList& allowed, const QStringList& required)
    {
        const auto attrs = m_xml.attributes();
        for (const auto& attr : attrs) {
            if (!allowed.contains(attr.name().toString()))
                Fail(QStringLiteral("unbekanntes Attribut \"%1\" in <%2>")
                         .arg(attr.name().toString(), m_xml.name().toString()));
        }
        for (const QString& name : required) {
            if (!attrs.hasAttribute(name))
                Fail(QStringLiteral("Attribut \"%1\" fehlt in <%2>").arg(name, m_xml.name().toString()));
        }
    }

    QString Attr(const char16_t* name, const QString& fallback = {}) const
    {
        const auto attrs = m_xml.attributes();
        return attrs.hasAttribute(QString::fromUtf16(name)) ? attrs.value(QString::fromUtf16(name)).toString() : fallback;
    }

    double Number(const char16_t* name, double fallback, bool mayBeNegative = false)
    {
        const auto attrs = m_xml.attributes();
        if (!attrs.hasAttribute(QString::fromUtf16(name)))
            return fallback;
        const QString text = attrs.value(QString::fromUtf16(name)).toString();
        bool ok = false;
        const double value = QLocale::c().toDouble(text, &ok);
        if (!ok || !std::isfinite(value))
            Fail(QStringLiteral("\"%1\" ist keine Zahl (Attribut \"%2\")").arg(text, QString::fromUtf16(name)));
        if (value < 0 && !mayBeNegative)
            Fail(QStringLiteral("negativer Wert %1 (Attribut \"%2\")").arg(text, QString::fromUtf16(name)));
        return value;
    }

    bool Flag(const char16_t* name, bool fallback)
    {
        const QString text = Attr(name, fallback ? QStringLiteral("1") : QStringLiteral("0"));
        if (text == u"1")
            return true;
        if (text == u"0")
            return false;
        Fail(QStringLiteral("\"%1\" ist weder 0 noch 1 (Attribut \"%2\")").arg(text, QString::fromUtf16(name)));
    }

    QColor Color(const char16_t* name, const QColor& fallback)
    {
        const QString text = Attr(name);
        if (text.isEmpty())
            return fallback;
        if (text == u"none")
            return {};
        const QColor color = QColor::fromString(text);
        if (!text.startsWith(u'#') || !color.isValid())
            Fail(QStringLiteral("\"%1\" ist keine Farbe (Attribut \"%2\")").arg(text, QString::fromUtf16(name)));
        return color;
    }

    // One of the allowed words; the index of it.
    int Choice(const char16_t* name, const QStringList& words, int fallback)
    {
        const QString text = Attr(name);
        if (text.isEmpty() && !m_xml.attributes().hasAttribute(QString::fromUtf16(name)))
            return fallback;
        const int index = static_cast<int>(words.indexOf(text));
        if (index < 0)
            Fail(QStringLiteral("\"%1\" ist für \"%2\" nicht erlaubt").arg(text, QString::fromUtf16(name)));
        return index;
    }

    QString Name(bool required)
    {
        const QString name = Attr(u"name");
        if (required && name.isEmpty())
            Fail(QStringLiteral("leerer Name in <%1>").arg(m_xml.name().toString()));
        if (name.contains(u'.'))
            Fail(QStringLiteral("der Name \"%1\" enthält einen Punkt").arg(name));
        return name;
    }

    void ReadReport()
    {
        CheckAttributes({QStringLiteral("name"), QStringLiteral("firstpage")}, {QStringLiteral("name")});
        auto report = std::make_unique<TReport>();
        report->Name = Name(true);
        for (const auto& other : m_reports) {
            if (other->Name.compare(report->Name, Qt::CaseInsensitive) == 0)
                Fail(QStringLiteral("der Bericht \"%1\" ist doppelt").arg(report->Name));
        }
        const QString firstPage = Attr(u"firstpage");
        while (Next() == QXmlStreamReader::StartElement) {
            if (m_xml.name() != u"page")
                UnknownElement();
            ReadPage(*report);
        }
        if (report->Pages.empty())
            Fail(QStringLiteral("der Bericht \"%1\" hat keine Seite").arg(report->Name));
        if (firstPage.isEmpty()) {
            report->FirstPage = report->Pages.front()->FullName;
        } else {
            report->FirstPage = report->Name + u'.' + firstPage;
            if (!report->Page(report->FirstPage))
                Fail(QStringLiteral("die erste Seite \"%1\" gibt es nicht").arg(firstPage));
        }
        m_reports.push_back(std::move(report));
    }

    void ReadPage(TReport& report)
    {
        CheckAttributes({QStringLiteral("name"), QStringLiteral("size"), QStringLiteral("orientation"),
                         QStringLiteral("gotopage")},
                        {QStringLiteral("name")});
        auto page = std::make_unique<TReportPage>();
        page->Name = Name(true);
        page->FullName = report.Name + u'.' + page->Name;
        if (report.Page(page->FullName))
            Fail(QStringLiteral("die Seite \"%1\" ist doppelt").arg(page->Name));
        static const QList<QPageSize::PageSizeId> sizes = {QPageSize::A4, QPageSize::A5, QPageSize::Letter};
        page->Size = QPageSize(sizes.at(Choice(u"size", {QStringLiteral("A4"), QStringLiteral("A5"),
                                                         QStringLiteral("Letter")}, 0)));
        page->Orientation = Choice(u"orientation", {QStringLiteral("portrait"), QStringLiteral("landscape")}, 0) == 0
                                ? QPageLayout::Portrait
                                : QPageLayout::Landscape;
        const QString gotoPage = Attr(u"gotopage");
        if (!gotoPage.isEmpty())
            page->SetGotoPage(report.Name + u'.' + gotoPage);
        QSet<QString> names;
        while (Next() == QXmlStreamReader::StartElement) {
            TReportItem item = ReadItem();
            if (!item.Name.isEmpty()) {
                const QString key = item.Name.toLower();
                if (names.contains(key))
                    Fail(QStringLiteral("der Name \"%1\" kommt auf der Seite \"%2\" doppelt vor")
                             .arg(item.Name, page->Name));
                names.insert(key);
            }
            page->Items.push_back(std::move(item));
        }
        report.Pages.push_back(std::move(page));
    }

    void ReadBox(TReportItem& item)
    {
        item.Rect = QRectF(Number(u"x", 0), Number(u"y", 0), Number(u"w", 0), Number(u"h", 0));
    }

    void ReadFont(TReportItem& item)
    {
        item.FontFamily = Attr(u"font", item.FontFamily);
        item.FontSize = Number(u"size", item.FontSize);
        if (item.FontSize <= 0)
            Fail(QStringLiteral("die Schriftgröße muss größer als 0 sein"));
        item.Bold = Flag(u"bold", false);
        item.Italic = Flag(u"italic", false);
        item.Underline = Flag(u"underline", false);
        item.Color = Color(u"color", Qt::black);
        if (!item.Color.isValid())
            Fail(QStringLiteral("eine Schrift braucht eine Farbe"));
        static const QList<Qt::Alignment> h = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
        static const QList<Qt::Alignment> v = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
        item.HAlign = h.at(Choice(u"align", {QStringLiteral("left"), QStringLiteral("center"), QStringLiteral("right")}, 0));
        const int vDefault = item.Kind == TReportKind::Memo ? 0 : 1;
        item.VAlign = v.at(Choice(u"valign", {QStringLiteral("top"), QStringLiteral("middle"), QStringLiteral("bottom")},
                                  vDefault));
        item.Clip = Flag(u"clip", true);
    }

    TReportItem ReadItem()
    {
        static const QStringList box = {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("w"), QStringLiteral("h")};
        static const QStringList font = {QStringLiteral("font"),  QStringLiteral("size"),      QStringLiteral("bold"),
                                         QStringLiteral("italic"), QStringLiteral("underline"), QStringLiteral("color"),
                                         QStringLiteral("align"),  QStringLiteral("valign"),    QStringLiteral("clip")};
        TReportItem item;
        const QString element = m_xml.name().toString();
        bool hasText = false;
        if (element == u"text" || element == u"memo") {
            const bool memo = element == u"memo";
            item.Kind = memo ? TReportKind::Memo : TReportKind::Text;
            QStringList allowed = box + font + QStringList{QStringLiteral("name")};
            if (memo)
                allowed << QStringLiteral("wrap") << QStringLiteral("lineheight");
            CheckAttributes(allowed, box);
            item.Name = Name(false);
            ReadBox(item);
            ReadFont(item);
            if (memo) {
                item.Wrap = Flag(u"wrap", true);
                item.LineHeight = Number(u"lineheight", 0);
            }
            hasText = true;
        } else if (element == u"bitmap") {
            CheckAttributes(box + QStringList{QStringLiteral("name"), QStringLiteral("fit")}, box);
            item.Kind = TReportKind::Bitmap;
            item.Name = Name(false);
            ReadBox(item);
            item.ImageFit = static_cast<TReportItem::Fit>(
                Choice(u"fit", {QStringLiteral("aspect"), QStringLiteral("stretch"), QStringLiteral("none")}, 0));
        } else if (element == u"line") {
            static const QStringList ends = {QStringLiteral("x1"), QStringLiteral("y1"), QStringLiteral("x2"),
                                             QStringLiteral("y2")};
            CheckAttributes(ends + QStringList{QStringLiteral("width"), QStringLiteral("color")}, ends);
            item.Kind = TReportKind::Line;
            item.Line = QLineF(Number(u"x1", 0), Number(u"y1", 0), Number(u"x2", 0), Number(u"y2", 0));
            item.PenWidth = Number(u"width", item.PenWidth);
            item.Color = Color(u"color", Qt::black);
        } else if (element == u"rect") {
            CheckAttributes(box + QStringList{QStringLiteral("width"), QStringLiteral("color"), QStringLiteral("fill")},
                            box);
            item.Kind = TReportKind::Rect;
            ReadBox(item);
            item.PenWidth = Number(u"width", item.PenWidth);
            item.Color = Color(u"color", Qt::black);
            item.Fill = Color(u"fill", QColor());
        } else {
            UnknownElement();
        }
        if (hasText) {
            const auto token = m_xml.readNext();
            if (token == QXmlStreamReader::Characters) {
                item.Text = m_xml.text().toString();
                if (m_xml.readNext() != QXmlStreamReader::EndElement)
                    Fail(QStringLiteral("<%1> darf nur Text enthalten").arg(element));
            } else if (token != QXmlStreamReader::EndElement) {
                if (token == QXmlStreamReader::Invalid)
                    FailSyntax();
                Fail(QStringLiteral("<%1> darf nur Text enthalten").arg(element));
            }
            // A memo written on several lines of the file keeps the breaks as CR LF.
            item.Text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            item.Text.replace(u'\n', QStringLiteral("\r\n"));
        } else {
            auto token = m_xml.readNext();
            while (token == QXmlStreamReader::Comment ||
                   (token == QXmlStreamReader::Characters && m_xml.isWhitespace()))
                token = m_xml.readNext();
            if (token == QXmlStreamReader::Invalid)
                FailSyntax();
            if (token != QXmlStreamReader::EndElement)
                Fail(QStringLiteral("<%1> darf keinen Inhalt haben").arg(element));
        }
        return item;
    }

    QString m_path;
    QXmlStreamReader m_xml;
    std::vector<std::unique_ptr<TReport>> m_reports;
};

}  // namespace

QString ReportKindName(TReportKind kind)
{
    switch (kind) {
    case TReportKind::Text:
        return QStringLiteral("Textfeld");
    case TReportKind::Memo:
        return QStringLiteral("Memofeld");
    case TReportKind::Bitmap:
        return QStringLiteral("Bildfeld");
    case TReportKind::Line:
        return QStringLiteral("Linie");
    case TReportKind::Rect:
        return QStringLiteral("Rahmen");
    }
    return {};
}

TReportItem* TReportPage::Item(const QString& name)
{
    for (TReportItem& item : Items) {
        if (!item.Name.isEmpty() && item.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &item;
    }
    return nullptr;
}

const TReportItem* TReportPage::Item(const QString& name) const
{
    return const_cast<TReportPage*>(this)->Item(name);
}

QPageLayout TReportPage::Layout() const
{
    return QPageLayout(Size, Orientation, QMarginsF(), QPageLayout::Millimeter);
}

TReportPage* TReport::Page(const QString& fullName) const
{
    for (const auto& page : Pages) {
        if (page->FullName.compare(fullName, Qt::CaseInsensitive) == 0)
            return page.get();
    }
    return nullptr;
}

std::vector<std::unique_ptr<TReport>> ReadReportFile(const QString& path)
{
    return TLayoutReader(path).Read();
}

void TReportProject::Open()
{
    m_reports.clear();
    m_open = false;
    m_reports = ReadReportFile(m_file);
    m_open = true;
}

void TReportProject::Close()
{
    m_reports.clear();
    m_open = false;
}

TReport* TReportProject::Report(const QString& name) const
{
    for (const auto& report : m_reports) {
        if (report->Name.compare(name, Qt::CaseInsensitive) == 0)
            return report.get();
    }
    return nullptr;
}

TReportPage* TReportProject::FindPage(const QString& dotted) const
{
    const qsizetype dot = dotted.indexOf(u'.');
    if (dot < 0)
        return nullptr;
    const TReport* report = Report(dotted.left(dot));
    return report ? report->Page(dotted) : nullptr;
}

TReportItem* TReportProject::FindComponent(TReportPage& page, const QString& name, TReportKind kind) const
{
    TReportItem* item = page.Item(name);
    if (item && item->Kind != kind)
        throw EReportError(QStringLiteral("Die Komponente \"%1\" auf %2 ist kein %3.")
                               .arg(name, page.FullName, ReportKindName(kind)));
    return item;
}

std::vector<const TReportPage*> TReportProject::PageChain(const QString& reportName) const
{
    const TReport* report = Report(reportName);
    if (!report)
        throw EReportError(QStringLiteral("Bericht \"%1\" nicht gefunden.").arg(reportName));
    std::vector<const TReportPage*> chain;
    const TReportPage* page = report->Page(report->FirstPage);
    while (page) {
        for (const TReportPage* seen : chain) {
            if (seen == page)
                throw EReportError(QStringLiteral("Die Seitenfolge von %1 enthält eine Schleife (%2).")
                                       .arg(report->Name, page->FullName));
        }
        chain.push_back(page);
        page = page->GotoPage().isEmpty() ? nullptr : report->Page(page->GotoPage());
    }
    return chain;
}
