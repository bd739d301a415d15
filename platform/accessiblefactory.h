#pragma once

#include <QAccessible>
#include <QLatin1String>

// Gives every widget of class `Widget` (one with Q_OBJECT) the accessible
// interface `Accessible`, made from the widget. Installs the factory once per
// process; call it from the widget's constructor.
namespace accessiblefactory {

template <typename Widget, typename Accessible>
QAccessibleInterface *make(const QString &className, QObject *object)
{
    if (className == QLatin1String(Widget::staticMetaObject.className()) && object && object->isWidgetType())
        return new Accessible(static_cast<Widget *>(object));
    return nullptr;
}

template <typename Widget, typename Accessible>
void install()
{
    static const bool installed = [] {
        QAccessible::installFactory(&make<Widget, Accessible>);
        return true;
    }();
    Q_UNUSED(installed);
}

}
