/*
 * Gives each search object its starting state: the first page at the current page length and empty
 * result lists that are never null at first.
 */
#include "xmlclient/search_objects.h"

TVembaCharterEntry* TVembaCharterList::Add(std::unique_ptr<TVembaCharterEntry> entry)
{
    m_items.push_back(std::move(entry));
    return m_items.back().get();
}

void TVembaCharterList::Delete(int index)
{
    // No range check: index must lie in 0 to Count() - 1, and pointers to the erased entry dangle
    // afterwards.
    m_items.erase(m_items.begin() + index);
}

TVembaSearchBase::TVembaSearchBase() : Regions(std::make_shared<TStringList>())
{
    Navigation.Tsc = 1;
    Navigation.Tmc = PageSize();
    Navigation.Rcc = 0;
}

TVembaSearchBase::~TVembaSearchBase() = default;

void TVembaSearchBase::GetSearchXml(QString& Text) const
{
    Text = SearchElementXml(Params, true);
}

QString TVembaSearchBase::GetSearchXml() const
{
    return SearchElementXml(Params, true);
}

TVembaSearch::TVembaSearch() : Hotels(std::make_shared<TStringList>()) {}

TVembaCharterSearch::TVembaCharterSearch() : Charters(std::make_shared<TVembaCharterList>()) {}

TVembaFlexduoSearch::TVembaFlexduoSearch() : Charters(std::make_shared<TVembaCharterList>()) {}
