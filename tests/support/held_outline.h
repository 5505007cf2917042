// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the card tables (Solitaire, Pyramid) show a card a key or a screen reader's press holds where it lies: the
// outline a drag leaves on it, a dotted light grey line two pixels wide just inside the card's edge, over the
// card's own picture and nothing else.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QRect>

namespace test_support {

// `shown` with the held card (or stack of cards) that fills `card` outlined on it.
inline QImage withHeldOutline(QImage shown, const QRect& card) {
    QPainter p(&shown);
    p.translate(card.topLeft());
    p.setPen(QPen(QColor(200, 200, 200), 2, Qt::DotLine));
    p.drawRect(QRect(QPoint(0, 0), card.size()).adjusted(1, 1, -1, -1));
    return shown;
}

} // namespace test_support
