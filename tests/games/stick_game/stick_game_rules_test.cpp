// SPDX-License-Identifier: GPL-3.0-or-later
// The game's flow: who starts, selecting and ending turns, the computer's turn, the end of a game and the wins,
// and what each option does.

#include "games/stick_game/stick_game_rules.h"

#include "misere.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

using namespace stick;

namespace {

// Tests drive a StickGame, built on a seeded Random and a StickWins record and opened in the
// fixture constructor, through its public calls: toggling sticks, ending turns, playing the
// computer's turn with computerTurn, and choosing options. Boxes the game asks for are drained
// with takeEffects into a growing list, so checks can read every box in order. Helpers play whole
// games by taking the first row that has sticks on each turn. This sets the number of games
// played, whose parity decides who opens, before a check runs. Wins are kept in the StickWins
// object passed in, so they outlive a game and can be read through the game or directly.
class StickGameTest : public testing::Test {
protected:
    // Seed 5 fixes the computer's random choices, so the board after open() is the same on every
    // run. open() makes the computer's opening move, so "12344" is already on the table when a
    // test body starts.
    StickGameTest() : rng(5), game(rng, wins) { game.open(); }

    // Every box the game asked for so far (taken from the game as its window takes them), in order.
    std::vector<Effect>& shown() {
        // Effects are moved into boxes rather than returned fresh, so several calls to shown() in
        // one check index the same list and shown()[0] stays the first box asked for.
        for (Effect& e : game.takeEffects())
            boxes.push_back(std::move(e));
        return boxes;
    }

    // Selects every stick of the row that is on the table.
    void selectRow(int row) {
        // Row r holds r sticks, numbered 0 to r-1, so the row number is also the loop bound.
        // Sticks already selected or removed are skipped, so this never deselects anything. Row 0
        // runs no iterations.
        for (int i = 0; i < row; ++i)
            if (game.board().state(row, i) == kOnTable)
                game.toggleStick(row, i);
    }
    // Returns the lowest row from 1 to kRowCount that still has a stick, or 0 on an empty board,
    // which selectRow then ignores.
    int firstRowWithSticks() const {
        for (int row = 1; row <= kRowCount; ++row)
            if (game.board().count(row) > 0)
                return row;
        return 0;
    }
    // The side to move takes the whole first row that has sticks (the computer plays its own turn).
    void playOneTurn() {
        // A running timer means it is the computer's turn, and toggleStick refuses sticks then, so
        // the pending turn is played directly.
        if (game.aiTimerEnabled()) {
            game.computerTurn();
            return;
        }
        // Taking a whole row is always a legal move, so repeated turns empty the board row by row.
        selectRow(firstRowWithSticks());
        game.endTurn();
    }
    void finishGame() {
        const int played = game.GamesPlayed();
        // The cap of 40 turns keeps a game that never ends from looping forever, and the assert
        // below then reports it.
        for (int i = 0; i < 40 && game.GamesPlayed() == played; ++i)
            playOneTurn();
        // A fatal assert here only returns from this helper. The calling test goes on running
        // after it fails.
        ASSERT_EQ(game.GamesPlayed(), played + 1);
    }
    // Parity 0 means an even number of games played and 1 an odd number. At most one game is
    // finished, which is enough to flip the parity. The scores box of that game is then dropped so
    // checks see only later boxes.
    void setUpGamesPlayed(int parity) {
        if (game.GamesPlayed() % 2 != parity)
            finishGame();
        shown().clear();
    }
    // chooseRows can lay out a new game; the assert confirms the option was taken before the test
    // relies on it.
    void setRows(int rows) {
        game.chooseRows(rows);
        ASSERT_EQ(game.options().rows, rows);
    }

    // rng and wins are declared before game, because members are built in declaration order and
    // game receives both in the constructor's initializer list.
    platform::Random rng;
    StickWins wins;
    StickGame game;
    std::vector<Effect> boxes;
};

// Sums the sticks still on the table across rows 1 to kRowCount; for example "12300" gives 6.
int sticksOnTable(const StickBoard& b) {
    int n = 0;
    for (int row = 1; row <= kRowCount; ++row)
        n += b.count(row);
    return n;
}

} // namespace

