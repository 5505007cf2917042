// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two-player timed match of the falling-blocks game (`frmTumble_2Player`) and its time-limit box
// (`frmTumbleInputTime`). Both boards are `Board`s of the one-player rules; only the scoring, the speed steps, the
// topple of a full board and the match clock are the match's own.
//
// As in the one-player game, the window mirrors its timers from the state after every call: each player's fall
// timer runs while `fallEnabled` with `fallInterval`, each topple timer (50 ms) while `toppleEnabled`, the match
// clock (1000 ms) while `clockEnabled()`, and each key-repeat timer (60 ms) while its held-key flag is set.
// Player 1 plays the right board (arrow keys and Enter), player 2 the left board (A, D, S, W, Q).

#include "games/falling_blocks/falling_blocks_rules.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace falling_blocks {

inline constexpr int kRepeatIntervalTwoPlayers = 60;
inline constexpr int kClockInterval = 1000;

inline constexpr std::int32_t kDefaultTimeLimit = 180;
inline constexpr std::int32_t kMinTimeLimit = 10;
// The longest match the box accepts: nine hours, and within the 16-bit countdown of the classic game.
inline constexpr std::int32_t kMaxTimeLimit = 32767;

// A restarted board keeps half its score: (score + 50) / 2 rounded to the nearest whole number (halves to even),
// then rounded down to a multiple of 100. 0 -> 0, 100 -> 0, 150 -> 100, 1000 -> 500, 1250 -> 600. Computed in 64
// bits, so no score overflows; a negative score gives 0.
std::int32_t halveScore(std::int32_t score);

// The result line of a finished match: "Player 1 Wins ! ", "Player 2 Wins ! " or "It's a Tie ! ".
std::string matchResultText(std::int32_t score1, std::int32_t score2);
// The message shown at the end of a match: the result line, then both scores, e.g. "Player 1 Wins ! 1200 - 800".
std::string matchResultMessage(std::int32_t score1, std::int32_t score2);
// The caption of the time-left label after the time-limit box: "Time Left : " and the limit with one leading blank,
// so 180 gives "Time Left :  180". A running match shows the plain number of seconds left instead.
std::string timeLimitCaption(std::int32_t limit);

// The keys of a player: player 1 the arrows and Enter, player 2 A, D, W, S and Q.
struct PlayerKeys {
    int left, right, rotate, down, drop;
};
const PlayerKeys& playerKeys(int n);

// One player's side of the match.
struct MatchPlayer {
    Board board;
    // `gScore1` / `gScore2`.
    std::int32_t score = 0;
    // Points scored since the player's last speed step or the last click on the speed-up arrow.
    std::int32_t Speed_Points = 0;
    // `gRowValue1` / `gRowValue2`.
    Streak streak;
    bool fallEnabled = false;
    int fallInterval = 0;
    bool toppleEnabled = false;
    // The topple's row counter and phase (0 fill, 1 blank).
    int toppleRow = 0;
    int topplePhase = 0;
    // `KeyLeft_n`, `KeyRight_n`.
    bool keyLeft = false;
    bool keyRight = false;
};

// What a topple tick did.
enum class ToppleStep {
    Idle,       // the topple timer is not running: nothing happened
    RowFilled,  // a row of cell images got random tiles (rows 25 up to 1)
    Turn,       // the pause between the two phases: nothing drawn
    RowBlanked, // a row of cell images was blanked (rows 1 down to 25)
    Restarted,  // the 52nd tick: the board was restarted with half its score
};

// The outcome of a match whose clock has run out.
struct MatchResult {
    std::string text;    // matchResultText
    std::string message; // matchResultMessage
};

class TwoPlayerMatch {
public:
    // Loading the window: level 3, no match yet, every timer off.
    TwoPlayerMatch();

