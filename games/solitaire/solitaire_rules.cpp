// SPDX-License-Identifier: GPL-3.0-or-later
#include "solitaire_rules.h"

#include "platform/ascii_text.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace solitaire {

namespace {

// One card value and the pips laid on its template.
struct PipRow {
    int value;
    std::vector<Pip> pips;
};

// Copies each row's pips into the template of that value. Index 0 stays empty, so a card value
// indexes its template directly, and values 11 to 13 have two pips each.
std::array<SolitaireCard, 14> makeTemplates() {
    const std::vector<PipRow> rows = {
        {1, {{24, 44, 1}}},
        {2, {{24, 24, 1}, {24, 64, 2}}},
        {3, {{24, 18, 1}, {24, 44, 1}, {24, 70, 2}}},
        {4, {{14, 20, 1}, {35, 20, 1}, {14, 69, 2}, {35, 69, 2}}},
        {5, {{14, 20, 1}, {35, 20, 1}, {14, 69, 2}, {35, 69, 2}, {24, 44, 1}}},
        {6, {{14, 18, 1}, {35, 18, 1}, {14, 44, 1}, {35, 44, 1}, {14, 70, 2}, {35, 70, 2}}},
        {7, {{14, 18, 1}, {35, 18, 1}, {14, 48, 1}, {35, 48, 1}, {14, 70, 2}, {35, 70, 2}, {24, 34, 1}}},
        {8, {{14, 14, 1}, {35, 14, 1}, {14, 34, 1}, {35, 34, 1}, {14, 54, 2}, {35, 54, 2}, {14, 74, 2}, {35, 74, 2}}},
        {9,
         {{10, 14, 1},
          {39, 14, 1},
          {10, 34, 1},
          {39, 34, 1},
          {10, 54, 2},
          {39, 54, 2},
          {10, 74, 2},
          {39, 74, 2},
          {24, 44, 1}}},
        {10,
         {{10, 14, 1},
          {39, 14, 1},
          {10, 34, 1},
          {39, 34, 1},
          {10, 54, 2},
          {39, 54, 2},
          {10, 74, 2},
          {39, 74, 2},
          {24, 24, 1},
          {24, 64, 2}}},
        {11, {{14, 19, 1}, {35, 70, 2}}},
        {12, {{14, 19, 1}, {35, 70, 2}}},
        {13, {{14, 19, 1}, {35, 70, 2}}},
    };
    std::array<SolitaireCard, 14> t{};
    for (const PipRow& r : rows)
        std::copy(r.pips.begin(), r.pips.end(), t[r.value].pips.begin());
    return t;
}

// Left and top are inclusive, right exclusive and bottom inclusive: with top 30 and bottom
// 30+kCardHeight, a press on the row 30+kCardHeight still counts.
bool inBox(int x, int y, int left, int right, int top, int bottom) {
    return left <= x && x < right && top <= y && y <= bottom;
}

} // namespace

// Built on the first call and shared after that.
const std::array<SolitaireCard, 14>& cardTemplates() {
    static const std::array<SolitaireCard, 14> templates = makeTemplates();
    return templates;
}

// Card index is suit*13+value, running 1 to 52: clubs 1-13, spades 14-26, hearts 27-39 (the ace of
// hearts is 27), diamonds 40-52. Slot 0 keeps its default.
Deck buildDeck() {
    Deck deck{};
    for (int suit = 0; suit < 4; ++suit)
        for (int value = 1; value <= 13; ++value) {
            SolitaireCard& c = deck[suit * 13 + value];
            c = cardTemplates()[value];
            c.suit = static_cast<std::uint8_t>(suit);
            c.value = static_cast<std::uint8_t>(value);
        }
    return deck;
}

// `draw` gives 1 to 52 when next() is in [0, 1), so slot 0 is never moved. Fifty passes swap each
// slot with a random one, then 10000 random pairs are swapped; the result depends only on the
// generator's state.
void shuffleDeck(Deck& deck, platform::Random& random) {
    auto draw = [&random] { return static_cast<int>(std::floor(52 * random.next())) + 1; };
    for (int pass = 0; pass < 50; ++pass)
        for (int a = 1; a <= 52; ++a)
            std::swap(deck[a], deck[draw()]);
    for (int i = 0; i < 10000; ++i) {
        const int p = draw();
        const int q = draw();
        std::swap(deck[p], deck[q]);
    }
}

