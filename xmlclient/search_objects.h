#pragma once
// The search objects a search frame keeps per result tab, and the result items of flight and trip
// lists.
#include <QString>

#include <memory>
#include <vector>

#include "xmlclient/search_requests.h"
#include "xmlclient/vemba_list.h"
#include "xmlclient/verify_request.h"

// The region, hotel and date last chosen on a result tab.
struct TAuswahlRegion {
    QString Name;    // "rgn" of the region row or "zhn" of the area row
    QString Codes;   // destination codes sent for it, "zhc" values joined by ","
};
struct TAuswahlHotel {
    QString Htc;
    QString Svc;
};
struct TAuswahlTermin {
    QString Ahc;
    QString Vnd;
    QString Tdc;
};
struct TAuswahlParams {
    TAuswahlRegion Region;
    TAuswahlHotel Hotel;
    TAuswahlTermin Termin;
    void Clear() { *this = TAuswahlParams{}; }
};

// One flight offer.
class TVembaCharterEntry : public TObjectBase {
public:
    TVembaCharterEntry() = default;

    void SetAhc(const QString& value) { Ahc = value; }
    void SetZhn(const QString& value) { Zhn = value; }
    void SetHsc(const QString& value) { Hsc = value; }
    void SetToc(const QString& value) { Toc = value; }
    void SetVnd(const QString& value) { Vnd = value; }
    void SetAhn(const QString& value) { Ahn = value; }
    void SetTdc(const QString& value) { Tdc = value; }
    void SetCcr(const QString& value) { Ccr = value; }
    void SetPpc(int value) { Ppc = value; }
    void SetZhc(const QString& value) { Zhc = value; }
    void SetCcd(const QString& value) { Ccd = value; }
    void SetSelected(bool value) { Selected = value; }
    void SetEpc(const QString& value) { Epc = value; }
    void SetVerify(std::unique_ptr<TVembaVerifyResponse> value) { Verify = std::move(value); }

    QString Ahc;    // departure airport code
    QString Zhn;    // destination airport name
    QString Hsc;    // offer key
    QString Toc;    // tour-operator code
    QString Vnd;    // start date
    QString Ahn;    // departure airport name
    QString Tdc;    // duration
    QString Ccr;
    int Ppc = 0;    // price
    QString Zhc;    // destination airport code
    QString Ccd;
    bool Selected = false;   // check mark of the print list
    QString Epc;    // persons
    TKaValues Ka;   // children's ages, for the print list
    std::unique_ptr<TVembaVerifyResponse> Verify;   // the price check's answer; null until checked
};

// An owning list of flight offers.
class TVembaCharterList {
public:
    int Count() const { return static_cast<int>(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }
    TVembaCharterEntry* GetItem(int index) const { return m_items.at(static_cast<size_t>(index)).get(); }
    TVembaCharterEntry* Add(std::unique_ptr<TVembaCharterEntry> entry);
    void Delete(int index);
    void Clear() { m_items.clear(); }

    auto begin() const { return m_items.cbegin(); }
    auto end() const { return m_items.cend(); }

private:
    std::vector<std::unique_ptr<TVembaCharterEntry>> m_items;
};

// One date/price row of a hotel; a hotel item's SubItems hold its trips.
class TVembaTrip : public TObjectBase {
public:
    TVembaTrip() = default;
    void SetSelected(bool value) { Selected = value; }

    bool Selected = false;
    TVembaList Attributes;   // the trip line's attributes
    std::unique_ptr<TObjectBase> Detail;   // further data of the trip; null until someone sets it
    std::unique_ptr<TVembaVerifyResponse> Verify;   // the price check's answer; null until checked
    std::unique_ptr<THalvexSearchParams> SearchParams;   // the search a print-list copy came from
};

// A search object: parameters, paging window and region results of one result tab.
class TVembaSearchBase {
public:
    TVembaSearchBase();
    virtual ~TVembaSearchBase();
    TVembaSearchBase(const TVembaSearchBase&) = delete;
    TVembaSearchBase& operator=(const TVembaSearchBase&) = delete;

    // The saved-query text: the search element and its fragments, no envelope, no header.
    void GetSearchXml(QString& Text) const;
    QString GetSearchXml() const;

    THalvexSearchParams Params;
    TNavigation Navigation;
    // Result lists are shared: a grid that shows their items keeps them alive after a new search
    // replaced them.
    std::shared_ptr<TStringList> Regions;   // region items (TVembaList with their areas)
    TAuswahlParams Auswahl;
    bool Preisvergleich = false;            // the search runs as a price comparison
};

// Package holidays, hotel only, car holidays.
class TVembaSearch : public TVembaSearchBase {
public:
    TVembaSearch();
    std::shared_ptr<TStringList> Hotels;    // hotel items under their running numbers (the page cache)
};

// Charter flights.
class TVembaCharterSearch : public TVembaSearchBase {
public:
    TVembaCharterSearch();
    std::shared_ptr<TVembaCharterList> Charters;
};

// One flight leg of the flight-hotel mix.
class TVembaFlexduoSearch : public TVembaSearchBase {
public:
    TVembaFlexduoSearch();
    std::shared_ptr<TVembaCharterList> Charters;
};
