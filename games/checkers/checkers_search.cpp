// SPDX-License-Identifier: GPL-3.0-or-later
#include "checkers_search.h"

#include "platform/random.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace checkers {

// Steps and slides are written as two 8-byte words (GenerateStates), which needs this layout.
static_assert(std::endian::native == std::endian::little);
static_assert(offsetof(SearchNode, Score) == 8 && offsetof(SearchNode, Depth) == 10 &&
              offsetof(SearchNode, piece) == 12 && offsetof(SearchNode, to) == 13 && offsetof(SearchNode, flags) == 15);

namespace {

// The board as cells: the dark squares numbered as bits of a 64-bit word, two rows to eleven bits (the eleventh a
// gap), moved up by a margin of eight. The four diagonal neighbours of a cell are 5 and 6 cells above and below
// it; a step off the board lands in a gap, the margin or the cells past the last row, which all hold a border, so
// a walk stops at the edge without a coordinate test, and the bit of a cell is its number less the margin.
constexpr int Margin = 8;
constexpr int CellCount = 80;
constexpr std::uint8_t Border = 255;
// Directions 1..4: up and right, down and right, down and left, up and left.
constexpr std::array<int, 5> CellStep{0, -5, 6, 5, -6};
// The same by the bits of a man's moves: bit 2d - 2 a jump in direction d, bit 2d - 1 a step.
constexpr std::array<int, 8> SeriesStep{-5, -5, 6, 6, 5, 5, -6, -6};

constexpr int EvalMaterial = 63;
constexpr int EvalBonus = 13;
constexpr std::size_t evalIndex(int own, int opp, int bonus) {
    return static_cast<std::size_t>((own * EvalMaterial + opp) * EvalBonus + bonus + 6);
}

struct Tables {
    std::array<std::uint8_t, CellCount> cellToSquare{};
    std::array<std::uint8_t, 100> squareToCell{};
    std::array<std::array<bool, CellCount>, 3> crown{}; // crown[player][cell]
    // The bonus of a man: +1 for one of the scored side's on row 1, -1 for an opposing man on row 10.
    std::array<std::array<std::int8_t, CellCount>, 2> bonus{}; // bonus[isScoredSide][cell]
    // How a plain step of a man on a cell changes the score: 0 not at all, 1 it leaves a square with a bonus of
    // its side, 2 it is crowned. A man never steps onto a square with a bonus of its own side: those lie behind it
    // or on its crowning row. stepKind[player][isScoredSide][cell].
    std::array<std::array<std::array<std::uint8_t, CellCount>, 2>, 3> stepKind{};
    // [own][opp][bonus + 6]: material 0..60 and bonus -5..5 occur; the margin covers a crowning or a man leaving its
    // back row worked out ahead for a position where it cannot happen.
    std::vector<std::int16_t> eval;
    std::array<std::int16_t, 256> terminal{};
    std::uint64_t validBits = 0; // the bits of the dark squares
    // A man's moves for one side and one scoring: what a piece adds to the place in the score table (own * 819 +
    // opp * 13 + bonus), material and bonus together, and what its landing square makes of a jump's node.
    // manJumps[player][isScoredSide].
    struct ManJumps {
        std::array<std::int16_t, CellCount> man{};       // a man of the side on the cell
        std::array<std::int16_t, CellCount> land{};      // the side's man after landing there, crowned on its last row
        std::array<std::int16_t, CellCount> victimMan{}; // an opposing man on the cell
        std::int16_t victimKing = 0;                     // an opposing king anywhere
        std::array<std::uint64_t, CellCount> landWord{}; // destination and king flag of the node's second word
        std::array<std::uint64_t, CellCount> ways{};     // the free squares it could go on to (all four when crowned)
        std::array<std::uint64_t, CellCount> bit{};      // the bit of a cell, none off the board
        std::array<int, 2> ahead{};                      // the directions of its steps
    };
    std::array<std::array<ManJumps, 2>, 3> manJumps{};
    // The squares around a cell, as bits: its four neighbours and the four squares beyond them.
    struct Reach {
        std::uint64_t around = 0, beyond = 0;
    };
    std::array<Reach, CellCount> reach{};
    // The eight squares around and beyond a cell, rotated to bits 0..24 (beyond in directions 4 and 1 at 0 and 2,
    // around at 6, 7, 17 and 18, beyond in directions 3 and 2 at 22 and 24), multiplied by JumpMagic give a
    // distinct top byte for each pattern (magicGathers); jumpDirs holds the directions a man can take in for it,
    // direction d as bit 2d - 2 (bit 2d - 1 stands for a step that way: SeriesStep).
    // spread() puts the eight bits of a pattern at their places in the rotated word.
    static constexpr std::array<int, 8> PatternBit{0, 2, 6, 7, 17, 18, 22, 24};
    static constexpr std::uint64_t JumpMagic = 0x0300181800000000;
    static constexpr std::uint64_t spread(unsigned pattern) {
        std::uint64_t near = 0;
        for (int k = 0; k < 8; ++k)
            if ((pattern >> k) & 1)
                near |= std::uint64_t{1} << PatternBit[static_cast<std::size_t>(k)];
        return near;
    }
    static constexpr bool magicGathers() {
        std::array<bool, 256> seen{};
        for (unsigned pattern = 0; pattern < 256; ++pattern) {
            const std::size_t byte = (spread(pattern) * JumpMagic) >> 56;
            if (seen[byte])
                return false;
            seen[byte] = true;
        }
        return true;
    }
    std::array<std::uint8_t, 256> jumpDirs{};

    Tables() {
        cellToSquare.fill(OffBoard);
        for (int s = 0; s < 100; ++s) {
            const int c = s % 10, r = s / 10;
            if ((c + r) % 2 == 0) {
                // A light square is given a border cell, which no move ever reaches, so a piece put there by
                // mistake harms nothing.
                squareToCell[s] = CellCount - 1;
                continue;
            }
            const int cell = Margin + (r / 2) * 11 + (r % 2) * 5 + c / 2;
            squareToCell[s] = static_cast<std::uint8_t>(cell);
            cellToSquare[cell] = static_cast<std::uint8_t>(s);
            validBits |= std::uint64_t{1} << (cell - Margin);
            crown[1][cell] = r == 0;
            crown[2][cell] = r == 9;
            bonus[1][cell] = s <= 9 ? 1 : 0;
            bonus[0][cell] = s >= 90 && s <= 98 ? -1 : 0;
        }
        for (int player = 1; player <= 2; ++player)
            for (int scored = 0; scored <= 1; ++scored)
                for (int s = 0; s < 100; ++s) {
                    const int cell = squareToCell[s], y = s / 10 + 1;
                    if (cellToSquare[cell] != s)
                        continue;
                    stepKind[player][scored][cell] = (player == 1 ? y == 2 : y == 9) ? 2
                                                     : bonus[scored][cell] != 0      ? 1
                                                                                     : 0;
                }
        auto bitOf = [&](int c) {
            return c >= 0 && c < CellCount && cellToSquare[c] != OffBoard ? std::uint64_t{1} << (c - Margin) : 0;
        };
        for (int cell = 0; cell < CellCount; ++cell) {
            if (cellToSquare[cell] == OffBoard)
                continue;
            Reach& r = reach[cell];
            for (int dir = 1; dir <= 4; ++dir) {
                r.around |= bitOf(cell + CellStep[dir]);
                r.beyond |= bitOf(cell + 2 * CellStep[dir]);
            }
            const std::uint64_t up = bitOf(cell - 5) | bitOf(cell - 6), down = bitOf(cell + 5) | bitOf(cell + 6);
            for (int player = 1; player <= 2; ++player) {
                const bool crowned = crown[player][cell];
                for (int scored = 0; scored <= 1; ++scored) {
                    const int mine = scored ? EvalMaterial * EvalBonus : EvalBonus;
                    const int theirs = scored ? EvalBonus : EvalMaterial * EvalBonus;
                    ManJumps& m = manJumps[player][scored];
                    m.man[cell] = static_cast<std::int16_t>(mine + bonus[scored][cell]);
                    m.land[cell] = static_cast<std::int16_t>(crowned ? 3 * mine : mine + bonus[scored][cell]);
                    m.victimMan[cell] = static_cast<std::int16_t>(theirs + bonus[!scored][cell]);
                    m.victimKing = static_cast<std::int16_t>(3 * theirs);
                    m.landWord[cell] =
                        (static_cast<std::uint64_t>(cell) << 40) | (static_cast<std::uint64_t>(crowned) << 56);
                    m.ways[cell] = crowned ? up | down : player == 1 ? up : down;
                    m.bit[cell] = bitOf(cell);
                    m.ahead = player == 1 ? std::array<int, 2>{1, 4} : std::array<int, 2>{2, 3};
                }
            }
        }
        for (unsigned pattern = 0; pattern < 256; ++pattern) {
            const std::uint64_t near = spread(pattern);
            auto has = [&](int bit) { return ((near >> bit) & 1) != 0; };
            const unsigned dirs = (has(7) && has(2) ? 1u : 0u) | (has(18) && has(24) ? 4u : 0u) |
                                  (has(17) && has(22) ? 16u : 0u) | (has(6) && has(0) ? 64u : 0u);
            jumpDirs[(near * JumpMagic) >> 56] = static_cast<std::uint8_t>(dirs);
        }
        eval.resize(EvalMaterial * EvalMaterial * EvalBonus);
        for (int own = 0; own < EvalMaterial; ++own)
            for (int opp = 0; opp < EvalMaterial; ++opp)
                for (int b = -6; b <= 6; ++b) {
                    // The same double-precision expression as the static evaluation, so that both agree exactly.
                    const double v = opp == 0 ? 32767.0 : std::floor(static_cast<double>(own) / opp * 100 + b);
                    eval[evalIndex(own, opp, b)] = static_cast<std::int16_t>(v);
                }
        for (int d = 1; d < 256; ++d) {
            // nearbyint rounds half to even in the default rounding mode.
            const double v = d % 2 == 1 ? 1000.0 / (-1 - d) : 1000.0 / (d - 1);
            terminal[d] = static_cast<std::int16_t>(std::nearbyint(v));
        }
    }
};

static_assert(Tables::magicGathers());

// Built when the program loads; no search runs before that.
const Tables kTables;

inline const Tables& tables() {
    return kTables;
}

inline bool isKingBit(std::uint64_t kings, int piece) {
    return (kings >> piece) & 1u;
}

} // namespace

struct SearchTree::Work {
    std::array<std::uint8_t, 41> sq{};           // cell of each piece, 0 when captured
    std::array<std::uint8_t, CellCount> board{}; // piece on each cell, 0 empty, Border off the board
    std::uint64_t kings = 0;                     // bit i: piece i is a king
    int own = 0, opp = 0, bonus = 0;             // material and bonus of the scored side
    std::array<int, 3> live{};                   // live pieces of each side
    std::array<std::uint64_t, 3> occ{};          // the squares of each side's pieces, as bits
    std::uint64_t liveMask = 0;                  // bit i: piece i is on the board
};

