// SPDX-License-Identifier: GPL-3.0-or-later
// Pyramid rules: the deal, the stock and waste, the removals, the played flag, the statistics and the win.

#include "layouts.h"

#include "games/pyramid/pyramid_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

using namespace pyramid;
using pyramid_test::clearRow;
using pyramid_test::code;

namespace {

Effect sound(Sound s) {
    return {Effect::Kind::PlaySound, s};
}
const Effect kWinMessage{Effect::Kind::WinMessage};
using Effects = std::vector<Effect>;

class PyramidRules : public testing::Test {
protected:
    explicit PyramidRules(Settings s = {}) : rng(11), game(rng, s) {}
    void arrangeSolvable() { game.arrange(pyramid_test::solvableDeck()); }
    // No card in two places: the pyramid (in play or removed), the stock and the waste; a waste card paired away
    // is in none of them.
    void expectEveryCardOnce() {
        std::multiset<int> seen;
        for (int p = 0; p < kPositions; ++p)
            seen.insert(game.card(p));
        for (int k = 0; k < game.stockCount(); ++k)
            seen.insert(game.stockCard(k));
        for (int k = 0; k < game.wasteCount(); ++k)
            seen.insert(game.wasteCard(k));
        for (int c : seen) {
            EXPECT_EQ(seen.count(c), 1u) << c;
            EXPECT_TRUE(c >= 0 && c < 52) << c;
        }
    }

    platform::Random rng;
    PyramidGame game;
};

} // namespace

TEST(PyramidGeometry, RowsCoversAndCardCodes) {
    const int firsts[] = {0, 1, 3, 6, 10, 15, 21};
    for (int r = 1; r <= 7; ++r) {
        EXPECT_EQ(rowOf(firsts[r - 1]), r);
        EXPECT_EQ(rowOf(firsts[r - 1] + r - 1), r);
    }
    EXPECT_EQ(rankOf(0), 1);
    EXPECT_EQ(suitOf(0), 0);
    EXPECT_EQ(rankOf(51), 13);
    EXPECT_EQ(suitOf(51), 3);
    EXPECT_EQ(rankOf(code(12, 2)), 12);
    EXPECT_EQ(suitOf(code(12, 2)), 2);
    EXPECT_TRUE(pairs(code(1, 0), code(12, 3)));
    EXPECT_TRUE(pairs(code(6, 1), code(7, 1)));
    EXPECT_FALSE(pairs(code(13, 0), code(13, 1))); // two Kings never pair
    EXPECT_FALSE(pairs(code(13, 0), code(1, 1)));
}

TEST_F(PyramidRules, ADealIsAPureFunctionOfTheGenerator) {
    game.newGame();
    platform::Random again(11);
    PyramidGame replay(again);
    replay.newGame();
    for (int p = 0; p < kPositions; ++p)
        EXPECT_EQ(game.card(p), replay.card(p));
    for (int k = 0; k < game.stockCount(); ++k)
        EXPECT_EQ(game.stockCard(k), replay.stockCard(k));
    EXPECT_EQ(game.settings().cardBack, replay.settings().cardBack);
    expectEveryCardOnce();

    // Pinned for two seeds: the pyramid from the top, the turned cards from the first, the stock from the next
    // card down, and last the stock's back.
    auto pinned = [](std::uint64_t seed) {
        platform::Random r(seed);
        PyramidGame g(r);
        g.newGame();
        std::vector<int> out;
        for (int p = 0; p < kPositions; ++p)
            out.push_back(g.card(p));
        for (int k = g.wasteCount() - 1; k >= 0; --k)
            out.push_back(g.wasteCard(k));
        for (int k = 0; k < g.stockCount(); ++k)
            out.push_back(g.stockCard(k));
        out.push_back(g.settings().cardBack);
        return out;
    };
    EXPECT_EQ(pinned(1), (std::vector<int>{6,  7,  23, 1,  18, 47, 24, 3,  29, 33, 4,  28, 41, 11, 21, 12, 15, 14,
                                           38, 16, 5,  36, 20, 27, 9,  31, 46, 19, 43, 32, 10, 17, 22, 44, 42, 30,
                                           50, 40, 35, 34, 49, 39, 2,  0,  37, 25, 8,  45, 48, 51, 26, 13, 61}));
    EXPECT_EQ(pinned(2), (std::vector<int>{46, 44, 40, 48, 13, 7,  11, 5,  1,  35, 34, 50, 41, 6,  10, 3,  51, 29,
                                           18, 19, 2,  24, 22, 17, 9,  30, 27, 39, 47, 45, 43, 14, 23, 0,  12, 31,
                                           32, 15, 33, 25, 36, 38, 21, 28, 49, 26, 16, 4,  42, 8,  20, 37, 64}));
}

