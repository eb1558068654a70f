/*
 * Puts booking texts into the named components of a report layout and runs the report. Each
 * printout creates the closer, opens its layout file, finds its pages, writes through
 * TComponentWriter and calls ExecuteReport last. MaskTextsOf turns the mask value into plain
 * strings and MaskPrintTexts pairs those with component names for PrintMask, while the two
 * confirmation printouts read the parsed response directly. They share RvProject1, RvSystem1 and
 * MissingComponents, so one print has to finish before the next starts on the same object.
 * Returning or throwing before ExecuteReport means that nothing is printed.
 */
#include "booking/print_qvd.h"

#include "booking/booking_mask.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QUrl>

#include "platform/errors.h"
#include "platform/http_client.h"
#include "shell/sign_on.h"
#include "xmlclient/http_downloads.h"
#include "xmlclient/info_requests.h"
#include "xmlclient/string_routines.h"

namespace {

const QString kReport = QStringLiteral("Report1");
// Components are looked up by page and short name; the page's full name is used where a report
// needs a start page or a jump target.
const QString kPage1 = QStringLiteral("Report1.Page1");

// The grid columns 1 to 12 of the services grid, by the suffix of their components.
const std::array<const char*, 12> kServiceSuffixes = {"M",   "Anf",  "Leistung", "Ub",  "Ub2", "Bel",
                                                      "Anz", "Hin",  "Rueck",    "Zuo", "S",   "Preis"};
// Index is the grid column minus 1: traveller 2, column 3 is written to "qrlblPers2Alter".
const std::array<const char*, 4> kTravellerSuffixes = {"Anr", "Name", "Alter", "Preis"};

// Writes texts into the components of an open project; a component the file lacks is noted and
// left out.
class TComponentWriter {
public:
    // Keeps references to both arguments, so the writer has to stay within the lifetime of the
    // project and of the list.
    TComponentWriter(TReportProject& project, QStringList& missing) : m_project(project), m_missing(missing) {}

    // Looks a component up by page, name and kind. On a miss it adds the full name to the list
    // once, however often it is asked for, and returns null; callers have to test the result.
    TReportItem* Find(TReportPage& page, const QString& name, TReportKind kind)
    {
        TReportItem* item = m_project.FindComponent(page, name, kind);
        if (!item) {
            const QString full = page.FullName + u'.' + name;
            if (!m_missing.contains(full))
                m_missing << full;
        }
        return item;
    }
    // A missing component is skipped, so a layout file with fewer fields still prints the rest.
    void Set(TReportPage& page, const QString& name, TReportKind kind, const QString& text)
    {
        if (TReportItem* item = Find(page, name, kind))
            item->SetText(text);
    }
    void Text(TReportPage& page, const QString& name, const QString& text) { Set(page, name, TReportKind::Text, text); }
    void Memo(TReportPage& page, const QString& name, const QString& text) { Set(page, name, TReportKind::Memo, text); }
    void Image(TReportPage& page, const QString& name, const QImage& image)
    {
        // Uses the same lookup as the texts, so a layout without the bitmap is noted in the same
        // list.
        if (TReportItem* item = Find(page, name, TReportKind::Bitmap))
            item->SetImage(image);
    }

private:
    TReportProject& m_project;
    QStringList& m_missing;
};

QString Value(const TVembaList* list, const QString& name)
{
    return TQVDResponse::ValueOf(list, name);
}

// The lines of a line list joined with CR LF; empty when there is no list.
QString JoinedLines(const TStringList* lines)
{
    return lines ? lines->ToStringList().join(kCRLF) : QString();
}

// The lines decoded and joined, each after a line break once the text has any.
QString DecodedLines(const TStringList& lines)
{
    // Leading empty lines vanish because no break is added while the text is still empty, whereas
    // later ones stay: "", "A", "", "B" becomes "A", an empty line and "B".
    QString text;
    for (const QString& line : lines.ToStringList()) {
        if (!text.isEmpty())
            text += kCRLF;
        text += HtmlDecode(line);
    }
    return text;
}

// Memo texts of the notes frame come with LF; the printout uses the mask's CR LF.
QString WithCRLF(QString text)
{
    // CR LF is first reduced to LF; otherwise the second replacement would turn an existing CR LF
    // into CR CR LF.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\n', kCRLF);
    return text;
}

}  // namespace