// `e` is milliseconds. Hours appear only when non-zero and minutes when either is: 3,725,400 gives
// 1 h, then 125,400 left gives 2 m, then 5,400 gives 5 s, i.e. "Elapsed Time: 1 h 2 m 5 s " with a
// trailing space; leftover milliseconds are dropped.
std::string elapsedTimeText(std::uint32_t e) {
    const std::uint32_t h = e / 3600000;
    e -= 3600000 * h;
    const std::uint32_t m = e / 60000;
    e -= 60000 * m;
    const std::uint32_t s = e / 1000;
    std::string text = "Elapsed Time: ";
    if (h > 0)
        text += std::to_string(h) + " h ";
    if (m > 0 || h > 0)
        text += std::to_string(m) + " m ";
    text += std::to_string(s) + " s ";
    return text;
}

std::string scoreText(std::int32_t score) {
    return "Current Score: " + std::to_string(score);
}

Table::Table() {
    initCards();
}

// A fresh ordered deck dealt in order, with nothing to undo.
void Table::initCards() {
    deck = buildDeck();
    deal();
    undoAvailable = false;
}

// Tableau pile i takes the next i+1 deck slots face down and turns its top one face up; 1+2+…+7
// uses slots 1 to 28. The remaining 24 slots, 29 to 52, go to the stock, marked face up so they
// show as they reach the waste. Drag state is cleared, so any lifted cards are dropped.
void Table::deal() {
    int next = 1;
    for (int i = 0; i < 7; ++i) {
        SolitairePile& p = tableau[i];
        p.x = 100 + 75 * i;
        p.y = 164;
        p.cards.clear();
        for (int k = 0; k <= i; ++k) {
            deck[next].state = kFaceDown;
            p.cards.push_back(static_cast<std::uint8_t>(next++));
        }
        deck[p.top()].state = kShowFace;
    }
    for (int k = 0; k < 4; ++k) {
        goal[k].x = 325 + 75 * k;
        goal[k].y = 30;
        goal[k].cards.clear();
    }
    stock.x = 25;
    stock.y = 30;
    stock.cards.clear();
    for (int j = 1; j <= 24; ++j) {
        deck[28 + j].state = kShowFace;
        stock.cards.push_back(static_cast<std::uint8_t>(28 + j));
    }
    waste.x = 100;
    waste.y = 30;
    waste.cards.clear();
    dragCards.clear();
    dragging = false;
    paintStockAndWaste();
    changed();
}

// Without `shuffle` the deck's current order is dealt again. Undo is cleared and the game's start
// tick is recorded for the elapsed time.
void Table::newGame(bool shuffle, platform::Random& random, std::uint32_t nowTick) {
    if (shuffle)
        shuffleDeck(deck, random);
    undoAvailable = false;
    deal();
    gameStartTick = nowTick;
    paintStockAndWaste(); // the full redraw
}

// Any value other than 3 means draw one.
void Table::setDrawCount(int n) {
    drawCount = n == 3 ? 3 : 1;
    paintStockAndWaste();
}

// The x offset of the waste's top card within the fan of three; always 0 when drawing one. With 5
// waste cards and 1 taken it is 1*kWasteStep; with 2 cards and none taken also 1*kWasteStep; with
// 1 card, 0.
int Table::fanX() const {
    if (drawCount != 3)
        return 0;
    const int c = waste.count();
    const int t = takenFromThree;
    return (c >= 3 || t + c >= 3) ? (2 - t) * kWasteStep : (c - 1) * kWasteStep;
}