struct SearchTree::Expansion {
    Work& w;
    std::uint32_t index;                    // the node expanded
    int depth;                              // its depth
    int player;                             // the side to move there
    std::array<std::uint64_t, 3> stepWords; // score words of a step: no change, leaving a bonus square, crowned
    std::int16_t same;                      // the score of a move that changes nothing scored
    SearchNode* out;                        // where the next step or slide goes
};

// What the capture series of one man share, and the standing after each jump of the one being followed.
struct SearchTree::ManSeries {
    const Tables::ManJumps* m;
    const std::uint8_t* board; // the pieces on the cells (those of the other side are read)
    std::uint64_t kings;       // the pieces that are kings, as piece bits
    std::uint64_t parent;      // the node expanded
    std::uint64_t lastTake;    // the pieces taken by a jump that takes the last opposing piece
    std::uint64_t terminal;    // the status and score of its node
    SearchNode* nodes;         // the node store
    SearchNode* end;           // the node limit
    std::uint64_t stepWord;    // the second word of the man's steps but the destination
    struct Standing {
        std::uint64_t theirs, empty, links;
        std::uint64_t word;   // the node's second word without destination, piece taken, status and score
        std::ptrdiff_t score; // the place in the score table less what the man itself adds there
        int cell;
        unsigned dirs; // the jumps from here still to be made (and from the first, the steps), as jumpDirs
    };
    std::array<Standing, PieceCount / 2 + 1> stack;
};

// The moves of one side's pieces in the position of a node, as the nodes' second words without depth and score, in
// piece order. The children of that node differ from it by one step or slide of the other side, which leaves most of
// these moves as they are: only the men next to the two squares it changed, those that can take now, and the kings
// and takers whose moves depend on either square need to be looked at again. The kept moves are made once more as
// whole second words for each way a child's move changed the score (Kind), and most of a child's children are
// copies of those with only the links filled in.
struct SearchTree::SiblingMoves {
    static constexpr std::size_t Moves = 20 * 21 + 4;
    // The kings and the men that can take. Those whose moves fit keep them (kept), with the squares that decide them
    // (region): while a child's move changes none of those squares, the piece moves there as here. The others
    // (series) are expanded in full in every child.
    std::uint64_t kept = 0, series = 0, keptSquares = 0, keptRegion = 0;
    std::uint64_t kings = 0;   // the side's kings, as piece bits
    std::uint64_t chained = 0; // the kept pieces with a capture that goes on: their runs hold whole series
    std::array<std::uint64_t, 41> region{};
    std::array<std::uint16_t, 42> start{}; // the first move of each piece; start[p + 1] ends its moves
    // Up to 21 moves for each of 20 pieces (17 slides and 4 captures of a king), and room for the four written at
    // once past the last. Bits 0..1 say how a move is scored: one of the three step scores, or (3) a capture, whose
    // score is in capture[].
    std::array<std::uint64_t, Moves> move{};
    // A capture's place in the score table less the node's, or Terminal for a capture that takes the last piece.
    std::array<std::int32_t, Moves> capture{};
    // For a further jump of a series, how many moves back the jump before it is (0 for the others).
    std::array<std::uint16_t, Moves> back{};
    // At most this many moves are kept, so that an expansion made from them stays within the store's spare room.
    static constexpr std::size_t Kept = 360;
    static constexpr std::int32_t Terminal = INT32_MIN;
    // The node's position (kept in its slot while its children are expanded) and its squares as bits.
    Work* w = nullptr;
    std::uint64_t mine = 0, theirs = 0, empty = 0;
    int player = 0;                         // the side whose moves these are
    int last = 0;                           // its last piece
    bool scored = false;                    // whether it is the side the scores are given for
    int liveOpp = 0;                        // the other side's pieces on the board
    std::size_t eval = 0;                   // where the node's score stands in the score table
    std::uint64_t depthWord = 0;            // the depth of the children's moves, in place in the second word
    std::uint64_t terminalWord = 0;         // the score of a capture that takes the other side's last piece
    int ahead1 = 0, ahead2 = 0;             // the steps forward for a man of the side
    const std::uint8_t* stepKind = nullptr; // the kind of a man's step of the side, by cell (stepWords)
    // A child differs from the node's score by the move that leads to it: a slide or a plain step leaves it (kind
    // 0), a man leaving a square with a bonus of its side changes the bonus (1), a crowning the material (2).
    const std::uint8_t* moverKind = nullptr;   // the kind of a man's step of the other side, by cell
    std::array<std::ptrdiff_t, 3> kindDelta{}; // how each kind moves the place in the score table
    std::array<std::ptrdiff_t, 3> stepDelta{}; // the same for a step of the side itself (stepWords)
    unsigned built = 0;                        // bit k: the words of kind k are made
    // What the move of a child changed on the kept position while one of its pieces is expanded there.
    struct Undo {
        std::uint64_t kings, occ;
        int own, opp, bonus;
        int piece, from, to, owner;
    } undo{};
    struct Kind {
        std::array<std::uint64_t, 3> words;  // the three step scores of a child of this kind, with the depth
        std::array<std::uint64_t, 3> scores; // the same without the depth
        std::ptrdiff_t eval;                 // the child's place in the score table
        std::int16_t same;                   // the score of a move that changes nothing scored
        // The kept moves as whole second words (depth, score, piece, to, flags).
        std::array<std::uint64_t, Moves> rest;
    };
    std::array<Kind, 3> kinds{};
    // What the capture series of the side's men share in the children, but for the kings and the node expanded.
    ManSeries walk{};
};

namespace {
inline std::uint64_t squareBit(int cell) {
    return std::uint64_t{1} << (cell - Margin);
}
// The bit of a cell, which may lie up to a row off either end of the board: those fall on bits no square uses.
inline std::uint64_t cellBit(int cell) {
    return std::rotl(std::uint64_t{1}, cell - Margin);
}
// The squares that decide what a man on `cell` can do, where `theirs` holds the other side's pieces: its four
// neighbours, and beyond each neighbour of the other side the square it would land on.
inline std::uint64_t around(int cell, std::uint64_t theirs, std::uint64_t valid) {
    const std::uint64_t m = squareBit(cell);
    const std::uint64_t near = (m << 5) | (m << 6) | (m >> 5) | (m >> 6);
    const std::uint64_t beyond = ((m << 10) & (theirs << 5)) | ((m << 12) & (theirs << 6)) |
                                 ((m >> 10) & (theirs >> 5)) | ((m >> 12) & (theirs >> 6));
    return (near | beyond) & valid;
}
// Bits 1..20 for player 1's pieces, 21..40 for player 2's.
inline std::uint64_t pieceBits(int player) {
    return player == 1 ? (std::uint64_t{1} << 21) - 2
                       : ((std::uint64_t{1} << 41) - 1) & ~((std::uint64_t{1} << 21) - 1);
}
} // namespace

int TerminalScore(int depth) {
    if (depth < 0 || depth > 255)
        return 0;
    return tables().terminal[depth];
}

int EvaluateState(const PackedState& state, int me) {
    int own = 0, opp = 0, bonus = 0;
    for (int i = 1; i <= PieceCount; ++i) {
        const int s = state[2 * (i - 1)];
        if (s == OffBoard)
            continue;
        const bool king = state[2 * (i - 1) + 1] != 0;
        if (ownerOfPiece(i) == me) {
            own += king ? 3 : 1;
            if (!king && s <= 9)
                bonus += 1;
        } else {
            opp += king ? 3 : 1;
            if (!king && s >= 90 && s <= 98)
                bonus -= 1;
        }
    }
    if (opp == 0)
        return 32767; // never asked for: a position without opposing pieces is scored as the end of the game
    return static_cast<int>(std::floor(static_cast<double>(own) / opp * 100 + bonus));
}

SearchTree::SearchTree(std::uint32_t nodeLimit) : wanted_(std::max<std::uint32_t>(nodeLimit, 1)) {}

SearchTree::~SearchTree() = default;

void SearchTree::setNodeLimit(std::uint32_t nodeLimit) {
    wanted_ = std::max<std::uint32_t>(nodeLimit, 1);
}

void SearchTree::trim(std::size_t keepBytes) {
    if (bytesUsed() > keepBytes)
        store_.release(keepBytes);
    highWater_ = std::min(bytesUsed(), keepBytes) / sizeof(SearchNode);
    next_ = nodes_;
}

void SearchTree::allocate() {
    if (store_.data() && capacity_ >= wanted_)
        return;
    store_ = platform::ReservedMemory();
    capacity_ = 0;
    highWater_ = 0;
    // Where the system will not give as much as the limit asks, the store is as large as it will give, and the
    // search stops there as it stops at the limit.
    for (std::uint32_t n = wanted_; n != 0 && !store_.data(); n /= 2) {
        store_ = platform::ReservedMemory((static_cast<std::size_t>(n) + Spare) * sizeof(SearchNode));
        capacity_ = store_.data() ? n : 0;
    }
}

void SearchTree::reset(const PieceList& root, int evalPlayer) {
    const Tables& t = tables();
    highWater_ = bytesUsed() / sizeof(SearchNode);
    allocate();
    nodes_ = next_ = static_cast<SearchNode*>(store_.data());
    end_ = nodes_ + std::min(capacity_, wanted_);
    evalPlayer_ = evalPlayer;
    aborted_ = false;
    abortedIn_ = "";
    slotNode_.fill(UINT32_MAX);
    familyParent_ = UINT32_MAX;
    if (!slots_)
        slots_ = std::make_unique<std::array<Work, Slots>>();
    if (!base_)
        base_ = std::make_unique<SiblingMoves>();

    Work& w = (*slots_)[1];
    w = Work{};
    w.board.fill(Border);
    for (int s = 0; s < 100; ++s)
        if (t.cellToSquare[t.squareToCell[s]] == s)
            w.board[t.squareToCell[s]] = 0;
    for (int i = 1; i <= PieceCount; ++i) {
        const PieceRec& p = root[i];
        if (p.isKing())
            w.kings |= std::uint64_t{1} << i;
        // A piece off the board, or on a light square where no piece stands, is not on the board.
        if (p.Square < 0 || p.Square > 99 || t.cellToSquare[t.squareToCell[p.Square]] != p.Square)
            continue;
        const int cell = t.squareToCell[p.Square];
        w.sq[i] = static_cast<std::uint8_t>(cell);
        w.board[cell] = static_cast<std::uint8_t>(i);
        w.live[ownerOfPiece(i)] += 1;
        w.occ[ownerOfPiece(i)] |= squareBit(cell);
        w.liveMask |= std::uint64_t{1} << i;
        const bool scored = ownerOfPiece(i) == evalPlayer;
        (scored ? w.own : w.opp) += p.isKing() ? 3 : 1;
        if (!p.isKing())
            w.bonus += t.bonus[scored][cell];
    }
    slotNode_[1] = 0;

    SearchNode* root0 = append("");
    if (!root0)
        return; // no memory at all: the tree stays empty and aborted
    *root0 = SearchNode{};
    root0->Depth = 1;
}

