// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The four computer levels. None searches a tree: each lists the moves the piece rules allow the side to move,
// scores them by the capture they make (and, at "Medium", by the opponent's best capture in reply) and picks one,
// breaking ties at random. The scores look at the piece rules only, so a level's pick can be a king's step onto an
// attacked square (or, at "Easy", no move of a piece at all). A level keeps its pick when the rules allow it and
// otherwise plays the legal move it scores best, the first in scan order among equals: the computer always has a
// legal move to make while the side to move has one, and hands over nothing when it has none.
//
// The levels work on a copy of the board, so the window can run them on a worker thread; `cancel` ends a level
// early with no move. Random numbers come from `draw`, which answers values in [0, 1).

#include "chess_rules.h"

#include <functional>
#include <optional>
#include <stop_token>
#include <vector>

namespace chess {

using Draw = std::function<double()>;

// Computer levels, as `AILevel` names them.
enum Level : int { kVeryEasy = 0, kEasy = 1, kMedium = 2, kDifficult = 3 };

// The value of a code for the scores: empty -10, rook 60, knight 70, bishop 60, queen 128, king 2550, pawn 20;
// codes without a piece 0.
int PieceValue(int code);

// Every move of the side `playerTurn` names that ValidMove allows, in scan order (source x, source y, target x,
// target y, innermost last).
std::vector<Move> validMoves(const Board& board, int playerTurn);

// The highest value the side not to move could capture on `board` (an empty square counts -10), or -100 when
// it has no move.
int moveRisk(const Board& board, int playerTurn);

// "Very Easy": a random move by the piece rules; the first legal move when that one is not legal.
std::optional<Move> MoveWoodPusher(const Board& board, int playerTurn, const Draw& draw, std::stop_token cancel = {});
// "Easy": one score per target square (the value there minus the values of all own pieces that reach it).
std::optional<Move> MoveMarkI(const Board& board, int playerTurn, const Draw& draw, std::stop_token cancel = {});
// "Medium": what the move captures (or saves) minus the opponent's best capture in reply.
std::optional<Move> MoveMarkII(const Board& board, int playerTurn, const Draw& draw, std::stop_token cancel = {});
// "Difficulty ": captured value minus the mover's value, the best legal score, random among the best.
std::optional<Move> MoveMarkIII(const Board& board, int playerTurn, const Draw& draw, std::stop_token cancel = {});

// The level `level` names; nothing for another level.
std::optional<Move> computerMove(int level, const Board& board, int playerTurn, const Draw& draw,
                                 std::stop_token cancel = {});

// The scores the levels give, for tests and tools.
struct ScoredMove {
    Move move;
    int score = 0;
};
// "Medium": every valid move with its score, in scan order.
std::vector<ScoredMove> markIIScores(const Board& board, int playerTurn);
// "Difficulty ": every valid move with its score, in scan order, and the index of the best: candidate 0 unless a
// legal candidate scores higher (so it is not legal when candidate 0 is an illegal king's step that scores best).
struct MarkIIICandidates {
    std::vector<ScoredMove> candidates;
    int best = 0;
};
MarkIIICandidates markIIICandidates(const Board& board, int playerTurn);

// A number rounded to the nearest whole number, halves to the even one.
int roundHalfEven(double v);

} // namespace chess
