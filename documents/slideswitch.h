#pragma once

#include <QWidget>

// A two-position slider switch: "Abc" in small type on the left (on) and in
// large type on the right (off), with a knob over the current position. A click
// on either half moves the knob there and emits clicked() every time, also when
// the knob was there already.
class SlideSwitch : public QWidget
{
    Q_OBJECT
public:
    explicit SlideSwitch(QWidget *parent = nullptr);

    bool isOn() const { return m_on; }
    void setOn(bool on);

    QSize sizeHint() const override { return {80, 30}; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QRect halfRect(bool on) const;
    bool m_on = false;
    bool m_pressed = false;
};