int SearchTree::score(int own, int opp, int bonus) const {
    return tables().eval[evalIndex(own, opp, bonus)];
}

void SearchTree::apply(Work& w, const SearchNode& n) const {
    const Tables& t = tables();
    const int i = n.piece;
    if (n.taken != 0) {
        const int c = n.taken;
        const int cp = w.sq[c];
        const bool ck = isKingBit(w.kings, c);
        const bool scored = ownerOfPiece(c) == evalPlayer_;
        (scored ? w.own : w.opp) -= ck ? 3 : 1;
        if (!ck)
            w.bonus -= t.bonus[scored][cp];
        w.board[cp] = 0;
        w.sq[c] = 0;
        w.live[ownerOfPiece(c)] -= 1;
        w.occ[ownerOfPiece(c)] &= ~squareBit(cp);
        w.liveMask &= ~(std::uint64_t{1} << c);
    }
    const int from = w.sq[i];
    const bool wasKing = isKingBit(w.kings, i);
    const bool king = n.flags & 1;
    const bool scored = ownerOfPiece(i) == evalPlayer_;
    if (!wasKing)
        w.bonus -= t.bonus[scored][from];
    if (!king)
        w.bonus += t.bonus[scored][n.to];
    (scored ? w.own : w.opp) += (king ? 3 : 1) - (wasKing ? 3 : 1);
    w.board[from] = 0;
    w.board[n.to] = static_cast<std::uint8_t>(i);
    w.sq[i] = n.to;
    w.occ[ownerOfPiece(i)] ^= squareBit(from) | squareBit(n.to);
    if (king)
        w.kings |= std::uint64_t{1} << i;
    else
        w.kings &= ~(std::uint64_t{1} << i);
}

SearchTree::Work& SearchTree::ensure(std::uint32_t index, int slot) {
    if (slotNode_[slot] == index)
        return (*slots_)[slot];
    const SearchNode& n = node(index);
    if (n.ChainPrev != 0)
        ensure(n.ChainPrev, slot);
    else
        (*slots_)[slot] = ensure(n.Parent, slot - 1);
    apply((*slots_)[slot], n);
    slotNode_[slot] = index;
    return (*slots_)[slot];
}

PackedState SearchTree::position(std::uint32_t i) const {
    std::vector<std::uint32_t> path;
    while (i != 0) {
        path.push_back(i);
        const SearchNode& n = node(i);
        i = n.ChainPrev != 0 ? n.ChainPrev : n.Parent;
    }
    Work w = (*slots_)[1]; // the root never leaves slot 1
    for (auto it = path.rbegin(); it != path.rend(); ++it)
        apply(w, node(*it));
    PackedState s{};
    for (int p = 1; p <= PieceCount; ++p) {
        s[2 * (p - 1)] = w.sq[p] ? tables().cellToSquare[w.sq[p]] : static_cast<std::uint8_t>(OffBoard);
        s[2 * (p - 1) + 1] = isKingBit(w.kings, p) ? 255 : 0;
    }
    return s;
}

int SearchTree::destinationSquare(std::uint32_t i) const {
    return tables().cellToSquare[node(i).to];
}

namespace {
// The directions (bits 1..4) in which the piece on `bit` can take one of `theirs`.
inline unsigned takeDirections(std::uint64_t bit, std::uint64_t theirs, std::uint64_t empty) {
    return static_cast<unsigned>(((bit >> 5) & theirs & (empty << 5)) != 0) << 1 |
           static_cast<unsigned>(((bit << 6) & theirs & (empty >> 6)) != 0) << 2 |
           static_cast<unsigned>(((bit << 5) & theirs & (empty >> 5)) != 0) << 3 |
           static_cast<unsigned>(((bit >> 6) & theirs & (empty << 6)) != 0) << 4;
}
// The pieces among `theirs` next to `bit` with a free square beyond them.
inline std::uint64_t takeable(std::uint64_t bit, std::uint64_t theirs, std::uint64_t empty) {
    return ((bit >> 5) & theirs & (empty << 5)) | ((bit << 6) & theirs & (empty >> 6)) |
           ((bit << 5) & theirs & (empty >> 5)) | ((bit >> 6) & theirs & (empty << 6));
}
// A node as its two 8-byte halves: the links (Parent, ChainPrev), then Score, Depth, Status, piece, to, taken and
// flags. Nodes are written whole this way.
inline void putNode(SearchNode* n, std::uint64_t links, std::uint64_t rest) {
    const std::uint64_t words[2] = {links, rest};
    std::memcpy(static_cast<void*>(n), words, sizeof words);
}
inline std::uint64_t scoreWord(std::int16_t value) {
    return static_cast<std::uint16_t>(value);
}
constexpr std::uint64_t KingWord = std::uint64_t{1} << 56;
inline std::uint64_t toWord(int cell) {
    return static_cast<std::uint64_t>(cell) << 40;
}
} // namespace

// The jump from `at` over the piece `victim` on the cell `over` to `land`, the piece a king afterwards when
// `newKing`: the same changes as making the move on the position.
inline SearchTree::Standing SearchTree::afterJump(const Series& f, const Standing& at, int over, int victim, int land,
                                                  bool newKing) const {
    const Tables& t = tables();
    const std::uint64_t overBit = squareBit(over), landBit = squareBit(land);
    Standing next{at.theirs & ~overBit,
                  (at.empty | overBit | squareBit(at.cell)) & ~landBit,
                  land,
                  newKing,
                  at.own,
                  at.opp,
                  at.bonus,
                  at.liveOpp - 1};
    const bool victimKing = isKingBit(f.w.kings, victim);
    (f.scored ? next.opp : next.own) -= victimKing ? 3 : 1;
    if (!victimKing)
        next.bonus -= t.bonus[!f.scored][static_cast<std::size_t>(over)];
    if (!at.king)
        next.bonus -= t.bonus[f.scored][static_cast<std::size_t>(at.cell)];
    if (!newKing)
        next.bonus += t.bonus[f.scored][static_cast<std::size_t>(land)];
    (f.scored ? next.own : next.opp) += (newKing ? 3 : 1) - (at.king ? 3 : 1);
    return next;
}

void SearchTree::GenerateMultiStates(const Series& f, const Standing& at, std::uint32_t index, int captures) {
    const Tables& t = tables();
    const std::uint64_t links = f.parent | static_cast<std::uint64_t>(index) << 32;
    const std::uint64_t word = static_cast<std::uint64_t>(f.depth) << 16 | static_cast<std::uint64_t>(f.piece) << 32 |
                               static_cast<std::uint64_t>((captures + 1) << 1) << 56;
    for (unsigned dirs = takeDirections(squareBit(at.cell), at.theirs, at.empty); dirs != 0; dirs &= dirs - 1) {
        const int dir = std::countr_zero(dirs);
        const int over = at.cell + CellStep[static_cast<std::size_t>(dir)];
        const int land = over + CellStep[static_cast<std::size_t>(dir)];
        const int victim = f.w.board[static_cast<std::size_t>(over)];
        if (next_ >= end_) [[unlikely]] {
            aborted_ = true;
            abortedIn_ = "GenerateMultiStates";
            return;
        }
        SearchNode* const n = next_++;
        const bool newKing = f.wasKing || t.crown[static_cast<std::size_t>(f.player)][static_cast<std::size_t>(land)];
        const std::uint64_t jumpWord =
            word | toWord(land) | static_cast<std::uint64_t>(victim) << 48 | static_cast<std::uint64_t>(newKing) << 56;
        if (at.liveOpp == 1) {
            putNode(n, links,
                    jumpWord | std::uint64_t{1} << 24 | scoreWord(t.terminal[static_cast<std::size_t>(f.depth)]));
            continue;
        }
        const Standing after = afterJump(f, at, over, victim, land, newKing);
        const std::uint64_t value = scoreWord(static_cast<std::int16_t>(score(after.own, after.opp, after.bonus)));
        const std::uint64_t landBit = squareBit(land);
        if (takeable(landBit, after.theirs, after.empty) != 0) {
            putNode(n, links, jumpWord | value);
            GenerateMultiStates(f, after, indexOf(n), captures + 1);
            if (aborted_)
                return;
            continue;
        }
        // The series ends here; the piece is stuck when it has no free square to go on to.
        const std::uint64_t up = (landBit >> 5) | (landBit >> 6), down = (landBit << 5) | (landBit << 6);
        const std::uint64_t ways = newKing ? up | down : f.player == 1 ? up : down;
        const std::uint64_t stuck = (ways & after.empty) == 0 ? 2 : 0;
        putNode(n, links, jumpWord | stuck << 24 | value);
    }
}

// Whether a node of the family whose moves are kept is expanded from them: a step or a slide of the other side (only
// that leaves the side's pieces where they were) from the position kept in the parent's slot.
inline bool SearchTree::servedByFamily(const SearchNode& self, int depth, int player) const {
    return familyUsable_ && self.taken == 0 && self.ChainPrev == 0 && ownerOfPiece(self.piece) != player &&
           slotNode_[static_cast<std::size_t>(depth - 1)] == self.Parent;
}

void SearchTree::GenerateStates(std::uint32_t index, bool capturesOnly, int player) {
    // Most nodes are reached by a step or a slide of the other side from the position kept for their parent, whose
    // moves are kept for them: that case is looked at first, and all others are left to generateOther.
    const SearchNode& self = node(index);
    const int depth = self.Depth;
    if (self.Parent == familyParent_ && player == familyPlayer_ && !capturesOnly && depth != 0 && !aborted_ &&
        servedByFamily(self, depth, player)) [[likely]]
        return expandSibling(index, self);
    generateOther(index, capturesOnly, player);
}

[[gnu::noinline]] void SearchTree::generateOther(std::uint32_t index, bool capturesOnly, int player) {
    if (aborted_)
        return;
    const SearchNode& self = node(index);
    const int depth = self.Depth;
    if (depth == 0)
        return; // a pruned node is never expanded
    if (capturesOnly) {
        generate<true>(index, depth, player);
        return;
    }
    // A node reached by a step or a slide of the other side from the position kept for its parent starts from the
    // moves kept for that position, when there are any.
    if (self.Parent != familyParent_ || player != familyPlayer_) {
        if (depth < 2 || self.taken != 0 || self.ChainPrev != 0)
            return generate<false>(index, depth, player);
        // The first child of a node expanded on its own parent's position: the node's position is made in its
        // slot, where its children find it.
        if (slotNode_[static_cast<std::size_t>(depth - 1)] != self.Parent)
            ensure(self.Parent, depth - 1);
        newFamily(self, depth, player);
    }
    if (servedByFamily(self, depth, player))
        return expandSibling(index, self);
    generate<false>(index, depth, player);
}

