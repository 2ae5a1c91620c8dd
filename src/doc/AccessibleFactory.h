// How a widget class of ours gets its own accessible interface: a factory, installed once,
// that Qt asks with the class's name for every object of it.
#pragma once

#include <QAccessible>
#include <QObject>
#include <QString>

template <class Widget, class Accessible>
void installAccessibleFactory()
{
    static const bool installed =
        (QAccessible::installFactory([](const QString& className, QObject* object) {
             if (className != QLatin1String(Widget::staticMetaObject.className()) || !object || !object->isWidgetType())
                 return static_cast<QAccessibleInterface*>(nullptr);
             return static_cast<QAccessibleInterface*>(new Accessible(static_cast<Widget*>(object)));
         }),
         true);
    (void)installed;
}
