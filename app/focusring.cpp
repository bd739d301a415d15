#include "app/focusring.h"

#include "app/theme.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QFocusFrame>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

// The ring itself: drawn just inside its target's edge, over its children,
// never in the way of the mouse. A focus frame, so that assistive tools pass
// over it.
class Ring : public QFocusFrame
{
public:
    explicit Ring(QWidget *target) : QFocusFrame(target) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(theme::focusColour(), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 3, 3);
    }
};

} // namespace

FocusRing *FocusRing::s_ring = nullptr;

FocusRing::FocusRing(QObject *parent) : QObject(parent)
{
}

void FocusRing::install(QApplication &app)
{
    if (s_ring)
        return;
    s_ring = new FocusRing(&app);
    app.installEventFilter(s_ring);
}

QWidget *FocusRing::ringed()
{
    return s_ring && s_ring->m_frame && s_ring->m_frame->isVisible() ? s_ring->m_target.data() : nullptr;
}

bool FocusRing::wantsRing(const QWidget *w)
{
    // Where text is typed the caret and the field's frame show the focus.
    if (qobject_cast<const QLineEdit *>(w) || qobject_cast<const QAbstractSpinBox *>(w)
        || qobject_cast<const QTextEdit *>(w) || qobject_cast<const QPlainTextEdit *>(w))
        return false;
    if (const auto *combo = qobject_cast<const QComboBox *>(w); combo && combo->isEditable())
        return false;
    // The web page shows its own focus inside the view.
    for (const QWidget *p = w; p; p = p->parentWidget())
        if (p->inherits("QWebEngineView"))
            return false;
    return true;
}

bool FocusRing::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::FocusIn:
        if (watched->isWidgetType()) {
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
                m_keyboard = true;
            else if (reason == Qt::MouseFocusReason)
                m_keyboard = false;
            auto *w = static_cast<QWidget *>(watched);
            if (m_keyboard && wantsRing(w))
                ring(w);
            else
                unring();
        }
        break;
    case QEvent::FocusOut:
        if (watched == m_target)
            unring();
        break;
    case QEvent::Resize:
        if (watched == m_target && m_frame)
            m_frame->setGeometry(m_target->rect());
        break;
    case QEvent::ChildAdded:
        // A child shown later would cover the ring.
        if (watched == m_target && m_frame)
            m_frame->raise();
        break;
    default:
        break;
    }
    return false;
}

void FocusRing::ring(QWidget *target)
{
    if (!m_frame || m_target != target) {
        delete m_frame;
        m_frame = new Ring(target);
        m_target = target;
    }
    m_frame->setGeometry(target->rect());
    m_frame->raise();
    m_frame->show();
}

void FocusRing::unring()
{
    if (m_frame)
        m_frame->hide();
}
