// SPDX-License-Identifier: GPL-3.0-or-later
#include "stick_game_rules.h"

namespace stick {

StickGame::StickGame(platform::Random& rng, StickWins& wins) : rng_(rng), wins_(wins) {}

void StickGame::open() {
    GamesPlayed_ = 0;
    SideName1_ = "Computer";
    SideName2_ = "Player";
    StickNewGame();
}

void StickGame::close() {
    aiEnabled_ = false;
    pointer_ = Pointer::Default;
}

void StickGame::StickNewGame() {
    aiEnabled_ = false;
    endTurnEnabled_ = false;
    pointer_ = Pointer::Hourglass;

    for (int row = 1; row <= 3; ++row)
        board_.setRow(row, kOnTable);
    board_.setRow(4, kRemoved);
    board_.setRow(5, kRemoved);
    if (options_.rows >= 4)
        board_.setRow(4, kOnTable);
    if (options_.rows == 5)
        board_.setRow(5, kOnTable);

    StickTurn_ = 1;
    showTurn(SideName1_);

    // In Player Vs Computer the computer opens every other game, starting with the first; two people always
    // start with the first side.
    if (options_.mode == Mode::PlayerVsComputer) {
        if (GamesPlayed_ % 2 == 0)
            StickComputerMove(board_, options_.level != Level::Beginner, rng_);
        StickTurn_ = 2;
        showTurn(SideName2_);
    }

    // Four rows: the fourth row is laid out again, undoing an opening taken from it, and in every other game the
    // turn passes at once, so the other side starts (the computer again, after its delay).
    if (options_.rows == 4) {
        board_.setRow(4, kOnTable);
        if (GamesPlayed_ % 2 == 0)
            StickEndTurn();
    }

    pointer_ = Pointer::UpArrow;
}

void StickGame::StickEndTurn() {
    pointer_ = Pointer::Hourglass;
    for (int row = 1; row <= kRowCount; ++row)
        for (int i = 0; i < row; ++i)
            if (board_.state(row, i) == kSelected)
                board_.setState(row, i, kRemoved);
    if (StickCheckGameOver())
        return;
    pointer_ = Pointer::UpArrow;
    StickNextTurn();
}

void StickGame::StickNextTurn() {
    if (StickTurn_ == 2) {
        StickTurn_ = 1;
        showTurn(SideName1_);
        if (options_.mode == Mode::PlayerVsComputer) {
            pointer_ = Pointer::Hourglass;
            aiInterval_ = options_.computerThinks ? RandomBetween(rng_, kThinkMin, kThinkMax) : kQuickAnswer;
            aiEnabled_ = true;
            ++aiStarts_;
        }
    } else {
        StickTurn_ = 2;
        showTurn(SideName2_);
    }
    endTurnEnabled_ = false;
}

bool StickGame::StickCheckGameOver() {
    if (board_.anyVisible())
        return false;
    // The side to move took the last stick: the other side wins.
    std::string winner;
    if (StickTurn_ == 2) {
        ++wins_.Wins1;
        winner = SideName1_;
    } else {
        ++wins_.Wins2;
        winner = SideName2_;
    }
    // The next game is set up before the box shows: the window may be closed while it is open, and nothing of the
    // game is touched after it.
    std::string text = scoresText(winner, SideName1_, wins_.Wins1, SideName2_, wins_.Wins2);
    ++GamesPlayed_;
    StickNewGame();
    show(StickBox::Scores, std::move(text), "Splinto - Scores");
    return true;
}

std::string StickGame::scoresText(const std::string& winner, const std::string& name1, std::int32_t wins1,
                                  const std::string& name2, std::int32_t wins2) {
    return "Winner:\t\t" + winner + "\r\n\r\n" + name1 + "'s Wins:\t" + std::to_string(wins1) + "\r\n" + name2 +
           "'s Wins:\t\t" + std::to_string(wins2);
}

bool StickGame::StickCheckSameRow(int row) {
    for (int other = 1; other <= kRowCount; ++other) {
        if (other == row || !board_.anySelected(other))
            continue;
        if (options_.errorMessages)
            show(StickBox::DifferentRows, "You can't pick up sticks from different rows.", "Splinto - Error");
        return false;
    }
    return true;
}

void StickGame::toggleStick(int row, int index) {
    // A removed stick is hidden and cannot be clicked; while the computer thinks no stick can be chosen.
    if (!validStick(row, index) || aiEnabled_ || board_.state(row, index) == kRemoved)
        return;
    if (board_.state(row, index) == kSelected) {
        board_.setState(row, index, kOnTable);
        endTurnEnabled_ = board_.anySelected(row);
        return;
    }
    if (!StickCheckSameRow(row))
        return;
    board_.setState(row, index, kSelected);
    endTurnEnabled_ = true;
}

void StickGame::endTurn() {
    // The button is disabled until a stick is selected.
    if (endTurnEnabled_)
        StickEndTurn();
}

void StickGame::newGame() {
    StickNewGame();
}

void StickGame::askReset() {
    show(StickBox::ResetScores, "Are you sure you want to Re-set the scores?", "Re-set the Scores");
}

void StickGame::chooseRows(int rows) {
    if (rows < 3 || rows > 5 || rows == options_.rows)
        return;
    options_.rows = rows;
    StickNewGame();
}

void StickGame::chooseBeginner() {
    if (options_.mode != Mode::PlayerVsComputer || options_.level == Level::Beginner)
        return;
    options_.level = Level::Beginner;
    StickNewGame();
}

void StickGame::chooseExpert() {
    if (options_.mode != Mode::PlayerVsComputer || options_.level == Level::Expert)
        return;
    options_.level = Level::Expert;
    StickNewGame();
}

void StickGame::choosePlayerVsPlayer() {
    if (options_.mode != Mode::PlayerVsPlayer)
        newMode(Mode::PlayerVsPlayer);
}

void StickGame::choosePlayerVsComputer() {
    if (options_.mode != Mode::PlayerVsComputer)
        newMode(Mode::PlayerVsComputer);
}

// A new mode clears both counts, names the sides and starts a new game; the computer comes back at Expert.
void StickGame::newMode(Mode mode) {
    options_.mode = mode;
    options_.level = mode == Mode::PlayerVsComputer ? Level::Expert : Level::None;
    wins_.Wins1 = 0;
    wins_.Wins2 = 0;
    SideName1_ = mode == Mode::PlayerVsComputer ? "Computer" : "Player1";
    SideName2_ = mode == Mode::PlayerVsComputer ? "Player" : "Player2";
    StickNewGame();
}

void StickGame::computerTurn() {
    if (!aiEnabled_)
        return;
    aiEnabled_ = false;
    StickComputerMove(board_, options_.level == Level::Expert, rng_);
    if (StickCheckGameOver())
        return;
    StickNextTurn();
    pointer_ = Pointer::UpArrow;
}

} // namespace stick