    // Player 1 (right board) or 2 (left board).
    const MatchPlayer& player(int n) const { return players_[index(n)]; }
    MatchPlayer& player(int n) { return players_[index(n)]; }
    int gSpeedLevel() const { return speedLevel_; }
    // Whether the two speed arrows answer clicks (a player's speed step turns them off until the next match).
    bool speedPicturesEnabled() const { return speedPicturesEnabled_; }
    bool clockEnabled() const { return clockEnabled_; }
    std::int32_t Time_Left() const { return timeLeft_; }
    std::int32_t gTimeLimit() const { return timeLimit_; }
    // Stores the limit the time-limit box accepted (held within 10..32767).
    void setTimeLimit(std::int32_t seconds);
    // Caption of the Pause button: "Pause" or "Continue".
    const std::string& pauseCaption() const { return pauseCaption_; }
    // The players paused the match: the Pause button reads Continue.
    bool paused() const { return pauseCaption_ == "Continue"; }
    // False until the first match of the window has been started.
    bool matchStarted() const { return matchStarted_; }
    // How many matches `Begin_New_Game` began: a window tells a new match from one set running again.
    int matchesBegun() const { return matchesBegun_; }

    // `Begin_New_Game` / `New_Game` (New button, after the Time button's box, after a result): both boards empty,
    // first pieces, scores 0, row values 100, the clock loaded from `gTimeLimit`, everything running.
    void Begin_New_Game(platform::Random& rng);
    // `Toggle_Pause` (Space, P): player 1's fall timer decides. Does nothing before the first match.
    void Toggle_Pause();
    // The Pause button: pauses only while both fall timers run.
    void pauseButtonClick();
    // The Time button, before its box is shown: both fall timers stop (the clock and a topple go on). After the box
    // has stored the new limit the window calls `Begin_New_Game`.
    void beginTimeChange();
    // The speed arrows: up clears both players' speed points, down does not; both only while enabled.
    void speedUpClick();
    void speedDownClick();

    // Keys; all of them arrive at the right board.
    WindowRequest keyDown(int key, platform::Random& rng, Millis now);
    void keyPress(char ch);
    void keyUp(int key);
    // The keys `keyDown` acts on in some state (the match's help names them): both players' keys, pause, the way
    // back to one player and Esc.
    static bool takesKey(int key);
    // The characters `keyPress` acts on: the speed keys.
    static bool takesChar(char ch) { return speedCharStep(ch) != 0; }

    // Tick of player n's fall timer.
    FallResult fallTick(int n, platform::Random& rng, Millis now);
    // Tick of player n's topple timer.
    ToppleStep toppleTick(int n, platform::Random& rng);
    // Ticks of player n's key-repeat timers.
    void repeatLeftTick(int n);
    void repeatRightTick(int n);
    // Tick of the match clock: a result once the time has run out (the match is then paused; show the message,
    // then call `Begin_New_Game`).
    std::optional<MatchResult> clockTick();

    // `Update_Score(board)`: scores one row for player n at `now`.
    void Update_Score(int n, Millis now);
    // `New_Game_Player_n`: the restart at the end of a topple.
    void New_Game_Player(int n, platform::Random& rng);

private:
    static std::size_t index(int n) { return n == 2 ? 1 : 0; }
    void setBothIntervals();
    void clearHeldKeys();

    std::array<MatchPlayer, 2> players_;
    int speedLevel_ = kStartSpeedLevel;
    bool speedPicturesEnabled_ = true;
    bool clockEnabled_ = false;
    std::int32_t timeLeft_ = 0;
    std::int32_t timeLimit_ = kDefaultTimeLimit;
    std::string pauseCaption_ = "Pause";
    bool matchStarted_ = false;
    int matchesBegun_ = 0;
};

// ---- The time-limit box

enum class TimeKeyAction {
    Accept, // a digit or Backspace: the text box takes it
    Submit, // Enter: the same as OK
    Refuse, // anything else: dropped, with `message`
};

struct TimeKeyResult {
    TimeKeyAction action;
    std::string message;
};

// The key filter of the box's text field, for one typed character code.
TimeKeyResult timeLimitKey(int ch);

struct TimeLimitEntry {
    bool accepted = false;
    // The limit to store in `gTimeLimit`, when accepted. A refused entry leaves the stored limit as it was.
    std::int32_t value = 0;
    // The message to show when refused: "Must be numeric!", "A bigger Number!" or "A smaller Number!".
    std::string message;
    // The time-left label's caption when accepted.
    std::string caption;
};

// OK (or Enter) in the box: empty text or 0 gives 180; anything but digits is refused; below 10 and above 32767 are
// refused; leading zeros are read as a decimal number.
TimeLimitEntry readTimeLimit(std::string_view text);

} // namespace falling_blocks