// The 1-based waste index painted first. With 5 cards it is 3, painting cards 3 to 5. When the top
// waste card is lifted, the start shifts by the cards taken: 4 left with 1 taken gives 3, so the
// two remaining cards of the fan keep their places.
int Table::wasteFirstToPaint() const {
    const int w = waste.count();
    const bool wasteCardDragged = dragCards.size() == 1 && dragSourceKind == SourceKind::Waste;
    if (w >= 3)
        return wasteCardDragged ? w - 2 + takenFromThree : w - 2;
    return (wasteCardDragged && takenFromThree > 0) ? w - 2 + takenFromThree : 1;
}

void Table::paintStockAndWaste() {
    // Kept for painting, so the fan start does not change while the lifted card is moved.
    wasteFirst_ = wasteFirstToPaint();
    // A waste painted without one of its cards in the air shows its full fan of three, so the count of cards
    // taken from that fan starts again; the press box of the top card then lies on the painted top card.
    if (!(dragCards.size() == 1 && dragSourceKind == SourceKind::Waste))
        takenFromThree = 0;
    changed();
}

// Only the latest move is kept; a new one replaces it.
void Table::setUndo(int count, int from, int to) {
    undoCount = count;
    undoFrom = from;
    undoTo = to;
    undoAvailable = true;
}

// 1 to 7 are tableau piles and kFirstGoalPile onward the foundations; any other number, kWastePile
// included, gives the waste. The stock cannot be named here.
SolitairePile& Table::pileByNumber(int n) {
    if (n >= 1 && n <= 7)
        return tableau[n - 1];
    if (n >= kFirstGoalPile && n < kFirstGoalPile + 4)
        return goal[n - kFirstGoalPile];
    return waste;
}

// Checks stock, waste, tableau and foundations in that order and returns the first match. The
// waste box follows `fanX`, so only the painted top card answers. In a tableau pile, a press
// within the top card's full area gives card 0 (the top card); higher up it gives the 1-based card
// offY/kFanStep+1, so offY = 2*kFanStep+3 names card 3. Empty tableau piles are skipped here.
std::optional<Place> Table::placeAt(int x, int y) const {
    using Kind = Place::Kind;
    if (inBox(x, y, stock.x, stock.x + kCardWidth, stock.y, stock.y + kCardHeight))
        return Place{Kind::Stock, 0, 0};
    const int fx = fanX();
    if (inBox(x, y, waste.x + fx, waste.x + fx + kCardWidth, waste.y, waste.y + kCardHeight))
        return Place{Kind::Waste, 0, 0};
    for (int i = 0; i < 7; ++i) {
        const SolitairePile& p = tableau[i];
        const int count = p.count();
        if (count == 0 || !inBox(x, y, p.x, p.x + kCardWidth, p.y, p.y + kFanStep * count + kCardHeight))
            continue;
        const int offY = y - p.y;
        if (offY >= (count - 1) * kFanStep && offY < (count - 1) * kFanStep + kCardHeight)
            return Place{Kind::Tableau, i, 0};
        if (offY < (count - 1) * kFanStep)
            return Place{Kind::Tableau, i, offY / kFanStep + 1};
    }
    for (int k = 0; k < 4; ++k) {
        const SolitairePile& g = goal[k];
        if (inBox(x, y, g.x, g.x + kCardWidth, g.y, g.y + kCardHeight))
            return Place{Kind::Foundation, k, 0};
    }
    return std::nullopt;
}

// Takes the lifted stack's top-left corner, not the pointer. A tableau pile, empty ones included,
// accepts corners within 37 pixels of its x, from 25 above its y to 95 below the next free fan
// slot. A foundation accepts corners within 37 horizontally and 57 vertically. Tableau piles are
// tried first, so they win where the boxes overlap.
std::optional<Place> Table::dropPlaceAt(int left, int top) const {
    for (int i = 0; i < 7; ++i) {
        const SolitairePile& p = tableau[i];
        if (inBox(left, top, p.x - 37, p.x + 37, p.y - 25, p.y + kFanStep * p.count() + 95))
            return Place{Place::Kind::Tableau, i, 0};
    }
    for (int k = 0; k < 4; ++k) {
        const SolitairePile& g = goal[k];
        if (inBox(left, top, g.x - 37, g.x + 37, g.y - 57, g.y + 57))
            return Place{Place::Kind::Foundation, k, 0};
    }
    return std::nullopt;
}

