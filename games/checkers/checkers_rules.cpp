// SPDX-License-Identifier: GPL-3.0-or-later
#include "checkers_rules.h"

#include <cstdlib>

namespace checkers {

void CheckersGame::newGame() {
    pieces = StartingPieces();
    currentPlayer = 1;
    turnCount = 0;
    // A series left pending by the previous game would refuse every plain move of the new one.
    capturePending = false;
}

// `3 - p` swaps 1 and 2; any other value of currentPlayer is left alone.
void CheckersGame::skipTurn() {
    capturePending = false;
    if (currentPlayer == 1 || currentPlayer == 2)
        currentPlayer = 3 - currentPlayer;
}

namespace {

// Coordinates run from 1 to 10 on both axes.
bool onBoard(int x, int y) {
    return x >= 1 && x <= 10 && y >= 1 && y <= 10;
}

bool occupied(const PieceList& list, int x, int y) {
    return GetSquareInfoXY(list, x, y).Occupied;
}

// Checks the move of a king or a man against the rules and makes its capture in `work`. `to` becomes the landing
// square when the piece to be taken was named. False when the move is refused.
bool checkMove(const CheckersGame& game, PieceList& work, const SquareInfo& origin, int& to, bool captureRequired,
               bool& captured, std::vector<int>& removed) {
    int tx = 0, ty = 0;
    XYFromSquare(to, tx, ty);
    const int dx = tx - origin.X, dy = ty - origin.Y;
    if (dx == 0 || std::abs(dx) != std::abs(dy))
        return false; // on no diagonal
    const int n = std::abs(dx);
    const int sx = dx > 0 ? 1 : -1, sy = dy > 0 ? 1 : -1;
    const int side = game.currentPlayer;
    const SquareInfo dest = GetSquareInfoXY(work, tx, ty);
    const bool king = origin.King;
    // A man reaches at most two squares: one to step or to name an adjacent victim, two to name
    // its landing square.
    if (!king && n > 2)
        return false;

    // Checks the first `upTo` squares from the origin along the move's direction; 0 checks
    // nothing.
    auto pathEmpty = [&](int upTo) {
        for (int t = 1; t <= upTo; ++t)
            if (occupied(work, origin.X + t * sx, origin.Y + t * sy))
                return false;
        return true;
    };
    auto take = [&](const SquareInfo& victim) {
        RemovePiece(victim.Piece, work);
        removed.push_back(victim.Square);
        captured = true;
    };

    // A king may name a victim at any distance, a man only an adjacent one. Example: a man on
    // (3,4) naming an opponent on (4,3) lands on (5,2), with pathEmpty(0) checking nothing.
    if (dest.Occupied && (king || n == 1)) {
        // The piece to be taken was named: land one square beyond it.
        if (dest.Owner == side)
            return false;
        // The landing square must be on the board and free, and every square between the piece and
        // its victim must be free.
        const int lx = tx + sx, ly = ty + sy;
        if (!onBoard(lx, ly) || occupied(work, lx, ly) || !pathEmpty(n - 1))
            return false;
        take(dest);
        to = SquareFromXY(lx, ly);
        return true;
    }
    if (dest.Occupied)
        return false; // a man naming an occupied square two away
    // Example: a man on (3,6) naming (5,4) takes the piece on (4,5), with pathEmpty(0) checking
    // nothing in between; a king naming a square five away needs the three squares before the
    // victim free.
    if (n >= 2) {
        const SquareInfo before = GetSquareInfoXY(work, tx - sx, ty - sy);
        if (before.Occupied) {
            // The landing square was named: the piece just before it is taken.
            if (before.Owner == side || !pathEmpty(n - 2))
                return false;
            take(before);
            return true;
        }
        if (!king)
            return false; // a man never moves two squares without a capture
    }
    // A step or a king's slide.
    if (captureRequired || !pathEmpty(n))
        return false;
    // Only plain steps reach this test, so men capture in all four directions but step only
    // forward: decreasing Y for player 1's pieces.
    if (!king && (ownerOfPiece(origin.Piece) == 1 ? dy > 0 : dy < 0))
        return false; // men do not step backwards
    return true;
}

// `replay` carries a computer series; `chainStep` marks one jump of it, which neither crowns nor
// passes the turn; `trial` only tests legality and writes nothing back.
MoveReport moveCore(CheckersGame& game, int from, int to, const RuleOptions& options, const ComputerMove* replay,
                    bool chainStep, bool trial) {
    MoveReport report;
    report.from = from;
    const SquareInfo origin = GetSquareInfo(game.pieces, from);
    const SquareInfo dest = GetSquareInfo(game.pieces, to);
    // Only a piece can move, and outside cheat mode only one of the side to move.
    if (!origin.Occupied || (!options.cheatMode && origin.Owner != game.currentPlayer))
        return report;
    if (!isDark(dest.X, dest.Y))
        return report; // a light square, or no board square at all
    report.piece = origin.Piece;

    // The snapshot restores the game when a replayed jump fails and becomes the undo position, so
    // one undo goes back to before a whole computer series.
    const CheckersGame start = game;
    PieceList work = game.pieces;
    bool captured = false;
    if (!options.cheatMode) {
        if (replay && !replay->jumps.empty()) {
            // A computer capture series: each jump is checked like a person's capture and made in turn.
            for (const Jump& j : replay->jumps) {
                MoveReport step = moveCore(game, j.from, j.to, options, nullptr, true, false);
                // checkMove may turn a named victim into the landing square, so each jump is
                // checked by where the piece actually stands afterwards.
                if (!step.made() || game.pieces[origin.Piece].Square != j.to) {
                    game = start;
                    report.removedSquares.clear();
                    return report;
                }
                report.removedSquares.insert(report.removedSquares.end(), step.removedSquares.begin(),
                                             step.removedSquares.end());
            }
            report.jumps = replay->jumps;
            if (game.pieces[origin.Piece].Square != to) {
                game = start;
                report.removedSquares.clear();
                return report;
            }
            // The jumps are already made in `game`; the code below then places the piece on `to`
            // again and crowns it there once the series is over.
            work = game.pieces;
        } else {
            // Kings are looked at along their whole diagonal here, so a king's distant capture
            // also makes captures compulsory.
            const bool captureRequired = options.forceMove && AnyCapture(game.pieces, game.currentPlayer);
            if (!checkMove(game, work, origin, to, captureRequired, captured, report.removedSquares))
                return report;
            if (!captured && game.capturePending)
                return report; // during a series only a further capture is allowed
        }
    }

    // The move is legal: make it.
    if (options.cheatMode && !trial && dest.Occupied && dest.Piece != origin.Piece) {
        RemovePiece(dest.Piece, work);
        report.removedSquares.push_back(to);
    }
    // `to` may have been changed by checkMove to the landing square.
    PlacePiece(origin.Piece, to, work);
    report.to = to;
    // A series is held open only for a person's capture (player 1, or either side in a two-player
    // game), never under autoDebug, and only when the piece can take again next to it; a king's
    // further capture is checked one square away.
    const bool pending = captured && !trial && !options.autoDebug && (game.currentPlayer == 1 || options.twoPlayer) &&
                         CanPieceCapture(origin.Piece, work, true);
    // Crowning waits while a series is pending and during replayed jumps; EndCaptureSeries or the
    // last jump crowns instead. King = -1 marks a king.
    if (!chainStep && !pending && work[origin.Piece].Y == crowningRow(ownerOfPiece(origin.Piece))) {
        report.crowned = !work[origin.Piece].isKing();
        work[origin.Piece].King = -1;
    }
    if (trial) {
        report.outcome = MoveOutcome::Moved;
        return report;
    }
    game.capturePending = pending;
    game.undoPieces = start.pieces;
    game.pieces = work;
    if (pending) {
        report.outcome = MoveOutcome::SeriesContinues;
        return report;
    }
    if (chainStep || options.cheatMode) {
        report.outcome = chainStep ? MoveOutcome::SeriesContinues : MoveOutcome::CheatMoved;
        return report;
    }

    // Hand the turn over.
    report.outcome = MoveOutcome::Moved;
    // The game-over test is made for the side that now has to move.
    game.currentPlayer = 3 - game.currentPlayer;
    const GameOver over = gameOverFor(game);
    if (over.end != GameEnd::None) {
        report.end = over.end;
        report.winner = over.winner;
        return report;
    }
    if (game.currentPlayer == 2 && !options.twoPlayer)
        report.computerSide = 2;
    else if (game.currentPlayer == 1 && options.autoDebug)
        report.computerSide = 1;
    // Only a hand-over that does not end the game is counted.
    game.turnCount += 1;
    return report;
}

} // namespace

GameOver gameOverFor(const CheckersGame& game) {
    GameOver over;
    if (BoardGameOver(game.pieces)) {
        over.end = GameEnd::NoPiecesLeft;
        // The side without pieces loses: player 2 wins when player 1 has none, otherwise player 1
        // wins.
        over.winner = CountPlayerPieces(game.pieces, 1) == 0 ? 2 : 1;
    } else if (!CanPlayerMove(game.pieces, game.currentPlayer)) {
        over.end = GameEnd::NoMoveLeft;
        over.winner = 3 - game.currentPlayer;
    }
    return over;
}

bool CanPieceCapture(int piece, const PieceList& list, bool adjacentOnly) {
    if (piece < 1 || piece > PieceCount)
        return false;
    const PieceRec& p = list[piece];
    if (!p.live())
        return false;
    // Example: a king on (5,5) with (6,4) free, an opponent on (7,3) and (8,2) free can capture; a
    // piece of its own on (6,4) ends the look in that direction.
    const int reach = adjacentOnly || !p.isKing() ? 1 : LongestReach;
    for (int dir = 1; dir <= 4; ++dir) {
        for (int d = 1; d <= reach; ++d) {
            const int tx = p.X + d * DirDX[dir], ty = p.Y + d * DirDY[dir];
            if (!onBoard(tx, ty))
                break;
            const SquareInfo target = GetSquareInfoXY(list, tx, ty);
            if (!target.Occupied)
                continue;
            const int lx = tx + DirDX[dir], ly = ty + DirDY[dir];
            if (onBoard(lx, ly) && !occupied(list, lx, ly) && target.Owner != p.Owner)
                return true;
            break; // the first piece met blocks the diagonal
        }
    }
    return false;
}

bool AnyCapture(const PieceList& list, int player) {
    for (int i = firstPieceOf(player); i <= lastPieceOf(player); ++i)
        if (CanPieceCapture(i, list, false))
            return true;
    return false;
}

// Looking one square away is enough: a king's longer slide or distant capture needs its first
// square free, which is itself a step.
bool CanPlayerMove(const PieceList& list, int player) {
    for (int i = firstPieceOf(player); i <= lastPieceOf(player); ++i) {
        const PieceRec& p = list[i];
        if (!p.live())
            continue;
        for (int dir = 1; dir <= 4; ++dir) {
            const int tx = p.X + DirDX[dir], ty = p.Y + DirDY[dir];
            if (!onBoard(tx, ty))
                continue;
            const SquareInfo target = GetSquareInfoXY(list, tx, ty);
            if (!target.Occupied) {
                if (p.isKing() || isForward(player, dir))
                    return true;
            } else if (target.Owner != player) {
                const int lx = tx + DirDX[dir], ly = ty + DirDY[dir];
                if (onBoard(lx, ly) && !occupied(list, lx, ly))
                    return true;
            }
        }
    }
    return false;
}

MoveReport MovePiece(CheckersGame& game, int from, int to, const RuleOptions& options) {
    return moveCore(game, from, to, options, nullptr, false, false);
}

bool MoveIsLegal(const CheckersGame& game, int from, int to, const RuleOptions& options) {
    CheckersGame copy = game;
    return moveCore(copy, from, to, options, nullptr, false, true).made();
}

// With compulsory capture every square along each diagonal up to the edge is tried, including a
// square holding a victim, so a piece is selectable only if some move of it passes MovePiece.
bool CanSelectPiece(const CheckersGame& game, int square, const RuleOptions& options) {
    const SquareInfo s = GetSquareInfo(game.pieces, square);
    if (!s.Occupied || (s.Owner != game.currentPlayer && !options.cheatMode))
        return false;
    if (!options.forceMove)
        return true;
    const int reach = s.King ? LongestReach : 1;
    for (int dir = 1; dir <= 4; ++dir)
        for (int d = 1; d <= reach; ++d) {
            const int tx = s.X + d * DirDX[dir], ty = s.Y + d * DirDY[dir];
            if (!onBoard(tx, ty))
                break;
            if (MoveIsLegal(game, square, SquareFromXY(tx, ty), options))
                return true;
        }
    return false;
}

MoveReport EndCaptureSeries(CheckersGame& game, int square, const RuleOptions& options) {
    MoveReport report;
    const SquareInfo s = GetSquareInfo(game.pieces, square);
    if (!game.capturePending || !s.Occupied || s.Owner != game.currentPlayer)
        return report;
    report.outcome = MoveOutcome::Moved;
    report.piece = s.Piece;
    report.from = report.to = square;
    // Deferred crowning is applied here: a man that ended its series on its crowning row becomes a
    // king.
    if (s.Y == crowningRow(s.Owner) && !s.King) {
        game.pieces[s.Piece].King = -1;
        report.crowned = true;
    }
    game.capturePending = false;
    game.currentPlayer = 3 - game.currentPlayer;
    const GameOver over = gameOverFor(game);
    if (over.end != GameEnd::None) {
        report.end = over.end;
        report.winner = over.winner;
        return report;
    }
    // In cheat mode the computer is not called on, even when side 2 is to move.
    if (game.currentPlayer == 2 && !options.twoPlayer && !options.cheatMode)
        report.computerSide = 2;
    return report;
}

MoveReport PlayComputerMove(CheckersGame& game, const ComputerMove& move, const RuleOptions& options) {
    // The computer's moves always follow the rules: cheat mode would let its captures take nothing.
    RuleOptions rules = options;
    rules.cheatMode = false;
    return moveCore(game, move.from, move.to, rules, &move, false, false);
}

std::string GameEndMessage(const MoveReport& report, const std::string names[2], const RuleOptions& options) {
    // No message when the winner is not 1 or 2, so `names[winner - 1]` below stays within its two
    // entries.
    if (report.end == GameEnd::None || options.autoDebug || (report.winner != 1 && report.winner != 2))
        return {};
    if (report.end == GameEnd::NoPiecesLeft && report.winner == 2 && !options.twoPlayer)
        return "Had enough yet?";
    return names[report.winner - 1] + " wins!";
}

} // namespace checkers
