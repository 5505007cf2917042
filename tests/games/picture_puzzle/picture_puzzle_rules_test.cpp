// SPDX-License-Identifier: GPL-3.0-or-later
// The sliding puzzle's rules: tile sizes, the shuffle, the moves and the solved test.

#include "games/picture_puzzle/picture_puzzle_rules.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <vector>

namespace pp = picture_puzzle;

namespace {

// Draw values for each direction of the gap (floor(4 r) picks it).
constexpr double kLeft = 0.1, kRight = 0.3, kUp = 0.6, kDown = 0.9;

// Gives the scripted numbers in order, then left and right in turn (which always moves the gap); counts what it
// gave.
struct Script {
    std::deque<double> values;
    int given = 0;
    double operator()() {
        ++given;
        if (values.empty())
            return given % 2 ? kLeft : kRight;
        const double v = values.front();
        values.pop_front();
        return v;
    }
};

std::vector<int> board(const pp::PicturePuzzle& p) {
    std::vector<int> b;
    for (int k = 0; k < p.puzzleSize() * p.puzzleSize(); ++k)
        b.push_back(k == p.blankTile() ? 0 : p.tileNumber(k));
    return b;
}

// A sliding board can be solved exactly when the parity of its arrangement (the gap counted as the highest
// number) equals the parity of the gap's distance from its home at the bottom right.
bool solvable(const pp::PicturePuzzle& p) {
    const int n = p.puzzleSize();
    std::vector<int> order;
    for (int k = 0; k < n * n; ++k)
        order.push_back(k == p.blankTile() ? n * n : p.tileNumber(k));
    int inversions = 0;
    for (std::size_t i = 0; i < order.size(); ++i)
        for (std::size_t j = i + 1; j < order.size(); ++j)
            inversions += order[i] > order[j];
    const int distance = (n - 1 - p.blankTile() % n) + (n - 1 - p.blankTile() / n);
    return inversions % 2 == distance % 2;
}

// Every place but the gap shows each of 1 .. N x N - 1 exactly once.
bool isArrangement(const pp::PicturePuzzle& p) {
    const int n = p.puzzleSize();
    std::vector<int> seen(static_cast<std::size_t>(n * n), 0);
    for (int k = 0; k < n * n; ++k) {
        if (k == p.blankTile())
            continue;
        const int t = p.tileNumber(k);
        if (t < 1 || t >= n * n || seen[static_cast<std::size_t>(t)]++)
            return false;
    }
    return true;
}

} // namespace

TEST(PicturePuzzleTiles, TileEdgesAndTheAreaTheyCover) {
    struct Case {
        int n, edge, covered;
    };
    for (const Case c : {Case{3, 107, 321}, Case{4, 80, 320}, Case{5, 64, 320}, Case{6, 53, 318}, Case{7, 46, 322}}) {
        pp::PicturePuzzle p(c.n);
        EXPECT_EQ(p.tileSize(), c.edge) << c.n;
        const int last = c.n * c.n - 1;
        EXPECT_EQ(p.tileLeft(last) + p.tileSize() - pp::kBoardLeft, c.covered) << c.n;
        EXPECT_EQ(p.tileTop(last) + p.tileSize() - pp::kBoardTop, c.covered) << c.n;
        EXPECT_EQ(p.tileLeft(0), 180);
        EXPECT_EQ(p.tileTop(0), 40);
    }
    // Halves go to the even neighbour.
    EXPECT_EQ(pp::tileSizeFor(10, 4), 2);  // 2.5
    EXPECT_EQ(pp::tileSizeFor(14, 4), 4);  // 3.5
    EXPECT_EQ(pp::tileSizeFor(320, 0), 0); // no board, no tiles
}

TEST(PicturePuzzleTiles, LayOutIsSolvedOrderWithTheGapBottomRight) {
    pp::PicturePuzzle p;
    EXPECT_EQ(p.puzzleSize(), 4);
    EXPECT_TRUE(p.puzzleSolved());
    EXPECT_EQ(p.shuffleCaption(), "Shuffle");
    EXPECT_EQ(p.blankTile(), 15);
    for (int k = 0; k < pp::kTileCount; ++k)
        EXPECT_EQ(p.tileNumber(k), k + 1);
    EXPECT_EQ(p.tileNumber(-1), 0);
    EXPECT_EQ(p.tileNumber(pp::kTileCount), 0);
}

