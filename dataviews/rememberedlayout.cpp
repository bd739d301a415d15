/*
 * Ties a widget's layout to a stored setting through an event filter. The first Show event reads
 * it, and save() writes nothing before that, so changes made while the widget is being built
 * cannot overwrite what was stored. Subclasses supply the text form and call save() or watch a
 * mouse button.
 */
#include "dataviews/rememberedlayout.h"

#include "platform/usersettings.h"

#include <QEvent>
#include <QWidget>

RememberedLayout::RememberedLayout(QWidget *widget, const QString &group)
    : QObject(widget), m_widget(widget), m_group(group)
{
    widget->installEventFilter(this);
}

QString RememberedLayout::key() const
{
    if (m_widget->objectName().isEmpty())
        return QString();
    const QWidget *window = m_widget->window();
    QString key = m_group + u'/';
    // A window without a name is left out, as is the widget's own name when it is itself the
    // window.
    if (window != m_widget && !window->objectName().isEmpty())
        key += window->objectName() + u'/';
    return key + m_widget->objectName();
}

void RememberedLayout::watchButton(QObject *source)
{
    m_watched << source;
    source->installEventFilter(this);
}

bool RememberedLayout::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // Before the widget's own show handling, which lays it out.
    if (watched == m_widget && type == QEvent::Show && !m_read)
        read();
    if (m_watched.contains(watched)) {
        // Qt reports the second press of a double click as MouseButtonDblClick, so both types
        // count as a press.
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
            buttonPressed();
        else if (type == QEvent::MouseButtonRelease)
            QMetaObject::invokeMethod(this, &RememberedLayout::buttonReleased, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

void RememberedLayout::read()
{
    const QString where = key();
    if (!where.isEmpty()) {
        const QString stored = usersettings::value(where, QString()).toString();
        const bool fits = !stored.isEmpty() && restore(stored);
        // Without a usable stored text the present layout becomes the baseline, and nothing is
        // written until it changes.
        m_saved = fits ? stored : state();
    }
    m_read = true;
    afterRead();
}

void RememberedLayout::save()
{
    if (!m_read)
        return;
    const QString where = key();
    if (where.isEmpty())
        return;
    const QString now = state();
    if (now == m_saved)
        return;
    usersettings::setValue(where, now);
    m_saved = now;
}
