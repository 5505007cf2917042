// SPDX-License-Identifier: GPL-3.0-or-later
// The solitaire's rules: deck, shuffle, deal, stock and waste, the places a press names by table coordinates,
// lifting and dropping there, the fly-back, the score, the undo and the settings.

#include "games/solitaire/solitaire_rules.h"
#include "tests/support/scoped_locale.h"

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>

namespace sol = solitaire;
using sol::SourceKind;

namespace {

// Card number of a card in the unshuffled deck: suit 0..3 (0, 1 one colour group; 2, 3 the other), value 1..13.
constexpr std::uint8_t card(int suit, int value) {
    return static_cast<std::uint8_t>(suit * 13 + value);
}

// A table with an unshuffled deck and every pile empty, for laying out positions by hand.
class SolitaireArranged : public testing::Test {
protected:
    SolitaireArranged() {
        t.deck = sol::buildDeck();
        for (auto& c : t.deck) // stock and waste cards lie face up in the deck, as a deal leaves them
            c.state = sol::kShowFace;
        for (auto& p : t.tableau)
            p.cards.clear();
        t.stock.cards.clear();
        t.waste.cards.clear();
    }
    // Lays cards on a pile; the last `faceUp` of them face up, the others face down.
    void lay(sol::SolitairePile& p, std::initializer_list<std::uint8_t> cards, int faceUp = 99) {
        int i = 0;
        const int n = static_cast<int>(cards.size());
        for (std::uint8_t c : cards) {
            t.deck[c].state = (n - i <= faceUp) ? std::uint8_t{sol::kShowFace} : sol::kFaceDown;
            p.cards.push_back(c);
            ++i;
        }
    }
    // A press of the mouse at (x, y): on the place under it, held there.
    void pressAt(int x, int y) {
        if (const std::optional<sol::Place> place = t.placeAt(x, y))
            t.press(*place, x, y);
    }
    // Presses on a tableau card (k counted from 1) at its top-left corner plus (10, 5), then releases with the
    // card's corner at (x, y): on the place the corner lies over, else the stack flies back.
    void pressTableau(int pile, int k) {
        const auto& p = t.tableau[pile - 1];
        pressAt(p.x + 10, p.y + (k - 1) * 14 + 5);
    }
    bool releaseAt(int cornerX, int cornerY) {
        t.drawDraggedCards(cornerX + t.grabDX, cornerY + t.grabDY);
        if (const std::optional<sol::Place> place = t.dropPlaceAt(cornerX, cornerY); place && t.dropOn(*place))
            return true;
        t.returnDraggedCards();
        return false;
    }
    sol::Table t;
    platform::Random random{7};
};

std::vector<std::uint8_t> order(const sol::Deck& d) {
    std::vector<std::uint8_t> v;
    for (int i = 1; i <= 52; ++i)
        v.push_back(card(d[i].suit, d[i].value));
    return v;
}

} // namespace

TEST(SolitaireDeck, PipTemplatesAndSuitOrder) {
    const auto& tpl = sol::cardTemplates();
    EXPECT_EQ(tpl[1].pips[0], (sol::Pip{24, 44, 1}));
    EXPECT_EQ(tpl[1].pips[1].kind, 0);
    for (const auto& pip : tpl[10].pips)
        EXPECT_NE(pip.kind, 0);
    EXPECT_EQ(tpl[7].pips[6], (sol::Pip{24, 34, 1}));
    EXPECT_EQ(tpl[7].pips[2].y, 48);
    for (int v : {11, 12, 13}) {
        EXPECT_EQ(tpl[v].pips[0], (sol::Pip{14, 19, 1}));
        EXPECT_EQ(tpl[v].pips[1], (sol::Pip{35, 70, 2}));
        EXPECT_EQ(tpl[v].pips[2].kind, 0);
    }
    const sol::Deck d = sol::buildDeck();
    EXPECT_EQ(d[0], sol::SolitaireCard{});
    EXPECT_EQ(d[14].suit, 1);
    EXPECT_EQ(d[14].value, 1);
    EXPECT_EQ(d[52].suit, 3);
    EXPECT_EQ(d[52].value, 13);
    EXPECT_EQ(d[27].pips, tpl[1].pips);
    EXPECT_EQ(sol::emptyCard().state, sol::kShowEmpty);
    EXPECT_EQ(sol::backCard().state, sol::kShowBack);
}

