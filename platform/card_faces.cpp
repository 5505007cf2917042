// SPDX-License-Identifier: GPL-3.0-or-later
#include "card_faces.h"

#include "atomic_file.h"

#include <QHash>
#include <QPainter>
#include <QStandardPaths>
#include <QSvgRenderer>

#include <memory>
#include <string>

namespace platform {

// Holds the deck file path, the lazily loaded renderer and every picture drawn so far; all public
// calls reach it through impl().
struct CardFaces::Impl {
    QString file;
    // Set by the first deck() call even when loading fails, so a missing or unusable deck is
    // searched for only once until setDeckFile clears it.
    bool loaded = false;
    std::unique_ptr<QSvgRenderer> renderer;
    QHash<QString, QPixmap> cache;

    // Returns the deck renderer, loading it on the first call: the path set by setDeckFile, else
    // the data-location search, else the fixed system path; null when none of these gives a usable
    // deck.
    QSvgRenderer* deck() {
        if (!loaded) {
            loaded = true;
            QString path = file;
            if (path.isEmpty())
                path =
                    QStandardPaths::locate(QStandardPaths::GenericDataLocation, "carddecks/svg-standard/standard.svgz");
            if (path.isEmpty())
                path = "/usr/share/carddecks/svg-standard/standard.svgz";
            // The deck's bytes are read as every file of the program is (only a plain file, and nothing waits on a
            // FIFO or a device in its place); the renderer takes them from memory, compressed or not.
            std::string bytes;
            // An unreadable file returns null with loaded already true, so later calls keep
            // answering null without reading again.
            if (!readWholeFile(path.toStdString(), bytes, FileKind::Picture))
                return nullptr;
            auto r = std::make_unique<QSvgRenderer>(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
            // The renderer is kept only when the SVG parses and has both "back" and "1_spade";
            // otherwise renderer stays empty and callers draw plain cards.
            if (r->isValid() && r->elementExists("back") && r->elementExists("1_spade"))
                renderer = std::move(r);
        }
        return renderer.get();
    }
};

// One instance per program, built on first call; its Impl is created on the first impl() call.
CardFaces& CardFaces::instance() {
    static CardFaces faces;
    return faces;
}

CardFaces::Impl& CardFaces::impl() {
    if (!impl_)
        impl_ = new Impl; // lives as long as the program
    return *impl_;
}

// Clearing loaded makes the next deck() call load from the new path; the cache is emptied because
// its pictures were drawn from the old deck.
void CardFaces::setDeckFile(const QString& path) {
    Impl& i = impl();
    i.file = path;
    i.loaded = false;
    i.renderer.reset();
    i.cache.clear();
}

bool CardFaces::hasDeck() {
    return impl().deck() != nullptr;
}

// Width over height of the "back" element; with no deck, or a back of zero height, the fixed ratio
// 0.7 is used.
double CardFaces::aspect() {
    if (QSvgRenderer* r = impl().deck()) {
        const QRectF b = r->boundsOnElement("back");
        if (b.height() > 0)
            return b.width() / b.height();
    }
    return 0.7;
}

// Builds "<rank>_<suit>"; ranks 11 to 13 become words. For example, Hearts and 12 give
// "queen_heart", and Spades and 1 give "1_spade". The suit index relies on the enum order Clubs,
// Diamonds, Hearts, Spades matching the array.
QString cardElementId(Suit suit, int rank) {
    static const char* const suits[] = {"club", "diamond", "heart", "spade"};
    QString r;
    switch (rank) {
    case 11:
        r = "jack";
        break;
    case 12:
        r = "queen";
        break;
    case 13:
        r = "king";
        break;
    default:
        r = QString::number(rank);
    }
    return r + "_" + suits[static_cast<int>(suit)];
}

namespace {

// A plain card for machines without the deck: white with a border, the rank and suit in a corner and the middle.
QPixmap plainCard(const QString& label, bool red, bool back, QSize size) {
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Inset by half a pixel and one pixel smaller, so the antialiased outline stays inside the
    // pixmap.
    const QRectF r(0.5, 0.5, size.width() - 1, size.height() - 1);
    p.setPen(QColor(60, 60, 60));
    p.setBrush(back ? QColor(30, 60, 150) : Qt::white);
    p.drawRoundedRect(r, 4, 4);
    if (back)
        return pm;
    p.setPen(red ? QColor(200, 0, 0) : Qt::black);
    QFont f("DejaVu Sans");
    // Font sizes follow the card height: a 96-pixel card gets a 16-pixel corner label and a
    // 32-pixel middle symbol; small cards keep at least 8 and 10 pixels.
    f.setPixelSize(std::max(8, size.height() / 6));
    f.setBold(true);
    p.setFont(f);
    p.drawText(r.adjusted(3, 2, -3, -2), Qt::AlignLeft | Qt::AlignTop, label);
    f.setPixelSize(std::max(10, size.height() / 3));
    p.setFont(f);
    // The label ends with the suit symbol, so its last character is the suit drawn large in the
    // middle.
    p.drawText(r, Qt::AlignCenter, label.right(1));
    return pm;
}

} // namespace

QPixmap CardFaces::face(Suit suit, int rank, QSize size) {
    // Keeps rank inside 1 to 13, so rank 0 gives an ace, 14 gives a king, and ranks[rank - 1]
    // stays in bounds.
    rank = std::clamp(rank, 1, 13);
    const QString id = cardElementId(suit, rank);
    // The cache key joins element and size, such as "queen_heart@72x96", so each size of each card
    // is drawn separately.
    const QString key = id + QString("@%1x%2").arg(size.width()).arg(size.height());
    Impl& i = impl();
    if (auto it = i.cache.find(key); it != i.cache.end())
        return *it;
    QPixmap pm;
    // A deck that lacks just this element still falls back to a plain card for this card only.
    if (QSvgRenderer* r = i.deck(); r && r->elementExists(id)) {
        pm = QPixmap(size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        r->render(&p, id, QRectF(QPointF(0, 0), QSizeF(size)));
    } else {
        static const char* const ranks[] = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
        static const QString suits[] = {QString::fromUtf8("\u2663"), QString::fromUtf8("\u2666"),
                                        QString::fromUtf8("\u2665"), QString::fromUtf8("\u2660")};
        // Diamonds and hearts are drawn red; the label is rank then suit symbol, such as "10♥".
        pm = plainCard(QString(ranks[rank - 1]) + suits[static_cast<int>(suit)],
                       suit == Suit::Diamonds || suit == Suit::Hearts, false, size);
    }
    // Plain cards are cached too, so a fallback card is drawn once per size.
    i.cache.insert(key, pm);
    return pm;
}

QPixmap CardFaces::back(QSize size) {
    const QString key = QString("back@%1x%2").arg(size.width()).arg(size.height());
    Impl& i = impl();
    if (auto it = i.cache.find(key); it != i.cache.end())
        return *it;
    QPixmap pm;
    // No elementExists check is needed: deck() keeps a renderer only if it has "back".
    if (QSvgRenderer* r = i.deck()) {
        pm = QPixmap(size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        // "back" is the back's design; "card_back" in this deck is only the white outline of every card.
        r->render(&p, "back", QRectF(QPointF(0, 0), QSizeF(size)));
    } else {
        pm = plainCard(QString(), false, true, size);
    }
    i.cache.insert(key, pm);
    return pm;
}

} // namespace platform
