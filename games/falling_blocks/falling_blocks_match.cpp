// SPDX-License-Identifier: GPL-3.0-or-later
#include "falling_blocks_match.h"

#include "platform/random.h"

namespace falling_blocks {

namespace {

// A player's speed step is measured against the player's own fall interval: the threshold for each interval, and
// the one-step-shorter interval the player gets at a step. Intervals of 100 ms and of 50 ms or less never step.
struct StepRow {
    int interval;
    int threshold;
    int shorter;
};
// Each interval's row gives the points needed before the player steps and the interval the step
// gives. Level 7's 100 ms has no row, so a player at that tick never steps. 80 ms steps to 50 ms,
// which then never steps again.
constexpr std::array<StepRow, 7> kStepTable{{
    {600, 12000, 500},
    {500, 10000, 400},
    {400, 9000, 300},
    {300, 8000, 200},
    {200, 7000, 150},
    {150, 6000, 100},
    {80, 5000, 50},
}};

// Linear search on the exact interval. Returns null for any interval not in the table, such as 100
// ms, which `Update_Score` then treats as "no step".
const StepRow* findStep(int interval) {
    for (const StepRow& r : kStepTable) {
        if (r.interval == interval) {
            return &r;
        }
    }
    return nullptr;
}

} // namespace

std::int32_t halveScore(std::int32_t score) {
    // Zero and negative scores stop here, so the rounding below only ever sees positive values.
    if (score <= 0) {
        return 0;
    }
    // Widened before adding 50, so a score at the 32-bit maximum cannot overflow. For example,
    // 1353 gives v = 1403.
    const std::int64_t v = static_cast<std::int64_t>(score) + 50;
    std::int64_t half = v / 2;
    // An odd v means its half ends in .5. That half goes up only when the truncated half is odd.
    // 1403 truncates to 701, which is odd, so it becomes 702; 1401 truncates to 700 and stays.
    if (v % 2 != 0 && half % 2 != 0) {
        ++half; // an exact half goes to the even neighbour
    }
    // Drops the last two digits, since half is positive here: 702 becomes 700. The result is at
    // most about half the 32-bit maximum, so the narrowing cast keeps it.
    return static_cast<std::int32_t>(half - half % 100);
}

// Equal scores, including 0 to 0, fall through to the tie line.
std::string matchResultText(std::int32_t score1, std::int32_t score2) {
    if (score1 > score2) {
        return "Player 1 Wins ! ";
    }
    if (score2 > score1) {
        return "Player 2 Wins ! ";
    }
    return "It's a Tie ! ";
}

std::string matchResultMessage(std::int32_t score1, std::int32_t score2) {
    // The result line's trailing blank separates it from the scores. (800, 1200) gives "Player 2
    // Wins ! 800 - 1200".
    return matchResultText(score1, score2) + std::to_string(score1) + " - " + std::to_string(score2);
}

std::string timeLimitCaption(std::int32_t limit) {
    // Two blanks after the colon, so the limit shows with one leading blank.
    return "Time Left :  " + std::to_string(limit);
}

// ---- TwoPlayerMatch

TwoPlayerMatch::TwoPlayerMatch() {
    // Only the intervals are set here. `fallEnabled` stays false, so no fall timer runs until
    // `Begin_New_Game`.
    for (MatchPlayer& p : players_) {
        p.fallInterval = speedTick(speedLevel_);
    }
}

void TwoPlayerMatch::setTimeLimit(std::int32_t seconds) {
    // Clamps rather than refuses: 5 becomes 10 and 40000 becomes 32767.
    if (seconds < kMinTimeLimit) {
        seconds = kMinTimeLimit;
    }
    if (seconds > kMaxTimeLimit) {
        seconds = kMaxTimeLimit;
    }
    timeLimit_ = seconds;
}

void TwoPlayerMatch::Begin_New_Game(platform::Random& rng) {
    // Turns the speed arrows back on after a player's speed step turned them off.
    speedPicturesEnabled_ = true;
    // Both first types are drawn before either piece is made, as the two boards share one generator.
    for (MatchPlayer& p : players_) {
        p.board.setNextType(drawFirstType(rng));
    }
    for (MatchPlayer& p : players_) {
        // Each `Create_Piece` turns the stored next type into the falling piece and draws a fresh
        // next type.
        p.board.Create_Piece(rng);
    }
    for (MatchPlayer& p : players_) {
        p.fallEnabled = true;
        p.fallInterval = speedTick(speedLevel_);
        p.score = 0;
        p.streak.resetValue();
        // A topple cut short by the new match starts from its beginning next time.
        p.toppleEnabled = false;
        p.toppleRow = 0;
        p.topplePhase = 0;
        p.board.clear();
    }
    // The clock restarts at the stored limit, so a limit set through the box applies from this
    // match on.
    timeLeft_ = timeLimit_;
    clockEnabled_ = true;
    pauseCaption_ = "Pause";
    clearHeldKeys();
    matchStarted_ = true;
    ++matchesBegun_;
}

void TwoPlayerMatch::clearHeldKeys() {
    for (MatchPlayer& p : players_) {
        p.keyLeft = false;
        p.keyRight = false;
    }
}

void TwoPlayerMatch::setBothIntervals() {
    for (MatchPlayer& p : players_) {
        p.fallInterval = speedTick(speedLevel_);
    }
}

void TwoPlayerMatch::Toggle_Pause() {
    if (!matchStarted_) {
        return; // nothing is set up to run before the first match
    }
    // Player 1's flag alone decides, and both players get its opposite. A toppling player's flag
    // may be set here too, but `toppleTick` clears it again at each tick.
    const bool wasRunning = players_[0].fallEnabled;
    for (MatchPlayer& p : players_) {
        p.fallEnabled = !wasRunning;
    }
    pauseCaption_ = wasRunning ? "Continue" : "Pause";
    clearHeldKeys();
    // The clock stops and runs together with the boards.
    clockEnabled_ = !wasRunning;
}

void TwoPlayerMatch::pauseButtonClick() {
    // Only pauses. After a pause both flags are false, so the button does nothing and Space or P
    // must continue the match.
    if (players_[0].fallEnabled && players_[1].fallEnabled) {
        Toggle_Pause();
    }
}

void TwoPlayerMatch::beginTimeChange() {
    // The clock and the speed level are left as they are; `Begin_New_Game` after the box reloads
    // the clock.
    for (MatchPlayer& p : players_) {
        p.fallEnabled = false;
    }
}

void TwoPlayerMatch::speedUpClick() {
    if (!speedPicturesEnabled_ || speedLevel_ >= kMaxSpeedLevel) {
        return;
    }
    ++speedLevel_;
    for (MatchPlayer& p : players_) {
        // Both players start counting toward their next step afresh at the new level.
        p.Speed_Points = 0;
    }
    setBothIntervals();
}

void TwoPlayerMatch::speedDownClick() {
    if (!speedPicturesEnabled_ || speedLevel_ <= kMinSpeedLevel) {
        return;
    }
    --speedLevel_;
    setBothIntervals();
}

void TwoPlayerMatch::keyPress(char ch) {
    // Unlike the arrows, these characters ignore `speedPicturesEnabled_` and leave the speed
    // points alone. They keep working after a player's step has turned the arrows off.
    const int step = speedCharStep(ch);
    if (step > 0 && speedLevel_ < kMaxSpeedLevel) {
        ++speedLevel_;
        setBothIntervals();
    } else if (step < 0 && speedLevel_ > kMinSpeedLevel) {
        --speedLevel_;
        setBothIntervals();
    }
}

const PlayerKeys& playerKeys(int n) {
    static const PlayerKeys keys[2] = {{vk::Left, vk::Right, vk::Up, vk::Down, vk::Enter},
                                       {vk::A, vk::D, vk::W, vk::S, vk::Q}};
    // Any n other than 2 gets player 1's keys.
    return keys[n == 2 ? 1 : 0];
}

WindowRequest TwoPlayerMatch::keyDown(int key, platform::Random& rng, Millis now) {
    // A player's keys act only while that player's board falls.
    for (int n : {1, 2}) {
        MatchPlayer& p = player(n);
        const PlayerKeys& k = playerKeys(n);
        if (!p.fallEnabled)
            continue;
        if (key == k.left) {
            p.keyLeft = true;
            p.board.Shift_Blocks_Left();
        } else if (key == k.right) {
            p.keyRight = true;
            p.board.Shift_Blocks_Right();
        } else if (key == k.rotate) {
            p.board.Rotate_Blocks();
        } else if (key == k.down) {
            p.fallInterval = kFastFallInterval;
        } else if (key == k.drop) {
            // An old streak is ended before the drop, so rows the drop clears score from 100 again
            // once the window has passed.
            p.streak.expire(now);
            p.board.Shoot_Blocks_Down(rng, [this, n, now] { Update_Score(n, now); });
        }
    }
    // Pause, quit and the way back run after the player keys, whatever state the boards are in.
    switch (key) {
    case vk::Space:
    case vk::P:
        Toggle_Pause();
        break;
    case vk::Escape:
        return WindowRequest::EndProgram;
    case vk::F5:
    case vk::Digit1:
        return WindowRequest::SwitchToOnePlayer;
    default:
        break;
    }
    return WindowRequest::None;
}

bool TwoPlayerMatch::takesKey(int key) {
    for (int n : {1, 2}) {
        const PlayerKeys& k = playerKeys(n);
        // Depends only on the key, not on whether a board is falling, so the window can claim
        // these keys in every state.
        if (key == k.left || key == k.right || key == k.rotate || key == k.down || key == k.drop)
            return true;
    }
    switch (key) {
    case vk::Space:
    case vk::P:
    case vk::Escape:
    case vk::F5:
    case vk::Digit1:
        return true;
    default:
        return false;
    }
}

void TwoPlayerMatch::keyUp(int key) {
    for (int n : {1, 2}) {
        MatchPlayer& p = player(n);
        const PlayerKeys& k = playerKeys(n);
        // A release while the board is stopped changes nothing. `Toggle_Pause` and `clockTick`
        // clear the held flags themselves.
        if (!p.fallEnabled)
            continue;
        if (key == k.left)
            p.keyLeft = false;
        else if (key == k.right)
            p.keyRight = false;
        else if (key == k.down)
            p.fallInterval = speedTick(speedLevel_);
    }
}

void TwoPlayerMatch::repeatLeftTick(int n) {
    MatchPlayer& p = player(n);
    // The window runs this timer only while the flag is set. The check also covers a tick that was
    // already queued when the key came up.
    if (p.keyLeft) {
        p.board.Shift_Blocks_Left();
    }
}

void TwoPlayerMatch::repeatRightTick(int n) {
    MatchPlayer& p = player(n);
    if (p.keyRight) {
        p.board.Shift_Blocks_Right();
    }
}

void TwoPlayerMatch::Update_Score(int n, Millis now) {
    MatchPlayer& p = player(n);
    const std::int32_t value = p.streak.scoreRow(now);
    // Both totals saturate at the 32-bit maximum instead of wrapping.
    p.score = addSaturated(p.score, value);
    p.Speed_Points = addSaturated(p.Speed_Points, value);
    if (p.fallInterval <= 50) {
        return; // level 9's tick, or a fast fall
    }
    const StepRow* step = findStep(p.fallInterval);
    // The points must exceed the threshold. At 600 ms, 11500 points plus a 1000 row gives 12500,
    // which is above 12000, so the player steps to 500 ms and restarts from 0 points.
    if (step == nullptr || p.Speed_Points <= step->threshold) {
        return;
    }
    p.Speed_Points = 0;
    // The arrows stay off until the next `Begin_New_Game`, whichever player stepped.
    speedPicturesEnabled_ = false;
    // The shorter interval lasts until the player's next fall tick sets the level's tick again.
    p.fallInterval = step->shorter;
}

FallResult TwoPlayerMatch::fallTick(int n, platform::Random& rng, Millis now) {
    MatchPlayer& p = player(n);
    // A stopped board does nothing and reports a plain move, so the caller has nothing to show.
    if (!p.fallEnabled) {
        return FallResult::Moved;
    }
    p.streak.expire(now);
    const FallResult result = p.board.fallStep(rng, [this, n, now] { Update_Score(n, now); });
    // From here the topple timer takes over the board. `fallEnabled` stays false until
    // `New_Game_Player` restarts it.
    if (result == FallResult::ToppedOut) {
        p.fallEnabled = false;
        p.toppleEnabled = true;
    }
    // A held Down key keeps its fast interval until `keyUp` restores the level's tick.
    if (p.fallInterval != kFastFallInterval) {
        p.fallInterval = speedTick(speedLevel_);
    }
    return result;
}

ToppleStep TwoPlayerMatch::toppleTick(int n, platform::Random& rng) {
    MatchPlayer& p = player(n);
    if (!p.toppleEnabled) {
        return ToppleStep::Idle;
    }
    // Keeps the board stopped even if a `Toggle_Pause` set its flag during the topple.
    p.fallEnabled = false;
    Board_Grid& grid = p.board.grid();
    if (p.topplePhase == 0) {
        if (p.toppleRow == 0) {
            // A row of 0 marks a fresh topple. Starting one past the bottom makes the first
            // decrement fill row `kRows`.
            p.toppleRow = kRows + 1;
        }
        --p.toppleRow;
        if (p.toppleRow < 1) {
            p.toppleRow = 0;
            p.topplePhase = 1;
            // One tick passes with nothing drawn between filling row 1 and blanking it. The row
            // counter is back at 0, so the blanking starts at row 1.
            return ToppleStep::Turn;
        }
        // A random tile for every cell of the row, from the right end to the left.
        for (int x = kColumns; x >= 1; --x) {
            // Only the tile images change. The filled cells stay as they were until
            // `New_Game_Player` clears the board.
            grid.setTile(x, p.toppleRow, drawType(rng));
        }
        p.board.hidePiece();
        return ToppleStep::RowFilled;
    }
    ++p.toppleRow;
    // With kRows rows the topple takes kRows fill ticks, one turn, kRows blank ticks and this
    // restart: 2 * kRows + 2 ticks.
    if (p.toppleRow > kRows) {
        p.toppleEnabled = false;
        p.topplePhase = 0;
        // The counters are reset before the restart, so the next topple of this player starts
        // again from the bottom row.
        p.toppleRow = 0;
        New_Game_Player(n, rng);
        return ToppleStep::Restarted;
    }
    for (int x = 1; x <= kColumns; ++x) {
        grid.setTile(x, p.toppleRow, 0);
    }
    p.board.hidePiece();
    return ToppleStep::RowBlanked;
}

void TwoPlayerMatch::New_Game_Player(int n, platform::Random& rng) {
    MatchPlayer& p = player(n);
    p.board.startFirstPiece(rng);
    p.fallEnabled = true;
    p.fallInterval = speedTick(speedLevel_);
    // The toppled player keeps half the score, rounded as `halveScore` does. The other player's
    // board and score are untouched.
    p.score = halveScore(p.score);
    p.streak.resetValue();
    pauseCaption_ = "Pause";
    p.toppleEnabled = false;
    p.keyLeft = false;
    p.keyRight = false;
    p.board.clear();
}

std::optional<MatchResult> TwoPlayerMatch::clockTick() {
    if (!clockEnabled_) {
        return std::nullopt;
    }
    // One tick per second. A limit of 10 gives 9..1 on the first nine ticks and the result on the
    // tenth.
    --timeLeft_;
    if (timeLeft_ > 0) {
        return std::nullopt;
    }
    clockEnabled_ = false;
    // Read before the boards stop; a topple already under way keeps running, and its restart can
    // still halve a score afterwards.
    const std::int32_t s1 = players_[0].score;
    const std::int32_t s2 = players_[1].score;
    for (MatchPlayer& p : players_) {
        p.fallEnabled = false;
    }
    // Sets the caption `paused()` tests, so the window shows the result as a paused match.
    pauseCaption_ = "Continue";
    clearHeldKeys();
    return MatchResult{matchResultText(s1, s2), matchResultMessage(s1, s2)};
}

// ---- The time-limit box

TimeKeyResult timeLimitKey(int ch) {
    // 13 is the Enter code and 8 the Backspace code. Every other non-digit is refused with the
    // message.
    if (ch == 13) {
        return {TimeKeyAction::Submit, {}};
    }
    if ((ch >= '0' && ch <= '9') || ch == 8) {
        return {TimeKeyAction::Accept, {}};
    }
    return {TimeKeyAction::Refuse, "Must be numeric!"};
}

TimeLimitEntry readTimeLimit(std::string_view text) {
    TimeLimitEntry e;
    std::int32_t value = 0;
    // Empty text skips the loop and leaves 0, which then gives the default. A blank or sign
    // anywhere refuses the whole entry.
    for (char c : text) {
        if (c < '0' || c > '9') {
            e.message = "Must be numeric!";
            return e;
        }
        // Beyond the largest accepted limit the exact value no longer matters; stop growing before it overflows.
        if (value <= kMaxTimeLimit) {
            // The largest value reachable is 32767 * 10 + 9, well inside 32 bits. "99999" grows up
            // to 99999, takes no more digits, and is refused as too big.
            value = value * 10 + (c - '0');
        }
    }
    // "0" and "000" give the default 180, the same as empty text.
    if (value == 0) {
        value = kDefaultTimeLimit;
    }
    // "0010" reads as 10 and is accepted; "5" is refused.
    if (value < kMinTimeLimit) {
        e.message = "A bigger Number!";
        return e;
    }
    if (value > kMaxTimeLimit) {
        e.message = "A smaller Number!";
        return e;
    }
    e.accepted = true;
    e.value = value;
    e.caption = timeLimitCaption(value);
    return e;
}

} // namespace falling_blocks
