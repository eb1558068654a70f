/*
 * Holds the constant tables that pair codes with German captions, plus three small lookup
 * functions over them. Two kinds of table need different handling: in most, a row carries its own
 * code or key next to the caption, while in the availability texts the position in the array is
 * itself the code. The airport lists are defined first and then gathered by pointer into a table
 * of region words, so a list and its group share the same data. Colours are kept as names in the
 * booking status table and become a QColor only through ColourFromName. Nothing here changes after
 * start-up.
 */
#include "xmlclient/vocabulary.h"

// A cancellation code is "S" followed by the letter of the status it cancels, so "SB" belongs to
// "B" and "SO" to "O", while plain "S" covers all cancellations. "E" and "U" have no such
// counterpart. The row count is part of the type and is repeated in the header, so both must
// change with the rows; a count that is too large would compile and leave rows with empty strings
// at the end.
const std::array<TBuchungsStatusCode, 22> BuchungsStatusCodes = {{
    {QStringLiteral("A"), QStringLiteral("Anmeldung"), QStringLiteral("clblack")},
    {QStringLiteral("B"), QStringLiteral("Buchung"), QStringLiteral("clred")},
    {QStringLiteral("O"), QStringLiteral("Option"), QStringLiteral("clred")},
    {QStringLiteral("E"), QStringLiteral("Erledigt"), QStringLiteral("clgreen")},
    {QStringLiteral("U"), QStringLiteral("CRS-Fehler"), QStringLiteral("clblack")},
    {QStringLiteral("F"), QStringLiteral("Festbuchung"), QStringLiteral("clblack")},
    {QStringLiteral("C"), QStringLiteral("Umbuchung"), QStringLiteral("clblack")},
    {QStringLiteral("Z"), QStringLiteral("Zubuchung"), QStringLiteral("clblack")},
    {QStringLiteral("R"), QStringLiteral("Auf Anfrage"), QStringLiteral("clblack")},
    {QStringLiteral("PD"), QStringLiteral("Buchung mit Direktinkasso"), QStringLiteral("clblue")},
    {QStringLiteral("PR"), QStringLiteral("Buchung mit Agenturinkasso"), QStringLiteral("clred")},
    {QStringLiteral("PW"), QStringLiteral("Agenturinkasso erledigt"), QStringLiteral("clgreen")},
    {QStringLiteral("PX"), QStringLiteral("Direktinkasso erfasst"), QStringLiteral("clgreen")},
    {QStringLiteral("S"), QStringLiteral("alle Stornos"), QStringLiteral("clblack")},
    {QStringLiteral("SA"), QStringLiteral("Anmeldungsstorno"), QStringLiteral("clblack")},
    {QStringLiteral("SB"), QStringLiteral("Buchungsstorno"), QStringLiteral("clblack")},
    {QStringLiteral("SO"), QStringLiteral("Optionsstorno"), QStringLiteral("clblack")},
    {QStringLiteral("SP"), QStringLiteral("Inkassostorno"), QStringLiteral("clblack")},
    {QStringLiteral("SF"), QStringLiteral("Festbuchungsstorno"), QStringLiteral("clblack")},
    {QStringLiteral("SC"), QStringLiteral("Umbuchungsstorno"), QStringLiteral("clblack")},
    {QStringLiteral("SZ"), QStringLiteral("Zubuchungsstorno"), QStringLiteral("clblack")},
    {QStringLiteral("SR"), QStringLiteral("Anfragestorno"), QStringLiteral("clblack")},
}};

