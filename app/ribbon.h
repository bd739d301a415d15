#pragma once

#include "app/theme.h"

#include <QFrame>
#include <QIcon>
#include <QToolButton>
#include <QWidget>

class QLabel;
class QStackedWidget;
class QTabBar;

// A toolbar group of a ribbon page: large buttons over a centred caption.
class RibbonToolbar : public QFrame
{
    Q_OBJECT
public:
    RibbonToolbar(const QString &name, const QString &caption, QWidget *parent = nullptr);
    QToolButton *addButton(const QString &name, const QString &caption, const QIcon &icon);

private:
    QWidget *m_buttons;
};

// One page of the ribbon; its toolbars stand left to right.
class RibbonPage : public QWidget
{
    Q_OBJECT
public:
    RibbonPage(const QString &name, QWidget *parent = nullptr);
    // Some pages carry their toolbar on an inner panel without a tab of its own.
    void setInnerPanel(const QString &name);
    RibbonToolbar *addToolbar(const QString &name, const QString &caption);

private:
    QWidget *m_host;
};

// The tabbed command bar that also serves as the frameless window's title bar:
// orb, caption, collapse, minimise, maximise and close.
class Ribbon : public QWidget
{
    Q_OBJECT
public:
    explicit Ribbon(QWidget *parent = nullptr);

    RibbonPage *addPage(const QString &name, const QString &tabCaption);
    RibbonPage *page(int index) const;
    int pageCount() const;

    void setPageCaption(int index, const QString &caption);
    QString pageCaption(int index) const;
    void setTabVisible(int index, bool visible);
    bool isTabVisible(int index) const;
    void setActivePage(int index);
    int activePage() const;

    void setCaption(const QString &caption);
    QString caption() const;

    void setCollapsed(bool collapsed);
    bool isCollapsed() const;

    // The look of the caption bar, the tabs and the pages. A page takes it when
    // it first becomes the current one: a style sheet set on the whole ribbon
    // made every button of every page, most of them on tabs an edition never
    // shows, go through style-sheet polishing before the first paint.
    void setLook(const theme::RibbonLook &look);

signals:
    void closeClicked();
    void minimiseClicked();
    // The maximise button, or a double-click on the caption.
    void maximiseClicked();
    // The caption dragged with the left button: the window should follow.
    void captionDragged();
    // A ribbon page became the current one (a tab clicked, or set by the program).
    void activePageChanged(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *m_captionBar;
    QLabel *m_caption;
    QTabBar *m_tabs;
    QStackedWidget *m_pages;
    QFrame *m_pagesFrame; // drawn under the pages: their frame and background
    QString m_pageLook;
    QToolButton *m_collapse;
    QToolButton *m_maximise;
    bool m_watchingWindow = false;
    QPoint m_dragFrom{-1, -1}; // where a press on the caption began, until it is dragged

    void showMaximisedState(bool maximised);
    bool onCaption(const QMouseEvent *event) const;
    void lookCurrentPage();
};
