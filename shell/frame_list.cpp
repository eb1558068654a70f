#include "shell/frame_list.h"

TFrameEntry* TFrameList::Items(int index) const {
    if (index < 0 || index >= Count())
        return nullptr;
    return FItems[static_cast<size_t>(index)].get();
}

TFrameEntry* TFrameList::Add(std::unique_ptr<TFrameEntry> entry) {
    FItems.push_back(std::move(entry));
    return FItems.back().get();
}

void TFrameList::Delete(int index) {
    if (index < 0 || index >= Count())
        return;
    FItems.erase(FItems.begin() + index);
}

int TFrameList::IndexOfSheet(const QWidget* sheet) const {
    if (!sheet)
        return -1;
    for (int i = 0; i < Count(); ++i)
        if (FItems[static_cast<size_t>(i)]->TabSheet() == sheet)
            return i;
    return -1;
}

int TFrameList::IndexOfFrame(const QWidget* frame) const {
    if (!frame)
        return -1;
    for (int i = 0; i < Count(); ++i)
        if (FItems[static_cast<size_t>(i)]->Frame() == frame)
            return i;
    return -1;
}

TFrameEntry* TFrameList::EntryOfSheet(const QWidget* sheet) const {
    return Items(IndexOfSheet(sheet));
}
