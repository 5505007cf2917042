// SPDX-License-Identifier: GPL-3.0-or-later
#include "chess_ai.h"

#include <algorithm>
#include <cmath>

namespace chess {

int PieceValue(int code) {
    switch (code > 10 ? code - kWhite : code) {
    case kEmpty:
        return code == kEmpty ? -10 : 0;
    case kRook:
        return 60;
    case kKnight:
        return 70;
    case kBishop:
        return 60;
    case kQueen:
        return 128;
    case kKing:
        return 2550;
    case kPawn:
        return 20;
    default:
        return 0;
    }
}

std::vector<Move> validMoves(const Board& b, int playerTurn) {
    return movesOf(b, playerTurn, ValidMove);
}

int moveRisk(const Board& b, int playerTurn) {
    int result = -100;
    const int opponent = playerTurn == kWhiteTurn ? kBlackTurn : (playerTurn == kBlackTurn ? kWhiteTurn : kNoGame);
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y) {
            const int code = b(x, y);
            // The side not to move: codes below 10 while white is to move, above 10 while black is.
            if (!(opponent == kBlackTurn ? code < 10 : (opponent == kWhiteTurn && code > 10)))
                continue;
            for (int x2 = 0; x2 < 8; ++x2)
                for (int y2 = 0; y2 < 8; ++y2)
                    if (ValidMove(b, x, y, x2, y2))
                        result = std::max(result, PieceValue(b(x2, y2)));
        }
    return result;
}

namespace {

bool legal(const Board& b, const Move& m) {
    return CheckMove(b, m.x1, m.y1, m.x2, m.y2);
}

// The level's own choice when the rules allow it. A level scores the moves the piece rules allow, and a king's step
// onto an attacked square among them can be what it picks; "Easy" may even pick a move of no piece. Then the level
// plays the legal move it scores best, the first in scan order among equal scores, so the computer moves as long as
// it has a legal move. Nothing when it has none.
std::optional<Move> legalChoice(const Board& b, const std::optional<Move>& choice,
                                const std::vector<ScoredMove>& scored) {
    if (choice && legal(b, *choice))
        return choice;
    const ScoredMove* best = nullptr;
    for (const ScoredMove& s : scored)
        if ((best == nullptr || s.score > best->score) && legal(b, s.move))
            best = &s;
    if (best == nullptr)
        return std::nullopt;
    return best->move;
}

} // namespace

std::optional<Move> MoveWoodPusher(const Board& b, int playerTurn, const Draw& draw, std::stop_token cancel) {
    const std::vector<Move> moves = validMoves(b, playerTurn);
    if (cancel.stop_requested())
        return std::nullopt;
    const auto n = static_cast<int>(moves.size());
    const int i = static_cast<int>(draw() * n);
    if (n == 0)
        return std::nullopt;
    // Without scores of its own, the level falls back to the first legal move.
    std::vector<ScoredMove> unscored;
    unscored.reserve(moves.size());
    for (const Move& m : moves)
        unscored.push_back({m, 0});
    return legalChoice(b, moves[std::clamp(i, 0, n - 1)], unscored);
}

std::optional<Move> MoveMarkI(const Board& b, int playerTurn, const Draw& draw, std::stop_token cancel) {
    // One entry per target square t = x * 8 + y, 73 of them as the level always had (64 to 72 stay unset).
    constexpr int kEntries = 73;
    std::array<Move, kEntries> entry{};
    std::array<int, kEntries> score{};
    std::array<bool, kEntries> set{};
    const std::vector<Move> moves = validMoves(b, playerTurn);
    for (const Move& m : moves) {
        const int t = m.x2 * 8 + m.y2;
        entry[t] = m;
        score[t] = PieceValue(b(m.x2, m.y2));
        set[t] = true;
    }
    for (const Move& m : moves)
        score[m.x2 * 8 + m.y2] -= PieceValue(b(m.x1, m.y1));
    if (cancel.stop_requested())
        return std::nullopt;

    int best = 0, bestScore = -100;
    for (int t = 0; t < kEntries; ++t) {
        const bool legal = set[t] && CheckMove(b, entry[t].x1, entry[t].y1, entry[t].x2, entry[t].y2);
        const double r = draw();
        // A tie replaces the best with probability 0.2 without asking whether it is legal; an unset score
        // counts as 0 and bestScore is never 0, so unset entries never tie.
        if ((score[t] == bestScore && r < 0.2) || (legal && set[t] && score[t] != 0 && score[t] > bestScore)) {
            best = t;
            bestScore = score[t];
        }
    }
    // A move is scored by its target square.
    std::vector<ScoredMove> scored;
    scored.reserve(moves.size());
    for (const Move& m : moves)
        scored.push_back({m, score[m.x2 * 8 + m.y2]});
    return legalChoice(b, entry[best], scored);
}