// ---- Mask printout ----

std::vector<TMaskPrintText> MaskPrintTexts(const TQVDMaskTexts& m)
{
    // Only builds the list and touches no report, so the pairing of names and texts does not
    // depend on a layout file. Every entry is listed even when its text is empty, which blanks
    // whatever the layout holds there.
    std::vector<TMaskPrintText> texts;
    auto text = [&](const char* name, const QString& value) {
        texts.push_back({QString::fromLatin1(name), TReportKind::Text, value});
    };
    text("qrlblExpedient", m.dfExpedient);
    text("qrlblAgenturname", m.dfAgenturName);
    text("qrlblReferenz", m.dfReferenz);
    text("qrlblEingang", m.dfEingang);
    text("qrlblAnmeldungsNr", m.dfAnmeldungsnr);
    text("qrlblStatus1", m.dfStatus);
    // The status line is decoded here, unlike the other head fields, which go out as they are.
    text("qrlblStatus2", HtmlDecode(m.stStatus));
    text("qrlblAktion", m.dfAktion);
    text("qrlblVA", m.cmbVA);
    text("qrlblReiseArt", m.dfReiseArt);
    text("qrlblPers", m.dfPers);
    text("qrlblEXP", m.dfEXP);
    text("qrlblBerater", m.dfBerater);
    text("qrlblAgentur", m.dfAgentur);
    // The space is added even when the second part is empty.
    text("qrlblVorgang", m.dfVorgang + u' ' + m.dfVorgang2);
    text("qrlblMfz", m.dfCommand);
    // Names are built from row and column suffix: row 2, column 3 reads grdLeistungen[1][2] and is
    // written to "qrlblLeist2Leistung". A change to the suffix table therefore changes which
    // components are filled.
    for (int row = 1; row <= 8; ++row) {
        for (int column = 1; column <= 12; ++column) {
            texts.push_back({QStringLiteral("qrlblLeist%1%2").arg(row).arg(QLatin1String(kServiceSuffixes[column - 1])),
                             TReportKind::Text, m.grdLeistungen[row - 1][column - 1]});
        }
    }
    // Line breaks are unified before decoding, so a break that only appears through decoding is
    // not converted.
    texts.push_back({QStringLiteral("PeakMemo"), TReportKind::Memo, HtmlDecode(WithCRLF(m.memQVDVAHinweis))});
    for (int n = 1; n <= 8; ++n) {
        // Odd travellers come from the first grid, even ones from the second, two to a row: n = 3
        // gives grid 1, row (3 + 1) / 2 = 2, and n = 4 gives grid 2, row 5 / 2 = 2.
        const auto& grid = n % 2 == 1 ? m.grdPersonen1 : m.grdPersonen2;
        const int row = (n + 1) / 2;
        for (int column = 1; column <= 4; ++column) {
            texts.push_back({QStringLiteral("qrlblPers%1%2").arg(n).arg(QLatin1String(kTravellerSuffixes[column - 1])),
                             TReportKind::Text, grid[row - 1][column - 1]});
        }
    }
    text("qrlblKDWunsch", m.dfKDWunsch);
    text("qrlblGesamt", m.dfGes);
    text("qrlblName", m.dfName);
    text("qrlblVorname", m.dfVorname);
    text("qrlblStrasse", m.dfStrasse);
    text("qrlblPLZ", m.dfPLZ);
    text("qrlblOrt", m.dfOrt);
    text("qrlblZusatz", m.dfZusatz);
    text("qrlblTelefon", m.dfTelefon);
    text("qrlblBem", m.dfBem);
    text("qrlblEMail", m.dfEmail);
    text("qrlblFax", m.dfFax);
    text("qrlblMobil", m.dfMobil);
    text("qrlblCCMA", m.dfCCMA);
    text("qrlblCCBem", m.dfCCRemark);
    text("qrlblCCStatus", m.cmbCCStatus);
    return texts;
}

// ---- Confirmation rules ----