TEST(PicturePuzzleShuffle, MakesExactlyNToTheFourthMovesWhateverFallsOffTheBoard) {
    // From the bottom-right corner, right and down fall off; each dropped draw is followed by a real move.
    for (int n = pp::kMinSize; n <= pp::kMaxSize; ++n) {
        pp::PicturePuzzle p(n);
        Script s;
        const int moves = n * n * n * n;
        // Alternate left and right, with two dropped draws (right, down) before every left move from home.
        for (int i = 0; i < moves; ++i) {
            if (i % 2 == 0)
                s.values.insert(s.values.end(), {kRight, kDown, kLeft});
            else
                s.values.push_back(kRight);
        }
        const int draws = p.shufflePuzzle(std::ref(s));
        const int dropped = 2 * ((moves + 1) / 2);
        EXPECT_EQ(draws, moves + dropped) << n;
        EXPECT_EQ(s.given, draws) << n;
        EXPECT_TRUE(s.values.empty()) << n;
        // An odd count ends one to the left of home, an even one back at home in solved order.
        const int home = n * n - 1;
        EXPECT_EQ(p.blankTile(), moves % 2 ? home - 1 : home) << n;
        EXPECT_FALSE(p.puzzleSolved());
        EXPECT_EQ(p.shuffleCaption(), "New Game");
    }
}

TEST(PicturePuzzleShuffle, EachDirectionMovesTheGapOneStep) {
    // A 3 x 3 walk: up, up, left, left, down, right, then back and forth along the bottom-left until 81 moves.
    pp::PicturePuzzle p(3);
    Script s;
    s.values = {kUp, kUp, kUp /* off the top */, kLeft, kLeft, kLeft /* off the left */, kDown, kRight};
    for (int i = 0; i < 81 - 6; ++i)
        s.values.push_back(i % 2 ? kRight : kLeft);
    const int draws = p.shufflePuzzle(std::ref(s));
    EXPECT_EQ(draws, 83);
    // Up, up: column 2 shifts down; left, left: row 0 shifts right; down, right: the gap in the middle. Then 75
    // moves (an odd count) leave it one to the left.
    EXPECT_EQ(p.blankTile(), 3);
    EXPECT_EQ(board(p), (std::vector<int>{4, 1, 2, 0, 5, 3, 7, 8, 6}));
    EXPECT_TRUE(isArrangement(p));
}

TEST(PicturePuzzleShuffle, ReplaysFromASeedAndIsAlwaysSolvable) {
    pp::PicturePuzzle a(3), b(3);
    platform::Random r1(2024), r2(2024);
    a.shufflePuzzle(r1);
    b.shufflePuzzle(r2);
    EXPECT_EQ(board(a), board(b));
    // The two pinned deals of the program's generator.
    pp::PicturePuzzle c(3), d(3);
    platform::Random seed1(1), seed2(2);
    c.shufflePuzzle(seed1);
    d.shufflePuzzle(seed2);
    EXPECT_EQ(board(c), (std::vector<int>{4, 0, 1, 2, 8, 3, 7, 6, 5}));
    EXPECT_EQ(board(d), (std::vector<int>{3, 1, 5, 8, 7, 0, 4, 2, 6}));

    platform::Random rng(99);
    for (int n = pp::kMinSize; n <= pp::kMaxSize; ++n)
        for (int round = 0; round < 25; ++round) {
            pp::PicturePuzzle p(n);
            p.shufflePuzzle(rng);
            ASSERT_TRUE(isArrangement(p)) << n << " round " << round;
            ASSERT_TRUE(solvable(p)) << n << " round " << round;
        }
}

TEST(PicturePuzzleShuffle, ValuesAtTheEdgesOfTheRangeStayOnTheBoard) {
    pp::PicturePuzzle p(3);
    Script s;
    s.values = {0.0, 0.9999999, 0.25, 0.5, 0.75};
    EXPECT_GE(p.shufflePuzzle(std::ref(s)), 81);
    EXPECT_GE(p.blankTile(), 0);
    EXPECT_LT(p.blankTile(), 9);
    EXPECT_TRUE(isArrangement(p));
}

namespace {

// A board three moves from solved: the gap walked left, left, up from home (a shuffle of N^4 moves that ends there).
pp::PicturePuzzle nearlySolved() {
    pp::PicturePuzzle p(3);
    Script s;
    // 81 moves: left, left, up, then 78 moves of up/down ending where it began.
    s.values = {kLeft, kLeft, kUp};
    for (int i = 0; i < 78; ++i)
        s.values.push_back(i % 2 ? kUp : kDown);
    p.shufflePuzzle(std::ref(s));
    return p;
}

} // namespace

