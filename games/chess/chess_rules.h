// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The chess game's rules: the board and its piece codes, the move tests, making a move with the end-of-game test
// and the move log, and the status text the window shows. Plain C++; the window mirrors this state.
//
// This chess has its own variant of the rules: no en passant, no promotion, castling moves the king two squares and
// leaves the rook where it is, a king may not step onto an attacked square but nothing else about check is
// enforced, and a king can be captured like any other piece.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace chess {

// Piece codes: black 1 to 6, white the same plus 10; 0 is an empty square. A code from 1 to 9 belongs to black,
// one above 10 to white, 10 to neither side. Only the twelve codes below have a move rule.
enum Piece : std::uint8_t { kEmpty = 0, kRook = 1, kKnight = 2, kBishop = 3, kQueen = 4, kKing = 5, kPawn = 6 };
inline constexpr std::uint8_t kWhite = 10;

inline constexpr bool isBlack(int code) {
    return code >= 1 && code <= 9;
}
inline constexpr bool isWhite(int code) {
    return code > 10;
}

// Side to move: 1 white, 0 black, -1 no game.
inline constexpr int kWhiteTurn = 1;
inline constexpr int kBlackTurn = 0;
inline constexpr int kNoGame = -1;

// True when `code` belongs to the side that `playerTurn` names.
inline constexpr bool belongsToTurn(int code, int playerTurn) {
    return (playerTurn == kBlackTurn && isBlack(code)) || (playerTurn == kWhiteTurn && isWhite(code));
}

// The 8 x 8 board, indexed (x, y): x the column ("A" to "H"), y the row, row 0 drawn at the top.
struct Board {
    std::array<std::array<std::uint8_t, 8>, 8> sq{};

    std::uint8_t& operator()(int x, int y) { return sq[x][y]; }
    std::uint8_t operator()(int x, int y) const { return sq[x][y]; }
    bool operator==(const Board&) const = default;

    // The start position: black at the top (rows 0 and 1), white at the bottom (rows 6 and 7).
    static Board startPosition();
};

// A move from (x1, y1) to (x2, y2).
struct Move {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool operator==(const Move&) const = default;
};

// The piece's own move rule and path, without the king-safety step. Coordinates must lie on the board.
bool ValidMove(const Board& board, int x1, int y1, int x2, int y2);
// Every rule: ValidMove, and a king may not step (or castle) onto a square the other side attacks. It does not
// look at whose turn it is.
bool CheckMove(const Board& board, int x1, int y1, int x2, int y2);
// True if a piece of the other side than the square's content could move to (x, y). `replacePiece` stands on the
// square for the test when the square is empty or the code is a king's.
bool CheckPosition(const Board& board, int x, int y, std::uint8_t replacePiece);
// True if a piece of the side `playerTurn` names could move to (x, y), with the same use of `replacePiece`.
bool CheckPositionAI(const Board& board, int playerTurn, int x, int y, std::uint8_t replacePiece);
// The moves of the side `playerTurn` names that `allowed` (ValidMove or CheckMove) allows, in scan order: by the
// square moved from, then the square moved to, each column by column and row by row.
std::vector<Move> movesOf(const Board& board, int playerTurn, bool (*allowed)(const Board&, int, int, int, int));
// True if the side `playerTurn` names has a move that CheckMove allows.
bool hasLegalMove(const Board& board, int playerTurn);

// True if the king of the side `playerTurn` names is attacked: the king the end-of-game test looks at, the last
// one found column by column. False when that side has no king or the turn names no side.
bool kingInCheck(const Board& board, int playerTurn);

// True if the side `playerTurn` names is in check and no move of its own that CheckMove allows answers it. A move
// answers a check when its king is no longer attacked after it (a king's step, a capture of the checking piece, a
// piece put between), or when it takes the other side's king, which wins at once. A move the rules allow that
// leaves the king attacked (a pinned piece's capture, a block of one of two checks) is no answer.
bool checkWithoutAnswer(const Board& board, int playerTurn);

// True if the only pieces with a move rule on the board are one king of each side. Neither king can then ever be
// attacked, so the game cannot be won.
bool onlyKingsLeft(const Board& board);

// Who has lost, as the end-of-game test finds it after a move.
enum class Loser { None, White, Black };
// Why a game nobody has lost cannot go on: the side to move has no legal move and is not in check, or the pieces
// left cannot win: only the two kings, or the two kings and one knight or one bishop.
enum class DrawReason { None, NoLegalMove, BareKings, KingAndKnight, KingAndBishop };

// The draw the pieces on the board make by themselves: the two kings alone (codes without a piece may stand beside
// them), or the two kings and one knight or bishop of either side with nothing else on the board. Neither side can
// then force a win: a lone king is never left attacked with nowhere to go. None for any other board.
DrawReason drawnByMaterial(const Board& board);

// How the end-of-game test judges a position: lost by a side, drawn, or neither (the game goes on).
struct GameEnd {
    Loser loser = Loser::None;
    DrawReason draw = DrawReason::None;
    bool ended() const { return loser != Loser::None || draw != DrawReason::None; }
};