// The top-left of the card a place names. Tableau card 0 or a number past the pile means the top
// card; an empty pile gives the pile's own corner through max(0, k-1). Pile numbers are clamped.
std::pair<int, int> Table::cornerOf(const Place& place) const {
    switch (place.kind) {
    case Place::Kind::Stock:
        return {stock.x, stock.y};
    case Place::Kind::Waste:
        return {waste.x + fanX(), waste.y};
    case Place::Kind::Foundation: {
        const SolitairePile& g = goal[static_cast<std::size_t>(std::clamp(place.pile, 0, 3))];
        return {g.x, g.y};
    }
    case Place::Kind::Tableau:
        break;
    }
    const SolitairePile& p = tableau[static_cast<std::size_t>(std::clamp(place.pile, 0, 6))];
    const int k = place.card > 0 ? std::min(place.card, p.count()) : p.count();
    return {p.x, p.y + kFanStep * std::max(0, k - 1)};
}

// For a tableau pile, the slot one fan step below its top card, where a dropped stack's first card
// lands; other places use `cornerOf`.
std::pair<int, int> Table::dropCornerOf(const Place& place) const {
    if (place.kind != Place::Kind::Tableau)
        return cornerOf(place);
    const SolitairePile& p = tableau[static_cast<std::size_t>(std::clamp(place.pile, 0, 6))];
    return {p.x, p.y + kFanStep * p.count()};
}

// Pressing at the card's own corner makes the grab offset zero, so a key or reader press holds
// cards by their corner.
void Table::press(const Place& place) {
    const auto [x, y] = cornerOf(place);
    press(place, x, y);
}

// Ignored while cards are lifted. The press point is kept in downX/downY for the score rule.
void Table::press(const Place& place, int x, int y) {
    if (dragging)
        return;
    downX = dragX = x;
    downY = dragY = y;
    // Lifts `cards` from the end of `from`, held at (x, y) that far into the pressed card from its corner.
    const auto lift = [&](SolitairePile& from, std::size_t first, int grabX, int grabY, int source, SourceKind kind) {
        dragCards.assign(from.cards.begin() + static_cast<std::ptrdiff_t>(first), from.cards.end());
        from.cards.resize(first);
        grabDX = grabX;
        grabDY = grabY;
        dragSource = source;
        dragSourceKind = kind;
        dragging = true;
    };
    switch (place.kind) {
    case Place::Kind::Stock: {
        auto moveTop = [this] {
            waste.cards.push_back(stock.cards.back());
            stock.cards.pop_back();
        };
        auto turnWaste = [this] {
            // Reversing puts the first card sent to the waste back on top of the stock, so the
            // next pass deals the same order.
            stock.cards.assign(waste.cards.rbegin(), waste.cards.rend());
            waste.cards.clear();
        };
        bool moved = true;
        if (drawCount == 3) {
            const int s = stock.count();
            if (s >= 3) {
                takenFromThree = 0;
                for (int i = 0; i < 3; ++i)
                    moveTop();
            } else if (s > 0) {
                takenFromThree = 0;
                waste.cards.insert(waste.cards.end(), stock.cards.begin(), stock.cards.end());
                stock.cards.clear();
            } else if (waste.count() > 0) {
                turnWaste();
            } else {
                moved = false;
            }
        } else if (stock.count() > 0) {
            moveTop();
        } else if (waste.count() > 0) {
            turnWaste();
        } else {
            moved = false;
        }
        if (moved)
            paintStockAndWaste();
        // Undo is cleared on every stock press, even one that moves nothing.
        undoAvailable = false;
        return;
    }
    case Place::Kind::Waste: {
        if (waste.count() == 0)
            return;
        const int fx = fanX();
        // The grab offset is measured from the painted top card at waste.x plus the fan offset,
        // not from waste.x.
        lift(waste, waste.cards.size() - 1, x - (waste.x + fx), y - waste.y, kWastePile, SourceKind::Waste);
        if (drawCount == 3)
            ++takenFromThree;
        paintStockAndWaste();
        drawDraggedCards(x, y);
        return;
    }
    case Place::Kind::Foundation: {
        if (place.pile < 0 || place.pile > 3)
            return;
        SolitairePile& g = goal[place.pile];
        if (g.count() == 0)
            return;
        lift(g, g.cards.size() - 1, x - g.x, y - g.y, place.pile + kFirstGoalPile, SourceKind::Goal);
        changed();
        drawDraggedCards(x, y);
        return;
    }
    case Place::Kind::Tableau:
        break;
    }
    if (place.pile < 0 || place.pile > 6)
        return;
    SolitairePile& p = tableau[place.pile];
    const int count = p.count();
    // 0 names the top card. A face-up card lifts itself and every card above it; a face-down top
    // card is turned over instead; a face-down card below the top does nothing.
    const int k = place.card > 0 ? place.card : count;
    if (k < 1 || k > count)
        return;
    SolitaireCard& card = deck[p.cards[k - 1]];
    if (card.state == kShowFace) {
        // The grab offset subtracts the card's fan offset, so it is measured from the pressed
        // card's own corner.
        lift(p, static_cast<std::size_t>(k - 1), x - p.x, y - p.y - (k - 1) * kFanStep, place.pile + 1,
             SourceKind::Tableau);
        changed();
        drawDraggedCards(x, y);
    } else if (k == count) {
        card.state = kShowFace;
        dragCards.clear();
        undoAvailable = false;
        changed();
    }
}

