#pragma once
// A page control whose tabs wrap into as many rows as the width needs, so that every page caption
// stays visible (multi-line tabs). The tabs are drawn by a row of their own above the pages, with a
// corner widget at its right; the page control's own tab bar is hidden. The row follows the pages:
// inserted and removed pages, captions, visibility, the current page, and showing and hiding.
#include <QAbstractButton>
#include <QPointer>
#include <QTabWidget>

class QButtonGroup;
class QHBoxLayout;

class TPageTab : public QAbstractButton {
    Q_OBJECT
public:
    explicit TPageTab(QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The rows of tabs: a flow of TPageTab, left to right, wrapping; its height follows its width.
class TPageTabRow : public QWidget {
    Q_OBJECT
public:
    explicit TPageTabRow(QWidget* parent = nullptr);
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The tabs' places for a width: one rectangle per visible tab, in order.
    QList<QRect> TabPlaces(int width) const;

    // Puts the tabs in their places for the current width.
    void PlaceTabs();

protected:
    void resizeEvent(QResizeEvent* event) override;
};

class TPageControl : public QTabWidget {
    Q_OBJECT
public:
    explicit TPageControl(QWidget* parent = nullptr);
    ~TPageControl() override;

    // The header to place above the page control: the tab rows and the corner widget.
    QWidget* Header() const { return FHeader; }
    void SetCornerWidget(QWidget* widget);
    // The tab of a page (null when the page is not in the control).
    TPageTab* TabOf(const QWidget* page) const;

    // As QTabWidget's, and the tab rows follow.
    void setTabVisible(int index, bool visible);
    void setTabText(int index, const QString& text);

protected:
    void tabInserted(int index) override;
    void tabRemoved(int index) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Rebuild();

    QPointer<QWidget> FHeader;   // placed by the owner; freed here when it never was
    QHBoxLayout* FHeaderLayout = nullptr;
    TPageTabRow* FRow = nullptr;
    QButtonGroup* FGroup = nullptr;
};