TEST(SolitaireShuffle, IsAPermutationPinnedForTwoSeeds) {
    auto shuffled = [](std::uint64_t seed) {
        sol::Deck d = sol::buildDeck();
        platform::Random r(seed);
        sol::shuffleDeck(d, r);
        return d;
    };
    for (std::uint64_t seed : {1u, 2u}) {
        const sol::Deck d = shuffled(seed);
        const auto o = order(d);
        EXPECT_EQ(std::set<std::uint8_t>(o.begin(), o.end()).size(), 52u);
        for (int i = 1; i <= 52; ++i) // whole records travel: the pips stay with their value
            EXPECT_EQ(d[i].pips, sol::cardTemplates()[d[i].value].pips);
    }
    EXPECT_EQ(order(shuffled(1)), order(shuffled(1)));
    const std::vector<std::uint8_t> seed1 = {37, 9,  15, 30, 8,  39, 32, 52, 14, 21, 50, 34, 41, 10, 38, 2,  43, 13,
                                             24, 3,  1,  47, 36, 23, 29, 27, 28, 20, 26, 49, 16, 45, 25, 48, 5,  11,
                                             51, 18, 19, 22, 46, 6,  40, 12, 7,  31, 33, 35, 17, 44, 42, 4};
    const std::vector<std::uint8_t> seed2 = {47, 25, 35, 28, 18, 2,  10, 17, 21, 9,  38, 51, 19, 49, 29, 7, 6,  41,
                                             46, 33, 52, 48, 15, 1,  36, 42, 30, 13, 37, 26, 22, 12, 43, 5, 24, 27,
                                             3,  34, 23, 39, 50, 40, 8,  16, 31, 45, 14, 11, 4,  44, 32, 20};
    EXPECT_EQ(order(shuffled(1)), seed1);
    EXPECT_EQ(order(shuffled(2)), seed2);
}

TEST(SolitaireDeal, PlacesCardNumbersAndSidesWhateverTheShuffle) {
    sol::Table t;
    platform::Random r(3);
    for (bool shuffle : {false, true}) {
        t.newGame(shuffle, r, 500);
        for (int i = 0; i < 7; ++i) {
            const auto& p = t.tableau[i];
            ASSERT_EQ(p.count(), i + 1);
            EXPECT_EQ(p.x, 100 + 75 * i);
            EXPECT_EQ(p.y, 164);
            for (int k = 0; k <= i; ++k)
                EXPECT_EQ(t.deck[p.cards[k]].state, k == i ? std::uint8_t{sol::kShowFace} : sol::kFaceDown);
        }
        EXPECT_EQ(t.tableau[0].cards, std::vector<std::uint8_t>{1});
        EXPECT_EQ(t.tableau[6].cards, (std::vector<std::uint8_t>{22, 23, 24, 25, 26, 27, 28}));
        ASSERT_EQ(t.stock.count(), 24);
        EXPECT_EQ(t.stock.cards.front(), 29);
        EXPECT_EQ(t.stock.top(), 52);
        EXPECT_EQ(t.deck[52].state, sol::kShowFace);
        EXPECT_EQ(t.waste.count(), 0);
        for (const auto& g : t.goal)
            EXPECT_EQ(g.count(), 0);
        EXPECT_EQ(t.goal[3].x, 550);
        EXPECT_FALSE(t.undoAvailable);
        EXPECT_EQ(t.gameStartTick, 500u);
    }
}

TEST_F(SolitaireArranged, StockClicksInBothDrawModes) {
    // Draw three with three or more: the third card from the top ends on top of the waste.
    t.stock.cards = {1, 2, 3, 4};
    t.drawCount = 3;
    t.undoAvailable = true;
    pressAt(30, 40);
    EXPECT_EQ(t.waste.cards, (std::vector<std::uint8_t>{4, 3, 2}));
    EXPECT_FALSE(t.undoAvailable);
    // With fewer than three, the former top card of the stock ends on top.
    t.stock.cards = {5, 6};
    pressAt(30, 40);
    EXPECT_EQ(t.waste.cards, (std::vector<std::uint8_t>{4, 3, 2, 5, 6}));
    EXPECT_EQ(t.stock.count(), 0);
    // Turning the waste back makes its bottom card the stock's top: the next pass goes in the same order.
    pressAt(30, 40);
    EXPECT_EQ(t.stock.cards, (std::vector<std::uint8_t>{6, 5, 2, 3, 4}));
    EXPECT_EQ(t.waste.count(), 0);
    pressAt(30, 40);
    EXPECT_EQ(t.waste.cards, (std::vector<std::uint8_t>{4, 3, 2}));
    // Draw one.
    t.drawCount = 1;
    pressAt(88, 134);
    EXPECT_EQ(t.waste.top(), 5);
    // Both empty: nothing moves, the undo is cleared all the same.
    t.stock.cards.clear();
    t.waste.cards.clear();
    t.undoAvailable = true;
    pressAt(25, 30);
    EXPECT_FALSE(t.undoAvailable);
    // A press on an empty waste does nothing and is taken.
    EXPECT_EQ(t.placeAt(120, 60), (sol::Place{sol::Place::Kind::Waste, 0, 0}));
    pressAt(120, 60);
    EXPECT_FALSE(t.dragging);
    // The stock's box: its right edge excluded, its bottom included.
    t.stock.cards = {7};
    EXPECT_NE(t.placeAt(89, 60), (sol::Place{sol::Place::Kind::Stock, 0, 0}));
    pressAt(25, 134);
    EXPECT_EQ(t.stock.count(), 0);
}