// Position and Code agree only for the first six rows. Code 255 stands at index 6, which moves
// codes 6, 7 and 8 to indexes 7, 8 and 9, so a status has to be found by comparing Code, and a
// selected row has to be turned back into its Code.
const std::array<TCallcenterStatus, 10> CallcenterStatusCodes = {{
    {0, QStringLiteral("ungelesen")},
    {1, QStringLiteral("offen - bestätigt")},
    {2, QStringLiteral("gelesen")},
    {3, QStringLiteral("offen - unbestätigt")},
    {4, QStringLiteral("Rückruf")},
    {5, QStringLiteral("Testbuchung")},
    {255, QStringLiteral("erledigt")},
    {6, QStringLiteral("CRS nicht verfügbar")},
    {7, QStringLiteral("Alternativangebot")},
    {8, QStringLiteral("nicht gewünscht")},
}};

// These keys are not interchangeable with those of the sort table, even under the same caption:
// "Von" is "vnds" here but "vnd" there, and "Buchungsdatum" is "vni" here but "ind" there.
const std::array<TBuchungsSuchfeld, 19> BuchungsSuchfelder = {{
    {QStringLiteral("Alle Felder"), QStringLiteral("sal")},
    {QStringLiteral("Reiseart"), QStringLiteral("typ")},
    {QStringLiteral("Unterart"), QStringLiteral("sub")},
    {QStringLiteral("Veranstalter-Code"), QStringLiteral("toc")},
    {QStringLiteral("Veranstalter-Vorgangsnummer"), QStringLiteral("prc")},
    {QStringLiteral("Anzahl der Personen"), QStringLiteral("psn")},
    {QStringLiteral("Abflughafencode"), QStringLiteral("ahc")},
    {QStringLiteral("Zielflughafencode"), QStringLiteral("zhc")},
    {QStringLiteral("Von"), QStringLiteral("vnds")},
    {QStringLiteral("Bis"), QStringLiteral("bsds")},
    {QStringLiteral("Nachname Kunde"), QStringLiteral("sur")},
    {QStringLiteral("Vorname Kunde"), QStringLiteral("pre")},
    {QStringLiteral("Strasse"), QStringLiteral("str")},
    {QStringLiteral("Postleitzahl"), QStringLiteral("zip")},
    {QStringLiteral("Stadt"), QStringLiteral("cty")},
    {QStringLiteral("Telefonnummer"), QStringLiteral("tel")},
    {QStringLiteral("Halvex-Buchungsnummer"), QStringLiteral("bkc")},
    {QStringLiteral("Buchungsdatum"), QStringLiteral("vni")},
    {QStringLiteral("Änderungsdatum"), QStringLiteral("vnc")},
}};

// Offers fewer fields than the search table, but also some that it lacks, such as "Preis" and
// "Callcenter-Status". An index into one table therefore means nothing in the other.
const std::array<TBuchungsSortfeld, 16> BuchungsSortfelder = {{
    {QStringLiteral("Keine Sortierung"), QString()},
    {QStringLiteral("Buchungstyp"), QStringLiteral("sts")},
    {QStringLiteral("Reiseart"), QStringLiteral("typ")},
    {QStringLiteral("Veranstalter-Code"), QStringLiteral("toc")},
    {QStringLiteral("Veranstalter-Vorgangsnummer"), QStringLiteral("prc")},
    {QStringLiteral("Anzahl der Personen"), QStringLiteral("psn")},
    {QStringLiteral("Zielflughafencode"), QStringLiteral("zhc")},
    {QStringLiteral("Von"), QStringLiteral("vnd")},
    {QStringLiteral("Nachname Kunde"), QStringLiteral("sur")},
    {QStringLiteral("Preis"), QStringLiteral("ttp")},
    {QStringLiteral("Halvex-Buchungsnummer"), QStringLiteral("bkc")},
    {QStringLiteral("Halvex-Betriebsstelle"), QStringLiteral("tml")},
    {QStringLiteral("Buchungsdatum"), QStringLiteral("ind")},
    {QStringLiteral("Änderungsdatum"), QStringLiteral("chd")},
    {QStringLiteral("Callcenter-Status"), QStringLiteral("ast")},
    {QStringLiteral("Callcenter-MA"), QStringLiteral("anm")},
}};

