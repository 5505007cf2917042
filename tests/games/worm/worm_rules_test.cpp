// SPDX-License-Identifier: GPL-3.0-or-later
// The worm's moves, growth, crashes, pause and keys, driven through the rules with seeded generators.

#include "games/worm/worm_rules.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

using namespace worm;

namespace {

// Every cell holding 1 is the head or a body entry, no two entries share a cell, and exactly one cell holds 2
// (unless the worm fills the field).
void expectConsistent(const WormGame& g) {
    std::set<std::pair<int, int>> worm{{g.head().x, g.head().y}};
    for (const Point& b : g.WormBody())
        worm.insert({b.x, b.y});
    ASSERT_EQ(static_cast<int>(worm.size()), g.WormLength()) << "two worm entries share a cell";
    int wormCells = 0, food = 0;
    for (int x = 0; x < g.WormFieldWidth(); ++x)
        for (int y = 0; y < g.WormFieldHeight(); ++y) {
            if (g.cell(x, y) == kWormCell) {
                ++wormCells;
                EXPECT_TRUE(worm.count({x, y})) << x << "," << y;
            }
            if (g.cell(x, y) == kFood) {
                ++food;
                EXPECT_EQ(g.food(), (Point{x, y}));
            }
        }
    EXPECT_EQ(wormCells, g.WormLength());
    EXPECT_EQ(food, g.food() ? 1 : 0);
}

// The next cell in the worm's direction.
Point ahead(const WormGame& g, int direction) {
    Point p = g.head();
    const int dx[] = {1, 0, -1, 0}, dy[] = {0, 1, 0, -1};
    return {p.x + dx[direction], p.y + dy[direction]};
}

bool free(const WormGame& g, Point p) {
    return p.x >= 0 && p.y >= 0 && p.x < g.WormFieldWidth() && p.y < g.WormFieldHeight() &&
           g.cell(p.x, p.y) != kWormCell;
}

// Steers towards the food, never reversing and avoiding walls and the body where it can.
int chaseKey(const WormGame& g) {
    const Point f = *g.food(), h = g.head();
    const int keys[] = {vk::Right, vk::Down, vk::Left, vk::Up};
    int wanted[8], n = 0;
    if (f.x > h.x)
        wanted[n++] = kRight;
    if (f.x < h.x)
        wanted[n++] = kLeft;
    if (f.y > h.y)
        wanted[n++] = kDown;
    if (f.y < h.y)
        wanted[n++] = kUp;
    for (int d = 0; d < 4; ++d)
        wanted[n++] = d;
    for (int i = 0; i < n; ++i) {
        const int d = wanted[i];
        if ((d + 2) % 4 != g.WormDirection() && free(g, ahead(g, d)))
            return keys[d];
    }
    return vk::Right;
}

GameSettings settings(int w, int h, int level) {
    return {w, h, level};
}

} // namespace

TEST(WormRules, NewGameLaysTheWormOnTheBottomRowGoingRight) {
    platform::Random rng(11);
    WormGame g;
    EXPECT_FALSE(g.hasField());
    g.WormNewGame(settings(20, 15, 2), rng);
    EXPECT_EQ(g.WormState(), kRunning);
    EXPECT_TRUE(g.timerEnabled());
    EXPECT_EQ(g.WormDirection(), kRight);
    EXPECT_EQ(g.WormLastKey(), vk::Right);
    EXPECT_EQ(g.WormScore(), 0);
    EXPECT_EQ(g.head(), (Point{5, 14}));
    ASSERT_EQ(g.WormLength(), 6);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(g.WormBody()[static_cast<size_t>(i)], (Point{4 - i, 14}));
    ASSERT_TRUE(g.food());
    expectConsistent(g);
}

TEST(WormRules, SettingsOutsideTheRangesAreHeldToThem) {
    platform::Random rng(1);
    WormGame g;
    g.WormNewGame(settings(2, 0, 9), rng);
    EXPECT_EQ(g.WormFieldWidth(), kMinFieldWidth);
    EXPECT_EQ(g.WormFieldHeight(), kMinFieldHeight);
    EXPECT_EQ(g.WormLevel(), kDefaultLevel);
    g.WormNewGame(settings(500, 500, 0), rng);
    EXPECT_EQ(g.WormFieldWidth(), kMaxFieldSize);
    EXPECT_EQ(g.WormFieldHeight(), kMaxFieldSize);
    expectConsistent(g);
}