TEST_F(SolitaireArranged, PressesOnTheTableau) {
    lay(t.tableau[0], {card(0, 9), card(1, 8), card(2, 7)}, 1); // two face down under one face up
    t.undoAvailable = true;
    // A press on a face-down card that is not the top card names it and changes nothing.
    EXPECT_EQ(t.placeAt(110, 170), (sol::Place{sol::Place::Kind::Tableau, 0, 1}));
    pressAt(110, 170);
    EXPECT_FALSE(t.dragging);
    EXPECT_TRUE(t.undoAvailable);
    // Just below the last card's bottom (within the last 15 pixels of the box): no card.
    EXPECT_EQ(t.placeAt(110, 164 + 28 + 103), (sol::Place{sol::Place::Kind::Tableau, 0, 0}));
    EXPECT_EQ(t.placeAt(110, 164 + 28 + 104), std::nullopt);
    EXPECT_EQ(t.placeAt(110, 164 + 28 + 118), std::nullopt);
    // An empty pile is no place of a press.
    EXPECT_EQ(t.placeAt(180, 170), std::nullopt);
    // The face-up top card lifts with its grab offset.
    pressAt(120, 164 + 28 + 50);
    ASSERT_TRUE(t.dragging);
    EXPECT_EQ(t.dragCards, std::vector<std::uint8_t>{card(2, 7)});
    EXPECT_EQ(t.grabDX, 20);
    EXPECT_EQ(t.grabDY, 50);
    EXPECT_EQ(t.dragSource, 1);
    EXPECT_EQ(t.dragSourceKind, SourceKind::Tableau);
    t.returnDraggedCards();
    // A face-down top card turns over and clears the undo.
    t.tableau[0].cards.pop_back();
    pressAt(110, 164 + 14 + 5);
    EXPECT_EQ(t.deck[card(1, 8)].state, sol::kShowFace);
    EXPECT_FALSE(t.dragging);
    EXPECT_FALSE(t.undoAvailable);
}

TEST_F(SolitaireArranged, LiftsAFaceUpCardWithEverythingOnIt) {
    lay(t.tableau[2], {card(0, 13), card(2, 12), card(1, 11), card(3, 10)});
    pressTableau(3, 2);
    EXPECT_EQ(t.dragCards, (std::vector<std::uint8_t>{card(2, 12), card(1, 11), card(3, 10)}));
    EXPECT_EQ(t.tableau[2].count(), 1);
    EXPECT_EQ(t.grabDY, 5);
}

struct DropCase {
    const char* what;
    std::uint8_t moving;
    std::vector<std::uint8_t> target; // onto tableau pile 4; the bottom card face down when `buried`
    bool buried;
    int cornerDX; // the release corner's offset from the pile's X
    bool accepted;
};

void PrintTo(const DropCase& c, std::ostream* os) {
    *os << c.what;
}

// The case's words as a test name: letters and digits kept, every run of other characters one underscore.
std::string dropCaseName(const testing::TestParamInfo<DropCase>& info) {
    std::string name;
    bool gap = false;
    for (const char* p = info.param.what; *p != 0; ++p) {
        if (std::isalnum(static_cast<unsigned char>(*p))) {
            if (gap && !name.empty())
                name += '_';
            name += *p;
            gap = false;
        } else {
            gap = true;
        }
    }
    return name;
}

class SolitaireTableauDrops : public SolitaireArranged, public testing::WithParamInterface<DropCase> {};

