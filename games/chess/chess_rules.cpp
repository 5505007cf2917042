// SPDX-License-Identifier: GPL-3.0-or-later
#include "chess_rules.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace chess {

// Black stands on rows 0 and 1 at the top and white on rows 6 and 7, each white code being the
// black one plus kWhite. The queen is on column D (x 3) and the king on column E (x 4).
Board Board::startPosition() {
    Board b;
    constexpr std::uint8_t backRow[8] = {kRook, kKnight, kBishop, kQueen, kKing, kBishop, kKnight, kRook};
    for (int x = 0; x < 8; ++x) {
        b(x, 0) = backRow[x];
        b(x, 1) = kPawn;
        b(x, 6) = kPawn + kWhite;
        b(x, 7) = backRow[x] + kWhite;
    }
    return b;
}

namespace {

// Tells ValidMove how to check the squares a move passes. Straight and Diagonal scan the squares
// between source and target, None jumps, Castling looks at the squares beside the king, and
// Refused ends the check.
enum class Path { Refused, Straight, Diagonal, None, Castling };

bool sameSide(int a, int b) {
    return (isBlack(a) && isBlack(b)) || (isWhite(a) && isWhite(b));
}

bool otherSide(int a, int b) {
    return (isBlack(a) && isWhite(b)) || (isWhite(a) && isBlack(b));
}

// The path kind the piece's rule gives for this move, or Refused when no line of the rule applies.
Path pathKind(const Board& b, int mover, int x1, int y1, int x2, int y2, bool capture) {
    const int dx = x2 - x1, dy = y2 - y1;
    const int adx = std::abs(dx), ady = std::abs(dy);
    const bool white = isWhite(mover);
    const int kind = white ? mover - kWhite : mover;
    const bool emptyTarget = b(x2, y2) == kEmpty;
    switch (kind) {
    case kPawn: {
        // White pawns move toward row 0 and black ones toward row 7, matching the start position.
        const int forward = white ? -1 : 1;
        const int startRow = white ? 6 : 1;
        // A pawn moves diagonally only to capture, and straight only onto an empty square.
        if (capture && dy == forward && adx == 1)
            return Path::Diagonal;
        if (emptyTarget && dx == 0 && dy == forward)
            return Path::Straight;
        // The double step is allowed from the start row only, and ValidMove's Straight scan then
        // checks the square passed. Example: a white pawn moving from (4, 6) to (4, 4) needs both
        // (4, 5) and (4, 4) empty.
        if (emptyTarget && dx == 0 && dy == 2 * forward && y1 == startRow)
            return Path::Straight;
        return Path::Refused;
    }
    case kKing: {
        // Any single step is allowed, including onto an enemy piece; whether the square is
        // attacked is left to CheckMove.
        if (adx <= 1 && ady <= 1)
            return Path::None;
        const int ownRook = white ? kRook + kWhite : kRook;
        // Castling is two steps along the row with the side's own rook just past the target. King
        // (4, 7) to (6, 7) needs a white rook on (7, 7); to (2, 7) it needs one on (0, 7). The x2
        // bounds keep these lookups on the board.
        if (dy == 0 && dx == 2 && x2 <= 6 && b(x2 + 1, y2) == ownRook)
            return Path::Castling;
        if (dy == 0 && dx == -2 && x2 >= 2 && b(x2 - 2, y2) == ownRook)
            return Path::Castling;
        return Path::Refused;
    }
    case kQueen:
        // ValidMove rejects a move onto the same square before this point, so here one zero delta
        // means a real move along a row or column.
        if (dx == 0 || dy == 0)
            return Path::Straight;
        if (adx == ady)
            return Path::Diagonal;
        return Path::Refused;
    case kBishop:
        return adx == ady ? Path::Diagonal : Path::Refused;
    case kKnight:
        return (adx == 1 && ady == 2) || (adx == 2 && ady == 1) ? Path::None : Path::Refused;
    case kRook:
        return dx == 0 || dy == 0 ? Path::Straight : Path::Refused;
    default:
        return Path::Refused;
    }
}

// Codes 1 to 6 (black) and 11 to 16 (white). Any other code, 7 to 10 included, has no rule, and
// ValidMove never moves it.
bool hasPieceRule(int code) {
    return (code >= kRook && code <= kPawn) || (code >= kRook + kWhite && code <= kPawn + kWhite);
}

} // namespace

