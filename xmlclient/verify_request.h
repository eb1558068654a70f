#pragma once
// The price and availability check of one offer: the verify request with its travellers and the
// parsed answer (verify attributes, operator message, flight times, price, travellers, hotel,
// charter trips, info lines).
#include <QString>

#include <memory>
#include <vector>

#include "xmlclient/envelope.h"
#include "xmlclient/vemba_list.h"

// One traveller of a price check.
class TVembaPerson : public TObjectBase {
public:
    TVembaPerson() = default;
    TVembaPerson(int id, QString typ, QString sur, QString pre, QString age)
        : Id(id), Typ(std::move(typ)), Sur(std::move(sur)), Pre(std::move(pre)), Age(std::move(age)) {}

    void SetId(int value) { Id = value; }
    void SetTyp(const QString& value) { Typ = value; }
    void SetSur(const QString& value) { Sur = value; }
    void SetPre(const QString& value) { Pre = value; }
    void SetAge(const QString& value) { Age = value; }

    int Id = 0;     // 1-based traveller number
    QString Typ;    // "H" adult, "K" child, "B" baby
    QString Sur;    // surname
    QString Pre;    // first name
    QString Age;
};

// The travellers of one check; owns its persons.
class TVembaPersonen {
public:
    int Count() const { return static_cast<int>(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }
    TVembaPerson* GetItem(int index) const { return m_items.at(static_cast<size_t>(index)).get(); }
    int Add(std::unique_ptr<TVembaPerson> person);
    TVembaPerson* Add(int id, const QString& typ, const QString& sur, const QString& pre, const QString& age);
    void Clear() { m_items.clear(); }

private:
    std::vector<std::unique_ptr<TVembaPerson>> m_items;
};

// The request record of a check. Reserved is set by no caller and never written.
struct THalvexVerifyParams {
    THalvexHeader Header;
    QString Typ;
    QString Hsc;
    QString Tml;
    QString Reserved;
};

struct TOperatorMsg {
    QString Mid;    // message id
    QString Text;
};

// The parsed answer of a check. A list exists only when its element occurred in the answer; the
// answer of a failed or empty exchange has none, and readers take a missing list as empty values.
class TVembaVerifyResponse : public TObjectBase {
public:
    std::unique_ptr<TVembaList> Verify;       // "verify"
    TOperatorMsg OperatorMsg;
    std::unique_ptr<TVembaList> Times;        // "times", sub-items "flight"
    std::unique_ptr<TVembaList> Price;        // "price"
    std::unique_ptr<TVembaList> Travellers;   // "travellers", sub-items "traveller"
    std::unique_ptr<TVembaList> Hotel;        // "hotel"
    std::unique_ptr<TVembaList> Charter;      // "charter", sub-items "trip"
    std::unique_ptr<TStringList> InfoLines;   // text lines of the info block

    // Value of an attribute of one of the lists; empty when the list is missing.
    static QString ValueOf(const TVembaList* list, const QString& name) { return list ? list->GetValue(name) : QString(); }
};

// The verify request body. For typ "price" the travellers go with it and must not be missing.
QString BuildVerifyXML(const THalvexVerifyParams& Params, const TVembaPersonen* Persons);

// Sends a check for offer Hsc and parses the answer into Result; Mid receives the operator
// message id. The root typ is "verify", the element typ the caller's (the search frame: "price").
void GetVerify(const THalvexHeader& Header, quint8 ServerType, const QString& Typ, const QString& Hsc,
               const QString& Tml, const TVembaPersonen* Persons, TVembaVerifyResponse* Result, QString& Mid);

// Parses a verify answer into Result (the part of GetVerify after the exchange).
void ParseVerifyResponse(const QString& Answer, TVembaVerifyResponse& Result);