TEST_P(SolitaireTableauDrops, FollowValueColourAndPlace) {
    const DropCase& c = GetParam();
    lay(t.tableau[0], {c.moving});
    lay(t.tableau[3], {}, 0);
    for (std::uint8_t x : c.target) {
        t.deck[x].state = c.buried ? sol::kFaceDown : std::uint8_t{sol::kShowFace};
        t.tableau[3].cards.push_back(x);
    }
    pressTableau(1, 1);
    const auto& target = t.tableau[3];
    EXPECT_EQ(releaseAt(target.x + c.cornerDX, target.y + 14 * target.count()), c.accepted) << c.what;
    EXPECT_FALSE(t.dragging);
    if (c.accepted) {
        EXPECT_EQ(target.top(), c.moving);
        EXPECT_EQ(t.tableau[0].count(), 0);
        EXPECT_EQ(t.sound, sol::MoveSound::TableauDrop);
        EXPECT_TRUE(t.undoAvailable);
        EXPECT_EQ(t.undoTo, 4);
        EXPECT_EQ(t.undoFrom, 1);
        if (c.buried) {
            EXPECT_EQ(t.deck[target.cards[0]].state, sol::kFaceDown);
        }
    } else {
        EXPECT_EQ(t.tableau[0].cards, std::vector<std::uint8_t>{c.moving});
        EXPECT_FALSE(t.undoAvailable);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, SolitaireTableauDrops,
                         testing::Values(DropCase{"king on empty", card(0, 13), {}, false, 0, true},
                                         DropCase{"queen on empty", card(0, 12), {}, false, 0, false},
                                         DropCase{"other colour, one lower", card(2, 7), {card(1, 8)}, false, 10, true},
                                         DropCase{"same colour", card(0, 7), {card(1, 8)}, false, 0, false},
                                         DropCase{"two lower", card(2, 6), {card(1, 8)}, false, 0, false},
                                         DropCase{"buries a face-down card", card(2, 7), {card(1, 8)}, true, 0, true},
                                         DropCase{
                                             "left edge of the drop box", card(2, 7), {card(1, 8)}, false, -37, true},
                                         DropCase{"37 right fits no pile", card(2, 7), {card(1, 8)}, false, 37, false},
                                         DropCase{"36 right", card(2, 7), {card(1, 8)}, false, 36, true}),
                         dropCaseName);

TEST_F(SolitaireArranged, FoundationsTakeTheirOwnSuitUpwardsOneCardAtATime) {
    lay(t.tableau[0], {card(2, 2), card(1, 1)});
    // An ace over the foundation of another suit flies back.
    pressTableau(1, 2);
    EXPECT_FALSE(releaseAt(325, 30));
    // Over its own (foundation 2 takes suit 1).
    pressTableau(1, 2);
    EXPECT_TRUE(releaseAt(400 + 20, 30 - 57));
    EXPECT_EQ(t.goal[1].cards, std::vector<std::uint8_t>{card(1, 1)});
    EXPECT_EQ(t.undoTo, 9);
    // A stack of two over a foundation flies back even when its first card fits.
    lay(t.tableau[1], {card(3, 1), card(1, 2)});
    t.deck[card(3, 1)].state = sol::kShowFace;
    pressAt(185, 169);
    ASSERT_EQ(t.dragCards.size(), 2u);
    EXPECT_FALSE(releaseAt(550, 30));
    EXPECT_EQ(t.tableau[1].count(), 2);
    // The next card of the suit goes up; a card lifted from a foundation goes back to it.
    t.tableau[1].cards.pop_back();
    pressAt(185, 169);
    EXPECT_TRUE(releaseAt(550, 30));
    pressAt(560, 40);
    EXPECT_EQ(t.dragSourceKind, SourceKind::Goal);
    EXPECT_TRUE(releaseAt(550, 30));
    EXPECT_EQ(t.undoFrom, 11);
}

TEST_F(SolitaireArranged, FlyBackTakes25PaintsAndEndsWhereTheStackCameFrom) {
    lay(t.tableau[4], {card(0, 5), card(2, 4), card(0, 3)});
    pressTableau(5, 2);
    t.drawDraggedCards(700, 20);
    const int before = t.dragPaints;
    std::vector<std::pair<int, int>> path;
    t.returnDraggedCards([&](const std::vector<sol::Rect>&) { path.emplace_back(t.dragX, t.dragY); });
    EXPECT_EQ(t.dragPaints - before, 25);
    ASSERT_EQ(path.size(), 25u);
    EXPECT_EQ(path.back(), std::make_pair(400, 164 + 14));
    EXPECT_EQ(t.tableau[4].cards, (std::vector<std::uint8_t>{card(0, 5), card(2, 4), card(0, 3)}));
    EXPECT_FALSE(t.dragging);
    EXPECT_TRUE(t.dragCards.empty());
}

TEST_F(SolitaireArranged, DraggedStackPaintsThroughTheNearOrTheFarPath) {
    // Nothing lifted: nothing painted, the corner stays.
    t.dragX = 5;
    EXPECT_TRUE(t.drawDraggedCards(300, 300).empty());
    EXPECT_EQ(t.dragX, 5);
    t.dragCards.assign(13, 1);
    t.grabDX = t.grabDY = 0;
    t.dragX = 100;
    t.dragY = 50;
    EXPECT_EQ(t.drawDraggedCards(163, 153), (std::vector<sol::Rect>{{100, 50, 127, 375}}));
    // Exactly a card width across: the old place and the new one.
    EXPECT_EQ(t.drawDraggedCards(227, 153),
              (std::vector<sol::Rect>{{163, 153, 64, 13 * 14 + 104}, {227, 153, 64, 272}}));
    EXPECT_EQ(t.drawDraggedCards(227, 257).size(), 2u);
}

TEST_F(SolitaireArranged, DrawThreeFanAndTheCardsTakenFromIt) {
    t.drawCount = 3;
    // Waste 4 cards: the top three are fanned, the top card lies at x 130.
    t.waste.cards = {card(0, 1), card(0, 2), card(2, 9), card(2, 10), card(2, 11)};
    t.stock.cards = {card(0, 5), card(0, 6), card(0, 7), card(0, 8)};
    pressAt(30, 40); // draws 8, 7, 6 (three more)
    EXPECT_EQ(t.waste.top(), card(0, 6));
    EXPECT_EQ(t.wasteFirstShown(), 6);
    EXPECT_EQ(t.fanX(), 30);
    lay(t.tableau[0], {card(2, 7)});
    lay(t.tableau[1], {card(3, 8)});
    lay(t.tableau[2], {card(3, 9)});
    // Lay the three fanned cards one after another on the tableau.
    const int targets[] = {0, 1, 2};
    const int expectedFirst[] = {6, 6, 6};
    for (int i = 0; i < 3; ++i) {
        const int pressX = 100 + t.fanX() + 5;
        pressAt(pressX, 40);
        ASSERT_TRUE(t.dragging) << i;
        EXPECT_EQ(t.takenFromThree, i + 1);
        EXPECT_EQ(t.wasteFirstShown(), expectedFirst[i]);
        const auto& p = t.tableau[targets[i]];
        EXPECT_TRUE(releaseAt(p.x, p.y + 14 * p.count())) << i;
    }
    // The third lay brings the fan back: the next three waste cards, the top at x 130.
    EXPECT_EQ(t.takenFromThree, 0);
    EXPECT_EQ(t.waste.count(), 5);
    EXPECT_EQ(t.wasteFirstShown(), 3);
    EXPECT_EQ(t.fanX(), 30);
}

TEST_F(SolitaireArranged, WastePaintWhileOneOfItsCardsIsDragged) {
    t.drawCount = 3;
    struct Row {
        int w, taken, first;
    } rows[] = {{6, 1, 5}, {5, 2, 5}, {4, 3, 5}, {1, 1, 0}, {7, 0, 5}};
    for (const Row& r : rows) {
        t.waste.cards.assign(r.w, card(0, 1));
        t.takenFromThree = r.taken;
        t.dragCards.assign(1, card(0, 2));
        t.dragSourceKind = SourceKind::Waste;
        EXPECT_EQ(t.wasteFirstToPaint(), r.first) << r.w << " " << r.taken;
    }
    t.dragCards.clear();
    t.waste.cards.assign(7, card(0, 1));
    EXPECT_EQ(t.wasteFirstToPaint(), 5);
}

TEST_F(SolitaireArranged, AWasteCardFliesBackToItsPlaceInTheFan) {
    t.drawCount = 3;
    t.waste.cards = {card(0, 1), card(0, 2), card(0, 3), card(0, 4)};
    pressAt(100 + 30 + 5, 40);
    ASSERT_TRUE(t.dragging);
    t.drawDraggedCards(400, 400);
    t.returnDraggedCards();
    EXPECT_EQ(t.dragX, 130);
    EXPECT_EQ(t.dragY, 30);
    EXPECT_EQ(t.waste.top(), card(0, 4));
    EXPECT_EQ(t.takenFromThree, 0);
    EXPECT_EQ(t.wasteFirstShown(), 2);
}

TEST(SolitaireScore, LongMovesCostOneOrTwoPoints) {
    struct Row {
        int dx, dy;
        SourceKind kind;
        bool costs;
    } rows[] = {{60, 100, SourceKind::Tableau, false},
                {-60, -100, SourceKind::Waste, false},
                {61, 0, SourceKind::Tableau, true},
                {0, -101, SourceKind::Waste, true},
                {500, 400, SourceKind::Goal, false}};
    std::set<int> costs;
    for (std::uint64_t seed = 0; seed < 20; ++seed)
        for (const Row& r : rows) {
            sol::Table t;
            platform::Random random(seed);
            t.downX = 200;
            t.downY = 300;
            t.dragSourceKind = r.kind;
            EXPECT_EQ(t.applyScoreRule(200 + r.dx, 300 + r.dy, random), r.costs);
            if (r.costs)
                costs.insert(1000 - t.score);
            else
                EXPECT_EQ(t.score, 1000);
        }
    EXPECT_EQ(costs, (std::set<int>{1, 2}));
}

TEST_F(SolitaireArranged, UndoPutsTheLastMoveBackOnce) {
    lay(t.tableau[0], {card(0, 13), card(2, 12), card(1, 11), card(3, 10)});
    lay(t.tableau[1], {card(1, 13)});
    lay(t.tableau[5], {card(0, 1)});
    // A run of three from pile 1 onto pile 2, then a lift that flies back: the undo stays.
    pressTableau(1, 2);
    ASSERT_TRUE(releaseAt(175, 164 + 14));
    pressTableau(6, 1);
    EXPECT_FALSE(releaseAt(700, 500));
    EXPECT_TRUE(t.undoAvailable);
    t.undoLastMove();
    EXPECT_EQ(t.tableau[0].cards, (std::vector<std::uint8_t>{card(0, 13), card(2, 12), card(1, 11), card(3, 10)}));
    EXPECT_EQ(t.tableau[1].cards, std::vector<std::uint8_t>{card(1, 13)});
    EXPECT_FALSE(t.undoAvailable);
    t.undoLastMove(); // a second undo does nothing
    EXPECT_EQ(t.tableau[0].count(), 4);
    // The waste's top card to a foundation and back.
    t.waste.cards = {card(1, 5), card(0, 1)};
    t.tableau[5].cards.clear();
    pressAt(110, 40);
    ASSERT_TRUE(releaseAt(325, 30));
    EXPECT_EQ(t.undoFrom, 13);
    t.undoLastMove();
    EXPECT_EQ(t.waste.cards, (std::vector<std::uint8_t>{card(1, 5), card(0, 1)}));
    EXPECT_EQ(t.goal[0].count(), 0);
    // A foundation card to the tableau and back; the cost of the move stays.
    t.goal[3].cards = {card(3, 1), card(3, 2)};
    lay(t.tableau[6], {card(1, 3)});
    pressAt(560, 40);
    ASSERT_TRUE(releaseAt(550, 164 + 14));
    t.score = 998;
    t.undoLastMove();
    EXPECT_EQ(t.goal[3].cards, (std::vector<std::uint8_t>{card(3, 1), card(3, 2)}));
    EXPECT_EQ(t.tableau[6].count(), 1);
    EXPECT_EQ(t.score, 998);
    // After a stock click there is nothing to undo.
    pressTableau(1, 2);
    ASSERT_TRUE(releaseAt(175, 164 + 14));
    pressAt(30, 40);
    t.undoLastMove();
    EXPECT_EQ(t.tableau[1].count(), 4);
}

TEST_F(SolitaireArranged, AllFoundationsFullIsAWin) {
    for (int k = 0; k < 4; ++k)
        for (int v = 1; v <= 13; ++v)
            t.goal[k].cards.push_back(card(k, v));
    EXPECT_TRUE(t.allGoalsFull());
    t.goal[2].cards.pop_back();
    EXPECT_FALSE(t.allGoalsFull());
}

TEST(SolitaireStatus, ElapsedTimeText) {
    struct Row {
        std::uint32_t ms;
        const char* text;
    } rows[] = {{0, "Elapsed Time: 0 s "},
                {5300, "Elapsed Time: 5 s "},
                {59900, "Elapsed Time: 59 s "},
                {60000, "Elapsed Time: 1 m 0 s "},
                {61000, "Elapsed Time: 1 m 1 s "},
                {3600000, "Elapsed Time: 1 h 0 m 0 s "},
                {3661000, "Elapsed Time: 1 h 1 m 1 s "}};
    for (const Row& r : rows)
        EXPECT_EQ(sol::elapsedTimeText(r.ms), r.text);
    // A tick counter that wrapped during the game counts on from the game's start.
    const std::uint32_t start = 0xFFFFF000u, now = 0x00000388u;
    EXPECT_EQ(sol::elapsedTimeText(now - start), "Elapsed Time: 5 s ");
    EXPECT_EQ(sol::scoreText(-3), "Current Score: -3");
}

TEST(SolitaireSettings, ConversionValidationSectionAndTiles) {
    struct Conv {
        const char* text;
        std::optional<std::int16_t> value;
    } conv[] = {{"3", 3}, {" 2 ", 2},  {"-1", -1},    {"2.5", 2},  {"3.5", 4},
                {"", {}}, {"abc", {}}, {"40000", {}}, {"1e3", {}}, {"0x10", {}}};
    for (const Conv& c : conv)
        EXPECT_EQ(sol::toInt16(c.text), c.value) << c.text;
    // The same under every locale: under a German or Turkish one strtod stopped at the '.' of "2.5".
    for (const char* name : test_support::kOtherLocales) {
        const test_support::ScopedLocale locale(name);
        ASSERT_TRUE(locale.active());
        for (const Conv& c : conv)
            EXPECT_EQ(sol::toInt16(c.text), c.value) << c.text << " under " << name;
        EXPECT_EQ(sol::toInt16("2,5"), std::nullopt) << name;
    }

    sol::Settings s;
    s.background = 7;
    std::map<std::string, std::string> stored = {{"Front", "5"}, {"Deck", "junk"}};
    sol::loadSettings(s, [&](const char* key, const char* def) {
        auto it = stored.find(key);
        return it == stored.end() ? std::string(def) : it->second;
    });
    EXPECT_EQ(s.front, 5);
    EXPECT_EQ(s.back, 0);       // kept as it was
    EXPECT_EQ(s.background, 0); // the default of a missing key

    std::map<std::string, std::string> sounds = {{"PlaySounds", "0"}, {"OrdinaryMove", "1"}, {"GoalMove", "2"}};
    sol::loadSettings(s, [&](const char* key, const char* def) {
        auto it = sounds.find(key);
        return it == sounds.end() ? std::string(def) : it->second;
    });
    EXPECT_EQ(s.playSounds, 0);
    sol::validateSettings(
        s, 1, 1, [](int) { return true; }, 2);
    EXPECT_EQ(s.ordinaryMove, 1);
    EXPECT_EQ(s.goalMove, 0); // no third sound
    EXPECT_EQ(sol::soundFileName(1), "Snd2.wav");

    auto bgExists = [](int i) { return i < 3; };
    struct Val {
        sol::Settings in;
        sol::Settings out;
    } val[] = {{{5, 1, 3}, {0, 1, 0}}, {{-1, 4, 2}, {0, 0, 2}}, {{1, 3, -1}, {1, 3, 0}}};
    for (Val v : val) {
        sol::validateSettings(v.in, 2, 4, bgExists);
        EXPECT_EQ(v.in.front, v.out.front);
        EXPECT_EQ(v.in.back, v.out.back);
        EXPECT_EQ(v.in.background, v.out.background);
    }
    sol::Settings none;
    sol::validateSettings(none, 0, 0, [](int) { return false; });
    EXPECT_EQ(none.front, 0);

    EXPECT_EQ(sol::settingsSection("  ann "), "ann");
    EXPECT_EQ(sol::settingsSection("   "), "$Default$");
    EXPECT_EQ(sol::backgroundFileName(0), "BG\\BG1.jpg");
    EXPECT_EQ(sol::tileCounts(1000, 700, 300, 200), std::make_pair(4, 4));
    EXPECT_EQ(sol::tileCounts(600, 400, 300, 200), std::make_pair(2, 2));
    EXPECT_EQ(sol::tileCounts(600, 400, 0, 200), std::make_pair(0, 0));
    EXPECT_EQ(sol::designCount(416), 4);
    EXPECT_EQ(sol::designCount(400), 3);
}

TEST_F(SolitaireArranged, UndoOfAWasteMoveInDrawThreeShowsTheFullFanAndItsPressBoxOnTheTopCard) {
    t.drawCount = 3;
    t.waste.cards = {card(0, 1), card(0, 2), card(0, 3), card(2, 6)};
    lay(t.tableau[0], {card(1, 7)});
    pressAt(100 + 30 + 5, 40);
    ASSERT_TRUE(releaseAt(100, 164 + 14));
    EXPECT_EQ(t.takenFromThree, 1);
    t.undoLastMove();
    EXPECT_EQ(t.waste.top(), card(2, 6));
    EXPECT_EQ(t.wasteFirstShown(), 2); // cards 2 to 4 fanned, the top one at x 130
    EXPECT_EQ(t.takenFromThree, 0);
    EXPECT_EQ(t.fanX(), 30);
    pressAt(100 + 30 + 5, 40);
    EXPECT_EQ(t.dragCards, std::vector<std::uint8_t>{card(2, 6)});
}

// A press names a place, whichever way it comes: the mouse's press anywhere on a place does what the press of the
// place itself does (the keys' and a reader's), but for where the lifted cards are held. Every place the mouse finds
// on a table with every kind of pile, in both draw modes, pressed at the first and the last of its pixels.
TEST_F(SolitaireArranged, APressOfTheMouseOnAPlaceIsThePressOfThatPlace) {
    const auto same = [](const sol::Table& a, const sol::Table& b) {
        return a.deck == b.deck && a.stock.cards == b.stock.cards && a.waste.cards == b.waste.cards &&
               a.tableau[0].cards == b.tableau[0].cards && a.tableau[1].cards == b.tableau[1].cards &&
               a.tableau[2].cards == b.tableau[2].cards && a.goal[1].cards == b.goal[1].cards &&
               a.dragCards == b.dragCards && a.dragging == b.dragging && a.dragSource == b.dragSource &&
               a.dragSourceKind == b.dragSourceKind && a.undoAvailable == b.undoAvailable &&
               a.takenFromThree == b.takenFromThree && a.wasteFirstShown() == b.wasteFirstShown();
    };
    for (const int drawCount : {1, 3}) {
        SCOPED_TRACE(drawCount);
        t.drawCount = drawCount;
        t.stock.cards = {card(0, 5), card(0, 6), card(0, 7), card(0, 8)};
        t.waste.cards = {card(0, 9), card(0, 10), card(2, 11)};
        lay(t.tableau[0], {card(1, 1), card(2, 9), card(3, 8)}, 2); // a face-down card under two face up
        lay(t.tableau[1], {card(3, 2)}, 0);                         // a face-down top card
        t.goal[1].cards = {card(1, 1)};
        t.undoAvailable = true;
        std::map<std::array<int, 3>, std::vector<std::pair<int, int>>> pixels;
        for (int y = 0; y < 520; ++y)
            for (int x = 0; x < 800; ++x)
                if (const std::optional<sol::Place> p = t.placeAt(x, y)) {
                    auto& at = pixels[{static_cast<int>(p->kind), p->pile, p->card}];
                    if (at.size() < 2)
                        at.emplace_back(x, y);
                    else
                        at.back() = {x, y};
                }
        EXPECT_EQ(pixels.size(), 10u) << "stock, waste, four foundations, three cards of pile 1, pile 2";
        for (const auto& [key, at] : pixels) {
            const sol::Place place{static_cast<sol::Place::Kind>(key[0]), key[1], key[2]};
            SCOPED_TRACE(testing::Message() << key[0] << " " << key[1] << " " << key[2]);
            sol::Table byPlace = t;
            byPlace.press(place);
            const auto [cornerX, cornerY] = t.cornerOf(place);
            if (byPlace.dragging) {
                EXPECT_EQ(std::make_pair(byPlace.grabDX, byPlace.grabDY), std::make_pair(0, 0));
                EXPECT_EQ(std::make_pair(byPlace.dragX, byPlace.dragY), std::make_pair(cornerX, cornerY));
            }
            for (const auto& [x, y] : at) {
                sol::Table byMouse = t;
                byMouse.press(place, x, y);
                EXPECT_TRUE(same(byMouse, byPlace)) << x << "," << y;
                if (byMouse.dragging) {
                    EXPECT_EQ(std::make_pair(byMouse.grabDX, byMouse.grabDY), std::make_pair(x - cornerX, y - cornerY));
                    EXPECT_EQ(std::make_pair(byMouse.dragX, byMouse.dragY), std::make_pair(cornerX, cornerY));
                }
            }
        }
        t.stock.cards.clear();
        t.waste.cards.clear();
        for (auto& p : t.tableau)
            p.cards.clear();
    }
}

// A lifted stack let go on a place is laid where the rules say, whichever way the place was named; the stock, the
// waste and no place take none. The corner a stack let go on a place lies at is the drop box's own.
TEST_F(SolitaireArranged, AStackLetGoOnAPlaceIsLaidThereOrStaysLifted) {
    using Kind = sol::Place::Kind;
    lay(t.tableau[0], {card(0, 13), card(2, 12)});
    lay(t.tableau[3], {card(1, 13)});
    t.goal[2].cards = {card(2, 1)};
    struct Case {
        const char* what;
        sol::Place onto;
        bool laid;
    } cases[] = {
        {"on the stock", {Kind::Stock, 0, 0}, false},
        {"on the waste", {Kind::Waste, 0, 0}, false},
        {"on a foundation it does not follow", {Kind::Foundation, 2, 0}, false},
        {"on a pile that takes it", {Kind::Tableau, 3, 0}, true},
        {"on an empty pile, not a king", {Kind::Tableau, 5, 0}, false},
        {"on its own pile", {Kind::Tableau, 0, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sol::Table table = t;
        table.press({Kind::Tableau, 0, 0});
        ASSERT_EQ(table.dragCards, std::vector<std::uint8_t>{card(2, 12)});
        const auto [left, top] = table.dropCornerOf(c.onto);
        if (c.onto.kind == Kind::Tableau || c.onto.kind == Kind::Foundation) {
            EXPECT_EQ(table.dropPlaceAt(left, top), c.onto);
        }
        EXPECT_EQ(table.dropOn(c.onto), c.laid);
        EXPECT_EQ(table.dragging, !c.laid);
    }
}