bool ValidMove(const Board& b, int x1, int y1, int x2, int y2) {
    const int mover = b(x1, y1);
    if (mover == kEmpty || (x1 == x2 && y1 == y2) || !hasPieceRule(mover))
        return false;
    const int target = b(x2, y2);
    // A move onto one's own piece is never valid, whatever the piece.
    if (sameSide(mover, target))
        return false;
    const bool capture = otherSide(mover, target);
    switch (pathKind(b, mover, x1, y1, x2, y2, capture)) {
    case Path::Refused:
        return false;
    case Path::None:
        return true;
    case Path::Castling: {
        // The target and the two squares beside the king must be empty; the second of these is the
        // target itself. King (4, 7) to (6, 7) checks (6, 7), (5, 7) and (6, 7).
        const int step = x2 > x1 ? 1 : -1;
        return b(x2, y2) == kEmpty && b(x1 + step, y1) == kEmpty && b(x1 + 2 * step, y1) == kEmpty;
    }
    case Path::Straight:
    case Path::Diagonal: {
        // sx and sy are each -1, 0 or 1. The walk stops before the target, so only squares
        // strictly between are checked: a move of three squares diagonally checks two.
        const int sx = (x2 > x1) - (x2 < x1), sy = (y2 > y1) - (y2 < y1);
        for (int x = x1 + sx, y = y1 + sy; x != x2 || y != y2; x += sx, y += sy)
            if (b(x, y) != kEmpty)
                return false;
        // Even with a clear path, a sliding or pawn move completes only onto an enemy piece or an
        // empty square.
        return capture || target == kEmpty;
    }
    }
    return false;
}

// A legal move adds one test to ValidMove: a king may not move onto a square the other side
// attacks. Other pieces' moves are taken as ValidMove gives them.
bool CheckMove(const Board& b, int x1, int y1, int x2, int y2) {
    if (!ValidMove(b, x1, y1, x2, y2))
        return false;
    const int mover = b(x1, y1);
    if (mover == kKing || mover == kKing + kWhite)
        return !CheckPosition(b, x2, y2, static_cast<std::uint8_t>(mover));
    return true;
}

namespace {

// The board with `replacePiece` on (x, y) when the square is empty or the replacement is a king.
Board withReplacement(const Board& b, int x, int y, std::uint8_t replacePiece) {
    // With replacement 0 the board is unchanged: an empty square gets 0 again, and an occupied one
    // keeps its piece.
    Board test = b;
    if (test(x, y) == kEmpty || replacePiece == kKing || replacePiece == kKing + kWhite)
        test(x, y) = replacePiece;
    return test;
}

} // namespace

bool CheckPosition(const Board& b, int x, int y, std::uint8_t replacePiece) {
    const Board test = withReplacement(b, x, y, replacePiece);
    const int c = test(x, y);
    for (int sx = 0; sx < 8; ++sx)
        for (int sy = 0; sy < 8; ++sy) {
            const int code = test(sx, sy);
            // Attackers are judged by code against what now stands on (x, y). Codes below 10
            // (black pieces or an empty square) are attacked by codes above 10, and the reverse,
            // so an empty square is tested against white pieces only. A code of exactly 10 takes
            // neither side.
            if (((c < 10 && code > 10) || (c > 10 && code < 10)) && ValidMove(test, sx, sy, x, y))
                return true;
        }
    return false;
}

