// SPDX-License-Identifier: GPL-3.0-or-later
#include "pyramid_rules.h"

#include <cmath>

namespace pyramid {

namespace {

// Position of the first card of row 1..7: 0, 1, 3, 6, 10, 15 and 21; row 8 would start at 28.
constexpr int firstOfRow(int row) {
    return row * (row - 1) / 2;
}

} // namespace

// Steps down while the position lies at or past the next row's start; e.g. 5 passes row 2's start
// 1 and row 3's start 3 but not row 4's 6, giving row 3.
int rowOf(int position) {
    int row = 1;
    while (row < kRows && position >= firstOfRow(row + 1))
        ++row;
    return row;
}

// The card codes stay 0 until the first deal or arrange.
PyramidGame::PyramidGame(platform::Random& rng, const Settings& settings) : rng_(rng), settings_(settings) {
    state_.fill(kPositionInPlay);
}

bool PyramidGame::isFree(int position) const {
    // The bottom row (21..27) covers nothing, so its cards are always free.
    if (position >= 21)
        return true;
    // A card in row r is covered by the two cards r and r + 1 places on; e.g. 4 in row 3 lies on 7
    // and 8.
    const int below = position + rowOf(position);
    return state_[below] == kPositionRemoved && state_[below + 1] == kPositionRemoved;
}

// With sound off, nothing is queued at all.
void PyramidGame::play(Sound s) {
    if (settings_.sound)
        effects_.push_back({Effect::Kind::PlaySound, s});
}

// Saturates at kCounterMax instead of wrapping.
void PyramidGame::countUp(int& counter) {
    if (counter < kCounterMax)
        ++counter;
}

// Draws again until it hits a code in 0..51 not yet dealt this game, then marks that code.
int PyramidGame::randomCard() {
    int r = 0;
    do {
        r = static_cast<int>(std::floor(rng_.next() * 52));
    } while (r < 0 || r > 51 || dealt_[r]);
    dealt_[r] = true;
    return r;
}

int PyramidGame::randomBack() {
    const int b = static_cast<int>(std::floor(rng_.next() * 12 + kFirstBack));
    // Keeps the back in 54..65 whatever the random value scaled to.
    return b < kFirstBack ? kFirstBack : (b > kLastBack ? kLastBack : b);
}

// ---- Drawing state

void PyramidGame::drawFace(int position) {
    // Only the picture changes; visibility and dragging are left as they are.
    pyramidBox_[position].picture = {Picture::Face, card_[position]};
}

// Uses the back current at the moment of drawing, so the card keeps it when the setting changes
// later.
void PyramidGame::drawFaceDown(int position) {
    pyramidBox_[position].picture = {Picture::Back, settings_.cardBack};
}

// The waste is 1-based: waste_[wasteTop_] is the top card and slot 0 is never shown.
void PyramidGame::drawWaste() {
    BoxView& shown = wasteBox_[static_cast<int>(WasteBox::Shown)];
    BoxView& second = wasteBox_[static_cast<int>(WasteBox::Second)];
    BoxView& third = wasteBox_[static_cast<int>(WasteBox::Third)];
    if (wasteTop_ == 0) {
        shown.visible = second.visible = third.visible = false;
        return;
    }
    // The boxes below the top show only when their slot holds a card; with two cards, the third
    // box hides.
    auto under = [this](BoxView& box, int slot) {
        box.visible = slot >= 1;
        if (box.visible)
            box.picture = {Picture::Face, waste_[slot]};
    };
    under(second, wasteTop_ - 1);
    under(third, wasteTop_ - 2);
    shown.picture = {Picture::Face, waste_[wasteTop_]};
    shown.visible = true;
    shown.draggable = true;
}

// ---- Deal, stock and waste

void PyramidGame::newGame() {
    deal();
}

// A game counts as abandoned only after a move; the buckets take 1..27 cards left, so a won game
// (0) or an untouched one (28) adds to none.
void PyramidGame::deal() {
    Statistics& s = settings_.stats;
    if (played_) {
        if (cardsLeft_ >= 1 && cardsLeft_ <= 3)
            countUp(s.upTo3);
        else if (cardsLeft_ >= 4 && cardsLeft_ <= 9)
            countUp(s.upTo9);
        else if (cardsLeft_ >= 10 && cardsLeft_ <= 18)
            countUp(s.upTo18);
        else if (cardsLeft_ >= 19 && cardsLeft_ <= 27)
            countUp(s.upTo28);
    }
    played_ = false;
    play(Sound::Shuffle);
    cardsLeft_ = kPositions;
    // With a random deck the face-down pyramid cards get a fresh back.
    if (settings_.randomDeck)
        settings_.cardBack = randomBack();
    countUp(settings_.gameNumber);

    // Every box and state is reset before any card is drawn, so nothing from the last game stays
    // visible.
    for (int i = 0; i < kPositions; ++i) {
        pyramidBox_[i] = BoxView{};
        state_[i] = kPositionInPlay;
    }
    for (BoxView& b : wasteBox_)
        b.visible = false;
    stockBox_.visible = false;
    dealt_.fill(false);

    // Pyramid cards are drawn first, stock cards after, from the same set, so no code appears
    // twice.
    for (int i = 0; i < kPositions; ++i) {
        card_[i] = randomCard();
        if (settings_.showCards)
            drawFace(i);
        else
            drawFaceDown(i);
        pyramidBox_[i].visible = true;
    }
    // The bottom row is always face up and draggable, whatever showCards is.
    for (int i = 21; i < kPositions; ++i) {
        drawFace(i);
        pyramidBox_[i].draggable = true;
    }
    // The stock fills slots 28..51; slot 51 is turned first, and stockCount counts the slots above
    // 27.
    for (int slot = 28; slot <= 51; ++slot)
        stock_[slot] = randomCard();
    stockTop_ = 51;
    stockBox_ = {true, false, {Picture::Back, settings_.cardBack}};

    wasteTop_ = 0;
    // The first turn moves one or three of the 24 stock cards to the waste, so the stock never
    // shows the empty mark after a deal.
    dealFromStock();
    drawWaste();
    captionGame_ = settings_.gameNumber;

    // Every deal ends with a freshly chosen back on the stock; the face-down pyramid cards keep theirs.
    settings_.cardBack = randomBack();
    stockBox_.picture = {Picture::Back, settings_.cardBack};
}

// Turns at most as many cards as the stock holds: with 2 left and take 3, both go.
void PyramidGame::dealFromStock() {
    int n = settings_.take;
    const int held = stockCount();
    if (held < n)
        n = held;
    for (int k = 0; k < n; ++k) {
        ++wasteTop_;
        waste_[wasteTop_] = stock_[stockTop_];
        --stockTop_;
    }
    // stockTop_ at 27 means an empty stock.
    if (stockTop_ == 27)
        stockBox_.picture = {Picture::EmptyMark, kEmptyStockMark};
}

// The waste goes back in its original order: with waste a, b, c (c on top), slot 28 gets c, 29 b
// and 30 a, so a is turned first again.
void PyramidGame::redeal() {
    stockTop_ = 27;
    for (int k = wasteTop_; k >= 1; --k)
        stock_[++stockTop_] = waste_[k];
    wasteTop_ = 0;
    drawWaste();
    stockBox_.picture = {Picture::Back, settings_.cardBack};
    stockBox_.visible = true;
}

// Refills the waste from the stock only when the last waste card has gone.
void PyramidGame::autoDeal() {
    if (wasteTop_ == 0) {
        dealFromStock();
        drawWaste();
    }
}

void PyramidGame::stockTurn() {
    play(Sound::Deal);
    // An empty stock is first refilled from the waste, then turned in the same click.
    if (stockTop_ == 27)
        redeal();
    dealFromStock();
    drawWaste();
}

// ---- Removals

void PyramidGame::uncover(int position) {
    // A card has up to two cards above it: position - row on its upper left and position - row + 1
    // on its upper right; the first and last of a row have only one.
    const int row = rowOf(position);
    const int first = firstOfRow(row);
    const int last = first + row - 1;
    // Each card above is turned up and made draggable once both cards below it are gone.
    auto turnUp = [this](int above) {
        if (inPlay(above) && isFree(above)) {
            drawFace(above);
            pyramidBox_[above].draggable = true;
        }
    };
    if (position != first)
        turnUp(position - row);
    if (position != last)
        turnUp(position - row + 1);
}

// A King leaves alone; the win check is made here directly.
void PyramidGame::removeKing(int position) {
    pyramidBox_[position].visible = false;
    state_[position] = kPositionRemoved;
    uncover(position);
    --cardsLeft_;
    if (cardsLeft_ == 0)
        win();
}

void PyramidGame::removePair(int target, int source) {
    pyramidBox_[target].visible = false;
    pyramidBox_[source].visible = false;
    state_[target] = kPositionRemoved;
    state_[source] = kPositionRemoved;
    // Both cards are removed before either is uncovered, so a card that lay on both is seen as
    // free.
    uncover(target);
    uncover(source);
    cardsLeft_ -= 2;
    afterMove();
    drawWaste();
}

// One pyramid card and the top waste card go; only the pyramid card counts against cardsLeft_.
void PyramidGame::pairWithWaste(int position) {
    pyramidBox_[position].visible = false;
    state_[position] = kPositionRemoved;
    wasteBox_[static_cast<int>(WasteBox::Shown)].visible = false;
    play(Sound::Turn);
    uncover(position);
    --wasteTop_;
    --cardsLeft_;
    afterMove();
    drawWaste();
}

// Waste cards do not count in cardsLeft_, so a waste King leaves it unchanged.
void PyramidGame::removeWasteKing() {
    --wasteTop_;
    autoDeal();
    drawWaste();
}

// Marks the game as played, refills an emptied waste from the stock, and checks for the win.
void PyramidGame::afterMove() {
    played_ = true;
    autoDeal();
    if (cardsLeft_ == 0)
        win();
}

void PyramidGame::win() {
    // The win counts before the message: a window closed while the message is open saves it with the statistics.
    countUp(settings_.stats.wins);
    effects_.push_back({Effect::Kind::WinMessage});
}

// newGame counts nothing for the won game, since its cardsLeft_ of 0 falls in no bucket.
void PyramidGame::dealAfterWin() {
    play(Sound::Applause);
    newGame();
}

// ---- The player's moves

void PyramidGame::dropPyramidOnPyramid(int source, int target) {
    // The played flag is set even when the drop turns out invalid.
    played_ = true;
    if (source < 0 || source >= kPositions || target < 0 || target >= kPositions)
        return;
    // A click reports as a drop on itself and is handled as a left press.
    if (source == target) {
        pressPyramid(source, Button::Left);
        return;
    }
    // Both cards must be in play and free and have ranks adding up to 13.
    if (inPlay(source) && isFree(source) && inPlay(target) && isFree(target) && pairs(card_[source], card_[target]))
        removePair(target, source);
}

void PyramidGame::dropWasteOnPyramid(int target) {
    played_ = true;
    // Nothing pairs while the waste is empty.
    if (target < 0 || target >= kPositions || wasteTop_ == 0)
        return;
    if (inPlay(target) && isFree(target) && pairs(card_[target], waste_[wasteTop_]))
        pairWithWaste(target);
}

void PyramidGame::dropOnWaste(bool fromWaste) {
    played_ = true;
    // A click on the top waste card removes it only when it is a King.
    if (fromWaste && wasteTop_ > 0 && isKing(waste_[wasteTop_]))
        removeWasteKing();
}

void PyramidGame::rightPressWaste() {
    played_ = true;
    if (wasteTop_ > 0 && isKing(waste_[wasteTop_]))
        removeWasteKing();
}

// Out-of-range positions and removed cards are ignored.
void PyramidGame::pressPyramid(int position, Button button) {
    if (position < 0 || position >= kPositions || !inPlay(position))
        return;
    const bool free = isFree(position);
    if (button == Button::Right) {
        // The right button does nothing on a covered card.
        if (!free)
            return;
        if (isKing(card_[position]))
            removeKing(position);
        else if (wasteTop_ > 0 && pairs(card_[position], waste_[wasteTop_]))
            pairWithWaste(position);
        return;
    }
    // The left or middle button on a covered card shows its face; on a free card only the left
    // button acts, and only on a King.
    if (!free)
        drawFace(position); // shown while the button is held
    else if (button == Button::Left && isKing(card_[position]))
        removeKing(position);
}

void PyramidGame::releasePyramid(int position) {
    if (position < 0 || position >= kPositions || !inPlay(position))
        return;
    // Turns a card shown by pressPyramid face down again unless all cards are shown.
    if (!isFree(position) && !settings_.showCards)
        drawFaceDown(position);
}

// ---- Options

void PyramidGame::setTake(int take) {
    // Any value other than 1 means take three.
    settings_.take = take == 1 ? 1 : 3;
}

void PyramidGame::setShowCards(bool on) {
    settings_.showCards = on;
    for (int i = 0; i < kPositions; ++i) {
        if (!inPlay(i))
            continue;
        // Free cards stay face up when showCards is turned off.
        if (on || isFree(i))
            drawFace(i);
        else
            drawFaceDown(i);
    }
}

// Steps to the next back, wrapping from 65 to 54; an out-of-range setting restarts at 54. Only the
// stock box changes; face-down pyramid cards keep their backs.
void PyramidGame::nextCardBack() {
    settings_.cardBack =
        settings_.cardBack >= kLastBack || settings_.cardBack < kFirstBack ? kFirstBack : settings_.cardBack + 1;
    stockBox_.picture = {Picture::Back, settings_.cardBack};
}

// The next deal adds one, so it is game 2.
void PyramidGame::resetScores() {
    settings_.stats = Statistics{};
    settings_.gameNumber = 1;
}

// Unlike deal, this counts nothing, plays no sound and leaves the game number and the caption
// alone.
void PyramidGame::arrange(const std::array<int, 52>& cards) {
    for (int i = 0; i < kPositions; ++i) {
        card_[i] = cards[i];
        state_[i] = kPositionInPlay;
        pyramidBox_[i] = BoxView{};
        pyramidBox_[i].visible = true;
        if (i >= 21 || settings_.showCards)
            drawFace(i);
        else
            drawFaceDown(i);
        // Only the bottom row can be dragged at the start.
        pyramidBox_[i].draggable = i >= 21;
    }
    dealt_.fill(false);
    for (int c : cards)
        dealt_[c] = true;
    // cards[28] goes to slot 51 and is the first card turned; cards[51] goes to slot 28.
    for (int k = 0; k < 24; ++k)
        stock_[51 - k] = cards[kPositions + k];
    stockTop_ = 51;
    stockBox_ = {true, false, {Picture::Back, settings_.cardBack}};
    // No card is turned onto the waste, so the waste stays empty.
    wasteTop_ = 0;
    drawWaste();
    cardsLeft_ = kPositions;
    played_ = false;
}

} // namespace pyramid