// The question the end of a game asks, with its title. A drawn game's question names the side to move
// (`playerTurn`) when that side has no legal move.
inline constexpr const char* kGameTitle = "Tarq Rookwell Mark III";
std::string gameOverText(Loser loser);
std::string gameOverText(const GameEnd& end, int playerTurn);
// The end itself, as the status tells it while that question is open: the question without " Play again?"
// ("Black Win. White Lose.", "Drawn game: White has no legal move."). Empty while the game goes on.
std::string gameEndText(const GameEnd& end, int playerTurn);

struct MoveOutcome : GameEnd {
    bool made = false;
};

// A move that was made: the code that moved and the code it replaced on the target (0 when it was empty).
struct MadeMove {
    Move move;
    std::uint8_t piece = kEmpty;
    std::uint8_t taken = kEmpty;
    bool operator==(const MadeMove&) const = default;
};

// Game modes, compared exactly.
inline constexpr const char* kModePP = "OfflinePP";
inline constexpr const char* kModePC = "OfflinePC";
inline constexpr const char* kModeCC = "OfflineCC";
inline constexpr const char* kModeEdit = "EditMode";
inline constexpr const char* kModeEditGame = "EditGame";

// The whole game of one chess window.
class ChessGame {
public:
    Board ChessBoard;
    int PlayerTurn = 0;
    std::string GameMode;
    int AILevel = 1;
    bool PieceSelected = false;
    int SelX = 0, SelY = 0;
    int CurX = 0, CurY = 0;
    std::string MoveLog;
    // The last move made on this board, for the status; none after a new game, a cleared board or a board file.
    std::optional<MadeMove> LastMove;

    // Logs the move, then makes it if the rules allow it (any move in mode "EditGame"), and runs the end-of-game
    // test (a loss first, then a draw) unless the mode is "EditGame". A refused move changes nothing but the log.
    MoveOutcome MakeMove(int x1, int y1, int x2, int y2);
    MoveOutcome MakeMove(const Move& m) { return MakeMove(m.x1, m.y1, m.x2, m.y2); }
    // The start position with white to move and no last move; mode, level, selection and log stay.
    void InitiateNewGame();
    // No game: empty mode, PlayerTurn -1, an empty board, no last move.
    void ClearChessGame();
    // Which side has lost on the board as it stands: a side without a king, else a side in check that no move of
    // its own answers (`checkWithoutAnswer`); white is looked at first each time.
    Loser CheckChessGameOver() const;
    // Why the game as it stands is drawn, for a side to move (white or black) that has not lost: the pieces left
    // cannot win (`drawnByMaterial`), or it has no legal move and is not in check. None while the game can go on,
    // and on a board without a side to move.
    DrawReason drawReason() const;
    // The whole end-of-game test: a loss, else a draw.
    GameEnd gameEnd() const;
    // The players' answer to the end-of-game question: Yes starts a new game in the same mode, No clears it.
    void answerGameOver(bool playAgain);
    void LogMove(int x1, int y1, int x2, int y2);
    const std::string& MoveLogReturn() const { return MoveLog; }

    // A press on square (x, y), however it comes: picks up a piece of the side to move, puts it down again, or
    // tries the move to the pressed square. The outcome is that of the move, when one was tried.
    std::optional<MoveOutcome> pressSquare(int x, int y);
    // The same for the square under pixel (px, py).
    std::optional<MoveOutcome> boardMouseDown(int px, int py);
    // The square under the mouse at pixel (px, py).
    void boardMouseMove(int px, int py);
};

// The size of a square in pixels, and the square under pixel p (limited to the board).
inline constexpr int kSquareSize = 48;
int squareAt(int pixel);

// "A" to "H" for x = 0 to 7.
char columnLetter(int x);
// The name of a square in the status texts: the column letter, ":" and the row counted from 1 ("A:1").
std::string squareName(int x, int y);
// "Empty", "Rook", ... for a code; an empty name for codes without a piece.
std::string pieceName(int code);
// The status line of a made move, naming the side by the mover's colour as the turn line of `mode` does:
// "White moved Pawn E:7 to E:5", "CPU moved Knight B:1 to C:3", "Black moved Queen D:1 to D:7, took Pawn".
std::string lastMoveText(const MadeMove& made, const std::string& mode);

// The status label's text and the board's tooltip (nothing when the tooltip stays as it was). Lines end with
// a carriage return and line feed: the mode, the side to move, the last move when there is one, then the square
// under the mouse or the move it points at. A side the computer plays that has no legal move is not waited for:
// the second line says it has none. A board being edited ("EditMode") waits for nobody: its second line is empty.
// While the players are asked whether to play again after `over`, the second line tells that end instead.
struct ChessStatus {
    std::string text;
    std::optional<std::string> tooltip;
};
ChessStatus ShowChessStatus(const ChessGame& game, const std::optional<GameEnd>& over = std::nullopt);

} // namespace chess