bool CheckPositionAI(const Board& b, int playerTurn, int x, int y, std::uint8_t replacePiece) {
    // For any turn value other than the two sides, the answer is false.
    if (playerTurn != kBlackTurn && playerTurn != kWhiteTurn)
        return false;
    const Board test = withReplacement(b, x, y, replacePiece);
    for (int sx = 0; sx < 8; ++sx)
        for (int sy = 0; sy < 8; ++sy) {
            const int code = test(sx, sy);
            // Unlike CheckPosition, the attackers here are the pieces of `playerTurn` itself
            // (codes below 10 for black, above 10 for white), whatever stands on the square.
            const bool mine = playerTurn == kBlackTurn ? code < 10 : code > 10;
            if (mine && ValidMove(test, sx, sy, x, y))
                return true;
        }
    return false;
}

// Each piece of the side to move tries all 64 targets in scan order. `allowed` is ValidMove for
// moves by the piece rules, or CheckMove for legal ones.
std::vector<Move> movesOf(const Board& b, int playerTurn, bool (*allowed)(const Board&, int, int, int, int)) {
    std::vector<Move> moves;
    for (int x1 = 0; x1 < 8; ++x1)
        for (int y1 = 0; y1 < 8; ++y1) {
            if (!belongsToTurn(b(x1, y1), playerTurn))
                continue;
            for (int x2 = 0; x2 < 8; ++x2)
                for (int y2 = 0; y2 < 8; ++y2)
                    if (allowed(b, x1, y1, x2, y2))
                        moves.push_back({x1, y1, x2, y2});
        }
    return moves;
}

bool hasLegalMove(const Board& b, int playerTurn) {
    return !movesOf(b, playerTurn, CheckMove).empty();
}

namespace {

// The square of the king of `white`'s side as the end-of-game test finds it: the last one in a scan column by
// column. Nothing when that side has no king.
std::optional<std::pair<int, int>> kingSquare(const Board& b, bool white) {
    const int king = white ? kKing + kWhite : kKing;
    std::optional<std::pair<int, int>> at;
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y)
            if (b(x, y) == king)
                at = {x, y};
    return at;
}

} // namespace

bool kingInCheck(const Board& b, int playerTurn) {
    if (playerTurn != kWhiteTurn && playerTurn != kBlackTurn)
        return false;
    const std::optional<std::pair<int, int>> king = kingSquare(b, playerTurn == kWhiteTurn);
    // A side without a king is not in check.
    return king && CheckPosition(b, king->first, king->second, 0);
}

// Checkmate as this code counts it: the side is in check, and no legal move leaves its king safe.
// A side in check with no legal move at all gives true, because the loop never runs.
bool checkWithoutAnswer(const Board& b, int playerTurn) {
    if (!kingInCheck(b, playerTurn))
        return false;
    // The side that is not `playerTurn`; a move that removes that side's king ends the search.
    const bool otherIsWhite = playerTurn == kBlackTurn;
    for (const Move& m : movesOf(b, playerTurn, CheckMove)) {
        Board after = b;
        after(m.x2, m.y2) = after(m.x1, m.y1);
        after(m.x1, m.y1) = kEmpty;
        // Taking the other king wins; any other move answers the check only when the king is safe after it.
        if (!kingSquare(after, otherIsWhite) || !kingInCheck(after, playerTurn))
            return false;
    }
    return true;
}

bool onlyKingsLeft(const Board& b) {
    int whiteKings = 0, blackKings = 0;
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y) {
            const int code = b(x, y);
            if (code == kKing + kWhite)
                ++whiteKings;
            else if (code == kKing)
                ++blackKings;
            else if (hasPieceRule(code))
                return false;
        }
    // Pieces without a rule do not count; two kings of one colour give false.
    return whiteKings == 1 && blackKings == 1;
}