// Each digit of position() is the number of sticks left in one row, from row 1 to row 5. "12344"
// means the computer, which is side 1, took one stick of row 5, so StickTurn 2 (the player) is to
// move.
TEST_F(StickGameTest, OpeningTheWindowTheExpertComputerHasAlreadyTakenOneStickOfRowFive) {
    EXPECT_EQ(game.board().position(), "12344");
    EXPECT_EQ(game.StickTurn(), 2);
    EXPECT_EQ(game.playerCaption(), "Player's Turn");
    EXPECT_EQ(game.SideName1(), "Computer");
    EXPECT_EQ(game.SideName2(), "Player");
    EXPECT_EQ(game.GamesPlayed(), 0);
    EXPECT_FALSE(game.endTurnEnabled());
    EXPECT_FALSE(game.aiTimerEnabled());
    EXPECT_EQ(game.pointer(), Pointer::UpArrow);
    const StickOptions design;
    EXPECT_EQ(game.options().rows, design.rows);
    EXPECT_EQ(game.options().mode, Mode::PlayerVsComputer);
    EXPECT_EQ(game.options().level, Level::Expert);
}

// Each case uses a fresh game seeded with 9 and, for odd parity, plays one game first. For
// example, Player Vs Computer with 4 rows in an even game gives the computer the opening turn, so
// its timer is running, the caption reads "Computer's Turn" and StickTurn is 1.
TEST_F(StickGameTest, WhoMovesFirstByModeRowsAndGamesPlayed) {
    const struct {
        Mode mode;
        int rows;
        int parity;
        const char* board; // "" where the computer's random opening decides
        const char* caption;
        bool computerThinks; // the computer's turn is running
    } cases[] = {
        {Mode::PlayerVsComputer, 5, 0, "12344", "Player's Turn", false},
        {Mode::PlayerVsComputer, 5, 1, "12345", "Player's Turn", false},
        {Mode::PlayerVsComputer, 3, 0, "", "Player's Turn", false},
        {Mode::PlayerVsComputer, 3, 1, "12300", "Player's Turn", false},
        {Mode::PlayerVsComputer, 4, 0, "12340", "Computer's Turn", true},
        {Mode::PlayerVsComputer, 4, 1, "12340", "Player's Turn", false},
        {Mode::PlayerVsPlayer, 3, 0, "12300", "Player1's Turn", false},
        {Mode::PlayerVsPlayer, 3, 1, "12300", "Player1's Turn", false},
        {Mode::PlayerVsPlayer, 5, 0, "12345", "Player1's Turn", false},
        {Mode::PlayerVsPlayer, 5, 1, "12345", "Player1's Turn", false},
        {Mode::PlayerVsPlayer, 4, 0, "12340", "Player2's Turn", false},
        {Mode::PlayerVsPlayer, 4, 1, "12340", "Player1's Turn", false},
    };
    for (const auto& c : cases) {
        // The trace labels any failure with the mode, the number of rows and the parity of the
        // case.
        SCOPED_TRACE(testing::Message() << (c.mode == Mode::PlayerVsPlayer ? "PvP " : "PvC ") << c.rows << " rows, "
                                        << (c.parity ? "odd" : "even"));
        platform::Random r(9);
        StickWins w;
        StickGame g(r, w);
        g.open();
        if (c.mode == Mode::PlayerVsPlayer)
            g.choosePlayerVsPlayer();
        g.chooseRows(c.rows);
        // Finish one game for the odd rows: every side takes whole rows until the last stick goes.
        if (c.parity == 1) {
            // This is the same loop as finishGame, inlined because this test builds its own game
            // instead of using the fixture.
            for (int i = 0; i < 40 && g.GamesPlayed() == 0; ++i) {
                if (g.aiTimerEnabled()) {
                    g.computerTurn();
                    continue;
                }
                // The first row with sticks always exists here, because a finished game lays out
                // the next board at once and the loop stops as soon as GamesPlayed changes.
                int row = 1;
                while (g.board().count(row) == 0)
                    ++row;
                for (int s = 0; s < row; ++s)
                    if (g.board().state(row, s) == kOnTable)
                        g.toggleStick(row, s);
                g.endTurn();
            }
            ASSERT_EQ(g.GamesPlayed(), 1);
        }
        // With three rows the board starts with 1+2+3 = 6 sticks. When the opening is random, the
        // check only requires that the computer took at least one of them.
        if (*c.board)
            EXPECT_EQ(g.board().position(), c.board);
        else
            EXPECT_LT(sticksOnTable(g.board()), 6);
        EXPECT_EQ(g.playerCaption(), c.caption);
        EXPECT_EQ(g.aiTimerEnabled(), c.computerThinks);
        // Side 1 is to move when the computer thinks or when it is Player1's turn; otherwise side
        // 2 is.
        EXPECT_EQ(g.StickTurn(), c.computerThinks || c.caption == std::string("Player1's Turn") ? 1 : 2);
        EXPECT_EQ(g.pointer(), Pointer::UpArrow);
        EXPECT_FALSE(g.endTurnEnabled());
    }
}