bool SearchTree::overLimit(Expansion& x) {
    if (x.out <= end_)
        return false;
    next_ = x.out = end_;
    aborted_ = true;
    abortedIn_ = "GenerateStates";
    return true;
}

namespace {
// The directions (bits 1..4) in which a man on `cell` can take one of `theirs`, with `empty` the free squares: the
// four neighbours among `theirs` and the four squares beyond them among `empty`, brought next to each other by a
// rotation, make an eight-bit pattern, which a multiplication gathers into one byte to look up.
inline unsigned jumpDirections(int cell, std::uint64_t theirs, std::uint64_t empty) {
    const Tables& t = tables();
    const Tables::Reach& r = t.reach[static_cast<std::size_t>(cell)];
    const std::uint64_t near = std::rotr((theirs & r.around) | (empty & r.beyond), cell - Margin - 12);
    return t.jumpDirs[static_cast<std::size_t>((near * Tables::JumpMagic) >> 56)];
}
} // namespace

// The moves of a man from the standing stack[0]: its steps and its capture series, in the order of the directions.
// A series is followed depth first with the whole standing in one record per jump: the cell, the opposing pieces
// and the free squares as bits (the man's own square counts as free: no jump of it reads that square), and where in
// the score table the position stands less what the man itself adds there. A jump moves that by the worth of the
// piece taken, and its node's score adds what the man is worth where it lands. The same nodes, in the same order, as
// making the jumps on the position. Steps are written without a look at the node limit, like all steps; nothing
// when the limit stopped a jump: the node it stopped at has its links written, which tell the routine that met the
// limit (stopAtLimit). Made part of each caller, so that the loop keeps its values in registers.
[[gnu::always_inline]] inline SearchNode* SearchTree::manSeries(ManSeries& c, SearchNode* out) {
    const Tables& t = tables();
    const Tables::ManJumps* const m = c.m;
    const std::int16_t* const eval = t.eval.data();
    ManSeries::Standing* const root = c.stack.data();
    ManSeries::Standing* f = root;
    for (;;) {
        const unsigned dirs = f->dirs;
        if (dirs == 0) {
            if (f == root)
                return out;
            --f;
            continue;
        }
        f->dirs = dirs & (dirs - 1);
        const int move = std::countr_zero(dirs);
        const int step = SeriesStep[static_cast<std::size_t>(move)];
        const int over = f->cell + step, land = over + step;
        if ((move & 1) != 0) {
            // A step of the man, made before any jump.
            putNode(out++, c.parent, c.stepWord | toWord(over));
            continue;
        }
        const unsigned victim = c.board[over];
        if (out >= c.end) [[unlikely]] {
            putNode(out, f->links, 0);
            return nullptr;
        }
        const std::uint64_t nodeWord =
            f->word | m->landWord[static_cast<std::size_t>(land)] | static_cast<std::uint64_t>(victim) << 48;
        if ((f->word >> 57) == c.lastTake) [[unlikely]] {
            // The last opposing piece is taken.
            putNode(out++, f->links, nodeWord | c.terminal);
            continue;
        }
        const std::ptrdiff_t after =
            f->score - (isKingBit(c.kings, static_cast<int>(victim)) ? m->victimKing
                                                                     : m->victimMan[static_cast<std::size_t>(over)]);
        const std::uint64_t value =
            scoreWord(eval[static_cast<std::size_t>(after + m->land[static_cast<std::size_t>(land)])]);
        const std::uint64_t overBit = m->bit[static_cast<std::size_t>(over)];
        const std::uint64_t nextTheirs = f->theirs ^ overBit;
        const std::uint64_t nextEmpty = f->empty | overBit;
        const unsigned nextDirs = jumpDirections(land, nextTheirs, nextEmpty);
        if (nextDirs == 0) {
            // The series ends here; the man is stuck when it has no free square to go on to.
            const std::uint64_t stuck = (m->ways[static_cast<std::size_t>(land)] & nextEmpty) == 0 ? 2 : 0;
            putNode(out++, f->links, nodeWord | stuck << 24 | value);
            continue;
        }
        putNode(out, f->links, nodeWord | value);
        f[1] = {nextTheirs,
                nextEmpty,
                c.parent | static_cast<std::uint64_t>(out - c.nodes) << 32,
                f->word + (std::uint64_t{1} << 57),
                after,
                land,
                nextDirs};
        ++f;
        ++out;
    }
}

// The steps (unless CapturesOnly) and capture series of the man on `from`, in the order of the directions, in a
// position whose squares are `theirs` and `empty` and whose place in the score table is `eval`; `pieceWord` holds
// the depth and the piece of its nodes, `stepWord` the second word of its steps but the destination. The steps go
// into the first standing as jumpDirs has them, each next to the jump in its direction. Nothing when the node limit
// stopped them.
template <bool CapturesOnly>
inline SearchNode* SearchTree::manMoves(ManSeries& c, int from, std::uint64_t theirs, std::uint64_t empty,
                                        std::uint64_t pieceWord, std::uint64_t stepWord, std::ptrdiff_t eval,
                                        SearchNode* out) {
    const Tables::ManJumps& m = *c.m;
    const unsigned jumps = jumpDirections(from, theirs, empty);
    unsigned steps = 0;
    if (!CapturesOnly) {
        const int a0 = m.ahead[0], a1 = m.ahead[1];
        // A step in direction d is bit 2d - 1, as jumpDirs has it.
        auto stepIf = [&](int dir) {
            const int to = from + CellStep[static_cast<std::size_t>(dir)];
            return static_cast<unsigned>((empty & m.bit[static_cast<std::size_t>(to)]) != 0) << (2 * dir - 1);
        };
        steps = stepIf(a0) | stepIf(a1);
    }
    c.stepWord = stepWord;
    c.stack[0] = {theirs,
                  empty | m.bit[static_cast<std::size_t>(from)],
                  c.parent,
                  pieceWord | std::uint64_t{1} << 57,
                  eval - m.man[static_cast<std::size_t>(from)],
                  from,
                  jumps | steps};
    return manSeries(c, out);
}

// The moves of a man that can take, in a node expanded on its own position, written from `out`; false when the node
// limit stopped them. Kept out of line, so that the loops that write steps keep their values in registers.
template <bool CapturesOnly>
[[gnu::noinline]] bool SearchTree::manOnPosition(Expansion& x, int piece, SearchNode*& out) {
    const Tables& t = tables();
    const Work& w = x.w;
    const int player = x.player;
    const int s = w.sq[static_cast<std::size_t>(piece)];
    const bool scored = player == evalPlayer_;
    ManSeries c;
    c.m = &t.manJumps[static_cast<std::size_t>(player)][scored];
    c.board = w.board.data();
    c.kings = w.kings;
    c.parent = x.index;
    c.lastTake = static_cast<std::uint64_t>(w.live[static_cast<std::size_t>(3 - player)]);
    c.terminal = std::uint64_t{1} << 24 | scoreWord(t.terminal[static_cast<std::size_t>(x.depth + 1)]);
    c.nodes = nodes_;
    c.end = end_;
    const std::uint64_t pieceWord =
        (static_cast<std::uint64_t>(x.depth + 1) << 16) | (static_cast<std::uint64_t>(piece) << 32);
    const std::uint64_t theirs = w.occ[static_cast<std::size_t>(3 - player)];
    const std::uint64_t empty = ~(w.occ[1] | w.occ[2]) & t.validBits;
    SearchNode* const end = manMoves<CapturesOnly>(
        c, s, theirs, empty, pieceWord,
        pieceWord | x.stepWords[t.stepKind[static_cast<std::size_t>(player)][scored][static_cast<std::size_t>(s)]],
        static_cast<std::ptrdiff_t>(evalIndex(w.own, w.opp, w.bonus)), out);
    if (!end) [[unlikely]] {
        stopAtLimit();
        x.out = out = end_;
        return false;
    }
    out = end;
    return true;
}

void SearchTree::stopAtLimit() {
    // The node at the limit tells the routine that would have met it: the one for the further jumps of a series
    // or the one for the rest.
    abortedIn_ = end_->ChainPrev != 0 ? "GenerateMultiStates" : "GenerateStates";
    next_ = end_;
    aborted_ = true;
}

// A first jump of a king (those of men are made by manMoves). Most captures end with it: whether the piece can jump
// again from where it lands, and whether it has a free square to go on to, is read off the squares as bits, and its
// score is worked out from what it changes, without making it; a jump that can go on is followed the same way
// through the rest of its series. Written at the expansion's own pointer like the steps; false when the node limit
// stopped it. Kept out of line: captures are rarer than steps, and the loops that write steps keep more of their
// values in registers without it.
[[gnu::noinline]] bool SearchTree::firstJump(Expansion& x, int piece, int from, int victim, int land, bool king) {
    if (x.out >= end_) [[unlikely]] {
        // Room for this node was the limit's: what was written past it is dropped, and nothing more is added.
        next_ = x.out = end_;
        aborted_ = true;
        abortedIn_ = "GenerateStates";
        return false;
    }
    const Tables& t = tables();
    Work& w = x.w;
    const int player = x.player;
    const bool newKing = king || t.crown[static_cast<std::size_t>(player)][static_cast<std::size_t>(land)];
    SearchNode* const n = x.out++;
    const std::uint64_t links = x.index;
    const std::uint64_t word = static_cast<std::uint64_t>(x.depth + 1) << 16 | static_cast<std::uint64_t>(piece) << 32 |
                               toWord(land) | static_cast<std::uint64_t>(victim) << 48 |
                               static_cast<std::uint64_t>(newKing ? 3 : 2) << 56;
    if (w.live[static_cast<std::size_t>(3 - player)] == 1) [[unlikely]] {
        putNode(n, links, word | std::uint64_t{1} << 24 | scoreWord(t.terminal[static_cast<std::size_t>(x.depth + 1)]));
        return true;
    }
    // The jump is looked at on bits, as it would leave the squares, the material and the bonus.
    const bool scored = player == evalPlayer_;
    const Series f{w, piece, player, king, scored, x.index, x.depth + 1};
    const Standing at{w.occ[static_cast<std::size_t>(3 - player)],
                      ~(w.occ[1] | w.occ[2]) & t.validBits,
                      from,
                      king,
                      w.own,
                      w.opp,
                      w.bonus,
                      w.live[static_cast<std::size_t>(3 - player)]};
    const int victimCell = w.sq[static_cast<std::size_t>(victim)];
    const Standing after = afterJump(f, at, victimCell, victim, land, newKing);
    const std::uint64_t value = scoreWord(static_cast<std::int16_t>(score(after.own, after.opp, after.bonus)));
    const std::uint64_t landBit = squareBit(land);
    if (takeable(landBit, after.theirs, after.empty) != 0) [[unlikely]] {
        // It can jump again: the rest of the series follows it.
        putNode(n, links, word | value);
        next_ = x.out;
        GenerateMultiStates(f, after, indexOf(n), 1);
        x.out = next_;
        return !aborted_;
    }
    // Whether the piece has a free square to go on to.
    const std::uint64_t up = (landBit >> 5) | (landBit >> 6), down = (landBit << 5) | (landBit << 6);
    const std::uint64_t ways = newKing ? up | down : player == 1 ? up : down;
    const std::uint64_t stuck = (ways & after.empty) == 0 ? 2 : 0;
    putNode(n, links, word | stuck << 24 | value);
    return true;
}

