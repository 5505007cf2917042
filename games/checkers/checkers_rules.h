// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The checkers referee: the one way a piece moves (MovePiece), with captures, capture series, crowning, flying
// kings, compulsory capture and cheat mode, and the small tests around it. Everything here works on a
// CheckersGame value; the window shows what a MoveReport says and keeps no rule of its own.

#include "checkers_board.h"

#include <string>
#include <vector>

namespace checkers {

// The options the rules read. forceMove: captures are compulsory ("Force Taking"). cheatMode: any piece moves to
// any dark square and the turn stays. autoDebug: the computer plays both sides. twoPlayer: the "2 Player" game
// type is selected (otherwise the computer plays side 2).
struct RuleOptions {
    bool forceMove = true;
    bool cheatMode = false;
    bool autoDebug = false;
    bool twoPlayer = false;
};

struct CheckersGame {
    PieceList pieces = StartingPieces();
    PieceList undoPieces = StartingPieces(); // the position the last real move started from
    int currentPlayer = 1;
    bool capturePending = false; // a human capture series goes on with the same piece
    int turnCount = 0;

    // The starting position, player 1 to move, no turns counted and no series pending. The undo position stays.
    void newGame();
    // Puts the undo position back; the side to move and the counters stay. A capture series ends: its piece
    // stands where it was before its last jump, and the player takes that jump again or makes another move.
    void undo() {
        pieces = undoPieces;
        capturePending = false;
    }
    // Passes the turn without a move (the window's Skip Go); a capture series left pending ends, so that the
    // other side is not held to captures only.
    void skipTurn();
};

struct Jump {
    int from = 0;
    int to = 0;
    friend bool operator==(const Jump&, const Jump&) = default;
};

// A move the computer chose: the piece, its square before and after, and, for a capture of two or more jumps,
// every jump in order (empty for a step, a slide or a single capture).
struct ComputerMove {
    int piece = 0;
    int from = 0;
    int to = 0;
    std::vector<Jump> jumps;
    friend bool operator==(const ComputerMove&, const ComputerMove&) = default;
};

enum class MoveOutcome {
    Refused,         // nothing changed
    Moved,           // made, and the turn was handed over (or the game ended)
    CheatMoved,      // made in cheat mode; the turn stays and is not counted
    SeriesContinues, // a capture after which the same piece can capture again: the turn stays with it
};

enum class GameEnd {
    None,
    NoPiecesLeft, // a side lost its last piece
    NoMoveLeft,   // the side to move has no move
};

struct MoveReport {
    MoveOutcome outcome = MoveOutcome::Refused;
    int piece = 0;
    int from = 0;
    int to = 0;                      // where the piece stands now (the landing square of a capture)
    std::vector<int> removedSquares; // squares whose pieces were taken
    std::vector<Jump> jumps;         // a computer capture series, to be shown jump by jump
    bool crowned = false;
    GameEnd end = GameEnd::None; // when set, the caller announces the winner and starts a new game
    int winner = 0;
    int computerSide = 0; // the side the computer is now to play, 0 when a person moves next

    bool made() const { return outcome != MoveOutcome::Refused; }
};

// Whether the game is over with `game.currentPlayer` to move, as it is checked after every hand-over of the turn and
// when a board is put in place: a side has no piece left (the side that has pieces wins), or the side to move has no
// step and no capture (the other side wins).
struct GameOver {
    GameEnd end = GameEnd::None;
    int winner = 0;
};
GameOver gameOverFor(const CheckersGame& game);

// Whether the piece can capture now. A king looks along the whole diagonal unless adjacentOnly is set.
bool CanPieceCapture(int piece, const PieceList& list, bool adjacentOnly);
// Whether the side has at least one step or capture.
bool CanPlayerMove(const PieceList& list, int player);
// Whether some live piece of the side can capture (kings along the whole diagonal).
bool AnyCapture(const PieceList& list, int player);

// A person's move of the piece on `from` to the square `to` (the landing square, or the piece to be taken).
MoveReport MovePiece(CheckersGame& game, int from, int to, const RuleOptions& options);
// Whether MovePiece would accept the move; changes nothing.
bool MoveIsLegal(const CheckersGame& game, int from, int to, const RuleOptions& options);
// Whether a click on the square may select its piece: with compulsory capture only a piece with a legal move.
bool CanSelectPiece(const CheckersGame& game, int square, const RuleOptions& options);
// The player ends a capture series by clicking the capturing piece (possible only without compulsory capture):
// a man on its far row is crowned and the turn passes, which may end the game as after any move. Refused when no
// series is pending.
MoveReport EndCaptureSeries(CheckersGame& game, int square, const RuleOptions& options);
// Plays a move the search chose, jump by jump for a capture series, always by the rules (cheat mode aside). A
// move the rules refuse changes nothing.
MoveReport PlayComputerMove(CheckersGame& game, const ComputerMove& move, const RuleOptions& options);
// Shown when the rules refuse the computer's move; the program then goes on (see GiveTurnBack).
inline constexpr const char* ComputerMoveError = "There has been an error moving the computer piece";
// After a refused computer move: the board stays and the other side is to move.
inline void GiveTurnBack(CheckersGame& game, int computerSide) {
    game.currentPlayer = 3 - computerSide;
}

// The message that ends a game, or empty when none is shown (the computer playing both sides). `names` are the
// two players' names.
std::string GameEndMessage(const MoveReport& report, const std::string names[2], const RuleOptions& options);

} // namespace checkers