// Four rows in an even Expert game: the computer opens on the full "12340" after a delay between
// kThinkMin and kThinkMax, and takes all of row 4, leaving "12300".
TEST_F(StickGameTest, FourRowsExpertEvenGameTheComputerTakesRowFourAfterItsDelay) {
    setRows(4);
    ASSERT_EQ(game.board().position(), "12340");
    ASSERT_TRUE(game.aiTimerEnabled());
    EXPECT_GE(game.aiInterval(), kThinkMin);
    EXPECT_LE(game.aiInterval(), kThinkMax);
    // Sticks cannot be chosen while the computer thinks.
    game.toggleStick(4, 0);
    EXPECT_EQ(game.board().state(4, 0), kOnTable);
    game.computerTurn();
    EXPECT_EQ(game.board().position(), "12300");
    EXPECT_EQ(game.playerCaption(), "Player's Turn");
    EXPECT_EQ(game.StickTurn(), 2);
    EXPECT_FALSE(game.aiTimerEnabled());
    EXPECT_EQ(game.pointer(), Pointer::UpArrow);
}

// Over 60 seeds the Beginner's random opening must at least once be undone, leaving the full
// 1+2+3+4 = 10 sticks, and at least once stand. In both cases row 4 is full and the computer moves
// again.
TEST(StickGameFourRows, BeginnerOpeningOutsideRowFourStandsAndTheComputerMovesAgain) {
    bool undone = false, stood = false;
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
        platform::Random rng(seed);
        StickWins wins;
        StickGame game(rng, wins);
        game.open();
        game.chooseBeginner();
        game.chooseRows(4);
        // Whatever the opening, row 4 is full again and the computer is to move.
        ASSERT_EQ(game.board().count(4), 4);
        ASSERT_TRUE(game.aiTimerEnabled());
        ASSERT_EQ(game.playerCaption(), "Computer's Turn");
        const int before = sticksOnTable(game.board());
        // An opening outside row 4 removes at most the 3 sticks of row 3, so at least 10 - 3 = 7
        // sticks remain.
        ASSERT_GE(before, 7);
        (before == 10 ? undone : stood) = true;
        game.computerTurn();
        EXPECT_LT(sticksOnTable(game.board()), before);
        EXPECT_EQ(game.playerCaption(), "Player's Turn");
    }
    EXPECT_TRUE(undone);
    EXPECT_TRUE(stood);
}

// In Player Vs Player with 4 rows, Player2 opens the even games. newGame leaves the number of
// games played unchanged, so the same side opens again. Each finished game changes the parity and
// so hands the opening to the other side.
TEST_F(StickGameTest, NewKeepsTheStartingSideAndAFinishedGameHandsItOver) {
    game.choosePlayerVsPlayer();
    setRows(4);
    EXPECT_EQ(game.playerCaption(), "Player2's Turn");
    game.newGame();
    game.newGame();
    EXPECT_EQ(game.playerCaption(), "Player2's Turn");
    EXPECT_EQ(game.GamesPlayed(), 0);
    finishGame();
    EXPECT_EQ(game.playerCaption(), "Player1's Turn");
    finishGame();
    EXPECT_EQ(game.playerCaption(), "Player2's Turn");

    // Player Vs Computer with five rows: the computer opens the even games only.
    game.choosePlayerVsComputer();
    setRows(5);
    // "12344" shows the computer's opening in game 0. After one finished game the player opens on
    // the full "12345", and newGame keeps that.
    EXPECT_EQ(game.board().position(), "12344");
    game.newGame();
    EXPECT_EQ(game.board().position(), "12344");
    finishGame();
    EXPECT_EQ(game.board().position(), "12345");
    game.newGame();
    EXPECT_EQ(game.board().position(), "12345");
    EXPECT_EQ(game.playerCaption(), "Player's Turn");
}