// The moves of a king, or of a man that can take a piece, in the order of the directions; false when the node
// limit stopped the growth.
template <bool CapturesOnly> inline bool SearchTree::expandPiece(Expansion& x, int i, SearchNode*& out) {
    const Work& w = x.w;
    const std::uint8_t* const board = w.board.data();
    const int player = x.player;
    const int oppLo = firstPieceOf(3 - player), oppHi = lastPieceOf(3 - player);
    const int s = w.sq[static_cast<std::size_t>(i)];
    const std::uint64_t links = x.index;
    const std::uint64_t pieceWord = static_cast<std::uint64_t>(x.depth + 1) << 16 | static_cast<std::uint64_t>(i) << 32;
    // The pointer stays the caller's (a register) except across a jump, which may add a whole series.
    auto jump = [&](int piece, int from, int victim, int land, bool king) {
        x.out = out;
        const bool made = firstJump(x, piece, from, victim, land, king);
        out = x.out;
        return made;
    };
    if (isKingBit(w.kings, i)) {
        const std::uint64_t slideWord = pieceWord | KingWord | scoreWord(x.same);
        for (int dir = 1; dir <= 4; ++dir) {
            const int step = CellStep[dir];
            int target = s + step;
            int c;
            while ((c = board[target]) == 0) {
                if (!CapturesOnly)
                    putNode(out++, links, slideWord | toWord(target));
                target += step;
            }
            if (c >= oppLo && c <= oppHi && board[target + step] == 0 && !jump(i, s, c, target + step, true))
                return false;
        }
        return true;
    }
    return manOnPosition<CapturesOnly>(x, i, out);
}

bool SearchTree::keepSeries(const Series& f, const Standing& at, std::size_t prev, int captures, std::uint64_t& region,
                            std::size_t& n) {
    // The same jumps, in the same order, as GenerateMultiStates makes, kept as moves.
    const Tables& t = tables();
    SiblingMoves& b = *base_;
    const std::uint64_t word =
        static_cast<std::uint64_t>(f.piece) << 32 | static_cast<std::uint64_t>((captures + 1) << 1) << 56 | 3;
    for (unsigned dirs = takeDirections(squareBit(at.cell), at.theirs, at.empty); dirs != 0; dirs &= dirs - 1) {
        const int dir = std::countr_zero(dirs);
        const int over = at.cell + CellStep[static_cast<std::size_t>(dir)];
        const int land = over + CellStep[static_cast<std::size_t>(dir)];
        const int victim = f.w.board[static_cast<std::size_t>(over)];
        if (n >= SiblingMoves::Kept)
            return false;
        const std::size_t k = n++;
        b.back[k] = static_cast<std::uint16_t>(k - prev);
        const bool newKing = f.wasKing || t.crown[static_cast<std::size_t>(f.player)][static_cast<std::size_t>(land)];
        const std::uint64_t jumpWord =
            word | toWord(land) | static_cast<std::uint64_t>(victim) << 48 | static_cast<std::uint64_t>(newKing) << 56;
        region |= around(land, b.theirs, t.validBits);
        if (at.liveOpp == 1) {
            b.move[k] = jumpWord | std::uint64_t{1} << 24;
            b.capture[k] = SiblingMoves::Terminal;
            continue;
        }
        const Standing after = afterJump(f, at, over, victim, land, newKing);
        b.capture[k] =
            static_cast<std::int32_t>(evalIndex(after.own, after.opp, after.bonus)) - static_cast<std::int32_t>(b.eval);
        const std::uint64_t landBit = squareBit(land);
        if (takeable(landBit, after.theirs, after.empty) != 0) {
            b.move[k] = jumpWord;
            if (!keepSeries(f, after, k, captures + 1, region, n))
                return false;
            continue;
        }
        const std::uint64_t up = (landBit >> 5) | (landBit >> 6), down = (landBit << 5) | (landBit << 6);
        const std::uint64_t ways = newKing ? up | down : f.player == 1 ? up : down;
        const std::uint64_t stuck = (ways & after.empty) == 0 ? 2 : 0;
        b.move[k] = jumpWord | stuck << 24;
    }
    return true;
}

// Keeps the moves of `player`'s pieces in the position `w` (that of a node at depth - 1, whose children at `depth`
// are about to be expanded).
void SearchTree::buildBase(Work& w, int player, int depth) {
    const Tables& t = tables();
    SiblingMoves& b = *base_;
    const std::uint8_t* const board = w.board.data();
    const int hi = lastPieceOf(player);
    const bool scored = player == evalPlayer_;
    const std::uint8_t* stepKind = t.stepKind[player][scored].data();
    const int ahead1 = CellStep[player == 1 ? 1 : 2], ahead2 = CellStep[player == 1 ? 4 : 3];

    const std::uint64_t mine = w.occ[player], theirs = w.occ[3 - player];
    const std::uint64_t empty = ~(mine | theirs) & t.validBits;
    const std::uint64_t jumpers = mine & (((theirs << 5) & (empty << 10)) | ((theirs << 6) & (empty << 12)) |
                                          ((theirs >> 6) & (empty >> 12)) | ((theirs >> 5) & (empty >> 10)));
    const std::uint64_t kings = w.liveMask & w.kings & pieceBits(player);
    std::uint64_t kingSquares = 0;
    for (std::uint64_t k = kings; k != 0; k &= k - 1)
        kingSquares |= squareBit(w.sq[static_cast<std::size_t>(std::countr_zero(k))]);
    const std::uint64_t steppers =
        mine & ~kingSquares & ~jumpers & (player == 1 ? (empty << 5) | (empty << 6) : (empty >> 5) | (empty >> 6));
    std::uint64_t pieces = 0, capturers = 0;
    for (std::uint64_t a = steppers; a != 0; a &= a - 1)
        pieces |= std::uint64_t{1} << board[static_cast<std::size_t>(std::countr_zero(a) + Margin)];
    for (std::uint64_t j = jumpers & ~kingSquares; j != 0; j &= j - 1)
        capturers |= std::uint64_t{1} << board[static_cast<std::size_t>(std::countr_zero(j) + Margin)];

    const std::size_t here = evalIndex(w.own, w.opp, w.bonus);
    b.kings = kings;
    b.kept = b.series = b.keptSquares = b.keptRegion = b.chained = 0;
    b.w = &w;
    b.mine = mine;
    b.theirs = theirs;
    b.empty = empty;
    b.player = player;
    b.last = hi;
    b.scored = scored;
    b.liveOpp = w.live[static_cast<std::size_t>(3 - player)];
    b.eval = here;
    // The moves of each piece in piece order; start[] is where each piece's begin. The kings and the men that can
    // take are kept by keepPiece, out of line, which leaves the registers to the loop over the men that only step.
    const std::uint64_t others = capturers | kings;
    std::uint16_t* const start = b.start.data();
    std::uint64_t* const moves = b.move.data();
    std::uint64_t* out = moves;
    pieces |= others;
    // The pieces without moves are given the start of the next piece with moves afterwards.
    const std::uint64_t present = pieces | std::uint64_t{1} << (hi + 1), gaps = pieceBits(player) & ~pieces;
    for (; pieces != 0; pieces &= pieces - 1) {
        const int p = std::countr_zero(pieces);
        start[p] = static_cast<std::uint16_t>(out - moves);
        if (((others >> p) & 1) != 0) [[unlikely]] {
            out = keepPiece(p, depth, out);
            continue;
        }
        const int s = w.sq[static_cast<std::size_t>(p)];
        const std::uint64_t aheadWord = static_cast<std::uint64_t>(p) << 32 | stepKind[s];
        const int t1 = s + ahead1, t2 = s + ahead2;
        const int free1 = board[t1] == 0, free2 = board[t2] == 0;
        out[0] = aheadWord | toWord(t1);
        out[free1] = aheadWord | toWord(t2);
        out += free1 + free2;
    }
    start[hi + 1] = static_cast<std::uint16_t>(out - moves);
    for (std::uint64_t g = gaps; g != 0; g &= g - 1) {
        const int q = std::countr_zero(g);
        start[q] = start[q + 1 + std::countr_zero(present >> (q + 1))];
    }

    b.depthWord = static_cast<std::uint64_t>(depth + 1) << 16;
    b.terminalWord = scoreWord(t.terminal[static_cast<std::size_t>(depth + 1)]);
    b.ahead1 = ahead1;
    b.ahead2 = ahead2;
    b.stepKind = stepKind;
    b.moverKind = t.stepKind[static_cast<std::size_t>(3 - player)][!scored].data();
    b.kindDelta = {0, scored ? 1 : -1, scored ? 2 * EvalBonus : 2 * EvalMaterial * EvalBonus};
    b.stepDelta = {0, scored ? -1 : 1, scored ? 2 * EvalMaterial * EvalBonus : 2 * EvalBonus};
    b.built = 0;
    b.walk.m = &t.manJumps[static_cast<std::size_t>(player)][scored];
    b.walk.board = w.board.data();
    b.walk.lastTake = static_cast<std::uint64_t>(b.liveOpp);
    b.walk.terminal = std::uint64_t{1} << 24 | b.terminalWord;
    b.walk.nodes = nodes_;
    b.walk.end = end_;
}