TEST_F(PyramidRules, ANewGameShowsItsLayoutCountersAndCaption) {
    for (int take : {1, 3}) {
        SCOPED_TRACE(take);
        Settings s;
        s.take = take;
        s.cardBack = 58;
        s.gameNumber = 11;
        platform::Random r(5);
        PyramidGame g(r, s);
        g.newGame();
        EXPECT_EQ(g.cardsLeft(), 28);
        EXPECT_EQ(g.wasteCount(), take);
        EXPECT_EQ(g.stockCount(), 24 - take);
        EXPECT_EQ(g.caption(), "Pyramid - Game:12");
        EXPECT_EQ(g.settings().gameNumber, 12);
        EXPECT_EQ(g.takeEffects(), Effects{sound(Sound::Shuffle)});
        for (int p = 0; p < 21; ++p) {
            EXPECT_TRUE(g.pyramidBox(p).visible);
            EXPECT_FALSE(g.pyramidBox(p).draggable);
            EXPECT_EQ(g.pyramidBox(p).picture, (Picture{Picture::Back, 58})) << p; // the back of the deal
        }
        for (int p = 21; p < 28; ++p)
            EXPECT_EQ(g.pyramidBox(p), (BoxView{true, true, {Picture::Face, g.card(p)}}));
        // The stock shows the back chosen after the deal, which is the back from now on.
        EXPECT_EQ(g.stockBox().picture, (Picture{Picture::Back, g.settings().cardBack}));
        EXPECT_GE(g.settings().cardBack, 54);
        EXPECT_LE(g.settings().cardBack, 65);
        EXPECT_EQ(g.wasteBox(WasteBox::Shown), (BoxView{true, true, {Picture::Face, g.wasteCard(0)}}));
        EXPECT_EQ(g.wasteBox(WasteBox::Second).visible, take == 3);
        EXPECT_EQ(g.wasteBox(WasteBox::Third).visible, take == 3);
    }
}

TEST_F(PyramidRules, ShowCardsAndRandomDeckAtTheDeal) {
    Settings s;
    s.showCards = true;
    s.randomDeck = true;
    s.cardBack = 54;
    platform::Random r(3);
    PyramidGame g(r, s);
    g.newGame();
    for (int p = 0; p < kPositions; ++p)
        EXPECT_EQ(g.pyramidBox(p).picture, (Picture{Picture::Face, g.card(p)}));
    EXPECT_EQ(g.pyramidBox(0).draggable, false);
}