TEST_F(StickGameTest, SelectionStaysInOneRowAndEndTurnFollowsIt) {
    game.toggleStick(3, 0);
    game.toggleStick(3, 2);
    EXPECT_TRUE(game.endTurnEnabled());
    EXPECT_EQ(game.board().state(3, 0), kSelected);
    // A stick of another row is refused, with the message while "Error Messages" is checked.
    game.toggleStick(2, 1);
    EXPECT_EQ(game.board().state(2, 1), kOnTable);
    // The first call to shown() drains the refusal box into the list.
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].box, StickBox::DifferentRows);
    EXPECT_EQ(shown()[0].text, "You can't pick up sticks from different rows.");
    EXPECT_EQ(shown()[0].title, "Splinto - Error");
    // With error messages off the refusal is silent, so the list still holds one box.
    game.setErrorMessages(false);
    game.toggleStick(5, 0);
    EXPECT_EQ(shown().size(), 1u);
    EXPECT_EQ(game.board().state(5, 0), kOnTable);

    // Deselecting keeps End Turn while one stick of the row stays selected.
    game.toggleStick(3, 0);
    EXPECT_TRUE(game.endTurnEnabled());
    game.toggleStick(3, 2);
    EXPECT_FALSE(game.endTurnEnabled());
    game.endTurn(); // disabled: nothing happens
    EXPECT_EQ(game.board().position(), "12344");
    EXPECT_EQ(game.StickTurn(), 2);

    // Once nothing is selected another row may be chosen.
    game.toggleStick(2, 1);
    EXPECT_EQ(game.board().state(2, 1), kSelected);
}

// Clicks on a removed stick or outside the board change nothing. Row 0 and row 6 do not exist, and
// row 2 only has sticks 0 and 1, so (2, 2) is off the board.
TEST_F(StickGameTest, ARemovedStickCannotBeClicked) {
    // The computer's opening removed one stick of row 5.
    int removed = -1;
    for (int i = 0; i < 5; ++i)
        if (game.board().state(5, i) == kRemoved)
            removed = i;
    ASSERT_GE(removed, 0);
    game.toggleStick(5, removed);
    EXPECT_EQ(game.board().state(5, removed), kRemoved);
    EXPECT_FALSE(game.endTurnEnabled());
    game.toggleStick(0, 0);
    game.toggleStick(2, 2);
    game.toggleStick(6, 0);
    EXPECT_EQ(game.board().position(), "12344");
}

TEST_F(StickGameTest, EndTurnRemovesTheSelectionAndStartsTheComputersTurn) {
    // The player takes the four sticks left in row 5, giving "12340", and the Expert answers by
    // clearing row 4.
    selectRow(5);
    game.endTurn();
    EXPECT_EQ(game.board().position(), "12340");
    EXPECT_EQ(game.playerCaption(), "Computer's Turn");
    EXPECT_EQ(game.StickTurn(), 1);
    EXPECT_TRUE(game.aiTimerEnabled());
    EXPECT_EQ(game.pointer(), Pointer::Hourglass);
    EXPECT_FALSE(game.endTurnEnabled());
    // computerTurn hands the turn back to the player and starts no new count of its own.
    const int starts = game.aiStarts();
    game.computerTurn();
    EXPECT_EQ(game.board().position(), "12300"); // "12340 00040"
    EXPECT_FALSE(game.aiTimerEnabled());
    EXPECT_EQ(game.pointer(), Pointer::UpArrow);
    EXPECT_EQ(game.aiStarts(), starts);
    // A late timer event finds no turn to play.
    game.computerTurn();
    EXPECT_EQ(game.board().position(), "12300");
}

// In each pass the player takes row 1 after newGame, which starts the computer's turn. The order
// true, false, true checks that the setting takes effect in both directions.
TEST_F(StickGameTest, ThinkDelayFollowsComputerThinks) {
    for (bool thinks : {true, false, true}) {
        game.setComputerThinks(thinks);
        game.newGame();
        game.toggleStick(1, 0);
        game.endTurn();
        ASSERT_TRUE(game.aiTimerEnabled());
        if (thinks) {
            EXPECT_GE(game.aiInterval(), kThinkMin);
            EXPECT_LE(game.aiInterval(), kThinkMax);
        } else {
            EXPECT_EQ(game.aiInterval(), kQuickAnswer);
        }
    }
}