QString FormatDetailPrice(const QString& Field)
{
    // A shorter field has no complete cents part, and the cut at size - 8 further down needs at
    // least eight characters.
    if (Field.size() < 8)
        return {};
    // Padding around the digits is accepted; a space between them fails the digit check below.
    const QString cents = Field.right(8).trimmed();
    if (cents.isEmpty())
        return {};
    // Compares with '0' to '9' directly, so digits of other scripts and a sign within the last
    // eight characters give an empty price.
    for (const QChar c : cents) {
        if (c < u'0' || c > u'9')
            return {};
    }
    // At most eight digits arrive here, so the conversion cannot overflow.
    const qint64 amount = cents.toLongLong();
    if (amount == 0)
        return {};
    const QLocale locale;
    // Whole units and cents are formatted separately to keep the two decimals without floating
    // point: 123405 gives 1234 and 5, and the 5 is padded to "05". The grouping and decimal signs
    // come from the default locale.
    QString price = locale.toString(amount / 100) + locale.decimalPoint() +
                    QStringLiteral("%1").arg(amount % 100, 2, 10, QLatin1Char('0'));
    // The sign is searched for in the part before the cents: six spaces, "-" and "00000050" give
    // "-0,50" with a German locale.
    if (Field.left(Field.size() - 8).contains(u'-'))
        price.prepend(u'-');
    return price;
}

TConfirmDetailRow ParseDetailLine(const QString& Line)
{
    // Offsets count from 0. mid() returns what is there, so a short line gives short or empty
    // fields instead of an error: with 70 characters the price part has 5 and FormatDetailPrice
    // returns an empty text. Padding spaces stay in the other fields.
    TConfirmDetailRow row;
    row.Nr = Line.mid(0, 2);
    row.Anr = Line.mid(2, 1);
    row.Name = Line.mid(3, 20);
    row.Alter = Line.mid(23, 2);
    row.Leistung = Line.mid(25, 40);
    row.Preis = FormatDetailPrice(Line.mid(65, 15));
    return row;
}

std::vector<TConfirmDetailRow> ParseDetailLines(const TQVDResponse& Response)
{
    // A response without a confirmation or without detail lines gives no rows, and the column
    // memos then keep their layout text.
    std::vector<TConfirmDetailRow> rows;
    if (!Response.Confirm || !Response.Confirm->DetailLines)
        return rows;
    // An empty line becomes a row of empty fields, so the row count equals the line count.
    for (const QString& line : Response.Confirm->DetailLines->ToStringList())
        rows.push_back(ParseDetailLine(line));
    return rows;
}

QString FormatConfirmDate(const QString& Text)
{
    if (Text.size() < 6)
        return Text;
    // "050724" becomes "05.07.2024". Characters after the sixth are dropped, and the three parts
    // are inserted in one pass, so a "%" in the text is not taken as a placeholder.
    return QStringLiteral("%1.%2.20%3").arg(Text.mid(0, 2), Text.mid(2, 2), Text.mid(4, 2));
}

bool CertificateListed(const QStringList* Certificates, const QString& Toc)
{
    // An empty code would otherwise search for the bare ending ".jpg,".
    if (!Certificates || Toc.isEmpty())
        return false;
    const QString names = Certificates->join(kCRLF).toLower();
    const QString file = Toc.toLower() + QStringLiteral(".jpg,");
    // The comma in front makes the whole file name count: "AB" is not found in "xab.jpg,", but is
    // found in "xab.jpg,ab.jpg,". Both sides are lower case, so the spelling of the code does not
    // matter.
    return names.startsWith(file) || names.contains(u',' + file);
}

QString CertificateUrl(const QString& Toc)
{
    // The code is percent-encoded so that it stays one path segment: "A B" becomes "A%20B.jpg",
    // and a slash would become "%2F". Its case is kept, although the list check ignores case.
    return HttpUrl(CertificateHost(),
                   QStringLiteral("/s_schein/") + QString::fromLatin1(QUrl::toPercentEncoding(Toc)) +
                       QStringLiteral(".jpg"));
}

QImage LoadCertificate(const QString& Toc, const QStringList* Certificates)
{
    // An operator that is not listed ends here, before any download.
    if (!CertificateListed(Certificates, Toc))
        return {};
    QByteArray data;
    QString status;
    DownloadStream(CertificateUrl(Toc), data, status);
    QImage image;
    // Naming the format makes an image of another type fail too. Empty data and undecodable data
    // lead to the same error, which passes through the confirmation printouts before they execute
    // their report.
    if (data.isEmpty() || !image.loadFromData(data, "JPG"))
        throw PlatformError(kCertificateFailedText.arg(Toc + QStringLiteral(".jpg")));
    return image;
}