DrawReason drawnByMaterial(const Board& b) {
    if (onlyKingsLeft(b))
        return DrawReason::BareKings;
    // Otherwise one king of each side and one knight or bishop, with nothing else on the board.
    int whiteKings = 0, blackKings = 0, others = 0, kind = kEmpty;
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y) {
            const int code = b(x, y);
            if (code == kKing + kWhite) {
                ++whiteKings;
            } else if (code == kKing) {
                ++blackKings;
            } else if (code != kEmpty) {
                ++others;
                // A code without a rule sets kind to empty, so one such code beside the two kings
                // is not a draw.
                kind = !hasPieceRule(code) ? kEmpty : (isWhite(code) ? code - kWhite : code);
            }
        }
    // Example: a white king, a black king and a black bishop give KingAndBishop; a second minor
    // piece makes others 2, and there is no draw.
    if (whiteKings != 1 || blackKings != 1 || others != 1)
        return DrawReason::None;
    if (kind == kKnight)
        return DrawReason::KingAndKnight;
    if (kind == kBishop)
        return DrawReason::KingAndBishop;
    return DrawReason::None;
}

std::string gameEndText(const GameEnd& end, int playerTurn) {
    // A draw reason takes precedence over a loser; with neither, the text is empty.
    switch (end.draw) {
    case DrawReason::NoLegalMove:
        // The side named is the side to move, the one left without a move.
        return std::string("Drawn game: ") + (playerTurn == kWhiteTurn ? "White" : "Black") + " has no legal move.";
    case DrawReason::BareKings:
        return "Drawn game: only the two kings are left.";
    case DrawReason::KingAndKnight:
        return "Drawn game: a king and a knight cannot win against a lone king.";
    case DrawReason::KingAndBishop:
        return "Drawn game: a king and a bishop cannot win against a lone king.";
    case DrawReason::None:
        break;
    }
    switch (end.loser) {
    case Loser::White:
        return "Black Win. White Lose.";
    case Loser::Black:
        return "White Win. Black Lose.";
    case Loser::None:
        break;
    }
    return {};
}

std::string gameOverText(const GameEnd& end, int playerTurn) {
    const std::string text = gameEndText(end, playerTurn);
    // The question is added only when there is an end to report.
    return text.empty() ? text : text + " Play again?";
}

std::string gameOverText(Loser loser) {
    // kNoGame is passed as the turn, which only a NoLegalMove draw would read, and none is set
    // here.
    return gameOverText(GameEnd{loser, DrawReason::None}, kNoGame);
}

char columnLetter(int x) {
    // 0 gives 'A' and 7 gives 'H'.
    return static_cast<char>('A' + x);
}

std::string squareName(int x, int y) {
    // Rows are shown counted from 1: (4, 6) is "E:7".
    return std::string(1, columnLetter(x)) + ":" + std::to_string(y + 1);
}

std::string pieceName(int code) {
    // Index 0 gives "Empty", and white codes map down by kWhite. Any other code gives an empty
    // name, which callers read as no piece rule.
    static const char* const names[] = {"Empty", "Rook", "Knight", "Bishop", "Queen", "King", "Pawn"};
    if (code >= 0 && code <= kPawn)
        return names[code];
    if (code >= kRook + kWhite && code <= kPawn + kWhite)
        return names[code - kWhite];
    return {};
}

std::string lastMoveText(const MadeMove& made, const std::string& mode) {
    std::string text;
    if (isWhite(made.piece))
        text = "White moved ";
    else if (isBlack(made.piece))
        text = mode == kModePC ? "CPU moved " : "Black moved ";
    else
        text = "Moved ";
    // Empty names and the empty square are left out. Example: a white knight moving from (6, 7) to
    // (5, 5) and taking a black pawn reads "White moved Knight G:8 to F:6, took Pawn".
    if (const std::string piece = pieceName(made.piece); !piece.empty() && made.piece != kEmpty)
        text += piece + " ";
    const Move& m = made.move;
    text += squareName(m.x1, m.y1) + " to " + squareName(m.x2, m.y2);
    if (const std::string taken = pieceName(made.taken); !taken.empty() && made.taken != kEmpty)
        text += ", took " + taken;
    return text;
}

int squareAt(int pixel) {
    // Integer division truncates toward zero, so pixels -1 to -47 give 0 and pass through; the
    // clamp handles the rest. Example: pixel 100 is square 2, and pixel 385 on the rim is square
    // 7.
    const int s = pixel / kSquareSize;
    return s < 0 ? 0 : (s > 7 ? 7 : s);
}