TEST(WormRules, TimerIntervalFollowsTheLevel) {
    const std::pair<int, int> table[] = {{1, 150}, {2, 120}, {3, 80}, {4, 65}, {5, 40}, {6, 25}, {7, 10}};
    for (auto [level, ms] : table) {
        platform::Random rng(1);
        WormGame g;
        g.WormNewGame(settings(20, 15, level), rng);
        EXPECT_EQ(g.interval(), ms) << level;
    }
}

TEST(WormRules, FieldIsCentredOnTheBoardRoundingHalvesToEven) {
    EXPECT_EQ(boardOrigin(kBoardWidth, kBoardHeight, 20, 15), (Point{203, 216}));
    EXPECT_EQ(boardOrigin(kBoardWidth, kBoardHeight, 60, 60), (Point{43, 36}));   // 43, 36.5 -> 36
    EXPECT_EQ(boardOrigin(kBoardWidth, kBoardHeight, 21, 21), (Point{199, 192})); // 199, 192.5 -> 192
    EXPECT_EQ(boardOrigin(567, 553, 20, 20), (Point{204, 196}));                  // 203.5 -> 204
}

TEST(WormRules, ReversingIsIgnoredAndALaterKeyReplacesAnEarlierOne) {
    platform::Random rng(3);
    WormGame g;
    g.WormNewGame(settings(20, 15, 2), rng);
    g.windowKey(vk::Left); // reversing while going right
    g.tick(rng);
    EXPECT_EQ(g.WormDirection(), kRight);
    EXPECT_EQ(g.head(), (Point{6, 14}));

    g.windowKey(vk::Up);
    g.windowKey(vk::Left); // within the same tick: the Up is lost, the Left is a reversal
    g.tick(rng);
    EXPECT_EQ(g.WormDirection(), kRight);
    EXPECT_EQ(g.head(), (Point{7, 14}));

    g.windowKey(vk::Up);
    g.windowKey('A'); // another key is stored and the worm goes on in its direction
    EXPECT_EQ(g.WormLastKey(), 'A');
    g.tick(rng);
    EXPECT_EQ(g.head(), (Point{8, 14}));

    g.windowKey(vk::Up); // a key stays: the same turn is tried every tick
    g.tick(rng);
    g.tick(rng);
    EXPECT_EQ(g.WormDirection(), kUp);
    EXPECT_EQ(g.head(), (Point{8, 12}));
    expectConsistent(g);
}

TEST(WormRules, TheWallEndsTheGameWithoutTheHeadLeavingTheField) {
    platform::Random rng(5);
    WormGame g;
    g.WormNewGame(settings(20, 15, 2), rng);
    // Up along column 5 to row 0, with no food on the way.
    int seed = 5;
    while (g.food()->x == 5) {
        rng.seed(++seed);
        g.WormNewGame(settings(20, 15, 2), rng);
    }
    g.windowKey(vk::Up);
    for (int i = 0; i < 14; ++i)
        ASSERT_EQ(g.tick(rng), TickResult::Moved);
    EXPECT_EQ(g.head(), (Point{5, 0}));
    const std::uint64_t before = g.fieldRevision();
    const Point food = *g.food();
    EXPECT_EQ(g.tick(rng), TickResult::GameOver);
    EXPECT_EQ(g.head(), (Point{5, 0}));
    EXPECT_EQ(g.fieldRevision(), before); // nothing moved, nothing to draw
    EXPECT_EQ(g.food(), food);
    EXPECT_EQ(g.WormState(), kIdle);
    EXPECT_FALSE(g.timerEnabled());
    EXPECT_EQ(g.tick(rng), TickResult::Nothing);
    expectConsistent(g);
}

TEST(WormRules, MovingIntoTheCellTheTailIsAboutToLeaveEndsTheGame) {
    // Up, left, left, down: the fourth step goes into the tail's present cell.
    const Point path[] = {{5, 13}, {4, 13}, {3, 13}};
    platform::Random rng;
    WormGame g;
    for (int seed = 1;; ++seed) {
        rng.seed(seed);
        g.WormNewGame(settings(20, 15, 2), rng);
        if (g.food() != path[0] && g.food() != path[1] && g.food() != path[2])
            break;
    }
    for (int key : {vk::Up, vk::Left, 0}) {
        if (key)
            g.windowKey(key);
        ASSERT_EQ(g.tick(rng), TickResult::Moved);
    }
    EXPECT_EQ(g.WormBody().back(), (Point{3, 14}));
    g.windowKey(vk::Down);
    EXPECT_EQ(g.tick(rng), TickResult::GameOver);
    EXPECT_EQ(g.head(), (Point{3, 13}));
    expectConsistent(g);
}