QString OperatorAddressText(const TVembaList& Description)
{
    QString text = Description.GetValue(QStringLiteral("cde"));
    // Only the first sub-item is used as the address; null stands for no sub-items or for a first
    // one of another type.
    const TVembaList* address =
        Description.SubItems && !Description.SubItems->IsEmpty() ? Description.SubItems->ItemAs<TVembaList>(0) : nullptr;
    if (!address)
        return text;
    // The third line is built as in "D-12345 Ort"; the hyphen and the space are written even when
    // a part is empty.
    text += kCRLF + address->GetValue(QStringLiteral("str")) + kCRLF + address->GetValue(QStringLiteral("cny")) +
            u'-' + address->GetValue(QStringLiteral("zip")) + u' ' + address->GetValue(QStringLiteral("cty"));
    return text;
}

QString CustomerAddressText(const TVembaList& c)
{
    // Two line breaks after the street make the empty line above the postcode.
    return c.GetValue(QStringLiteral("pre")) + u' ' + c.GetValue(QStringLiteral("sur")) + kCRLF +
           c.GetValue(QStringLiteral("str")) + kCRLF + kCRLF + c.GetValue(QStringLiteral("zip")) + u' ' +
           c.GetValue(QStringLiteral("cty"));
}

bool IsAmbraConfirmation(const TQVDResponse& Response)
{
    // Searches the raw answer text, not the parsed parts. The text is lower-cased first, so the
    // search string must stay in lower case.
    return Response.Raw.toLower().contains(QStringLiteral("mask typ=\""));
}

// ---- Printouts ----

TQVDPrint::TQVDPrint()
    : Folder(QCoreApplication::applicationDirPath()), Now([] { return QDateTime::currentDateTime(); })
{
}

// Callers create their TReportProjectCloser before this call, so that leaving the printout early
// or by an exception still runs it. The list of missing components starts empty and so describes
// the latest printout.
void TQVDPrint::OpenProject(const QString& fileName)
{
    MissingComponents.clear();
    RvProject1.SetProjectFile(QDir(Folder).filePath(fileName));
    RvSystem1.DefaultDestination = TReportSystem::Destination::Preview;
    RvSystem1.ShowStatus = false;
    RvProject1.Open();
}

void TQVDPrint::PrintMask(const TQVDMaskTexts& Mask, QWidget* Parent)
{
    TReportProjectCloser closer(RvProject1);
    OpenProject(kMaskReportFile);
    TReportPage* page = RvProject1.FindPage(kPage1);
    // A layout without this page ends the printout silently; the page is not added to
    // MissingComponents.
    if (!page)
        return;
    TComponentWriter writer(RvProject1, MissingComponents);
    const std::vector<TMaskPrintText> texts = MaskPrintTexts(Mask);
    // Runs parallel to texts, with a null entry for each component not found. Both loops have to
    // keep the same index, so misses are stored rather than skipped.
    std::vector<TReportItem*> items;
    for (const TMaskPrintText& text : texts)
        items.push_back(writer.Find(*page, text.Name, text.Kind));
    for (size_t i = 0; i < texts.size(); ++i) {
        if (items[i])
            items[i]->SetText(texts[i].Text);
    }
    RvProject1.ExecuteReport(kReport, RvSystem1, Parent);
}

void TQVDPrint::PrintBestaetigung(const TQVDResponse& Response, const THalvexSession& Session, QWidget* Parent)
{
    // The layout depends on the answer alone; both branches take the same arguments and open their
    // own file.
    if (IsAmbraConfirmation(Response))
        PrintConfirmationAmbra(Response, Session, Parent);
    else
        PrintConfirmation(Response, Session, Parent);
}