// In Player Vs Player with 3 rows, Player1 opens game 0. Player2 takes the last stick and loses,
// so Player1 is counted as the winner.
TEST_F(StickGameTest, TakingTheLastStickLosesAndTheScoresBoxCountsTheWin) {
    game.choosePlayerVsPlayer();
    setRows(3);
    // Player1 takes row 1, Player2 row 2, Player1 two sticks of row 3 and Player2 the last one.
    game.toggleStick(1, 0);
    game.endTurn();
    selectRow(2);
    game.endTurn();
    game.toggleStick(3, 0);
    game.toggleStick(3, 1);
    game.endTurn();
    EXPECT_EQ(game.playerCaption(), "Player2's Turn");
    game.toggleStick(3, 2);
    game.endTurn();
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].box, StickBox::Scores);
    EXPECT_EQ(shown()[0].title, "Splinto - Scores");
    // Player1's line gets one tab and Player2's line gets two, with lines separated by "\r\n".
    EXPECT_EQ(shown()[0].text, "Winner:\t\tPlayer1\r\n\r\nPlayer1's Wins:\t1\r\nPlayer2's Wins:\t\t0");
    EXPECT_EQ(game.Wins1(), 1);
    EXPECT_EQ(game.Wins2(), 0);
    EXPECT_EQ(game.GamesPlayed(), 1);
    // The next game is laid out at once.
    EXPECT_EQ(game.board().position(), "12300");
    EXPECT_EQ(game.playerCaption(), "Player1's Turn");
    EXPECT_EQ(game.pointer(), Pointer::UpArrow);
}

TEST_F(StickGameTest, BestPlayFromTheFullBoardBeatsTheExpertAndThePlayerIsCounted) {
    // With one game played the player opens on the full "12345", and every reply comes from the
    // winning-move table, so the Expert must lose.
    setUpGamesPlayed(1); // the player opens the odd games
    const std::int32_t before1 = game.Wins1(), before2 = game.Wins2();
    ASSERT_EQ(game.board().position(), "12345");
    for (int turn = 0; turn < 20 && game.GamesPlayed() == 1; ++turn) {
        ASSERT_EQ(game.playerCaption(), "Player's Turn");
        const auto [row, k] = stick_test::winningMove(game.board().position());
        // A row of 0 means the table found no winning move for this position; the board is printed
        // with the failure.
        ASSERT_GT(row, 0) << game.board().position();
        // Takes the first k sticks of the row that are still on the table, skipping removed ones.
        for (int i = 0, taken = 0; i < row && taken < k; ++i)
            if (game.board().state(row, i) == kOnTable) {
                game.toggleStick(row, i);
                ++taken;
            }
        game.endTurn();
        // If the player's move did not end the game, the computer's turn is pending and is played
        // at once.
        if (game.GamesPlayed() == 1) {
            ASSERT_TRUE(game.aiTimerEnabled());
            game.computerTurn();
        }
    }
    ASSERT_EQ(game.GamesPlayed(), 2);
    EXPECT_EQ(game.Wins1(), before1);
    // The player is side 2, so its win shows up in Wins2.
    EXPECT_EQ(game.Wins2(), before2 + 1);
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].text, StickGame::scoresText("Player", "Computer", before1, "Player", before2 + 1));
    // The computer opens the next game.
    EXPECT_EQ(game.board().position(), "12344");
}

// The arguments are the winner, then each side's name and win count. The numbers are printed as
// given, negatives included, and side 2's line gets the extra tab.
TEST(StickGameScores, TextOfTheBoxAfterTheComputersFirstWin) {
    EXPECT_EQ(StickGame::scoresText("Computer", "Computer", 1, "Player", 0),
              "Winner:\t\tComputer\r\n\r\nComputer's Wins:\t1\r\nPlayer's Wins:\t\t0");
    EXPECT_EQ(StickGame::scoresText("Player", "Computer", 12, "Player", -3),
              "Winner:\t\tPlayer\r\n\r\nComputer's Wins:\t12\r\nPlayer's Wins:\t\t-3");
}

// askReset only asks the question. Answering Yes is done by calling resetWins on the shared
// StickWins object, which the game reads its wins from.
TEST_F(StickGameTest, ResetScoreAsksAndClearsOnlyTheWins) {
    game.choosePlayerVsPlayer();
    finishGame();
    finishGame();
    ASSERT_EQ(game.Wins1() + game.Wins2(), 2);
    const StickBoard board = game.board();
    const std::string caption = game.playerCaption();
    shown().clear();

    // The question changes nothing itself; No leaves the wins.
    game.askReset();
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].box, StickBox::ResetScores);
    EXPECT_EQ(shown()[0].text, "Are you sure you want to Re-set the scores?");
    EXPECT_EQ(shown()[0].title, "Re-set the Scores");
    EXPECT_EQ(game.Wins1() + game.Wins2(), 2);

    // Yes clears only the wins.
    resetWins(wins);
    EXPECT_EQ(game.Wins1(), 0);
    EXPECT_EQ(game.Wins2(), 0);
    EXPECT_EQ(game.board(), board);
    EXPECT_EQ(game.playerCaption(), caption);
    EXPECT_EQ(game.GamesPlayed(), 2);
}