// The index is the availability code, so a row inserted or moved here would give every later code
// the wrong caption. Codes 1 and 2 share "Buchbar", which means a caption cannot be turned back
// into a code.
const std::array<QString, 12> VerfuegbarkeitsTexte = {{
    QStringLiteral("VA offline"),
    QStringLiteral("Buchbar"),
    QStringLiteral("Buchbar"),
    QStringLiteral("Hinflug ausgebucht"),
    QStringLiteral("Rückflug ausgebucht"),
    QStringLiteral("Flug ausgebucht"),
    QStringLiteral("Unterb. ausgebucht"),
    QStringLiteral("Mietwagen ausgebucht"),
    QStringLiteral("Ausgebucht"),
    QStringLiteral("Nur über VA"),
    QStringLiteral("Fehler"),
    QStringLiteral("Hinweis beachten"),
}};

// An "ab" row lists its own board code and those that follow it in the order OV, UF, HP, VP, AI,
// LP. "ab HP" thus gives "HP,VP,AI,LP". LP comes last and is therefore part of each "ab" row as
// well as of "alle".
const std::array<TVerpflegungsArt, 10> VerpflegungsArten = {{
    {QStringLiteral("alle"), QStringLiteral("OV,UF,HP,VP,AI,LP")},
    {QStringLiteral("OV"), QStringLiteral("OV")},
    {QStringLiteral("UF"), QStringLiteral("UF")},
    {QStringLiteral("ab UF"), QStringLiteral("UF,HP,VP,AI,LP")},
    {QStringLiteral("HP"), QStringLiteral("HP")},
    {QStringLiteral("ab HP"), QStringLiteral("HP,VP,AI,LP")},
    {QStringLiteral("VP"), QStringLiteral("VP")},
    {QStringLiteral("ab VP"), QStringLiteral("VP,AI,LP")},
    {QStringLiteral("AI"), QStringLiteral("AI")},
    {QStringLiteral("lt. Prg."), QStringLiteral("LP")},
}};

// The region lists overlap, so an airport does not identify one region: TXL, SXF and THF are in
// both Ost and Berlin, SZG in Sued and Oesterreich, BSL in Schweiz and Basel. A change to such an
// airport has to be made in each list that names it.
const QStringList FlughafenNord = {QStringLiteral("HAM"), QStringLiteral("LBC"), QStringLiteral("HAJ"),
                                   QStringLiteral("BRE")};
const QStringList FlughafenOst = {QStringLiteral("TXL"), QStringLiteral("SXF"), QStringLiteral("DRS"),
                                  QStringLiteral("ERF"), QStringLiteral("LEJ"), QStringLiteral("RLG"),
                                  QStringLiteral("THF")};
const QStringList FlughafenSued = {QStringLiteral("STR"), QStringLiteral("MUC"), QStringLiteral("HOQ"),
                                   QStringLiteral("NUE"), QStringLiteral("FDH"), QStringLiteral("SZG")};
const QStringList FlughafenWest = {QStringLiteral("DUS"), QStringLiteral("FMO"), QStringLiteral("SCN"),
                                   QStringLiteral("CGN"), QStringLiteral("PAD"), QStringLiteral("DTM"),
                                   QStringLiteral("MGL")};
const QStringList FlughafenMitte = {QStringLiteral("FRA"), QStringLiteral("FKB"), QStringLiteral("HHN"),
                                    QStringLiteral("KSF")};
const QStringList FlughafenBerlin = {QStringLiteral("TXL"), QStringLiteral("SXF"), QStringLiteral("THF")};
const QStringList FlughafenOesterreich = {QStringLiteral("SZG"), QStringLiteral("LNZ"), QStringLiteral("VIE"),
                                          QStringLiteral("INN")};
const QStringList FlughafenSchweiz = {QStringLiteral("BSL"), QStringLiteral("ZRH")};
const QStringList FlughafenBasel = {QStringLiteral("BSL"), QStringLiteral("MLH")};