void TQVDPrint::PrintConfirmation(const TQVDResponse& Response, const THalvexSession& Session, QWidget* Parent)
{
    TReportProjectCloser closer(RvProject1);
    OpenProject(kConfirmationReportFile);
    TReportPage* page = RvProject1.FindPage(kPage1);
    // May be null: the second page is needed only for the certificate.
    TReportPage* page2 = RvProject1.FindPage(QStringLiteral("Report1.Page2"));
    if (!page)
        return;
    TComponentWriter w(RvProject1, MissingComponents);
    const TQVDRespConfirm* confirm = Response.Confirm.get();

    // This code is used twice, for the address request here and for the certificate further down.
    const QString toc = Value(Response.Operator.get(), QStringLiteral("toc"));
    TVembaList description(QStringLiteral("toc"), QStringLiteral("address"));
    // Has to come before OperatorAddressText, which reads the description handed over here to be
    // filled.
    GetInfoDescription(Session.FHeader, QStringLiteral("description"), QStringLiteral("toa"), QString(), toc,
                       &description);
    w.Memo(*page, QStringLiteral("PeakMemo"), OperatorAddressText(description));

    // Without a confirmation header these components are not written and keep the text of the
    // layout.
    if (confirm && confirm->Header) {
        const TVembaList* head = confirm->Header.get();
        w.Text(*page, QStringLiteral("qrlblBestArt"), Value(head, QStringLiteral("ctp")));
        w.Text(*page, QStringLiteral("qrlblBest"), Value(head, QStringLiteral("cfm")));
        w.Text(*page, QStringLiteral("qrlblLeistBeginn"), FormatConfirmDate(Value(head, QStringLiteral("sst"))));
    }
    // The clock is read once, so date and time belong together even when the printout starts at
    // midnight.
    const QDateTime now = Now();
    w.Text(*page, QStringLiteral("qrlblVom"),
           now.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" - ") + now.toString(QStringLiteral("HH:mm")));
    if (const TVembaList* op = Response.Operator.get()) {
        w.Text(*page, QStringLiteral("qrlblAgentur"), op->GetValue(QStringLiteral("agt")));
        w.Text(*page, QStringLiteral("qrlblVorgang"), op->GetValue(QStringLiteral("prc")));
        w.Text(*page, QStringLiteral("qrlblBst"), op->GetValue(QStringLiteral("bst")));
    }
    // Written in every case: without a confirmation the memo is emptied, while the two memos below
    // are left as the layout has them.
    w.Memo(*page, QStringLiteral("qrmemAgentur"), JoinedLines(confirm ? confirm->Agency.get() : nullptr));
    if (confirm && confirm->Info)
        w.Memo(*page, QStringLiteral("qrlblzusatzInfo"), DecodedLines(*confirm->Info));
    // Has to stay before the customer's comment is added below, since this call replaces the whole
    // memo text.
    if (confirm && confirm->Remark)
        w.Memo(*page, QStringLiteral("qrlblKdWunsch"), DecodedLines(*confirm->Remark));

    // The column memos keep the text of the layout file and get one line per traveller.
    struct Column {
        const char* name;
        // A pointer to the row member, so that one loop can fill all six columns.
        QString TConfirmDetailRow::*field;
        bool decode;
    };
    // Name and service text are decoded; number, salutation, age and price go out as parsed.
    static const Column columns[] = {
        {"qrlblNr", &TConfirmDetailRow::Nr, false},       {"qrlblAnr", &TConfirmDetailRow::Anr, false},
        {"qrlblName", &TConfirmDetailRow::Name, true},    {"qrlblAlter", &TConfirmDetailRow::Alter, false},
        {"qrlblLeistung", &TConfirmDetailRow::Leistung, true}, {"qrlblPreis", &TConfirmDetailRow::Preis, false},
    };
    const std::vector<TConfirmDetailRow> rows = ParseDetailLines(Response);
    for (const Column& column : columns) {
        TReportItem* memo = w.Find(*page, QString::fromLatin1(column.name), TReportKind::Memo);
        // The break stands before each value except the first, even for an empty value, so line n
        // of every memo belongs to the same traveller. Two rows with "01" and "02" append "01", CR
        // LF, "02" to the number memo.
        for (size_t i = 0; i < rows.size() && memo; ++i) {
            const QString value = rows[i].*column.field;
            memo->Text += (i == 0 ? QString() : kCRLF) + (column.decode ? HtmlDecode(value) : value);
        }
    }

    // The total is printed as received; FormatDetailPrice is applied to the detail lines only.
    if (confirm && confirm->Extra)
        w.Text(*page, QStringLiteral("qrlblTotal"), confirm->Extra->GetValue(QStringLiteral("ttp")));
    if (Response.Comment) {
        // Appends to what the memo holds by now: the decoded remark if there was one, otherwise
        // the layout's own text.
        if (TReportItem* wish = w.Find(*page, QStringLiteral("qrlblKdWunsch"), TReportKind::Memo))
            wish->SetText(wish->Text + kCRLF + Response.Comment->Text());
    }
    if (const TVembaList* customer = Response.Customer.get()) {
        w.Text(*page, QStringLiteral("qrlblCustTel"), customer->GetValue(QStringLiteral("tel")));
        w.Memo(*page, QStringLiteral("qrmemCustAdress"), CustomerAddressText(*customer));
    }
    if (const TVembaList* attachment = Response.Attachment.get()) {
        w.Text(*page, QStringLiteral("qrlblCustFax"), attachment->GetValue(QStringLiteral("fax")));
        w.Text(*page, QStringLiteral("qrlblCustMob"), attachment->GetValue(QStringLiteral("mob")));
        w.Text(*page, QStringLiteral("qrlblCustMail"), attachment->GetValue(QStringLiteral("eml")));
    }

    // May throw for a listed certificate. Since the report is executed only afterwards, no
    // printout without it comes out.
    const QImage certificate = LoadCertificate(toc, Session.FSicherungsscheine.get());
    if (!certificate.isNull() && page2) {
        // Page 2 follows only through this jump, set when there is an image to show on it.
        page->SetGotoPage(page2->FullName);
        w.Image(*page2, QStringLiteral("Sicherung"), certificate);
    }
    RvProject1.ExecuteReport(kReport, RvSystem1, Parent);
}