void ChessGame::LogMove(int x1, int y1, int x2, int y2) {
    // Rows are logged counted from 0, unlike squareName. Every attempt is logged, because MakeMove
    // calls this before it checks the move.
    MoveLog += columnLetter(x1);
    MoveLog += ":" + std::to_string(y1) + " to ";
    MoveLog += columnLetter(x2);
    MoveLog += ":" + std::to_string(y2) + "\r\n";
}

MoveOutcome ChessGame::MakeMove(int x1, int y1, int x2, int y2) {
    LogMove(x1, y1, x2, y2);
    // In edit-game mode a move skips both the rules and the end-of-game check.
    const bool free = GameMode == kModeEditGame;
    MoveOutcome out;
    if (free || CheckMove(ChessBoard, x1, y1, x2, y2)) {
        // The moving piece and the taken code are recorded before the board changes.
        LastMove = MadeMove{{x1, y1, x2, y2}, ChessBoard(x1, y1), ChessBoard(x2, y2)};
        ChessBoard(x2, y2) = ChessBoard(x1, y1);
        ChessBoard(x1, y1) = kEmpty;
        PieceSelected = false;
        // Any turn value other than black's passes the move to black.
        PlayerTurn = PlayerTurn == kBlackTurn ? kWhiteTurn : kBlackTurn;
        out.made = true;
    }
    if (!free)
        static_cast<GameEnd&>(out) = gameEnd();
    return out;
}

void ChessGame::InitiateNewGame() {
    // GameMode is kept; only the board, the turn and the last move are reset.
    ChessBoard = Board::startPosition();
    PlayerTurn = kWhiteTurn;
    LastMove.reset();
}

void ChessGame::ClearChessGame() {
    GameMode.clear();
    PlayerTurn = kNoGame;
    ChessBoard = Board{};
    LastMove.reset();
}

void ChessGame::answerGameOver(bool playAgain) {
    if (playAgain)
        InitiateNewGame();
    else
        ClearChessGame();
}

Loser ChessGame::CheckChessGameOver() const {
    // A missing king is a loss, and with both kings missing white is reported. White's checkmate
    // is tested before black's.
    if (!kingSquare(ChessBoard, true))
        return Loser::White;
    if (!kingSquare(ChessBoard, false))
        return Loser::Black;
    if (checkWithoutAnswer(ChessBoard, kWhiteTurn))
        return Loser::White;
    if (checkWithoutAnswer(ChessBoard, kBlackTurn))
        return Loser::Black;
    return Loser::None;
}

DrawReason ChessGame::drawReason() const {
    // No draw is reported outside a game.
    if (PlayerTurn != kWhiteTurn && PlayerTurn != kBlackTurn)
        return DrawReason::None;
    if (const DrawReason material = drawnByMaterial(ChessBoard); material != DrawReason::None)
        return material;
    // Stalemate means not in check with no legal move. Material is tested first, so a board with
    // bare kings reports BareKings.
    if (!kingInCheck(ChessBoard, PlayerTurn) && !hasLegalMove(ChessBoard, PlayerTurn))
        return DrawReason::NoLegalMove;
    return DrawReason::None;
}

GameEnd ChessGame::gameEnd() const {
    GameEnd end;
    end.loser = CheckChessGameOver();
    // A draw is looked for only when nobody has lost.
    if (end.loser == Loser::None)
        end.draw = drawReason();
    return end;
}

std::optional<MoveOutcome> ChessGame::pressSquare(int x, int y) {
    // Clamped so a press outside 0 to 7 lands on the nearest edge square.
    CurX = std::clamp(x, 0, 7);
    CurY = std::clamp(y, 0, 7);
    // Three cases. Pressing the selected square again drops the selection. With nothing selected,
    // a piece of the side to move is picked up. With a selection, any other square is the target
    // of a move, and the selection is dropped even when the move is refused. Only that last case
    // returns an outcome.
    if (PieceSelected && CurX == SelX && CurY == SelY) {
        PieceSelected = false;
    } else if (!PieceSelected && belongsToTurn(ChessBoard(CurX, CurY), PlayerTurn)) {
        SelX = CurX;
        SelY = CurY;
        PieceSelected = true;
    } else if (PieceSelected) {
        const MoveOutcome out = MakeMove(SelX, SelY, CurX, CurY);
        PieceSelected = false;
        return out;
    }
    return std::nullopt;
}

