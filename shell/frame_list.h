#pragma once
// The main window's list of its search and booking tabs: one entry per tab with the frame, the tab
// sheet that owns and shows it, and the name of the saved query loaded into or saved from the tab.
// The list never owns frames or sheets: a sheet frees its frame, and the entries only watch them.
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>
#include <vector>

class TFrameEntry {
public:
    QWidget* Frame() const { return FFrame; }
    QWidget* TabSheet() const { return FTabSheet; }
    const QString& QueryName() const { return FQueryName; }

    void SetFrame(QWidget* frame) { FFrame = frame; }
    void SetTabSheet(QWidget* sheet) { FTabSheet = sheet; }
    void SetQueryName(const QString& name) { FQueryName = name; }

private:
    QPointer<QWidget> FFrame;
    QPointer<QWidget> FTabSheet;
    QString FQueryName;
};

class TFrameList {
public:
    int Count() const { return static_cast<int>(FItems.size()); }
    // The entry at index (creation order); null when index is out of range.
    TFrameEntry* Items(int index) const;
    // Appends an entry and returns it.
    TFrameEntry* Add(std::unique_ptr<TFrameEntry> entry);
    // Frees the entry at index and closes the gap.
    void Delete(int index);
    void Clear() { FItems.clear(); }

    int IndexOfSheet(const QWidget* sheet) const;   // -1 when no entry shows this sheet
    int IndexOfFrame(const QWidget* frame) const;
    TFrameEntry* EntryOfSheet(const QWidget* sheet) const;

private:
    std::vector<std::unique_ptr<TFrameEntry>> FItems;
};
