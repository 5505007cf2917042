// SPDX-License-Identifier: GPL-3.0-or-later
#include "reader_factory.h"

#include <QCoreApplication>

#include <set>

namespace shell {

void installReaderFactory(QAccessible::InterfaceFactory factory) {
    // Before the application there is no factory of Qt's to come ahead of.
    static std::set<QAccessible::InterfaceFactory> installed;
    if (factory && QCoreApplication::instance() && installed.insert(factory).second)
        QAccessible::installFactory(factory);
}

} // namespace shell