[[gnu::noinline]] std::uint64_t* SearchTree::keepPiece(int p, int depth, std::uint64_t* out) {
    // A king or a man that can take: its moves in the order of the directions, as expandPiece makes them, as long as
    // no capture goes on past its first jump (or as long as what goes on fits). What decides a king's moves are the
    // squares along its diagonals up to the first piece, and the square beyond a piece of the other side.
    const Tables& t = tables();
    SiblingMoves& b = *base_;
    Work& w = *b.w;
    const std::uint8_t* const board = w.board.data();
    const int player = b.player;
    const bool scored = b.scored;
    const std::uint64_t theirs = b.theirs, empty = b.empty;
    const std::size_t here = b.eval;
    const int oppLo = firstPieceOf(3 - player), oppHi = lastPieceOf(3 - player);
    auto around = [&](int cell) { return checkers::around(cell, theirs, t.validBits); };
    const int s = w.sq[static_cast<std::size_t>(p)];
    const bool king = ((b.kings >> p) & 1) != 0;
    const std::uint64_t aheadWord =
        static_cast<std::uint64_t>(p) << 32 | (king ? 0 : t.stepKind[player][scored][static_cast<std::size_t>(s)]);
    std::uint64_t* const first = out;
    std::uint64_t region = king ? 0 : around(s);
    bool goesOn = false, chained = false;
    const Series f{w, p, player, king, scored, 0, depth + 1};
    const Standing at{theirs, empty, s, king, w.own, w.opp, w.bonus, w.live[static_cast<std::size_t>(3 - player)]};
    for (int dir = 1; dir <= 4 && !goesOn; ++dir) {
        const int step = CellStep[static_cast<std::size_t>(dir)];
        int target = s + step;
        int c = board[target];
        if (king) {
            for (; c == 0; c = board[target]) {
                b.back[static_cast<std::size_t>(out - b.move.data())] = 0;
                *out++ = aheadWord | KingWord | toWord(target);
                region |= squareBit(target);
                target += step;
            }
            if (c != Border)
                region |= squareBit(target);
        } else if (c == 0) {
            if (isForward(player, dir)) {
                b.back[static_cast<std::size_t>(out - b.move.data())] = 0;
                *out++ = aheadWord | toWord(target);
            }
            continue;
        }
        const int land = target + step;
        if (c < oppLo || c > oppHi)
            continue;
        if (king)
            region |= cellBit(land) & t.validBits;
        if (board[land] != 0)
            continue;
        const bool newKing = king || t.crown[static_cast<std::size_t>(player)][static_cast<std::size_t>(land)];
        const std::uint64_t word = static_cast<std::uint64_t>(p) << 32 | toWord(land) |
                                   static_cast<std::uint64_t>(c) << 48 |
                                   static_cast<std::uint64_t>(newKing ? 3 : 2) << 56 | 3;
        std::size_t k = static_cast<std::size_t>(out - b.move.data());
        if (k >= SiblingMoves::Kept) {
            goesOn = true;
            break;
        }
        b.back[k] = 0;
        if (at.liveOpp == 1) {
            *out++ = word | std::uint64_t{1} << 24;
            b.capture[k] = SiblingMoves::Terminal;
            continue;
        }
        const Standing after = afterJump(f, at, target, c, land, newKing);
        const std::uint64_t landBit = squareBit(land);
        b.capture[k] =
            static_cast<std::int32_t>(evalIndex(after.own, after.opp, after.bonus)) - static_cast<std::int32_t>(here);
        region |= around(land);
        if (takeable(landBit, after.theirs, after.empty) != 0) {
            // The rest of the series is kept after its first jump.
            *out++ = word;
            std::size_t n = k + 1;
            if (!keepSeries(f, after, k, 1, region, n)) {
                goesOn = true;
                break;
            }
            out = b.move.data() + n;
            chained = true;
            continue;
        }
        const std::uint64_t up = (landBit >> 5) | (landBit >> 6), down = (landBit << 5) | (landBit << 6);
        const std::uint64_t ways = newKing ? up | down : player == 1 ? up : down;
        const std::uint64_t stuck = (ways & after.empty) == 0 ? 2 : 0;
        *out++ = word | stuck << 24;
    }
    if (goesOn || out - b.move.data() > static_cast<std::ptrdiff_t>(SiblingMoves::Kept)) {
        b.series |= std::uint64_t{1} << p;
        return first;
    }
    b.chained |= static_cast<std::uint64_t>(chained) << p;
    b.kept |= std::uint64_t{1} << p;
    b.keptSquares |= squareBit(s);
    b.keptRegion |= region;
    b.region[static_cast<std::size_t>(p)] = region;
    return out;
}

void SearchTree::buildKind(int kind) {
    SiblingMoves& b = *base_;
    SiblingMoves::Kind& k = b.kinds[static_cast<std::size_t>(kind)];
    k.eval = static_cast<std::ptrdiff_t>(b.eval) + b.kindDelta[static_cast<std::size_t>(kind)];
    const std::int16_t* const here = &tables().eval[static_cast<std::size_t>(k.eval)];
    k.scores = {scoreWord(here[b.stepDelta[0]]), scoreWord(here[b.stepDelta[1]]),
                KingWord | scoreWord(here[b.stepDelta[2]])};
    for (std::size_t j = 0; j < 3; ++j)
        k.words[j] = b.depthWord | k.scores[j];
    k.same = here[0];
    const std::size_t total = b.start[static_cast<std::size_t>(b.last + 1)];
    for (std::size_t j = 0; j < total; ++j) {
        const std::uint64_t m = b.move[j];
        const std::size_t how = m & 3;
        std::uint64_t score;
        if (how != 3) [[likely]]
            score = k.words[how];
        else
            score =
                b.depthWord | (b.capture[j] == SiblingMoves::Terminal ? b.terminalWord : scoreWord(here[b.capture[j]]));
        k.rest[j] = (m & ~std::uint64_t{3}) | score;
    }
    b.built |= 1u << kind;
}

void SearchTree::newFamily(const SearchNode& self, int depth, int player) {
    // Worth making when a sibling follows.
    Work& pw = (*slots_)[static_cast<std::size_t>(depth - 1)];
    familyParent_ = self.Parent;
    familyPlayer_ = player;
    familyUsable_ = &self + 1 < next_ && (&self + 1)->Parent == self.Parent;
    if (familyUsable_)
        buildBase(pw, player, depth);
}

[[gnu::noinline]] SearchNode* SearchTree::siblingMan(std::uint32_t index, const SearchNode& self, int p,
                                                     std::uint64_t theirs, std::uint64_t empty, int kind,
                                                     SearchNode* out) {
    // The same moves, in the same order, as expandPiece makes for a man, read off the squares as bits: the position
    // in the slot is the parent's, with the piece that moved there put on its new square.
    SiblingMoves& b = *base_;
    const SiblingMoves::Kind& k = b.kinds[static_cast<std::size_t>(kind)];
    const Work& w = *b.w;
    const int s = w.sq[static_cast<std::size_t>(p)];
    ManSeries& c = b.walk;
    c.kings = w.kings | static_cast<std::uint64_t>(self.flags & 1) << self.piece;
    c.parent = index;
    const std::uint64_t pieceWord = static_cast<std::uint64_t>(p) << 32;
    return manMoves<false>(c, s, theirs, empty, b.depthWord | pieceWord, pieceWord | k.words[b.stepKind[s]], k.eval,
                           out);
}