TEST_F(PyramidRules, TakeThreeTurnsWhatIsLeftAndMarksTheEmptyStock) {
    game.setTake(3);
    arrangeSolvable();
    for (int i = 0; i < 7; ++i)
        game.stockTurn(); // 21 turned, 3 left
    EXPECT_EQ(game.stockCount(), 3);
    game.setTake(1);
    game.stockTurn();
    EXPECT_EQ(game.stockCount(), 2);
    game.setTake(3);
    game.stockTurn(); // two left: turns two
    EXPECT_EQ(game.stockCount(), 0);
    EXPECT_EQ(game.wasteCount(), 24);
    EXPECT_EQ(game.stockBox().picture.kind, Picture::EmptyMark);
    EXPECT_EQ(game.stockBox().picture.code, kEmptyStockMark);
    EXPECT_TRUE(game.stockBox().visible);
    EXPECT_EQ(game.wasteBox(WasteBox::Shown).picture.code, game.wasteCard(0));
    EXPECT_EQ(game.wasteBox(WasteBox::Second).picture.code, game.wasteCard(1));
    EXPECT_EQ(game.wasteBox(WasteBox::Third).picture.code, game.wasteCard(2));

    // One card left with take three turns one.
    arrangeSolvable();
    game.setTake(1);
    for (int i = 0; i < 23; ++i)
        game.stockTurn();
    game.setTake(3);
    game.stockTurn();
    EXPECT_EQ(game.stockCount(), 0);
    EXPECT_EQ(game.wasteCount(), 24);
    EXPECT_EQ(game.stockBox().picture.kind, Picture::EmptyMark);
}

TEST_F(PyramidRules, RedealTurnsTheCardsInTheOrderOfThePassBefore) {
    for (int take : {1, 3}) {
        SCOPED_TRACE(take);
        game.setTake(take);
        arrangeSolvable();
        std::vector<int> firstPass;
        while (game.stockCount() > 0) {
            game.stockTurn();
            firstPass.push_back(game.wasteCard(0));
        }
        game.takeEffects();
        game.nextCardBack();
        const int back = game.settings().cardBack;
        game.stockTurn(); // redeal and turn at once
        EXPECT_EQ(game.takeEffects(), Effects{sound(Sound::Deal)});
        EXPECT_EQ(game.wasteCount(), take);
        EXPECT_EQ(game.stockCount(), 24 - take);
        EXPECT_EQ(game.wasteCard(0), firstPass[0]);
        EXPECT_EQ(game.stockBox().picture, (Picture{Picture::Back, back}));
        std::vector<int> secondPass{game.wasteCard(0)};
        while (game.stockCount() > 0) {
            game.stockTurn();
            secondPass.push_back(game.wasteCard(0));
        }
        EXPECT_EQ(secondPass, firstPass);
        expectEveryCardOnce();
    }
}

TEST_F(PyramidRules, WithStockAndWasteEmptyAStockTurnTurnsNothing) {
    for (int take : {1, 3}) {
        SCOPED_TRACE(take);
        game.setTake(take);
        game.arrange(pyramid_test::wastePairingDeck());
        pyramid_test::pairWithWasteUntilPilesEmpty(game);
        ASSERT_EQ(game.stockCount() + game.wasteCount(), 0);
        for (int p = 0; p < kPositions; ++p) {
            if (game.inPlay(p)) {
                EXPECT_TRUE(isKing(game.card(p))) << p;
            }
        }
        game.takeEffects();
        game.stockTurn();
        EXPECT_EQ(game.takeEffects(), Effects{sound(Sound::Deal)});
        EXPECT_EQ(game.stockCount(), 0);
        EXPECT_EQ(game.wasteCount(), 0);
        EXPECT_EQ(game.stockBox(), (BoxView{true, false, {Picture::EmptyMark, kEmptyStockMark}}));
        EXPECT_FALSE(game.wasteBox(WasteBox::Shown).visible);
        // The last Kings go alone; the last one wins without a pairing.
        for (int p = 3; p >= 1; --p)
            game.pressPyramid(p, PyramidGame::Button::Right);
        ASSERT_EQ(game.cardsLeft(), 1);
        EXPECT_EQ(game.takeEffects(), Effects{});
        game.dropPyramidOnPyramid(0, 0);
        EXPECT_EQ(game.takeEffects(), Effects{kWinMessage});
        game.dealAfterWin();
        EXPECT_EQ(game.cardsLeft(), 28);
    }
}

