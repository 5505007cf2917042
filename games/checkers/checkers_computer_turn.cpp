// SPDX-License-Identifier: GPL-3.0-or-later
#include "checkers_computer_turn.h"

#include "checkers_status.h"

#include <climits>

namespace checkers {

namespace {

TurnEffect status(std::string text) {
    TurnEffect e;
    e.kind = TurnEffect::Kind::Status;
    e.text = std::move(text);
    return e;
}

TurnEffect flag(TurnEffect::Kind kind, bool on) {
    TurnEffect e;
    e.kind = kind;
    e.on = on;
    return e;
}

TurnEffect numbered(TurnEffect::Kind kind, int number) {
    TurnEffect e;
    e.kind = kind;
    e.number = number;
    return e;
}

TurnEffect alert(std::string text, std::string title = {}) {
    TurnEffect e;
    e.kind = TurnEffect::Kind::Alert;
    e.text = std::move(text);
    e.title = std::move(title);
    return e;
}

TurnEffect mark(int square, bool on, const SquareInfo& piece = {}) {
    TurnEffect e;
    e.kind = TurnEffect::Kind::Mark;
    e.square = square;
    e.on = on;
    if (on)
        e.piece = piece;
    return e;
}

// The computer's move in words, as a reader hears it in the status: "Nemesis moved from square 23 to square 45,
// then to square 67, taking 2 pieces, and was crowned.", then who is to move unless the move ended the game.
std::string moveStatus(const MoveReport& report, const std::string names[2], int mover, int toMove) {
    std::string text = names[mover - 1] + " moved from square " + std::to_string(report.from);
    if (report.jumps.empty()) {
        text += " to square " + std::to_string(report.to);
    } else {
        for (std::size_t i = 0; i < report.jumps.size(); ++i)
            text += (i == 0 ? " to square " : ", then to square ") + std::to_string(report.jumps[i].to);
    }
    const std::size_t taken = report.removedSquares.size();
    if (taken > 0)
        text += ", taking " + std::to_string(taken) + (taken == 1 ? " piece" : " pieces");
    if (report.crowned)
        text += ", and was crowned";
    text += ".";
    if (report.end == GameEnd::None && (toMove == 1 || toMove == 2))
        text += " " + names[toMove - 1] + " to move.";
    return text;
}

} // namespace

ComputerTurn::ComputerTurn(CheckersGame& game, const CheckersSettings& settings, platform::Random& rng, Post post)
    : game_(game), settings_(settings), rng_(rng), post_(std::move(post)) {}

ComputerTurn::~ComputerTurn() {
    stop();
}

void ComputerTurn::stop() {
    computer_.cancel();
    computer_.wait();
}

std::optional<TurnEffects> ComputerTurn::start(int player) {
    if (searching_ || step_ != Step::None || (player != 1 && player != 2))
        return std::nullopt;
    searching_ = true;
    searchSide_ = player;
    TurnEffects effects{status("Initialising AI engine..."), flag(TurnEffect::Kind::WaitCursor, true),
                        flag(TurnEffect::Kind::SkipGo, false)};
    moveStart_ = clock();
    if (computer_.busy()) {
        // A dropped search is still ending; this one starts as soon as it has.
        wantedSide_ = player;
        return effects;
    }
    for (TurnEffect& e : startWanted())
        effects.push_back(std::move(e));
    return effects;
}

TurnEffects ComputerTurn::startWanted() {
    wantedSide_ = 0;
    SearchRequest request;
    request.pieces = game_.pieces;
    request.player = searchSide_;
    request.currentPlayer = game_.currentPlayer;
    request.settings = SearchSettingsFrom(settings_, nodeLimit);
    searchForceMove_ = RuleOptionsFrom(settings_, false).forceMove;
    request.seed = (static_cast<std::uint64_t>(rng_.between(0, INT_MAX)) << 31) ^
                   static_cast<std::uint64_t>(rng_.between(0, INT_MAX));
    const std::uint64_t generation = boardGeneration_, serial = ++searchSerial_;
    const std::function<std::uint32_t()> searchClock = clock;
    computer_.start(
        request,
        [post = post_, generation, serial](SearchResult result) {
            // On the worker thread.
            post(Delivery{std::move(result), generation, serial});
        },
        [searchClock] { return searchClock(); });
    return {status("Generating moves...")};
}

TurnEffects ComputerTurn::take(const Delivery& d) {
    // The latest search's worker has handed over its result: collect its thread so that the next search can
    // start. The result of an older search comes from a thread that start() has collected already.
    if (d.serial == searchSerial_)
        computer_.wait();
    const SearchResult& result = d.result;
    if (d.serial != searchSerial_ || d.generation != boardGeneration_ || result.cancelled || !searching_) {
        // The board changed while it searched: the result is dropped.
        if (d.serial == searchSerial_ && searching_ && wantedSide_ != 0)
            return startWanted();
        return {};
    }
    TurnEffects effects;
    if (step_ == Step::TurnBoard) {
        // The board turns before the move is shown.
        step_ = Step::None;
        effects.push_back(flag(TurnEffect::Kind::TurnBoard, game_.currentPlayer == 2));
    }
    TurnEffect stats = numbered(TurnEffect::Kind::Statistics, result.plyDepth);
    stats.positions = result.positions;
    effects.push_back(stats);
    if (result.memoryLimitReached) {
        effects.push_back(alert(result.errorText, result.errorTitle));
        effects.push_back(numbered(TurnEffect::Kind::KeepMemoryLimit, result.memoryLimit));
    }
    searching_ = false;
    effects.push_back(status(std::string()));
    effects.push_back(flag(TurnEffect::Kind::SkipGo, true));
    if (!result.move && result.memoryLimitReached) {
        // No memory even for the search's first position: nobody has won; the turn goes back to the player.
        effects.push_back(numbered(TurnEffect::Kind::TurnBack, searchSide_));
        return effects;
    }
    if (!result.move) {
        // The computer has no move: the other side wins.
        const int winner = 3 - searchSide_;
        effects.push_back(alert((winner == 1 ? settings_.Name1 : settings_.Name2) + " wins!"));
        effects.push_back(flag(TurnEffect::Kind::WaitCursor, false));
        TurnEffect newGame;
        newGame.kind = TurnEffect::Kind::NewGame;
        effects.push_back(newGame);
        return effects;
    }
    // The piece to move shows the selection mark for a pause, then the move is shown.
    move_ = *result.move;
    moveSide_ = searchSide_;
    report_ = {};
    nextJump_ = 0;
    movingPiece_ = GetSquareInfo(game_.pieces, result.move->from);
    effects.push_back(mark(result.move->from, true, movingPiece_));
    step_ = Step::PlayMove;
    effects.push_back(numbered(TurnEffect::Kind::Pause, settings_.MoveSpeed));
    return effects;
}

TurnEffects ComputerTurn::advance(const RuleOptions& options) {
    // The move is played by the capture rule it was chosen under: Force Taking ticked while the computer thought
    // does not make its move an error.
    RuleOptions rules = options;
    rules.forceMove = searchForceMove_;
    switch (step_) {
    case Step::None:
        return {};
    case Step::TurnBoard:
        step_ = Step::None;
        return {flag(TurnEffect::Kind::TurnBoard, game_.currentPlayer == 2)};
    case Step::PlayMove:
        report_ = PlayComputerMove(game_, move_, rules);
        if (!report_.made()) {
            // The rules refused the computer's move: say so, and the game goes on with the other side to move.
            step_ = Step::None;
            return {alert(ComputerMoveError), numbered(TurnEffect::Kind::TurnBack, moveSide_)};
        }
        if (report_.jumps.empty())
            return finishMove();
        step_ = Step::Jump;
        [[fallthrough]];
    case Step::Jump: {
        if (nextJump_ >= report_.jumps.size())
            return finishMove();
        // One jump of a capture series: the piece leaves its square, the piece it takes goes, and it shows the
        // selection mark where it lands.
        const Jump& j = report_.jumps[nextJump_];
        TurnEffects effects{mark(j.from, false)};
        if (nextJump_ < report_.removedSquares.size())
            effects.push_back(mark(report_.removedSquares[nextJump_], false));
        effects.push_back(mark(j.to, true, movingPiece_));
        ++nextJump_;
        effects.push_back(numbered(TurnEffect::Kind::Pause, settings_.MoveSpeed));
        return effects;
    }
    }
    return {};
}

TurnEffects ComputerTurn::finishMove() {
    step_ = Step::None;
    // The status says what the move was before the hand-over, which may start the next search or end the game.
    const std::string names[2] = {settings_.Name1, settings_.Name2};
    TurnEffect told = status(moveStatus(report_, names, moveSide_, game_.currentPlayer));
    told.on = true;
    TurnEffects effects{std::move(told)};
    // The computer's time, from the start of its search to its move on the board, goes to player 2's clock.
    TurnEffect made = numbered(TurnEffect::Kind::MoveMade, TenthsFromMillis(clock() - moveStart_));
    made.report = std::move(report_);
    report_ = {};
    effects.push_back(std::move(made));
    return effects;
}

TurnEffects ComputerTurn::turnBoardLater() {
    if (step_ != Step::None)
        return {};
    step_ = Step::TurnBoard;
    return {numbered(TurnEffect::Kind::Pause, 500)};
}

TurnEffects ComputerTurn::drop() {
    if (!searching_)
        return {};
    computer_.cancel();
    ++boardGeneration_;
    searching_ = false;
    wantedSide_ = 0;
    return {status(std::string()), flag(TurnEffect::Kind::SkipGo, true), flag(TurnEffect::Kind::WaitCursor, false)};
}

} // namespace checkers