// Moves the lifted stack so the grab point sits at (x, y) and returns the rectangles to repaint.
// If the stack moved less than a card in both directions, one rectangle covers old and new: old
// (100,200), new (110,205) gives (100, 200, 10+kCardWidth, 5+h). Otherwise the old and new areas
// are returned separately.
std::vector<Rect> Table::drawDraggedCards(int x, int y) {
    const int nx = x - grabDX;
    const int ny = y - grabDY;
    const int n = static_cast<int>(dragCards.size());
    if (n == 0)
        return {};
    ++dragPaints;
    const int h = kCardHeight + (n - 1) * kFanStep;
    std::vector<Rect> dirty;
    if (std::abs(nx - dragX) < kCardWidth && std::abs(ny - dragY) < kCardHeight) {
        const int left = std::min(nx, dragX);
        const int top = std::min(ny, dragY);
        const int right = std::max(nx, dragX) + kCardWidth;
        const int bottom = std::max(ny, dragY) + h;
        dirty.push_back({left, top, right - left, bottom - top});
    } else {
        dirty.push_back({dragX, dragY, kCardWidth, n * kFanStep + kCardHeight});
        dirty.push_back({nx, ny, kCardWidth, h});
    }
    dragX = nx;
    dragY = ny;
    return dirty;
}

// Returns false and leaves the cards lifted when refused; the caller then returns them. A tableau
// pile takes a king when empty, otherwise a face-up card of the other colour group and one lower.
// A foundation takes a single card: the ace of its own suit when empty, otherwise the same suit
// one higher.
bool Table::dropOn(const Place& place) {
    if (!dragging || dragCards.empty())
        return false;
    if (place.kind == Place::Kind::Tableau && place.pile >= 0 && place.pile < 7) {
        const int i = place.pile;
        SolitairePile& p = tableau[i];
        const SolitaireCard& m = deck[dragCards.front()];
        bool ok;
        if (p.count() == 0) {
            ok = m.value == 13;
        } else {
            const SolitaireCard& c = deck[p.top()];
            ok = m.state == kShowFace && colourGroup(m) != colourGroup(c) && m.value + 1 == c.value;
        }
        if (!ok)
            return false;
        p.cards.insert(p.cards.end(), dragCards.begin(), dragCards.end());
        setUndo(static_cast<int>(dragCards.size()), dragSource, i + 1);
        // Moves from one foundation to another make no sound either.
        if (!(dragSourceKind == SourceKind::Tableau && dragSource == i + 1))
            sound = MoveSound::TableauDrop; // laying a stack back on its own pile is silent
    } else if (place.kind == Place::Kind::Foundation && place.pile >= 0 && place.pile < 4) {
        const int k = place.pile;
        SolitairePile& g = goal[k];
        if (dragCards.size() != 1)
            return false;
        const SolitaireCard& m = deck[dragCards.front()];
        bool ok;
        if (g.count() == 0)
            ok = m.value == 1 && m.suit == k;
        else
            ok = m.state == kShowFace && m.suit == k && m.value == deck[g.top()].value + 1;
        if (!ok)
            return false;
        g.cards.push_back(dragCards.front());
        setUndo(1, dragSource, k + kFirstGoalPile);
        if (dragSourceKind != SourceKind::Goal)
            sound = MoveSound::GoalDrop;
    } else {
        return false;
    }
    dragCards.clear();
    dragging = false;
    changed();
    // After a drop, a waste whose whole fan of three has been taken is reset and repainted.
    if (dragSourceKind == SourceKind::Waste && takenFromThree == 3) {
        takenFromThree = 0;
        paintStockAndWaste();
    }
    return true;
}