TEST_F(PyramidRules, PairsKingsAndTheirConditions) {
    game.setTake(1);
    arrangeSolvable();
    // 21 K, 22 A, 23 Q, 24 2, 25 J, 26 3, 27 10 (diamonds, King of spades)
    struct Case {
        const char* what;
        int source, target;
        int cardsLeft;
    };
    const Case cases[] = {
        {"two free cards adding up to 13", 22, 23, 26},
        {"free cards not adding up to 13", 24, 26, 28},
        {"a free card on a covered card adding up to 13", 27, 9, 28}, // 10 on covered 3 (position 6 is 3)
        {"a free King clicked", 21, 21, 27},
        {"a free card that is not a King clicked", 24, 24, 28},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        arrangeSolvable();
        game.takeEffects();
        game.dropPyramidOnPyramid(c.source, c.target);
        EXPECT_EQ(game.cardsLeft(), c.cardsLeft);
        EXPECT_TRUE(game.played()); // every drop counts as play
        EXPECT_EQ(game.takeEffects(), Effects{});
        expectEveryCardOnce();
    }
    // A pair removed in the bottom row frees the card above both.
    arrangeSolvable();
    game.dropPyramidOnPyramid(22, 23);
    EXPECT_FALSE(game.pyramidBox(22).visible);
    EXPECT_FALSE(game.pyramidBox(23).visible);
    EXPECT_EQ(game.state(22), PyramidGame::kPositionRemoved);
    EXPECT_FALSE(game.isFree(15)); // 15 lies on 21 and 22
    EXPECT_TRUE(game.isFree(16));  // 16 lies on 22 and 23
    EXPECT_EQ(game.pyramidBox(16), (BoxView{true, true, {Picture::Face, game.card(16)}}));
    EXPECT_EQ(game.pyramidBox(15).picture.kind, Picture::Back);
    // The automatic deal puts a card on the empty waste after a pairing.
    EXPECT_EQ(game.wasteCount(), 1);
    EXPECT_EQ(game.stockCount(), 23);
}

TEST_F(PyramidRules, RightButtonAndTheWasteCard) {
    game.setTake(1);
    arrangeSolvable();
    // Empty waste: a right press on a free card that is not a King does nothing.
    game.pressPyramid(22, PyramidGame::Button::Right);
    EXPECT_EQ(game.cardsLeft(), 28);
    // A right press on a free King removes it without counting as play.
    game.pressPyramid(21, PyramidGame::Button::Right);
    EXPECT_EQ(game.cardsLeft(), 27);
    EXPECT_FALSE(game.played());
    // A right press on a covered King (position 0) does nothing.
    game.pressPyramid(0, PyramidGame::Button::Right);
    EXPECT_EQ(game.cardsLeft(), 27);

    // Turn to the Queen of hearts (code 46) and pair it with the free Ace of diamonds at 22.
    while (game.wasteCount() == 0 || game.wasteCard(0) != code(12, 2))
        game.stockTurn();
    const int wasteBefore = game.wasteCount();
    game.takeEffects();
    game.dropWasteOnPyramid(9);  // covered 9 of clubs: no
    game.dropWasteOnPyramid(24); // free 2: no
    EXPECT_EQ(game.wasteCount(), wasteBefore);
    game.pressPyramid(22, PyramidGame::Button::Right);
    EXPECT_EQ(game.cardsLeft(), 26);
    EXPECT_EQ(game.wasteCount(), wasteBefore - 1);
    EXPECT_EQ(game.takeEffects(), Effects{sound(Sound::Turn)});
    EXPECT_TRUE(game.played());
    expectEveryCardOnce();
}

TEST_F(PyramidRules, WasteKingGoesAloneAndTheEmptyWasteIsRefilled) {
    game.setTake(1);
    std::array<int, 52> deck = pyramid_test::solvableDeck();
    std::swap(deck[21], deck[28]); // King of spades becomes the stock's next card; the Ace of hearts goes to 21
    game.arrange(deck);
    game.stockTurn();
    ASSERT_TRUE(isKing(game.wasteCard(0)));
    game.dropOnWaste(false); // a pyramid card dropped on the waste: nothing but play
    EXPECT_TRUE(game.played());
    EXPECT_EQ(game.wasteCount(), 1);
    game.dropOnWaste(true);          // the waste King clicked
    EXPECT_EQ(game.wasteCount(), 1); // refilled at once from the stock
    EXPECT_EQ(game.stockCount(), 22);
    EXPECT_FALSE(isKing(game.wasteCard(0)));
    expectEveryCardOnce();
}

