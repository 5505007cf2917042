// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the readers of the program's own controls come in: the factories that make a control's accessible
// interface, installed once each. Qt's own factory, installed with the application, answers for every class Qt
// knows (a picture that is a plain QWidget or QLabel to Qt), and of the factories the one installed last answers
// first: ours are installed once the application runs. A reader active while a control is built makes and keeps
// an interface for it at its first accessible event, so a control's reader is installed before that event.

#include <QAccessible>
#include <QObject>
#include <QString>

namespace shell {

// Installs `factory` ahead of those installed before it; again installing it changes nothing.
void installReaderFactory(QAccessible::InterfaceFactory factory);

// Makes every `Control` (that class itself, not a class derived from it) read through a `Reader` made for it.
template <class Control, class Reader> void installReader() {
    installReaderFactory([](const QString& className, QObject* object) -> QAccessibleInterface* {
        if (className == QLatin1String(Control::staticMetaObject.className()))
            if (auto* control = qobject_cast<Control*>(object))
                return new Reader(control);
        return nullptr;
    });
}

// Drops an interface made for `object` before its reader was installed, unless it is a `Reader` already: the
// next query makes it through its reader.
template <class Reader> void dropEarlierInterface(QObject* object) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    if (iface && !dynamic_cast<Reader*>(iface))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
}

} // namespace shell
