#pragma once
// The printouts of the booking mask: the mask as shown ("PrintQVD.rav") and the confirmation of a
// booking ("PrintQVD_DR.rav", or "PrintQVD_DRambra.rav" when the answer carries a payment mask),
// each with the tour operator's insurance certificate as its last page when the certificate list
// names the operator.
//
// The booking frame owns one TQVDPrint and calls
//   PrintMask(texts, this)                      from pbPrintClick, with the mask read into texts;
//   PrintBestaetigung(*Response, session, this) after an answer with action "DR" and a confirmation.
// With HALVEX_REPORT_OUT=<folder> set, the printouts go to <folder>/<file base>.pdf and .txt instead
// of the preview.
#include <QDateTime>
#include <QImage>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

#include "report/report_project.h"
#include "shell/session.h"
#include "xmlclient/qvd_response.h"

class QWidget;

inline const QString kMaskReportFile = QStringLiteral("PrintQVD.rav");
inline const QString kConfirmationReportFile = QStringLiteral("PrintQVD_DR.rav");
inline const QString kAmbraReportFile = QStringLiteral("PrintQVD_DRambra.rav");

// The booking mask's texts as shown on the screen, read from its controls by the booking frame.
struct TQVDMaskTexts {
    // Head.
    QString dfExpedient, dfAgenturName, dfReferenz, dfEingang, dfAnmeldungsnr, dfStatus;
    QString stStatus;   // the status line
    QString dfAktion;
    QString cmbVA;      // the operator combo's text
    QString dfReiseArt, dfPers, dfEXP, dfBerater, dfAgentur, dfVorgang, dfVorgang2, dfCommand;
    // The services grid grdLeistungen: rows 1 to 8, columns 1 to 12 at [row - 1][column - 1].
    std::array<std::array<QString, 12>, 8> grdLeistungen;
    // The notes frame: the notes memo and the two traveller grids, rows 1 to 4, columns 1 to 4.
    QString memQVDVAHinweis;
    std::array<std::array<QString, 4>, 4> grdPersonen1, grdPersonen2;
    // Bottom.
    QString dfKDWunsch, dfGes, dfName, dfVorname, dfStrasse, dfPLZ, dfOrt, dfZusatz, dfTelefon, dfBem, dfEmail,
        dfFax, dfMobil, dfCCMA, dfCCRemark;
    QString cmbCCStatus;   // the call-centre state combo's text
};

// The printout's texts of the mask as the frame shows it; CCStatusText is the call-centre state
// combo's caption.
struct TQVDMask;
TQVDMaskTexts MaskTextsOf(const TQVDMask& Mask, const QString& CCStatusText);

// One text the mask printout writes: the component on "Report1.Page1" and its text.
struct TMaskPrintText {
    QString Name;
    TReportKind Kind = TReportKind::Text;
    QString Text;
};

// The components of the mask printout with their texts, in the order they are written: head,
// services row by row, "PeakMemo", travellers 1 to 8, bottom.
std::vector<TMaskPrintText> MaskPrintTexts(const TQVDMaskTexts& Mask);

// One traveller line of a confirmation, cut at its fixed columns.
struct TConfirmDetailRow {
    QString Nr, Anr, Name, Alter, Leistung, Preis;
    bool operator==(const TConfirmDetailRow&) const = default;
};

// Characters 1-2, 3, 4-23, 24-25, 26-65 and the price field 66-80 (Preis formatted).
TConfirmDetailRow ParseDetailLine(const QString& Line);
// The rows of the answer's confirmation detail lines; none when the answer has none.
std::vector<TConfirmDetailRow> ParseDetailLines(const TQVDResponse& Response);
// The price of a 15-character price field: the last 8 characters are cents with leading zeros, a
// "-" before them makes the amount negative. German locale: "00123456" gives 1.234,56, "00000050"
// gives 0,50; all zeros, a short field or a tail that is not all digits give an empty price.
QString FormatDetailPrice(const QString& Field);
// ddmmyy -> dd.mm.20yy; a text shorter than six characters stays as it is.
QString FormatConfirmDate(const QString& Text);

// True when the list text (lower-cased) begins with toc + ".jpg," or holds "," + toc + ".jpg,".
bool CertificateListed(const QStringList* Certificates, const QString& Toc);
// The address of an operator's certificate image on the certificate host.
QString CertificateUrl(const QString& Toc);
// The operator's certificate image; a null image when it is not listed (the confirmation then prints
// without it). A listed certificate that cannot be fetched or is no JPEG image raises
// kCertificateFailedText: the confirmation is not printed without it.
QImage LoadCertificate(const QString& Toc, const QStringList* Certificates);
inline const QString kCertificateFailedText = QStringLiteral(
    "Der Sicherungsschein \"%1\" des Veranstalters konnte nicht geladen werden.\r\n\nDie Buchungsbestätigung "
    "wurde nicht gedruckt.");

// The operator's address of a description answer: cde, then str, then cny "-" zip " " cty (CR LF
// between the lines); cde alone when the answer has no address.
QString OperatorAddressText(const TVembaList& Description);
// pre " " sur, str, an empty line, zip " " cty.
QString CustomerAddressText(const TVembaList& Customer);

// True when the confirmation comes with a payment mask (its answer text holds `mask typ="`).
bool IsAmbraConfirmation(const TQVDResponse& Response);

class TQVDPrint {
public:
    TQVDPrint();

    // "Drucken" of the booking mask.
    void PrintMask(const TQVDMaskTexts& Mask, QWidget* Parent);
    // The confirmation of a booking through the file that fits the answer.
    void PrintBestaetigung(const TQVDResponse& Response, const THalvexSession& Session, QWidget* Parent);
    void PrintConfirmation(const TQVDResponse& Response, const THalvexSession& Session, QWidget* Parent);
    void PrintConfirmationAmbra(const TQVDResponse& Response, const THalvexSession& Session, QWidget* Parent);

    TReportSystem RvSystem1;
    TReportProject RvProject1;
    QString Folder;                       // where the layout files lie: the program's folder
    std::function<QDateTime()> Now;       // the clock of "qrlblVom"
    // The components the last printout wanted and its file lacked ("Report1.Page1.qrlblVom").
    QStringList MissingComponents;

private:
    // Opens the file with the status window off; the caller closes it.
    void OpenProject(const QString& fileName);
};
