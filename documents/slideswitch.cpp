#include "documents/slideswitch.h"

#include "platform/accessiblefactory.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

// A named button-like control with a value and a press/toggle action, so a
// screen reader announces "Wielkość liter, małe litery" and can switch it.
class SlideSwitchAccessible : public QAccessibleWidget
{
public:
    explicit SlideSwitchAccessible(SlideSwitch *w) : QAccessibleWidget(w, QAccessible::Button) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return slideSwitch()->valueText();
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override
    {
        return QStringList{pressAction(), toggleAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &name) override
    {
        if (name == pressAction() || name == toggleAction())
            slideSwitch()->toggle();
        else
            QAccessibleWidget::doAction(name);
    }

private:
    SlideSwitch *slideSwitch() const { return static_cast<SlideSwitch *>(widget()); }
};

} // namespace

SlideSwitch::SlideSwitch(QWidget *parent) : QWidget(parent)
{
    accessiblefactory::install<SlideSwitch, SlideSwitchAccessible>();
    setFixedSize(80, 30);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

void SlideSwitch::setOn(bool on)
{
    if (m_on == on)
        return;
    m_on = on;
    update();
}

void SlideSwitch::setValueText(const QString &text)
{
    if (m_valueText == text)
        return;
    m_valueText = text;
    // Tells a screen reader at once; the early return above keeps an unchanged text from being
    // announced again.
    QAccessibleValueChangeEvent event(this, text);
    QAccessible::updateAccessibility(&event);
}

void SlideSwitch::toggle()
{
    // State first, so a slot on clicked() already reads the new isOn().
    setOn(!m_on);
    emit clicked();
}

QRect SlideSwitch::halfRect(bool on) const
{
    const int half = width() / 2;
    // width() - half gives an odd width's spare pixel to the right; at 80 wide the halves start at
    // 0 and 40.
    return on ? QRect(0, 0, half, height()) : QRect(half, 0, width() - half, height());
}

void SlideSwitch::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPalette &pal = palette();
    // Half a pixel inwards centres the one-pixel outline on whole pixels, so antialiasing does not
    // blur or clip it.
    const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(pal.color(QPalette::Mid));
    p.setBrush(pal.color(QPalette::Button));
    p.drawRoundedRect(track, 6, 6);

    p.setPen(Qt::NoPen);
    p.setBrush(pal.color(QPalette::Highlight));
    p.drawRoundedRect(QRectF(halfRect(m_on)).adjusted(2, 2, -2, -2), 5, 5);

    QFont small = font();
    small.setPixelSize(11);
    QFont large = font();
    large.setPixelSize(19);
    const QString abc = QStringLiteral("Abc");
    p.setPen(pal.color(m_on ? QPalette::HighlightedText : QPalette::ButtonText));
    p.setFont(small);
    p.drawText(halfRect(true), Qt::AlignCenter, abc);
    p.setPen(pal.color(m_on ? QPalette::ButtonText : QPalette::HighlightedText));
    p.setFont(large);
    p.drawText(halfRect(false), Qt::AlignCenter, abc);

    if (hasFocus()) {
        p.setPen(QPen(pal.color(QPalette::Highlight), 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(track.adjusted(1, 1, -1, -1), 6, 6);
    }
}

void SlideSwitch::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void SlideSwitch::mouseReleaseEvent(QMouseEvent *event)
{
    const bool wasPressed = m_pressed;
    m_pressed = false;
    // A click counts when the left button went down here and comes up inside; dragging off and
    // letting go cancels it.
    if (!wasPressed || event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    // The half under the pointer decides, not the old state: at 80 wide, x = 30 gives on and x =
    // 60 gives off.
    setOn(halfRect(true).contains(event->position().toPoint()));
    emit clicked();
}

void SlideSwitch::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space) {
        toggle();
        return;
    }
    QWidget::keyPressEvent(event);
}
