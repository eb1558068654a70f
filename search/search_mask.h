#pragma once
// The search mask as a value: what the frame reads from its controls, the defaults it writes back,
// and the request fragments a search sends. No widget in here.
#include <QDate>
#include <QString>
#include <QStringList>

#include <array>

#include "xmlclient/envelope.h"
#include "xmlclient/search_requests.h"

// The travel-type pages of pcData, in tab order.
enum class TSearchPage { Pauschal, Flexduo, Charter, NurHotel, Autoreisen };
// The sub-pages of the flight-hotel page that a search looks at.
enum class TFlexduoStep { Flug, Hotel, Other };

// Offer kinds of the result frames' radio buttons, in their order ("Alle" first).
inline const std::array<QString, 6> kOfferKinds = {
    QStringLiteral("all"),      QStringLiteral("lastmin"),  QStringLiteral("catalog"),
    QStringLiteral("earlybird"), QStringLiteral("roulette"), QStringLiteral("bestmin")};
// sub of the first checked radio button; none checked (-1) or out of range: "all".
QString OfferKindSub(int checkedIndex);

// Everything of the mask that a search reads. Combo boxes give their text and, where the request
// depends on the chosen item, the item index (-1: none chosen).
struct TMaskState {
    TSearchPage Page = TSearchPage::Pauschal;
    TFlexduoStep FlexduoStep = TFlexduoStep::Flug;
    bool Oneway = false;          // rbCharterOneway checked
    // Index of the first checked offer-kind radio button of "Pauschal", "Nur Hotel", "Autoreisen".
    std::array<int, 3> OfferKind = {0, 0, 0};

    QString VA;                   // cmbVA text
    QString Personen;             // dfPersonen
    std::array<QString, 4> Kind;  // cmbKind1 .. cmbKind4
    QString Abflughafen;          // cmbAbflughafen text
    QString Zielflughafen;
    QString Von, Bis, Min, Max;
    int Unterkunft = 0;           // item index of cmbUnterkunft (0 = "Alle")
    QString UnterkunftText;
    int Verpflegung = 0;          // item index of cmbVerpflegung, one per board-type pair
    int Kategorie = 0;            // item index of cmbKategorie (0 = "alle")
    QString KategorieText;
    QString PPab, PPbis;
    int SuchArt = 1;              // item index of cmbSuchArt
    QString SuchBegriff;
    int HotelChain = 0;           // item index of cmbHotelChain (0 = "Alle")
    QString CharterAbflug, CharterZielflug, CharterVon, CharterToleranz;
};

// What the main window gives a search besides the mask.
struct TFragmentContext {
    THalvexHeader Header;         // the signed-on user's request header
    bool Zipped = true;           // compressed answers switched on
    QStringList Operators;        // names of the operator list, in list order
    QStringList ChainCodes;       // names (codes) of the hotel-chain list, in list order
};

// The eight fragments and the request record of one search, byte for byte as the service reads them.
THalvexSearchParams BuildFragments(const TMaskState& mask, const TFragmentContext& context);

// Copies the record of the last search into a search object's parameters for one request; the
// target's sort values and item tags stay as they are.
void FillSearchParams(THalvexSearchParams& Target, const THalvexSearchParams& Source, const QString& Typ,
                      const QString& Sub, const QString& Out, int Tsc, int Tmc, int Thc, quint8 ServerType);

// The fragment templates.
QString HomeFragment(const QString& hmi);
QString OperatorFragment(const QString& opi);
QString CodeFragment(const QString& htc, const QString& svc, const QString& gid, const QString& tmt,
                     const QString& hki);
// The code of the hotel chain at item index of cmbHotelChain (item 0 "Alle": empty).
QString ChainCode(int index, const QStringList& chainCodes);
QString DestinationFragment(const QString& dsi);
QString DateFragment(const QString& vnd, const QString& bsd, const QString& tdm = {}, const QString& tdx = {});

// The mask's texts after Init and "Leeren" on the given day.
struct TMaskDefaults {
    QString Personen = QStringLiteral("2");
    QString Von, Bis;             // today + 3, today + 11
    QString Min = QStringLiteral("0"), Max = QStringLiteral("0");
    QString CharterVon;           // today
    QString CharterToleranz = QStringLiteral("0");
};
TMaskDefaults MaskDefaults(const QDate& today);

// The nine region words that head the departure list.
extern const std::array<QString, 9> kDepartureRegionWords;
// Items of the departure combo: the region words first, then the airport codes sorted.
QStringList DepartureItems(const QStringList& airportCodes);

// The adults field when it is left: empty becomes "2"; a value above 8 (a text that is no number
// counts as 2) becomes "8" and TooMany asks for the error box.
inline constexpr int kMaxPersonen = 8;
struct TPersonenCheck {
    QString Text;
    bool TooMany = false;
};
TPersonenCheck CheckPersonen(const QString& text);

// Characters the mask's free-text fields refuse as typed: they would reshape the request document.
bool IsRefusedMaskChar(QChar c);
bool HasRefusedMaskChar(const QString& text);

// Rows per page from the flight grid's client height (header row included) and its row height;
// never below 1.
int ComputePageSize(int clientHeight, int rowHeight);