TEST(WormRules, EatingGrowsByTheOldTailAndAddsTheLevel) {
    platform::Random rng(21);
    WormGame g;
    g.WormNewGame(settings(20, 15, 5), rng);
    std::int32_t expected = 0;
    int eaten = 0;
    for (int i = 0; i < 3000 && eaten < 12; ++i) {
        const int length = g.WormLength();
        const Point tail = g.WormBody().back();
        g.windowKey(chaseKey(g));
        const TickResult r = g.tick(rng);
        ASSERT_NE(r, TickResult::GameOver) << "the chase ran the worm into something";
        if (r == TickResult::Ate) {
            ++eaten;
            expected += 5;
            EXPECT_EQ(g.WormLength(), length + 1);
            EXPECT_EQ(g.WormBody().back(), tail); // the old tail cell is kept
        } else {
            EXPECT_EQ(g.WormLength(), length);
            EXPECT_EQ(g.cell(tail.x, tail.y), tail == *g.food() ? kFood : kEmpty);
        }
        EXPECT_EQ(g.WormScore(), expected);
        expectConsistent(g);
    }
    EXPECT_EQ(eaten, 12);
}

TEST(WormRules, SameSeedReplaysTheSameGame) {
    auto play = [](std::uint64_t seed) {
        platform::Random rng(seed);
        WormGame g;
        g.WormNewGame(settings(30, 20, 3), rng);
        std::vector<Point> foods;
        for (int i = 0; i < 2000 && foods.size() < 8; ++i) {
            g.windowKey(chaseKey(g));
            if (g.tick(rng) == TickResult::Ate)
                foods.push_back(*g.food());
        }
        return foods;
    };
    EXPECT_EQ(play(99), play(99));
    EXPECT_NE(play(99), play(100));
}

TEST(WormRules, SpaceTogglesPauseAndPausedTicksDoNothing) {
    platform::Random rng(8);
    WormGame g;
    g.WormNewGame(settings(20, 15, 2), rng);
    g.windowKey(vk::Space);
    EXPECT_EQ(g.WormState(), kPaused);
    g.windowKey(vk::Up); // not taken while paused
    EXPECT_EQ(g.WormLastKey(), vk::Right);
    EXPECT_EQ(g.tick(rng), TickResult::Nothing);
    EXPECT_EQ(g.head(), (Point{5, 14}));
    g.windowKey(vk::Space);
    EXPECT_EQ(g.WormState(), kRunning);
    EXPECT_EQ(g.tick(rng), TickResult::Moved);

    // P and C on the board: P is first taken as the last key by the window, which leaves the direction.
    g.windowKey(vk::Up);
    g.windowKey(vk::P);
    g.boardKey(vk::P);
    EXPECT_EQ(g.WormState(), kPaused);
    g.windowKey(vk::C); // not taken while paused
    g.boardKey(vk::C);
    EXPECT_EQ(g.WormState(), kRunning);
    EXPECT_EQ(g.WormLastKey(), vk::P);
    g.tick(rng);
    EXPECT_EQ(g.WormDirection(), kRight); // the Up was replaced by the P
}

TEST(WormRules, AfterAGameOverPAndCOnlyShowOrHideThePause) {
    platform::Random rng(4);
    WormGame g;
    g.windowKey(vk::Space); // nothing before the first game
    EXPECT_EQ(g.WormState(), kIdle);
    g.boardKey(vk::C);
    EXPECT_EQ(g.tick(rng), TickResult::Nothing); // no game, no step
    EXPECT_FALSE(g.hasField());

    g.WormNewGame(settings(7, 1, 2), rng);
    while (g.tick(rng) != TickResult::GameOver) {
    }
    const Point head = g.head();
    g.boardKey(vk::P);
    EXPECT_EQ(g.WormState(), kPaused);
    g.boardKey(vk::C);
    EXPECT_EQ(g.WormState(), kRunning);
    EXPECT_FALSE(g.timerEnabled());
    EXPECT_EQ(g.tick(rng), TickResult::Nothing);
    EXPECT_EQ(g.head(), head);
}