// Stores the addresses of the lists above rather than copies, so an edit to a list shows up in its
// group without a change here. The region words are upper case and include umlauts, and differ
// from the variable names, as in "BASEL/MÜHLHAUSEN".
const std::array<TFlughafenGruppe, 9> FlughafenGruppen = {{
    {QStringLiteral("NORD"), &FlughafenNord},
    {QStringLiteral("OST"), &FlughafenOst},
    {QStringLiteral("SÜD"), &FlughafenSued},
    {QStringLiteral("WEST"), &FlughafenWest},
    {QStringLiteral("MITTE"), &FlughafenMitte},
    {QStringLiteral("BERLIN"), &FlughafenBerlin},
    {QStringLiteral("ÖSTERREICH"), &FlughafenOesterreich},
    {QStringLiteral("SCHWEIZ"), &FlughafenSchweiz},
    {QStringLiteral("BASEL/MÜHLHAUSEN"), &FlughafenBasel},
}};

// The empty strings are entries of their own and count towards the twelve; they set the heading,
// the introduction, the numbered steps and the closing note apart. Long sentences are split into
// adjacent literals without a comma, which the compiler joins into one entry.
const std::array<QString, 12> FlugHotelMixInfo = {{
    QStringLiteral("Der neue Flug-Hotel-Mix:"),
    QString(),
    QStringLiteral("Kombinieren Sie für Ihren Kunden aus Oneway- und Returnflügen und Hotels von bis zu 80 "
                   "Veranstaltern einen individuellen Bausteinurlaub."),
    QString(),
    QStringLiteral("  1. FLUG suchen: Suchkriterien eingeben"),
    QStringLiteral("  2. Hinflug auswählen, Buchbarkeit prüfen"),
    QStringLiteral("  3. Rückflug auswählen, Buchbarkeit prüfen"),
    QStringLiteral("  4. Wechsel zu HOTEL, das Flugdatum wird übernommen"),
    QStringLiteral("  5. Hotel wählen und Verfügbarkeit prüfen"),
    QStringLiteral("  6. Übernahme des Gesamtpaketes in die QVD (Buchungsmaske)"),
    QString(),
    QStringLiteral("Bei Eintragung der Kundendaten in die erste QVD werden diese Daten automatisch in den "
                   "anderen QVD übernommen."),
}};

QColor ColourFromName(const QString& name)
{
    // Lowering the name first makes the comparisons independent of case, so "clRed" and "clred"
    // give the same colour.
    const QString n = name.toLower();
    if (n == QLatin1String("clred"))
        return QColor(255, 0, 0);
    if (n == QLatin1String("clgreen"))
        return QColor(0, 128, 0);
    if (n == QLatin1String("clblue"))
        return QColor(0, 0, 255);
    // "clblack" has no branch of its own and gets its colour from this fallback. A new colour name
    // in the status table would also come out black until a branch is added for it.
    return QColor(0, 0, 0);
}

QString VerfuegbarkeitsText(int code)
{
    // The upper limit comes from the table's size, so it follows when rows are added. The test has
    // to come before the access, because operator[] does not check its index and a negative code
    // would turn into a huge one in the cast to size_t.
    if (code < 0 || code >= static_cast<int>(VerfuegbarkeitsTexte.size()))
        return {};
    return VerfuegbarkeitsTexte[static_cast<size_t>(code)];
}

QString VerfuegbarkeitsText(const QString& code)
{
    bool ok = false;
    // ok is what separates a real number from unreadable text; empty text and a number too large
    // for int also leave it false.
    const int value = code.trimmed().toInt(&ok);
    // Unreadable text and numbers out of range end differently: "abc" becomes code 0 and gives "VA
    // offline", whereas "12" or "-1" is passed on as it is and gives an empty caption. " 3 " gives
    // "Hinflug ausgebucht".
    return VerfuegbarkeitsText(ok ? value : 0);
}