void TQVDPrint::PrintConfirmationAmbra(const TQVDResponse& Response, const THalvexSession& Session, QWidget* Parent)
{
    TReportProjectCloser closer(RvProject1);
    OpenProject(kAmbraReportFile);
    const TQVDRespConfirm* confirm = Response.Confirm.get();
    // Pages 1 to 8 take one detail block each, page 9 the certificate: other answers print nothing.
    if (!confirm || !confirm->Header || !confirm->Details)
        return;
    const int n = confirm->Details->Count();
    if (n < 1 || n > 8)
        return;
    // Pairs of block number, counted from 1, and page. The number is kept because skipped blocks
    // make it differ from the position in this list.
    std::vector<std::pair<int, TReportPage*>> filled;
    // Collects the pages before anything is written: a missing page for a filled block ends the
    // whole printout, while an empty block is just passed over.
    for (int i = 1; i <= n; ++i) {
        const TStringList* lines = confirm->Details->ObjectAs<TStringList>(i - 1);
        if (!lines || lines->IsEmpty())
            continue;
        TReportPage* page = RvProject1.FindPage(QStringLiteral("Report1.Page%1").arg(i));
        if (!page)
            return;
        filled.emplace_back(i, page);
    }
    if (filled.empty())
        return;
    // The report must start at the first filled block, which need not be block 1. With blocks 2
    // and 4 filled it starts at Page2, and Page2 jumps to Page4.
    RvProject1.Report(kReport)->FirstPage = filled.front().second->FullName;
    TComponentWriter w(RvProject1, MissingComponents);
    const TVembaList* head = confirm->Header.get();
    for (size_t k = 0; k < filled.size(); ++k) {
        const auto [i, page] = filled[k];
        // A skipped block leaves no empty page in between.
        if (k + 1 < filled.size())
            page->SetGotoPage(filled[k + 1].second->FullName);
        QString detail;
        // The list was tested while collecting, so it is not null here. Each line ends with a
        // break, the last one included.
        for (const QString& line : confirm->Details->ObjectAs<TStringList>(i - 1)->ToStringList())
            detail += line + kCRLF;
        w.Memo(*page, QStringLiteral("qrMemoDetail"), detail);
        // The key serves both as the entry's name in the header and as the ending of the
        // component: "prc" fills "qrlblprc".
        for (const char* key : {"toc", "prd", "prt", "dnr", "prc", "vnd", "exp", "agt"})
            w.Text(*page, QStringLiteral("qrlbl") + QLatin1String(key), Value(head, QLatin1String(key)));
        // Prints the block's own number, and below it the count of all blocks: with blocks 1 and 3
        // of 3 filled, the pages read 1 of 3 and 3 of 3.
        w.Text(*page, QStringLiteral("qrlblpnr"), QString::number(i));
        w.Text(*page, QStringLiteral("qrlblpfr"), QString::number(n));
        // The block's lines are text, not name/value entries: the status of a block has no source.
        w.Text(*page, QStringLiteral("qrlblsts"), QString());
        if (const TVembaList* customer = Response.Customer.get()) {
            w.Text(*page, QStringLiteral("qrlblCustTel"), customer->GetValue(QStringLiteral("tel")));
            w.Memo(*page, QStringLiteral("qrmemCustAdress"), CustomerAddressText(*customer));
        }
    }
    const QImage certificate =
        LoadCertificate(Value(Response.Operator.get(), QStringLiteral("toc")), Session.FSicherungsscheine.get());
    TReportPage* page9 = RvProject1.FindPage(QStringLiteral("Report1.Page9"));
    if (!certificate.isNull() && page9) {
        // The loop gives the last filled page no jump, so the certificate page is attached here.
        // Without an image the printout ends with that last block.
        filled.back().second->SetGotoPage(page9->FullName);
        w.Image(*page9, QStringLiteral("Sicherung"), certificate);
    }
    RvProject1.ExecuteReport(kReport, RvSystem1, Parent);
}