// Targets the place the cards came from; for the waste, one fan slot past the current top card.
// The stack slides there in kFlyBackSteps even steps, with the grab offset zeroed so dragX/dragY
// track its corner, and `step` gets each step's repaint rectangles. Waste cards are pushed back
// one at a time, each time stepping the taken count down, or to 2 when it was 0.
void Table::returnDraggedCards(const std::function<void(const std::vector<Rect>&)>& step) {
    int ex = 0, ey = 0;
    SolitairePile& source = pileByNumber(dragSource);
    switch (dragSourceKind) {
    case SourceKind::Tableau:
        ex = source.x;
        ey = source.y + kFanStep * source.count();
        break;
    case SourceKind::Goal:
        ex = source.x;
        ey = source.y;
        break;
    default: {
        const int c = waste.count();
        const int t = takenFromThree;
        ey = waste.y;
        ex = waste.x;
        if (drawCount == 3)
            ex += (c >= 3 || t + c >= 3) ? (3 - t) * kWasteStep : c * kWasteStep;
        break;
    }
    }
    const int sx = dragX, sy = dragY;
    grabDX = 0;
    grabDY = 0;
    for (int i = 1; i <= kFlyBackSteps; ++i) {
        const auto dirty = drawDraggedCards(sx + ((ex - sx) * i) / kFlyBackSteps, sy + ((ey - sy) * i) / kFlyBackSteps);
        if (step)
            step(dirty);
    }
    if (dragSourceKind == SourceKind::Waste) {
        for (std::uint8_t c : dragCards) {
            waste.cards.push_back(c);
            takenFromThree = takenFromThree > 0 ? takenFromThree - 1 : 2;
            paintStockAndWaste();
        }
    } else {
        source.cards.insert(source.cards.end(), dragCards.begin(), dragCards.end());
    }
    dragCards.clear();
    dragging = false;
    changed();
}

// A penalty of 1 or 2 points when the release lies more than 60 pixels horizontally or 100
// vertically from the press: press (100,200) and release (170,210) give dx 70, so it applies.
// Cards taken from a foundation are never penalised. Returns whether the score changed.
bool Table::applyScoreRule(int x, int y, platform::Random& random) {
    if (dragSourceKind == SourceKind::Goal)
        return false;
    if (std::abs(x - downX) <= 60 && std::abs(y - downY) <= 100)
        return false;
    score -= static_cast<std::int32_t>(std::floor(2 * random.next())) + 1;
    return true;
}

// Moves the last undoCount cards of the destination back onto the source in the same order,
// limited to what the destination holds; it works once, then undo is off until the next move.
void Table::undoLastMove() {
    if (!undoAvailable)
        return;
    SolitairePile& to = pileByNumber(undoTo);
    const int n = std::min(undoCount, to.count());
    std::vector<std::uint8_t> moved(to.cards.end() - n, to.cards.end());
    to.cards.resize(to.cards.size() - n);
    SolitairePile& from = pileByNumber(undoFrom);
    from.cards.insert(from.cards.end(), moved.begin(), moved.end());
    if (undoFrom == kWastePile)
        paintStockAndWaste();
    undoAvailable = false;
    changed();
}