TEST(WormRules, WindowCommandsAndHelpKey) {
    WormGame g;
    EXPECT_EQ(g.windowKey(vk::F2), WindowCommand::NewGame);
    EXPECT_EQ(g.windowKey(vk::F3), WindowCommand::Option);
    EXPECT_EQ(g.windowKey(vk::F4), WindowCommand::HiScore);
    EXPECT_EQ(g.windowKey(vk::F1), WindowCommand::None);
}

// The keys the game takes whichever control has the focus, as windowKey takes them: Space while a game runs or is
// paused, any other key but the commands while it runs; none before the first game or after one ends.
TEST(WormRules, TheKeysTheGameTakesNow) {
    struct Case {
        const char* key;
        int code;
        bool idle, running, paused;
    };
    const Case cases[] = {
        {"Space", vk::Space, false, true, true},  {"Enter", vk::Enter, false, true, false},
        {"an arrow", vk::Up, false, true, false}, {"a letter", 'Q', false, true, false},
        {"F1", vk::F1, false, false, false},      {"F2", vk::F2, false, false, false},
        {"F4", vk::F4, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        platform::Random rng(8);
        WormGame g;
        EXPECT_EQ(g.takesKey(c.code), c.idle);
        g.WormNewGame(settings(7, 1, 2), rng);
        EXPECT_EQ(g.takesKey(c.code), c.running);
        g.windowKey(vk::Space);
        ASSERT_EQ(g.WormState(), kPaused);
        EXPECT_EQ(g.takesKey(c.code), c.paused);
        g.windowKey(vk::Space);
        while (g.tick(rng) != TickResult::GameOver) {
        }
        EXPECT_EQ(g.takesKey(c.code), c.idle);
    }
}

TEST(WormRules, NewGameDuringAGameStartsAfresh) {
    platform::Random rng(6);
    WormGame g;
    g.WormNewGame(settings(20, 15, 2), rng);
    g.windowKey(vk::Up);
    for (int i = 0; i < 5; ++i)
        g.tick(rng);
    g.windowKey(vk::Space);
    g.WormNewGame(settings(25, 20, 4), rng);
    EXPECT_EQ(g.WormState(), kRunning);
    EXPECT_EQ(g.head(), (Point{5, 19}));
    EXPECT_EQ(g.WormDirection(), kRight);
    EXPECT_EQ(g.WormLastKey(), vk::Right);
    EXPECT_EQ(g.WormLength(), 6);
    EXPECT_EQ(g.interval(), 65);
    expectConsistent(g);
}

TEST(WormRules, AWormThatFillsTheFieldEndsTheGameWithItsScore) {
    // Seven cells in one row: the first step eats the only food and leaves no empty cell.
    platform::Random rng(2);
    WormGame g;
    g.WormNewGame(settings(7, 1, 3), rng);
    EXPECT_EQ(g.food(), (Point{6, 0}));
    EXPECT_EQ(g.tick(rng), TickResult::GameOver);
    EXPECT_EQ(g.WormScore(), 3);
    EXPECT_EQ(g.WormLength(), 7);
    EXPECT_FALSE(g.food());
    EXPECT_EQ(g.WormState(), kIdle);
    expectConsistent(g);
}

TEST(WormRules, TheWormGrowsUntilItFillsAFieldOfMoreThanAThousandCells) {
    // A closed tour of a 60 x 18 field: right and left along the rows from the bottom up over columns 1 to 59,
    // then down column 0 back to the bottom row. The start position lies on it, so the worm following it never
    // meets its own body and eats every food until it fills all 1080 cells.
    constexpr int W = 60, H = 18;
    platform::Random rng(12);
    WormGame g;
    g.WormNewGame(settings(W, H, 1), rng);
    auto tourKey = [&g] {
        const Point h = g.head();
        if (h.x == 0)
            return h.y == H - 1 ? vk::Right : vk::Down;
        if ((H - 1 - h.y) % 2 == 0)
            return h.x < W - 1 ? vk::Right : vk::Up;
        if (h.x > 1)
            return vk::Left;
        return h.y == 0 ? vk::Left : vk::Up;
    };
    TickResult r = TickResult::Moved;
    for (long steps = 0; steps < 2'000'000 && r != TickResult::GameOver; ++steps) {
        g.windowKey(tourKey());
        r = g.tick(rng);
    }
    ASSERT_EQ(r, TickResult::GameOver);
    EXPECT_EQ(g.WormLength(), W * H);
    EXPECT_EQ(g.WormScore(), W * H - kStartLength);
    EXPECT_FALSE(g.food());
    expectConsistent(g);
}
