#pragma once

#include <QTabBar>

// The ribbon's tab row. A hidden tab's page cannot be reached: the arrow keys
// and the wheel step over hidden tabs, and the accessibility view reports a
// hidden tab as invisible, so assistive tools never announce it either.
class RibbonTabBar : public QTabBar
{
    Q_OBJECT
public:
    explicit RibbonTabBar(QWidget *parent = nullptr);

protected:
    // QTabBar steps to the next enabled tab, hidden or not.
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    // Makes the nearest visible, enabled tab `direction` (-1 or 1) from the
    // current one current; false when there is none that way.
    bool stepToVisibleTab(int direction);

    int m_wheelAngle = 0; // turned but not yet a whole step
};