TEST(PicturePuzzleMoves, OnlyTilesBesideTheGapMove) {
    pp::PicturePuzzle p = nearlySolved();
    ASSERT_EQ(p.blankTile(), 3); // row 1, column 0
    const std::vector<int> before = board(p);
    struct Case {
        int position;
        bool moves;
    };
    // Diagonal, two away, the gap itself and places off the board move nothing.
    for (const Case c : {Case{1, false}, Case{7, false}, Case{5, false}, Case{3, false}, Case{2, false}, Case{9, false},
                         Case{-1, false}, Case{48, false}}) {
        const pp::PressResult r = p.pressTile(c.position);
        EXPECT_EQ(r.moved, c.moves) << c.position;
        EXPECT_FALSE(r.won) << c.position;
        EXPECT_EQ(board(p), before) << c.position;
    }
    // Above, right of and below the gap move; the pressed place becomes the gap.
    for (int position : {0, 4, 6}) {
        pp::PicturePuzzle q = p;
        const int moving = q.tileNumber(position);
        const pp::PressResult r = q.pressTile(position);
        EXPECT_TRUE(r.moved) << position;
        EXPECT_EQ(q.blankTile(), position);
        EXPECT_EQ(q.tileNumber(3), moving);
        EXPECT_TRUE(q.playing());
    }
    // A gap at the row's end does not wrap to the next row.
    pp::PicturePuzzle w = p;
    ASSERT_TRUE(w.pressTile(4).moved); // gap to row 1 column 1
    ASSERT_TRUE(w.pressTile(5).moved); // gap to row 1 column 2
    EXPECT_FALSE(w.pressTile(6).moved) << "row 2 column 0 is not beside row 1 column 2";
}

TEST(PicturePuzzleMoves, SolvingEndsTheGame) {
    pp::PicturePuzzle p = nearlySolved();
    EXPECT_EQ(p.pressTile(6), (pp::PressResult{true, false})); // gap down
    EXPECT_EQ(p.pressTile(7), (pp::PressResult{true, false})); // gap right
    EXPECT_EQ(p.pressTile(8), (pp::PressResult{true, true}));  // home: solved
    EXPECT_TRUE(p.puzzleSolved());
    EXPECT_EQ(p.shuffleCaption(), "Shuffle");
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(p.tileNumber(k), k + 1);
    // After the win presses do nothing.
    EXPECT_EQ(p.pressTile(7), (pp::PressResult{}));
    EXPECT_EQ(p.blankTile(), 8);
}

TEST(PicturePuzzleMoves, PressesBeforeAShuffleDoNothing) {
    pp::PicturePuzzle p(5);
    for (int k : {23, 19, 0}) {
        EXPECT_EQ(p.pressTile(k), (pp::PressResult{}));
        EXPECT_EQ(p.blankTile(), 24);
    }
}

TEST(PicturePuzzleMoves, AShuffleLeftInSolvedOrderIsWonByTheFirstPress) {
    // 256 moves of left/right on a 4 x 4 board end at home: the board is in order, yet a game is under way.
    pp::PicturePuzzle p(4);
    Script s;
    for (int i = 0; i < 256; ++i)
        s.values.push_back(i % 2 ? kRight : kLeft);
    p.shufflePuzzle(std::ref(s));
    ASSERT_TRUE(p.inSolvedOrder());
    ASSERT_TRUE(p.playing());
    // A press far from the gap moves nothing but finds the board solved.
    EXPECT_EQ(p.pressTile(0), (pp::PressResult{false, true}));
    EXPECT_TRUE(p.puzzleSolved());
}

TEST(PicturePuzzleButtons, ShuffleStartsAGameAndNewGameGivesItUp) {
    pp::PicturePuzzle p(3);
    platform::Random rng(5);
    EXPECT_EQ(p.shuffleClick(rng), pp::ShuffleAction::Shuffled);
    EXPECT_TRUE(p.playing());
    EXPECT_EQ(p.shuffleClick(rng), pp::ShuffleAction::GaveUp);
    EXPECT_TRUE(p.puzzleSolved());
    EXPECT_EQ(p.blankTile(), 8);
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(p.tileNumber(k), k + 1);
}

TEST(PicturePuzzleButtons, SizeChangesLayOutAtOnceButTheSameSizeDoesNothing) {
    pp::PicturePuzzle p;
    platform::Random rng(8);
    p.shufflePuzzle(rng);
    const std::vector<int> shuffled = board(p);
    // The size in use and sizes out of range leave the game under way.
    for (int n : {4, 2, 8, 0, -3}) {
        EXPECT_FALSE(p.setPuzzleSize(n)) << n;
        EXPECT_TRUE(p.playing());
        EXPECT_EQ(board(p), shuffled);
    }
    EXPECT_TRUE(p.setPuzzleSize(6));
    EXPECT_EQ(p.puzzleSize(), 6);
    EXPECT_EQ(p.tileSize(), 53);
    EXPECT_TRUE(p.puzzleSolved());
    EXPECT_EQ(p.blankTile(), 35);
}

TEST(PicturePuzzleButtons, NextPictureCyclesThroughTheTwelveAndLaysOut) {
    pp::PicturePuzzle p(3);
    platform::Random rng(3);
    p.shufflePuzzle(rng);
    p.nextPicture();
    EXPECT_EQ(p.pictureIndex(), 1);
    EXPECT_TRUE(p.puzzleSolved());
    EXPECT_EQ(p.blankTile(), 8);
    for (int i = 2; i <= 12; ++i)
        p.nextPicture();
    EXPECT_EQ(p.pictureIndex(), 0);
}