namespace {
// Makes the step or slide of the piece `i` of `owner` from `from` to `to` on the position `w`, the piece a king
// afterwards when `king`; `scored` tells whether `owner` is the side the scores are given for.
inline void makeStep(SearchTree::Work& w, int i, int owner, int from, int to, bool king, bool scored) {
    const Tables& t = tables();
    const bool wasKing = isKingBit(w.kings, i);
    w.board[static_cast<std::size_t>(from)] = 0;
    w.board[static_cast<std::size_t>(to)] = static_cast<std::uint8_t>(i);
    w.sq[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(to);
    w.occ[static_cast<std::size_t>(owner)] ^= squareBit(from) | squareBit(to);
    if (!wasKing) {
        w.bonus -= t.bonus[scored][static_cast<std::size_t>(from)];
        if (king) {
            w.kings |= std::uint64_t{1} << i;
            (scored ? w.own : w.opp) += 2;
        } else {
            w.bonus += t.bonus[scored][static_cast<std::size_t>(to)];
        }
    }
}
} // namespace

// Makes the move that leads to the child `self` on its parent's position kept in the family's slot, keeping what it
// changes for takeBackChildMove. Out of line, with the piece's expansion, so that the loops that copy the kept moves
// keep their values in registers.
[[gnu::noinline]] void SearchTree::makeChildMove(const SearchNode& self) {
    SiblingMoves& b = *base_;
    Work& w = *b.w;
    const int i = self.piece, to = self.to, from = w.sq[static_cast<std::size_t>(i)];
    const int owner = 3 - b.player;
    b.undo = {w.kings, w.occ[static_cast<std::size_t>(owner)], w.own, w.opp, w.bonus, i, from, to, owner};
    makeStep(w, i, owner, from, to, self.flags & 1, owner == evalPlayer_);
}

[[gnu::noinline]] void SearchTree::takeBackChildMove() {
    SiblingMoves& b = *base_;
    Work& w = *b.w;
    const SiblingMoves::Undo& u = b.undo;
    w.board[static_cast<std::size_t>(u.to)] = 0;
    w.board[static_cast<std::size_t>(u.from)] = static_cast<std::uint8_t>(u.piece);
    w.sq[static_cast<std::size_t>(u.piece)] = static_cast<std::uint8_t>(u.from);
    w.kings = u.kings;
    w.occ[static_cast<std::size_t>(u.owner)] = u.occ;
    w.own = u.own;
    w.opp = u.opp;
    w.bonus = u.bonus;
}

[[gnu::noinline]] SearchNode* SearchTree::expandOnSlot(std::uint32_t index, const SearchNode& self, int p, int kind,
                                                       SearchNode* out) {
    SiblingMoves& b = *base_;
    const SiblingMoves::Kind& k = b.kinds[static_cast<std::size_t>(kind)];
    Expansion x{*b.w, index, self.Depth, b.player, k.scores, k.same, out};
    return expandPiece<false>(x, p, out) ? out : nullptr;
}

void SearchTree::expandSibling(std::uint32_t index, const SearchNode& self) {
    // The step or slide left one square and took another. The men whose moves that can change are looked at
    // again: those that could step onto either square, those that can take now and those whose kept moves
    // depend on either square. Every other man moves as in the parent's position, and its moves are copied whole,
    // made once for the children whose score the move changed the same way.
    SiblingMoves& b = *base_;
    Work& w = *b.w;
    const std::uint8_t* const board = w.board.data();
    const int i = self.piece, to = self.to, from = w.sq[static_cast<std::size_t>(i)];
    const bool wasKing = isKingBit(w.kings, i);
    const int kind = wasKing ? 0 : b.moverKind[from];
    if (((b.built >> kind) & 1) == 0)
        buildKind(kind);
    const SiblingMoves::Kind& k = b.kinds[static_cast<std::size_t>(kind)];
    const std::uint64_t changed = squareBit(from) | squareBit(to);
    const std::uint64_t mine = b.mine, theirs = b.theirs ^ changed, empty = b.empty ^ changed;
    const std::uint64_t jumpers = mine & (((theirs << 5) & (empty << 10)) | ((theirs << 6) & (empty << 12)) |
                                          ((theirs >> 6) & (empty >> 12)) | ((theirs >> 5) & (empty >> 10)));
    const int player = b.player;
    const std::uint64_t behind = player == 1 ? (changed << 5) | (changed << 6) : (changed >> 5) | (changed >> 6);
    // Men that can take are looked at in full; the others only step.
    std::uint64_t again = b.series | b.chained, special = b.series;
    if ((changed & b.keptRegion) != 0) [[unlikely]]
        for (std::uint64_t m = b.kept; m != 0; m &= m - 1) {
            const int p = std::countr_zero(m);
            const std::uint64_t hit = (changed & b.region[static_cast<std::size_t>(p)]) != 0;
            again |= hit << p;
            special |= hit << p;
        }
    for (std::uint64_t near = mine & ~b.keptSquares & (behind | jumpers); near != 0; near &= near - 1) {
        const int bit = std::countr_zero(near);
        const std::uint64_t piece = std::uint64_t{1} << board[static_cast<std::size_t>(bit + Margin)];
        again |= piece;
        special |= piece & (std::uint64_t{0} - ((jumpers >> bit) & 1));
    }

    SearchNode* out = next_;
    SearchNode* const before = out;
    const std::uint64_t links = index;
    const std::uint64_t* const rest = k.rest.data();
    // The family's values the loops use, kept at hand: the stores of the nodes could otherwise be taken to change
    // them.
    const std::uint16_t* const start = b.start.data();
    const std::uint8_t* const stepKind = b.stepKind;
    const std::uint64_t* const words = k.words.data();
    const int ahead1 = b.ahead1, ahead2 = b.ahead2;
    // The pieces that are not men with only steps: those looked at in full, and the kept series.
    const std::uint64_t odd = special | (b.chained & again);
    std::size_t cursor = 0;
    auto copyTo = [&](std::size_t end) {
        // Runs are short: four moves are written at once, and those past the run's end are written over by what
        // follows or lie past the expansion's end.
        for (std::size_t j = cursor;;) {
            for (std::size_t q = 0; q < 4; ++q) {
                putNode(out + (j - cursor) + q, links, rest[j + q]);
            }
            j += 4;
            if (j >= end) [[likely]]
                break;
        }
        out += end - cursor;
    };
    // The position in the slot is changed only for a piece expanded on it (a king, or a man whose capture goes on
    // past its first jump); the change is put back before the expansion ends.
    bool made = false, patched = false, stopped = false;
    for (; again != 0; again &= again - 1) {
        const int p = std::countr_zero(again);
        copyTo(start[p]);
        cursor = start[p + 1];
        if (((odd >> p) & 1) == 0) [[likely]] {
            // A man with only steps: both squares ahead are written and kept when free, without a branch per
            // square.
            const int s = w.sq[static_cast<std::size_t>(p)];
            const std::uint64_t aheadWord = static_cast<std::uint64_t>(p) << 32 | words[stepKind[s]];
            const int t1 = s + ahead1, t2 = s + ahead2;
            const int free1 = static_cast<int>(std::rotr(empty, t1 - Margin) & 1);
            const int free2 = static_cast<int>(std::rotr(empty, t2 - Margin) & 1);
            putNode(out, links, aheadWord | toWord(t1));
            putNode(out + free1, links, aheadWord | toWord(t2));
            out += free1 + free2;
            continue;
        }
        if (((special >> p) & 1) == 0) {
            // A kept series: a further jump links to the jump before it, where this expansion wrote it.
            for (std::size_t j = start[p]; j < cursor; ++j) {
                const std::uint64_t back = b.back[j];
                const std::uint64_t chain = back != 0 ? (static_cast<std::uint64_t>(out - nodes_) - back) << 32 : 0;
                putNode(out++, links | chain, rest[j]);
            }
            continue;
        }
        if (out > end_) {
            // Past the node limit already: nothing more is made.
            break;
        }
        // A piece looked at again: a man, with its capture series, is read off the bits; a king is expanded on the
        // position.
        if (((b.kings >> p) & 1) == 0) {
            if (!patched) {
                // The series read the pieces they take off the board, where the piece that moved stands on its new
                // square (its old one is free and never read).
                patched = true;
                w.board[static_cast<std::size_t>(to)] = static_cast<std::uint8_t>(i);
            }
            out = siblingMan(index, self, p, theirs, empty, kind, out);
            if (!out) [[unlikely]] {
                stopAtLimit();
                stopped = true;
                break;
            }
            continue;
        }
        if (!made) {
            made = true;
            patched = true;
            makeChildMove(self);
        }
        out = expandOnSlot(index, self, p, kind, out);
        if (!out) {
            stopped = true;
            break;
        }
    }
    if (made)
        takeBackChildMove();
    else if (patched)
        w.board[static_cast<std::size_t>(to)] = 0;
    if (stopped)
        return;
    copyTo(start[b.last + 1]);
    if (out > end_) {
        // The node limit falls where the moves were written without a look at it; it is reported by the routine
        // that would have met it, the one for the further jumps of a series or the one for the rest.
        abortedIn_ = end_->ChainPrev != 0 ? "GenerateMultiStates" : "GenerateStates";
        next_ = end_;
        aborted_ = true;
        return;
    }
    next_ = out;
    if (out == before) {
        SearchNode& n = node(index);
        n.Score = static_cast<std::int16_t>(TerminalScore(self.Depth));
        n.Status = 2;
    }
}

template <bool CapturesOnly> void SearchTree::generate(std::uint32_t index, int depth, int player) {
    // A node reached by a step or a slide from the position kept for its parent (siblings are expanded one after
    // another) makes its move on that position and takes it back at the end; any other node is rebuilt in its
    // own slot.
    const SearchNode& self = node(index);
    const bool onParent = depth >= 2 && self.taken == 0 && self.ChainPrev == 0 &&
                          slotNode_[static_cast<std::size_t>(depth - 1)] == self.Parent;
    Work& w = onParent ? (*slots_)[static_cast<std::size_t>(depth - 1)] : ensure(index, depth);
    // What the step or slide changed, to be put back on every way out.
    struct TakeBack {
        Work* w = nullptr;
        std::uint64_t kings = 0, occ = 0;
        int own = 0, opp = 0, bonus = 0;
        int piece = 0, owner = 0, from = 0, to = 0;
        ~TakeBack() {
            if (!w)
                return;
            w->board[static_cast<std::size_t>(to)] = 0;
            w->board[static_cast<std::size_t>(from)] = static_cast<std::uint8_t>(piece);
            w->sq[static_cast<std::size_t>(piece)] = static_cast<std::uint8_t>(from);
            w->kings = kings;
            w->occ[static_cast<std::size_t>(owner)] = occ;
            w->own = own;
            w->opp = opp;
            w->bonus = bonus;
        }
    } takeBack;
    if (onParent) {
        const int i = self.piece, owner = ownerOfPiece(i), from = w.sq[static_cast<std::size_t>(i)], to = self.to;
        takeBack = {&w, w.kings, w.occ[static_cast<std::size_t>(owner)], w.own, w.opp, w.bonus, i, owner, from, to};
        makeStep(w, i, owner, from, to, self.flags & 1, owner == evalPlayer_);
    }
    const Tables& t = tables();
    const SearchNode* const before = next_;
    const bool scored = player == evalPlayer_;
    const std::uint8_t* stepKind = t.stepKind[player][scored].data();
    const int ahead1 = CellStep[player == 1 ? 1 : 2], ahead2 = CellStep[player == 1 ? 4 : 3];

    // A king's slide changes no score, and a man's plain step only one of three ways (stepKind), so every step
    // scores one of three values worked out once.
    const std::int16_t* const here = &t.eval[evalIndex(w.own, w.opp, w.bonus)];
    Expansion x{w, index, depth, player, {}, here[0], next_};
    x.stepWords = {scoreWord(here[0]), scoreWord(here[scored ? -1 : 1]),
                   KingWord | scoreWord(here[scored ? 2 * EvalMaterial * EvalBonus : 2 * EvalBonus])};
    const std::uint64_t links = index;
    const std::uint64_t depthWord = static_cast<std::uint64_t>(depth + 1) << 16;

    // Steps and slides are written without a look at the limit: the store has Spare nodes beyond it, more than one
    // expansion writes, and nodes past the limit are dropped before anything else is added, as if they had never
    // been made. They are written through a local pointer, which the compiler can keep in a register.
    SearchNode* out = next_;
    // The pieces that can move at all, in number order: every king, and each man with a free square ahead or a
    // piece to take next to it.
    const std::uint8_t* const board = w.board.data();
    const std::uint64_t mine = w.occ[player], theirs = w.occ[3 - player];
    const std::uint64_t empty = ~(mine | theirs) & t.validBits;
    const std::uint64_t jumpers = mine & (((theirs << 5) & (empty << 10)) | ((theirs << 6) & (empty << 12)) |
                                          ((theirs >> 6) & (empty >> 12)) | ((theirs >> 5) & (empty >> 10)));
    std::uint64_t active = jumpers;
    if (!CapturesOnly)
        active |= mine & (player == 1 ? (empty << 5) | (empty << 6) : (empty >> 5) | (empty >> 6));
    const std::uint64_t kings = w.liveMask & w.kings & pieceBits(player);
    std::uint64_t pieces = kings;
    for (; active != 0; active &= active - 1)
        pieces |= std::uint64_t{1} << board[static_cast<std::size_t>(std::countr_zero(active) + Margin)];
    // The pieces that are not men with only steps: kings and the men that can take a piece.
    std::uint64_t special = kings;
    for (std::uint64_t j = jumpers; j != 0; j &= j - 1)
        special |= std::uint64_t{1} << board[static_cast<std::size_t>(std::countr_zero(j) + Margin)];
    for (; pieces != 0; pieces &= pieces - 1) {
        const int i = std::countr_zero(pieces);
        if (CapturesOnly || ((special >> i) & 1) != 0) {
            // Kings and men that can take are rarer and handled apart, which leaves the registers to the steps.
            if (!expandPiece<CapturesOnly>(x, i, out))
                return;
            continue;
        }
        // A man with only steps: both squares ahead are written and kept when free, without a branch per square.
        const int s = w.sq[static_cast<std::size_t>(i)];
        const std::uint64_t aheadWord = depthWord | static_cast<std::uint64_t>(i) << 32 | x.stepWords[stepKind[s]];
        const int t1 = s + ahead1, t2 = s + ahead2;
        const int free1 = board[t1] == 0, free2 = board[t2] == 0;
        putNode(out, links, aheadWord | toWord(t1));
        putNode(out + free1, links, aheadWord | toWord(t2));
        out += free1 + free2;
    }
    x.out = out;
    if (overLimit(x))
        return;
    next_ = out;
    if (out == before) {
        SearchNode& n = node(index);
        n.Score = static_cast<std::int16_t>(TerminalScore(depth));
        n.Status = 2;
    }
}

// ---------------------------------------------------------------------------------------------------------------

ComputerSearch::ComputerSearch(const SearchRequest& request, SearchTree* reuse)
    : request_(request), own_(reuse ? nullptr : std::make_unique<SearchTree>(request.settings.nodeLimit)),
      tree_(reuse ? *reuse : *own_) {
    tree_.setNodeLimit(request.settings.nodeLimit);
}

std::uint32_t ComputerSearch::plyEnd(int ply) const {
    const auto next = static_cast<std::size_t>(ply + 1);
    return next < plyBegin_.size() ? plyBegin_[next] : extensionBegin_;
}

int ComputerSearch::prunePass(std::uint32_t begin, std::uint32_t end) {
    int kept = 0;
    std::uint32_t g = begin;
    while (g < end) {
        const std::uint32_t parent = tree_.node(g).Parent;
        std::uint32_t e = g;
        int most = 0;
        while (e < end && tree_.node(e).Parent == parent) {
            most = std::max(most, tree_.node(e).captures());
            ++e;
        }
        kept = 0;
        for (std::uint32_t k = g; k < e; ++k) {
            SearchNode& n = tree_.node(k);
            if (n.captures() < most) {
                n.Status = 1;
                n.Depth = 0;
            } else {
                ++kept;
            }
        }
        g = e;
    }
    return kept; // for the root's moves (ply 2), the number that stayed
}

SearchResult ComputerSearch::run(const SearchClock& clock, const std::atomic<bool>* cancel) {
    const SearchSettings& cfg = request_.settings;
    SearchResult result;
    if ((request_.player != 1 && request_.player != 2) || (request_.currentPlayer != 1 && request_.currentPlayer != 2))
        return result;
    tree_.reset(request_.pieces, request_.currentPlayer);
    if (tree_.aborted()) {
        // Not even the root could be stored: reported as the node limit would be, with no move.
        result.memoryLimitReached = true;
        result.errorTitle = "ERR_7";
        result.errorText = "Out of memory\r\nGenerateStates";
        return result;
    }
    const std::uint32_t start = (cfg.maxThoughtTime != 0 && clock) ? clock() : 0;
    int side = request_.player;
    const int limit = std::min(cfg.maxDepth, 200); // leaves room below 255 for the capture extension
    plyBegin_.assign(2, 0);                        // plyBegin_[1] = 0: the root
    bool extend = true;

    for (int ply = 1; ply <= limit; ++ply) {
        const std::uint32_t begin = plyBegin_[static_cast<std::size_t>(ply)];
        const std::uint32_t end = tree_.NodeCount() + 1;
        plyBegin_.push_back(end); // the next ply starts where this one's children begin
        bool stop = false;
        if (ply >= 2 && cfg.forceMove && begin < end) {
            const int kept = prunePass(begin, end);
            if (ply == 2 && kept == 1) {
                extend = false;
                break;
            }
        }
        for (std::uint32_t n = begin; n < end; ++n) {
            const SearchNode& node = tree_.node(n);
            if (node.Depth == 0 || node.Status != 0)
                continue;
            tree_.GenerateStates(n, false, side);
            if (cancel && cancel->load(std::memory_order_relaxed)) {
                result.cancelled = true;
                result.positions = static_cast<int>(tree_.NodeCount());
                return result;
            }
            if (tree_.aborted()) {
                stop = true;
                break;
            }
            if (cfg.maxThoughtTime != 0 && clock &&
                static_cast<std::int64_t>((clock() - start) / 1000) > cfg.maxThoughtTime) {
                result.timeLimitReached = true;
                result.plyDepth = ply + 1;
                stop = true;
                break;
            }
        }
        if (stop)
            break;
        result.plyDepth = ply;
        side = 3 - side;
    }
    // The nodes past the last grown ply sit in its own run; the extension appends after them.
    extensionBegin_ = tree_.NodeCount() + 1;

    if (extend && cfg.captureExtension && !tree_.aborted()) {
        for (std::uint32_t n = 1; n <= tree_.NodeCount(); ++n) {
            const SearchNode& node = tree_.node(n);
            if (node.Depth == 0 || node.Depth < cfg.maxDepth || node.Status == 1 || node.captures() == 0)
                continue;
            const std::uint32_t parent = node.Parent;
            tree_.GenerateStates(n, true, side);
            tree_.node(parent).Score = 0;
            if (cancel && cancel->load(std::memory_order_relaxed)) {
                result.cancelled = true;
                result.positions = static_cast<int>(tree_.NodeCount());
                return result;
            }
            if (tree_.aborted())
                break;
        }
    }

    result.positions = static_cast<int>(tree_.NodeCount());
    if (tree_.aborted()) {
        result.memoryLimitReached = true;
        result.memoryLimit = static_cast<int>(tree_.nodeLimit());
        result.errorTitle = "ERR_7";
        result.errorText = std::string("Out of memory\r\n") + tree_.abortedIn();
    }

    const std::uint32_t chosen = ChooseBestMove();
    result.chosenNode = chosen;

    result.move = moveForNode(chosen);
    return result;
}

std::optional<ComputerMove> ComputerSearch::moveForNode(std::uint32_t chosen) const {
    // The piece whose square differs from the board; for a series that ended where it began, the one that
    // differs before its last jump.
    const PieceList& board = request_.pieces;
    const int lo = firstPieceOf(request_.player), hi = lastPieceOf(request_.player);
    auto movedPiece = [&](const PackedState& pos) {
        for (int i = lo; i <= hi; ++i)
            if (pos[2 * (i - 1)] != board[i].Square)
                return i;
        return 0;
    };
    const PackedState pos = tree_.position(chosen);
    int piece = movedPiece(pos);
    if (piece == 0 && chosen != 0 && tree_.node(chosen).ChainPrev != 0)
        piece = movedPiece(tree_.position(tree_.node(chosen).ChainPrev));
    if (piece == 0)
        return std::nullopt;

    ComputerMove move;
    move.piece = piece;
    move.from = board[piece].Square;
    move.to = pos[2 * (piece - 1)];
    if (tree_.node(chosen).ChainPrev != 0) {
        for (std::uint32_t n = chosen; n != 0;) {
            const SearchNode& node = tree_.node(n);
            const std::uint32_t prev = node.ChainPrev;
            const PackedState before = tree_.position(prev); // the first jump compares with the root
            move.jumps.push_back({before[2 * (node.piece - 1)], tree_.destinationSquare(n)});
            n = prev;
        }
        std::reverse(move.jumps.begin(), move.jumps.end());
    }
    return move;
}

std::uint32_t ComputerSearch::ChooseBestMove() {
    const std::uint32_t last = tree_.NodeCount();
    const int grownPlies = static_cast<int>(plyBegin_.size()) - 1;
    // The deepest ply: the last one grown that has nodes (the pruning never empties one), or deeper nodes of the
    // capture extension.
    int deepest = 1;
    for (int d = grownPlies; d >= 1; --d)
        if (plyEnd(d) > plyBegin_[static_cast<std::size_t>(d)]) {
            deepest = d;
            break;
        }
    for (std::uint32_t n = extensionBegin_; n <= last; ++n)
        deepest = std::max<int>(deepest, tree_.node(n).Depth);
    const int horizon = std::min(deepest, request_.settings.maxDepth);

    // Nodes above the horizon start the backup unset (a terminal node keeps its score); they all lie in the plies
    // before it.
    auto unset = [&](std::uint32_t n) {
        SearchNode& node = tree_.node(n);
        if (node.Depth < horizon && node.Status != 1)
            node.Score = 0;
    };
    const std::uint32_t aboveHorizon = horizon >= 1 && horizon < static_cast<int>(plyBegin_.size())
                                           ? plyBegin_[static_cast<std::size_t>(horizon)]
                                           : extensionBegin_;
    for (std::uint32_t n = 0; n < aboveHorizon; ++n)
        unset(n);
    for (std::uint32_t n = extensionBegin_; n <= last; ++n)
        unset(n);

    // Back the scores up, deepest ply first and within a ply from the highest index down. A score of 0 counts
    // as not yet set: a node where the opponent is to move takes the smallest score of its children, a node
    // where the computer is to move the largest.
    // Siblings stand together, so the parent's score is kept at hand while its children are read.
    auto backUp = [&](std::uint32_t begin, std::uint32_t end, int d) {
        const bool odd = d % 2 == 1;
        std::uint32_t parent = UINT32_MAX;
        std::int16_t best = 0;
        for (std::uint32_t n = end; n-- > begin;) {
            const SearchNode& child = tree_.node(n);
            if (child.Depth != d)
                continue;
            if (child.Parent != parent) {
                if (parent != UINT32_MAX)
                    tree_.node(parent).Score = best;
                parent = child.Parent;
                best = tree_.node(parent).Score;
            }
            const bool take = best == 0 || (odd ? child.Score < best : child.Score > best);
            best = take ? child.Score : best;
        }
        if (parent != UINT32_MAX)
            tree_.node(parent).Score = best;
    };
    for (int d = deepest; d >= 2; --d) {
        backUp(extensionBegin_, last + 1, d);
        if (d <= grownPlies)
            backUp(plyBegin_[static_cast<std::size_t>(d)], plyEnd(d), d);
    }

    // The best first moves.
    std::vector<std::uint32_t> best{0};
    int top = -1000;
    if (grownPlies >= 2) {
        const std::uint32_t b = plyBegin_[2], e = plyEnd(2);
        for (std::uint32_t j = b; j < e; ++j) {
            const SearchNode& n = tree_.node(j);
            if (n.Depth != 2)
                continue;
            if (n.Score > top) {
                best.assign(1, j);
                top = n.Score;
            } else if (n.Score == top) {
                best.push_back(j);
            }
        }
    }

    platform::Random random(request_.seed);
    const double r = random.next();
    if (request_.settings.forceMove)
        return best[static_cast<std::size_t>(std::floor(r * static_cast<double>(best.size())))];

    // Among equally good moves prefer those whose own position scores best.
    std::vector<std::size_t> kept;
    int c = -1000;
    for (std::size_t j = 0; j < best.size(); ++j) {
        const PackedState pos = tree_.position(best[j]);
        const int v = StateGameOver(pos) ? 1000 : EvaluateState(pos, request_.currentPlayer);
        if (v > c) {
            kept.assign(1, j);
            c = v;
        } else if (v == c) {
            kept.push_back(j);
        }
    }
    if (kept.empty())
        return best.front();
    return best[kept[static_cast<std::size_t>(std::floor(r * static_cast<double>(kept.size())))]];
}

SearchResult SearchComputerMove(const SearchRequest& request, const SearchClock& clock,
                                const std::atomic<bool>* cancel) {
    ComputerSearch search(request);
    return search.run(clock, cancel);
}

} // namespace checkers