TEST_F(PyramidRules, HoldingACoveredCardShowsItsFace) {
    arrangeSolvable();
    game.pressPyramid(4, PyramidGame::Button::Left);
    EXPECT_EQ(game.pyramidBox(4).picture, (Picture{Picture::Face, game.card(4)}));
    game.releasePyramid(4);
    EXPECT_EQ(game.pyramidBox(4).picture, (Picture{Picture::Back, game.settings().cardBack}));
    EXPECT_FALSE(game.played());

    game.setShowCards(true);
    for (int p = 0; p < kPositions; ++p)
        EXPECT_EQ(game.pyramidBox(p).picture.kind, Picture::Face);
    game.pressPyramid(4, PyramidGame::Button::Middle);
    game.releasePyramid(4);
    EXPECT_EQ(game.pyramidBox(4).picture.kind, Picture::Face);

    game.nextCardBack();
    game.setShowCards(false);
    EXPECT_EQ(game.pyramidBox(4).picture, (Picture{Picture::Back, game.settings().cardBack}));
    EXPECT_EQ(game.pyramidBox(21).picture.kind, Picture::Face);
}

TEST_F(PyramidRules, CardBackCyclesAndKeepsDrawnBacks) {
    arrangeSolvable();
    const Picture drawn = game.pyramidBox(0).picture;
    std::vector<int> seen;
    while (game.settings().cardBack != 64)
        game.nextCardBack();
    for (int i = 0; i < 3; ++i) {
        game.nextCardBack();
        seen.push_back(game.settings().cardBack);
        EXPECT_EQ(game.stockBox().picture, (Picture{Picture::Back, game.settings().cardBack}));
    }
    EXPECT_EQ(seen, (std::vector<int>{65, 54, 55}));
    EXPECT_EQ(game.pyramidBox(0).picture, drawn);
}