// Changing the level or the number of rows keeps the wins, but a mode switch clears them.
// Switching to Player Vs Player sets the level to None. Clicking Beginner there is ignored, so
// returning to Player Vs Computer restores Expert. The number of games played survives every
// switch.
TEST_F(StickGameTest, ModeSwitchesClearTheWinsLevelAndRowsDoNot) {
    finishGame();
    ASSERT_EQ(game.Wins1() + game.Wins2(), 1);
    game.chooseBeginner();
    setRows(4);
    game.chooseExpert();
    EXPECT_EQ(game.Wins1() + game.Wins2(), 1);

    game.choosePlayerVsPlayer();
    EXPECT_EQ(game.Wins1() + game.Wins2(), 0);
    EXPECT_EQ(game.options().level, Level::None);
    EXPECT_EQ(game.SideName1(), "Player1");
    EXPECT_EQ(game.SideName2(), "Player2");
    // The levels cannot be chosen while two people play.
    game.chooseBeginner();
    EXPECT_EQ(game.options().level, Level::None);
    finishGame();
    ASSERT_EQ(game.Wins1() + game.Wins2(), 1);

    game.chooseBeginner();
    game.choosePlayerVsComputer();
    EXPECT_EQ(game.Wins1() + game.Wins2(), 0);
    EXPECT_EQ(game.options().level, Level::Expert);
    EXPECT_EQ(game.SideName1(), "Computer");
    EXPECT_EQ(game.SideName2(), "Player");
    EXPECT_EQ(game.GamesPlayed(), 2);
}

// Choosing 3 rows mid-game drops the selection and counts no winner or game. Afterwards the
// options that are already selected leave the board and its selection as they are.
TEST_F(StickGameTest, AnAbandonedGameCountsForNobodyAndClickingTheSelectedOptionChangesNothing) {
    game.toggleStick(5, 0);
    game.toggleStick(5, 1);
    game.chooseRows(3);
    EXPECT_EQ(game.Wins1() + game.Wins2(), 0);
    EXPECT_EQ(game.GamesPlayed(), 0);
    EXPECT_FALSE(game.endTurnEnabled());
    EXPECT_TRUE(shown().empty());

    // Clicking the options already selected starts no new game.
    game.toggleStick(3, 1);
    const StickBoard board = game.board();
    game.chooseRows(3);
    game.chooseExpert();
    game.choosePlayerVsComputer();
    EXPECT_EQ(game.board(), board);
    EXPECT_TRUE(game.endTurnEnabled());
}

// Both chooseRows and newGame stop a computer turn that is still waiting for its timer.
TEST_F(StickGameTest, OptionChangesStopAPendingComputerTurn) {
    game.toggleStick(1, 0);
    game.endTurn();
    ASSERT_TRUE(game.aiTimerEnabled());
    game.chooseRows(3);
    EXPECT_FALSE(game.aiTimerEnabled());
    EXPECT_EQ(game.pointer(), Pointer::UpArrow);
    game.toggleStick(1, 0);
    game.endTurn();
    ASSERT_TRUE(game.aiTimerEnabled());
    game.newGame();
    EXPECT_FALSE(game.aiTimerEnabled());
}

// Closing the game resets the pointer to Default. A game opened again on the same StickWins keeps
// the wins but starts its game count, mode and side names from scratch, and the Expert opens again
// on "12344".
TEST_F(StickGameTest, WinsOutliveTheWindowWhileTheGameCountAndNamesStartAfresh) {
    finishGame();
    game.choosePlayerVsPlayer();
    finishGame();
    finishGame();
    const StickWins kept = wins;
    ASSERT_EQ(kept.Wins1 + kept.Wins2, 2);
    game.close();
    EXPECT_EQ(game.pointer(), Pointer::Default);

    StickGame reopened(rng, wins);
    reopened.open();
    EXPECT_EQ(reopened.Wins1(), kept.Wins1);
    EXPECT_EQ(reopened.Wins2(), kept.Wins2);
    EXPECT_EQ(reopened.GamesPlayed(), 0);
    EXPECT_EQ(reopened.SideName1(), "Computer");
    EXPECT_EQ(reopened.options().mode, Mode::PlayerVsComputer);
    EXPECT_EQ(reopened.board().position(), "12344");
}