// The game is won when each of the four foundations holds 13 cards.
bool Table::allGoalsFull() const {
    return std::all_of(goal.begin(), goal.end(), [](const SolitairePile& g) { return g.count() == 13; });
}

// Spaces and tabs are trimmed and the whole rest must be a number; any of the listed letters
// rejects hex, exponents, nan and inf ("1e3" fails). " 2.5 " gives 2, "3.5" gives 4, "40000" gives
// nothing.
std::optional<std::int16_t> toInt16(std::string_view text) {
    std::string s(text);
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::nullopt;
    s = s.substr(first, s.find_last_not_of(" \t") - first + 1);
    const char* begin = s.c_str();
    char* end = nullptr;
    // Read as in the C locale: under a German or Turkish one strtod would stop at the '.' of "2.5".
    const double d = platform::strtodInC(begin, &end);
    if (end == begin || *end != '\0' || !std::isfinite(d) || s.find_first_of("xXpPeEnNiI") != std::string::npos)
        return std::nullopt;
    const double r = std::nearbyint(d); // rounds halves to even
    if (r < -32768.0 || r > 32767.0)
        return std::nullopt;
    return static_cast<std::int16_t>(r);
}

// Each key is read with its default text; a value `toInt16` rejects leaves that field as it was.
// Call `validateSettings` afterwards to bring the values into range.
void loadSettings(Settings& s, const std::function<std::string(const char*, const char*)>& get) {
    if (auto v = toInt16(get("Front", "0")))
        s.front = *v;
    if (auto v = toInt16(get("Deck", "0")))
        s.back = *v;
    if (auto v = toInt16(get("BG", "0")))
        s.background = *v;
    if (auto v = toInt16(get("PlaySounds", "1")))
        s.playSounds = *v;
    if (auto v = toInt16(get("OrdinaryMove", "0")))
        s.ordinaryMove = *v;
    if (auto v = toInt16(get("GoalMove", "1")))
        s.goalMove = *v;
}

// Values out of range fall back to 0: a back of 5 with 4 designs becomes 0. The background is
// checked through the caller's existence test; playSounds is not checked.
void validateSettings(Settings& s, int frontDesignCount, int backDesignCount,
                      const std::function<bool(int)>& backgroundExists, int soundCount) {
    if (s.front < 0 || s.front > frontDesignCount - 1)
        s.front = 0;
    if (s.back < 0 || s.back > backDesignCount - 1)
        s.back = 0;
    if (s.background < 0 || !backgroundExists(s.background))
        s.background = 0;
    if (s.ordinaryMove < 0 || s.ordinaryMove > soundCount - 1)
        s.ordinaryMove = 0;
    if (s.goalMove < 0 || s.goalMove > soundCount - 1)
        s.goalMove = 0;
}

// Sound index 0 is "Snd1.wav".
std::string soundFileName(int n) {
    return "Snd" + std::to_string(n + 1) + ".wav";
}

// Only spaces are trimmed; a name of nothing but spaces, or no name at all, uses "$Default$".
std::string settingsSection(std::string_view userName) {
    const auto first = userName.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return "$Default$";
    return std::string(userName.substr(first, userName.find_last_not_of(' ') - first + 1));
}

// Index 0 gives BG\BG1.jpg; the doubled backslash is one path separator.
std::string backgroundFileName(int index) {
    return "BG\\BG" + std::to_string(index + 1) + ".jpg";
}

// Rounds up so partial tiles cover the edge: a table 700 wide with 256-pixel tiles needs 3
// columns. A zero or negative tile size gives no tiles.
std::pair<int, int> tileCounts(int tableWidth, int tableHeight, int w, int h) {
    if (w <= 0 || h <= 0)
        return {0, 0};
    int columns = tableWidth / w;
    if (w * columns < tableWidth)
        ++columns;
    int rows = tableHeight / h;
    if (h * rows < tableHeight)
        ++rows;
    return {columns, rows};
}

} // namespace solitaire
