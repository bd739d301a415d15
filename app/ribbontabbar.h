#pragma once

#include <QTabBar>

// The ribbon's tab row. Its accessibility view reports a hidden tab as
// invisible, so assistive tools never announce a page the user cannot reach.
class RibbonTabBar : public QTabBar
{
    Q_OBJECT
public:
    explicit RibbonTabBar(QWidget *parent = nullptr);
};
