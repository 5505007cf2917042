// SPDX-License-Identifier: GPL-3.0-or-later
#include "box_owner.h"

#include <QPointer>
#include <QWidget>

namespace {
QPointer<QWidget>& owner() {
    static QPointer<QWidget> o;
    return o;
}
} // namespace

QWidget* shell::boxOwner() {
    return owner().data();
}

QWidget* shell::boxOwner(QWidget* fallback) {
    QWidget* o = owner().data();
    return o ? o : fallback;
}

void shell::setBoxOwner(QWidget* o) {
    owner() = o;
}