TEST_F(PyramidRules, AbandonedGamesAreCountedByTheCardsLeft) {
    struct Case {
        const char* what;
        int rowsCleared; // from the bottom
        bool fail;       // one failed drop only
        Statistics expected;
    };
    const Case cases[] = {
        {"new right after a deal", 0, false, {}},     {"failed drops only", 0, true, {}},
        {"21 cards left", 1, false, {0, 0, 0, 0, 1}}, {"15 left", 2, false, {0, 0, 0, 1, 0}},
        {"6 left", 4, false, {0, 0, 1, 0, 0}},        {"3 left", 5, false, {0, 1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::Random r(1);
        PyramidGame g(r);
        g.newGame();
        g.arrange(pyramid_test::solvableDeck());
        if (c.fail)
            g.dropPyramidOnPyramid(22, 24);
        for (int row = 7; row > 7 - c.rowsCleared; --row)
            pyramid_test::clearRow(g, row);
        g.newGame();
        EXPECT_EQ(g.stats(), c.expected);
        EXPECT_FALSE(g.played());
        EXPECT_EQ(g.settings().gameNumber, 2);
    }
}

// Every way of taking the last pyramid card counts one win and asks for the win message after the move's own
// sounds; the cleared pyramid stays, and nothing more is asked, until the window calls dealAfterWin once the
// message is closed: then the applause and the next deal, with the win kept and no game counted as abandoned.
TEST(PyramidWin, EveryLastMoveCountsAWinAndDealsOnlyAfterTheMessage) {
    // The solvable layout with the Queen of hearts on top and the King of clubs in the stock: with one card
    // turned at a time, the Ace of hearts lies on the waste when the Queen is the last card.
    std::array<int, 52> queenOnTop = pyramid_test::solvableDeck();
    std::swap(queenOnTop[0], *std::find(queenOnTop.begin() + kPositions, queenOnTop.end(), code(12, 2)));
    struct Case {
        const char* what;
        bool queenOnTop;
        bool sound;
        std::function<void(PyramidGame&)> lastMove;
        Effects won;
    };
    const Case cases[] = {
        {"the last King clicked", false, true, [](PyramidGame& g) { g.dropPyramidOnPyramid(0, 0); }, {kWinMessage}},
        {"the last King by the right button",
         false,
         true,
         [](PyramidGame& g) { g.pressPyramid(0, PyramidGame::Button::Right); },
         {kWinMessage}},
        {"the last King by the left button",
         false,
         true,
         [](PyramidGame& g) { g.pressPyramid(0, PyramidGame::Button::Left); },
         {kWinMessage}},
        {"the last card paired with the waste card by a drop",
         true,
         true,
         [](PyramidGame& g) { g.dropWasteOnPyramid(0); },
         {sound(Sound::Turn), kWinMessage}},
        {"the last card paired with the waste card by the right button",
         true,
         true,
         [](PyramidGame& g) { g.pressPyramid(0, PyramidGame::Button::Right); },
         {sound(Sound::Turn), kWinMessage}},
        {"the last King clicked, sound off",
         false,
         false,
         [](PyramidGame& g) { g.dropPyramidOnPyramid(0, 0); },
         {kWinMessage}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Settings s;
        s.take = 1;
        s.sound = c.sound;
        platform::Random r(4);
        PyramidGame g(r, s);
        g.newGame();
        g.arrange(c.queenOnTop ? queenOnTop : pyramid_test::solvableDeck());
        for (int row = 7; row >= 2; --row)
            clearRow(g, row);
        ASSERT_EQ(g.cardsLeft(), 1);
        ASSERT_EQ(g.wasteCard(0), code(1, 2));
        g.takeEffects();

        c.lastMove(g);
        EXPECT_EQ(g.takeEffects(), c.won);
        EXPECT_EQ(g.stats(), (Statistics{1, 0, 0, 0, 0}));
        EXPECT_EQ(g.cardsLeft(), 0);
        EXPECT_FALSE(g.pyramidBox(0).visible);
        EXPECT_EQ(g.caption(), "Pyramid - Game:1");
        EXPECT_EQ(g.takeEffects(), Effects{}) << "asked once";

        g.dealAfterWin();
        const Effects dealt = c.sound ? Effects{sound(Sound::Applause), sound(Sound::Shuffle)} : Effects{};
        EXPECT_EQ(g.takeEffects(), dealt);
        EXPECT_EQ(g.stats(), (Statistics{1, 0, 0, 0, 0}));
        EXPECT_EQ(g.cardsLeft(), 28);
        EXPECT_EQ(g.caption(), "Pyramid - Game:2");
        EXPECT_FALSE(g.played());
    }
}

TEST_F(PyramidRules, CountersStopAt32767AndResetStartsOver) {
    Settings s;
    s.gameNumber = 32767;
    s.stats = {32767, 32767, 32767, 32767, 32767};
    platform::Random r(2);
    PyramidGame g(r, s);
    g.newGame();
    g.dropPyramidOnPyramid(21, 21);
    g.newGame();
    EXPECT_EQ(g.settings().gameNumber, 32767);
    EXPECT_EQ(g.stats().upTo28, 32767);
    g.resetScores();
    EXPECT_EQ(g.stats(), Statistics{});
    EXPECT_EQ(g.caption(), "Pyramid - Game:32767"); // the caption changes at the next deal
    g.newGame();
    EXPECT_EQ(g.caption(), "Pyramid - Game:2");
}

TEST_F(PyramidRules, SoundsOnlyWhileTheSoundFlagIsOn) {
    Settings s;
    s.sound = false;
    platform::Random r(2);
    PyramidGame g(r, s);
    g.newGame();
    g.stockTurn();
    EXPECT_EQ(g.takeEffects(), Effects{});
}
