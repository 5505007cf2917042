// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The stick game's flow: two sides take sticks in turn, any number from one row, and whoever takes the last stick
// loses. The sides are two people or the computer (always the first side) and a person. The window hands every
// click and its computer-turn timer to this class, mirrors its state afterwards and shows the message boxes the
// call queued (takeEffects): the list of effects that new windows follow (ARCHITECTURE.md names the games that do).

#include "stick_ai.h"
#include "stick_board.h"

#include "platform/random.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace stick {

enum class Mode { PlayerVsComputer, PlayerVsPlayer };
// The computer's level; None while two people play (both level options cleared).
enum class Level { None, Beginner, Expert };
// The application's mouse pointer as the game sets it.
enum class Pointer { Default, Hourglass, UpArrow };

// The window's settings: its option buttons and check boxes, as they stand at design.
struct StickOptions {
    int rows = 5;
    Mode mode = Mode::PlayerVsComputer;
    Level level = Level::Expert;
    bool computerThinks = true;
    bool errorMessages = true;
};

// The wins of the two sides. They outlive the window: reopening it within one run keeps them.
struct StickWins {
    std::int32_t Wins1 = 0;
    std::int32_t Wins2 = 0;
};

// The message boxes the game shows.
enum class StickBox {
    DifferentRows, // critical icon, OK
    Scores,        // information icon, OK
    ResetScores,   // question icon, Yes and No, No the default
};

// A message box the window shows after a call, in the order queued. Only the Reset question has an answer that
// matters: Yes clears the wins (resetWins).
struct Effect {
    StickBox box;
    std::string text;
    std::string title;
    bool operator==(const Effect&) const = default;
};

// The Reset question answered Yes. The wins outlive the window, which may have closed while the box was open.
inline void resetWins(StickWins& wins) {
    wins = {};
}

// The computer's thinking delay with "Computer Thinks" checked, and its answer time without.
constexpr int kThinkMin = 1000;
constexpr int kThinkMax = 2500;
constexpr int kQuickAnswer = 50;

class StickGame {
public:
    StickGame(platform::Random& rng, StickWins& wins);

    // Opening the window: the names of Player Vs Computer, no game played yet, and a new game.
    void open();
    // Closing the window: the timer stops and the pointer returns to the default.
    void close();

    // A stick of `row` (from 0) clicked by the side to move: selects it when it lies in the row of the sticks
    // already selected, or puts it back when it was selected.
    void toggleStick(int row, int index);
    // The side to move takes the selected sticks and ends its turn; nothing while none is selected.
    void endTurn();
    // A new game with the current options; the wins stay.
    void newGame();
    // Asks whether to clear the wins (the answer Yes comes back as resetWins).
    void askReset();
    // The option buttons act only when they become selected; clicking the selected one changes nothing.
    void chooseRows(int rows);
    void chooseBeginner();
    void chooseExpert();
    void choosePlayerVsPlayer();
    void choosePlayerVsComputer();
    // The check boxes are read when next needed.
    void setComputerThinks(bool on) { options_.computerThinks = on; }
    void setErrorMessages(bool on) { options_.errorMessages = on; }
    // The computer's turn; the timer fires once per turn.
    void computerTurn();

    const StickBoard& board() const { return board_; }
    const StickOptions& options() const { return options_; }
    int StickTurn() const { return StickTurn_; }
    const std::string& SideName1() const { return SideName1_; }
    const std::string& SideName2() const { return SideName2_; }
    std::int32_t Wins1() const { return wins_.Wins1; }
    std::int32_t Wins2() const { return wins_.Wins2; }
    std::int32_t GamesPlayed() const { return GamesPlayed_; }
    // The turn label's text: the side to move followed by "'s Turn".
    const std::string& playerCaption() const { return playerCaption_; }
    bool endTurnEnabled() const { return endTurnEnabled_; }
    // The computer-turn timer: whether it runs, its interval, and how many times it was started (a window restarts
    // its count when this changes).
    bool aiTimerEnabled() const { return aiEnabled_; }
    int aiInterval() const { return aiInterval_; }
    int aiStarts() const { return aiStarts_; }
    Pointer pointer() const { return pointer_; }
    // The boxes the calls since the last take asked for, in order; the queue is emptied.
    std::vector<Effect> takeEffects() { return std::exchange(effects_, {}); }

    // The text of the box that closes a game.
    static std::string scoresText(const std::string& winner, const std::string& name1, std::int32_t wins1,
                                  const std::string& name2, std::int32_t wins2);

private:
    void StickNewGame();
    void StickEndTurn();
    void StickNextTurn();
    bool StickCheckGameOver();
    bool StickCheckSameRow(int row);
    void showTurn(const std::string& name) { playerCaption_ = name + "'s Turn"; }
    void newMode(Mode mode);
    void show(StickBox box, std::string text, std::string title) {
        effects_.push_back({box, std::move(text), std::move(title)});
    }

    platform::Random& rng_;
    StickWins& wins_;
    StickBoard board_;
    StickOptions options_;
    int StickTurn_ = 1;
    std::string SideName1_ = "Computer";
    std::string SideName2_ = "Player";
    std::int32_t GamesPlayed_ = 0;
    std::string playerCaption_ = "Player's Turn";
    bool endTurnEnabled_ = false;
    bool aiEnabled_ = false;
    int aiInterval_ = 0;
    int aiStarts_ = 0;
    Pointer pointer_ = Pointer::Default;
    std::vector<Effect> effects_;
};

} // namespace stick