std::optional<MoveOutcome> ChessGame::boardMouseDown(int px, int py) {
    return pressSquare(squareAt(px), squareAt(py));
}

void ChessGame::boardMouseMove(int px, int py) {
    // Hovering only moves the cursor that the status line reports; nothing is selected.
    CurX = squareAt(px);
    CurY = squareAt(py);
}

ChessStatus ShowChessStatus(const ChessGame& g, const std::optional<GameEnd>& over) {
    static constexpr const char* kEnd = "\r\n";
    ChessStatus s;
    const std::string& mode = g.GameMode;
    const char* modeLine = nullptr;
    if (mode == kModePP)
        modeLine = "Offline Two Player Mode";
    else if (mode == kModePC)
        modeLine = "Offline Playing CPU Mode";
    else if (mode == kModeCC)
        modeLine = "CPU vs CPU Mode";
    else if (mode == "Client")
        modeLine = "Online Client Mode";
    else if (mode == "Server")
        modeLine = "Online Server Mode";
    else if (mode == kModeEdit)
        modeLine = "Board Editing Mode";
    else if (mode.empty())
        modeLine = "Rookwell Mark III";
    // A mode not in the list writes no mode line.
    if (modeLine)
        s.text = std::string(modeLine) + kEnd;

    // Whenever a game is on, the side to move, in every mode in which pieces are moved but Board Editing Mode,
    // where a board is edited rather than played; once the game is over, how it ended.
    const Board& b = g.ChessBoard;
    if (over && over->ended()) {
        s.text += gameEndText(*over, g.PlayerTurn);
    } else if (!mode.empty() && mode != kModeEdit && (g.PlayerTurn == kWhiteTurn || g.PlayerTurn == kBlackTurn)) {
        const bool white = g.PlayerTurn == kWhiteTurn;
        const std::string side = white ? "White" : (mode == kModePC ? "CPU" : "Black");
        const bool computerPlays = mode == kModeCC || (mode == kModePC && !white);
        // "has no legal move" is shown only for a side the computer plays; a side a person plays
        // always reads "Waiting for ...".
        if (computerPlays && !hasLegalMove(b, g.PlayerTurn))
            s.text += side + " has no legal move";
        else
            s.text += "Waiting for " + side;
    }
    if (g.LastMove)
        s.text += kEnd + lastMoveText(*g.LastMove, mode);

    if (g.PieceSelected) {
        const std::string line = pieceName(b(g.SelX, g.SelY)) + " at " + squareName(g.SelX, g.SelY) + " To " +
                                 squareName(g.CurX, g.CurY) + " (" + pieceName(b(g.CurX, g.CurY)) + ")";
        s.text += kEnd + line;
        s.tooltip = line;
        // The legality line and the "[Legal]" tooltip follow CheckMove from the selected piece to
        // the square under the cursor. Example: "Knight at G:8 To F:6 (Empty)" followed by "~Move
        // Legal~".
        if (CheckMove(b, g.SelX, g.SelY, g.CurX, g.CurY)) {
            s.text += std::string(kEnd) + "~Move Legal~";
            s.tooltip = "[Legal] " + line;
        }
    } else {
        const int code = b(g.CurX, g.CurY);
        const std::string words = pieceName(code) + " at " + squareName(g.CurX, g.CurY);
        s.text += kEnd + words;
        if (isBlack(code))
            s.tooltip = "Black " + words;
        else if (isWhite(code))
            s.tooltip = "White " + words;
        else if (code == kEmpty)
            s.tooltip = words;
    }
    return s;
}

} // namespace chess