// Copies field by field into strings that no longer depend on the mask. The grids in the target
// have fixed sizes: surplus source rows and columns are ignored, missing ones leave empty strings.
TQVDMaskTexts MaskTextsOf(const TQVDMask& Mask, const QString& CCStatusText) {
    TQVDMaskTexts t;
    t.dfExpedient = Mask.Expedient;
    t.dfAgenturName = Mask.AgenturName;
    t.dfReferenz = Mask.Referenz;
    t.dfEingang = Mask.Eingang;
    t.dfAnmeldungsnr = Mask.Anmeldungsnr;
    t.dfStatus = Mask.Status;
    t.stStatus = Mask.StatusLine;
    t.dfAktion = Mask.Aktion;
    t.cmbVA = Mask.VA;
    t.dfReiseArt = Mask.ReiseArt;
    t.dfPers = Mask.Pers;
    t.dfEXP = Mask.EXP;
    t.dfBerater = Mask.Berater;
    t.dfAgentur = Mask.Agentur;
    t.dfVorgang = Mask.Vorgang;
    t.dfVorgang2 = Mask.Vorgang2;
    t.dfCommand = Mask.Command;
    // Grid rows and columns from 1; the mask value keeps column 0 (the row number) at index 0.
    for (size_t r = 0; r < t.grdLeistungen.size() && r < Mask.Services.size(); ++r)
        for (size_t c = 0; c < t.grdLeistungen[r].size() && c + 1 < Mask.Services[r].size(); ++c)
            t.grdLeistungen[r][c] = Mask.Services[r][c + 1];
    // Works for both traveller grids. Source column 0 is skipped, so target[0][0] takes
    // rows[0][1]; testing c + 1 against the row's size keeps short rows within bounds.
    auto travellers = [](const std::vector<TTravellerRow>& rows, std::array<std::array<QString, 4>, 4>& target) {
        for (size_t r = 0; r < target.size() && r < rows.size(); ++r)
            for (size_t c = 0; c < target[r].size() && c + 1 < rows[r].size(); ++c)
                target[r][c] = rows[r][c + 1];
    };
    travellers(Mask.Travellers1, t.grdPersonen1);
    travellers(Mask.Travellers2, t.grdPersonen2);
    t.memQVDVAHinweis = Mask.Hinweise;
    t.dfKDWunsch = Mask.KDWunsch;
    t.dfGes = Mask.Ges;
    t.dfName = Mask.Name;
    t.dfVorname = Mask.Vorname;
    t.dfStrasse = Mask.Strasse;
    t.dfPLZ = Mask.PLZ;
    t.dfOrt = Mask.Ort;
    t.dfZusatz = Mask.Zusatz;
    t.dfTelefon = Mask.Telefon;
    t.dfBem = Mask.Bem;
    t.dfEmail = Mask.Email;
    t.dfFax = Mask.Fax;
    t.dfMobil = Mask.Mobil;
    t.dfCCMA = Mask.CCMA;
    t.dfCCRemark = Mask.CCRemark;
    t.cmbCCStatus = CCStatusText;
    return t;
}
