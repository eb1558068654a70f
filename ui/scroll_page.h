#pragma once
// A scroll area for a page or a mask that may not fit its window (a small screen): the content
// takes the whole area where it fits and scrolls where it does not. The field that the keyboard
// moves to (Tab, an arrow key of a mask) is scrolled into sight.
#include <QScrollArea>

class TScrollPage : public QScrollArea {
public:
    // Takes content over (it becomes a child of the area's viewport).
    TScrollPage(QWidget* content, QWidget* parent);
};
