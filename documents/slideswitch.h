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

    // What the switch currently stands for, as assistive tools announce it
    // ("małe litery"); its owner keeps it up to date.
    QString valueText() const { return m_valueText; }
    void setValueText(const QString &text);
    // What a click does, also the action assistive tools offer: the knob
    // moves to the other half and clicked() is emitted.
    void toggle();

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
    QString m_valueText;
};