namespace {

// The "Medium" score of a move: what it captures, plus the mover's value when it escapes an attack, minus the
// opponent's best capture after it.
int markIIScore(const Board& b, const Move& m, int playerTurn) {
    int gain = PieceValue(b(m.x2, m.y2));
    if (CheckPosition(b, m.x1, m.y1, 0) && !CheckPosition(b, m.x2, m.y2, 0))
        gain += PieceValue(b(m.x1, m.y1));
    Board after = b;
    after(m.x2, m.y2) = after(m.x1, m.y1);
    after(m.x1, m.y1) = kEmpty;
    return gain - moveRisk(after, playerTurn);
}

} // namespace

std::vector<ScoredMove> markIIScores(const Board& b, int playerTurn) {
    std::vector<ScoredMove> scored;
    for (const Move& m : validMoves(b, playerTurn))
        scored.push_back({m, markIIScore(b, m, playerTurn)});
    return scored;
}

std::optional<Move> MoveMarkII(const Board& b, int playerTurn, const Draw& draw, std::stop_token cancel) {
    // The tie list holds every move of the best score (not only the first 73).
    std::vector<Move> ties;
    std::vector<ScoredMove> scored;
    int best = -32000;
    for (const Move& m : validMoves(b, playerTurn)) {
        if (cancel.stop_requested())
            return std::nullopt;
        const int score = markIIScore(b, m, playerTurn);
        scored.push_back({m, score});
        if (score > best) {
            ties.assign(1, m);
            best = score;
        } else if (score == best) {
            ties.push_back(m);
        }
    }
    // The draw repeats until it meets a tied move the rules allow; when there is none, the level falls back.
    if (std::none_of(ties.begin(), ties.end(), [&](const Move& m) { return legal(b, m); }))
        return legalChoice(b, std::nullopt, scored);
    const auto n = static_cast<int>(ties.size());
    for (;;) {
        if (cancel.stop_requested())
            return std::nullopt;
        const Move& m = ties[std::clamp(static_cast<int>(draw() * n), 0, n - 1)];
        if (legal(b, m))
            return m;
    }
}

MarkIIICandidates markIIICandidates(const Board& b, int playerTurn) {
    MarkIIICandidates c;
    for (const Move& m : validMoves(b, playerTurn))
        c.candidates.push_back({m, PieceValue(b(m.x2, m.y2)) - PieceValue(b(m.x1, m.y1))});
    // Only a strictly higher legal score replaces the best; candidate 0 is the starting best without a test.
    for (int k = 0; k < static_cast<int>(c.candidates.size()); ++k) {
        const ScoredMove& s = c.candidates[k];
        if (s.score > c.candidates[c.best].score && CheckMove(b, s.move.x1, s.move.y1, s.move.x2, s.move.y2))
            c.best = k;
    }
    return c;
}

int roundHalfEven(double v) {
    const double f = std::floor(v);
    const double diff = v - f;
    auto whole = static_cast<long long>(f);
    if (diff > 0.5 || (diff == 0.5 && whole % 2 != 0))
        ++whole;
    return static_cast<int>(whole);
}

std::optional<Move> MoveMarkIII(const Board& b, int playerTurn, const Draw& draw, std::stop_token cancel) {
    const MarkIIICandidates c = markIIICandidates(b, playerTurn);
    const auto n = static_cast<int>(c.candidates.size());
    if (n == 0 || cancel.stop_requested())
        return std::nullopt;
    const int bestScore = c.candidates[c.best].score;
    // Candidates scoring below the best are excluded. Rounding r * (n - 1) gives the first and the last candidate
    // half the chance of the others.
    for (;;) {
        if (cancel.stop_requested())
            return std::nullopt;
        const int i = std::clamp(roundHalfEven(draw() * (n - 1)), 0, n - 1);
        if (c.candidates[i].score >= bestScore)
            return legalChoice(b, c.candidates[i].move, c.candidates);
    }
}

std::optional<Move> computerMove(int level, const Board& b, int playerTurn, const Draw& draw, std::stop_token cancel) {
    switch (level) {
    case kVeryEasy:
        return MoveWoodPusher(b, playerTurn, draw, cancel);
    case kEasy:
        return MoveMarkI(b, playerTurn, draw, cancel);
    case kMedium:
        return MoveMarkII(b, playerTurn, draw, cancel);
    case kDifficult:
        return MoveMarkIII(b, playerTurn, draw, cancel);
    default:
        return std::nullopt;
    }
}

} // namespace chess
