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

// The padded board: a 12 x 12 grid whose outer ring is a border, so a walk stops at the edge without a
// coordinate test. Square (x, y) is y * 12 + x.
constexpr int PadSize = 144;
constexpr std::uint8_t Border = 255;
constexpr std::array<int, 5> PadStep{0, -11, 13, 11, -13};

constexpr int EvalMaterial = 63;
constexpr int EvalBonus = 13;
constexpr std::size_t evalIndex(int own, int opp, int bonus) {
    return static_cast<std::size_t>((own * EvalMaterial + opp) * EvalBonus + bonus + 6);
}

struct Tables {
    std::array<std::uint8_t, PadSize> padToSquare{};
    std::array<std::uint8_t, 100> squareToPad{};
    std::array<std::array<bool, PadSize>, 3> crown{}; // crown[player][pad]
    // The bonus of a man: +1 for one of the scored side's on row 1, -1 for an opposing man on row 10.
    std::array<std::array<std::int8_t, PadSize>, 2> bonus{}; // bonus[isScoredSide][pad]
    // How a plain step of a man on a square changes the score: 0 not at all, 1 it leaves a square with a bonus of
    // its side, 2 it is crowned. A man never steps onto a square with a bonus of its own side: those lie behind it
    // or on its crowning row. stepKind[player][isScoredSide][pad].
    std::array<std::array<std::array<std::uint8_t, PadSize>, 2>, 3> stepKind{};
    // [own][opp][bonus + 6]: material 0..60 and bonus -5..5 occur; the margin covers a crowning or a man leaving its
    // back row worked out ahead for a position where it cannot happen.
    std::vector<std::int16_t> eval;
    std::array<std::int16_t, 256> terminal{};
    // The dark squares as bits of a 64-bit word, two rows to eleven bits (the eleventh a gap), so that the four
    // diagonal neighbours of a square are the bits 5 and 6 above and below it and a step off the board lands in a
    // gap. Used to find at once which pieces can move.
    std::array<std::uint8_t, PadSize> padToBit{};
    std::array<std::uint8_t, 64> bitToPad{};
    std::uint64_t validBits = 0;

    Tables() {
        padToSquare.fill(OffBoard);
        for (int s = 0; s < 100; ++s) {
            const int x = s % 10 + 1, y = s / 10 + 1;
            const int p = y * 12 + x;
            padToSquare[p] = static_cast<std::uint8_t>(s);
            squareToPad[s] = static_cast<std::uint8_t>(p);
            crown[1][p] = y == 1;
            crown[2][p] = y == 10;
            bonus[1][p] = s <= 9 ? 1 : 0;
            bonus[0][p] = s >= 90 && s <= 98 ? -1 : 0;
        }
        for (int player = 1; player <= 2; ++player)
            for (int scored = 0; scored <= 1; ++scored)
                for (int s = 0; s < 100; ++s) {
                    const int p = squareToPad[s], y = s / 10 + 1;
                    stepKind[player][scored][p] = (player == 1 ? y == 2 : y == 9) ? 2 : bonus[scored][p] != 0 ? 1 : 0;
                }
        // A square that is not dark maps to bit 63, which no move ever reaches, so a piece put there by mistake
        // harms nothing.
        padToBit.fill(63);
        for (int s = 0; s < 100; ++s) {
            const int c = s % 10, r = s / 10;
            if ((c + r) % 2 == 0)
                continue;
            const int bit = (r / 2) * 11 + (r % 2) * 5 + c / 2;
            const int p = (r + 1) * 12 + c + 1;
            padToBit[p] = static_cast<std::uint8_t>(bit);
            bitToPad[bit] = static_cast<std::uint8_t>(p);
            validBits |= std::uint64_t{1} << bit;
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
    std::array<std::uint8_t, 41> sq{};         // padded square of each piece, 0 when captured
    std::array<std::uint8_t, PadSize> board{}; // piece on each padded square, 0 empty, Border outside
    std::uint64_t kings = 0;                   // bit i: piece i is a king
    int own = 0, opp = 0, bonus = 0;           // material and bonus of the scored side
    std::array<int, 3> live{};                 // live pieces of each side
    std::array<std::uint64_t, 3> occ{};        // the squares of each side's pieces, as bits
    std::uint64_t liveMask = 0;                // bit i: piece i is on the board
};

namespace {
inline std::uint64_t squareBit(int pad) {
    return std::uint64_t{1} << tables().padToBit[static_cast<std::size_t>(pad)];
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
    if (slots_.size() < 2)
        slots_.resize(2);

    Work& w = slots_[1];
    w = Work{};
    w.board.fill(Border);
    for (int s = 0; s < 100; ++s)
        w.board[t.squareToPad[s]] = 0;
    for (int i = 1; i <= PieceCount; ++i) {
        const PieceRec& p = root[i];
        if (p.isKing())
            w.kings |= std::uint64_t{1} << i;
        if (p.Square < 0 || p.Square > 99)
            continue;
        const int pad = t.squareToPad[p.Square];
        w.sq[i] = static_cast<std::uint8_t>(pad);
        w.board[pad] = static_cast<std::uint8_t>(i);
        w.live[ownerOfPiece(i)] += 1;
        w.occ[ownerOfPiece(i)] |= squareBit(pad);
        w.liveMask |= std::uint64_t{1} << i;
        const bool scored = ownerOfPiece(i) == evalPlayer;
        (scored ? w.own : w.opp) += p.isKing() ? 3 : 1;
        if (!p.isKing())
            w.bonus += t.bonus[scored][pad];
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

SearchTree::Saved SearchTree::applySaving(Work& w, const SearchNode& n) const {
    Saved saved{w.kings,
                w.liveMask,
                w.occ[1],
                w.occ[2],
                w.own,
                w.opp,
                w.bonus,
                w.live[1],
                w.live[2],
                w.sq[n.piece],
                n.taken != 0 ? w.sq[n.taken] : std::uint8_t{0}};
    apply(w, n);
    return saved;
}

void SearchTree::undo(Work& w, const SearchNode& n, const Saved& saved) const {
    w.board[n.to] = 0;
    w.board[saved.from] = n.piece;
    w.sq[n.piece] = saved.from;
    if (n.taken != 0) {
        w.board[saved.victim] = n.taken;
        w.sq[n.taken] = saved.victim;
    }
    w.kings = saved.kings;
    w.liveMask = saved.liveMask;
    w.occ[1] = saved.occ1;
    w.occ[2] = saved.occ2;
    w.own = saved.own;
    w.opp = saved.opp;
    w.bonus = saved.bonus;
    w.live[1] = saved.live1;
    w.live[2] = saved.live2;
}

SearchTree::Work& SearchTree::ensure(std::uint32_t index, int slot) {
    if (slotNode_[slot] == index)
        return slots_[slot];
    const SearchNode& n = node(index);
    if (n.ChainPrev != 0)
        ensure(n.ChainPrev, slot);
    else
        slots_[slot] = ensure(n.Parent, slot - 1);
    apply(slots_[slot], n);
    slotNode_[slot] = index;
    return slots_[slot];
}

PackedState SearchTree::position(std::uint32_t i) const {
    std::vector<std::uint32_t> path;
    while (i != 0) {
        path.push_back(i);
        const SearchNode& n = node(i);
        i = n.ChainPrev != 0 ? n.ChainPrev : n.Parent;
    }
    Work w = slots_[1]; // the root never leaves slot 1
    for (auto it = path.rbegin(); it != path.rend(); ++it)
        apply(w, node(*it));
    PackedState s{};
    for (int p = 1; p <= PieceCount; ++p) {
        s[2 * (p - 1)] = w.sq[p] ? tables().padToSquare[w.sq[p]] : static_cast<std::uint8_t>(OffBoard);
        s[2 * (p - 1) + 1] = isKingBit(w.kings, p) ? 255 : 0;
    }
    return s;
}

int SearchTree::destinationSquare(std::uint32_t i) const {
    return tables().padToSquare[node(i).to];
}

// A jump of `piece` from `from` over `victim` to `land` (the piece a king before it when `king`, afterwards when
// `newKing`), looked at on the position before it is made: whether the piece can jump again from where it lands,
// and if not, the score of the position after it and whether the piece has no free square to go on to. The
// squares are read as bits as they stand after the jump (the square left and the piece taken are empty).
[[gnu::always_inline]] inline SearchTree::JumpLook
SearchTree::lookAtJump(const Work& w, int player, int from, int victim, int land, bool king, bool newKing) const {
    const Tables& t = tables();
    const int victimSq = w.sq[static_cast<std::size_t>(victim)];
    const std::uint64_t landBit = squareBit(land), victimBit = squareBit(victimSq);
    const std::uint64_t theirs = w.occ[static_cast<std::size_t>(3 - player)] & ~victimBit;
    const std::uint64_t empty = ((~(w.occ[1] | w.occ[2]) & t.validBits) | squareBit(from) | victimBit) & ~landBit;
    JumpLook look;
    look.further = ((landBit << 5) & theirs & (empty >> 5)) | ((landBit << 6) & theirs & (empty >> 6)) |
                   ((landBit >> 5) & theirs & (empty << 5)) | ((landBit >> 6) & theirs & (empty << 6));
    if (look.further != 0)
        return look;
    const bool scored = player == evalPlayer_;
    const bool victimKing = isKingBit(w.kings, victim);
    const int taken = victimKing ? 3 : 1, crowned = (newKing ? 3 : 1) - (king ? 3 : 1);
    int bonus = w.bonus - (victimKing ? 0 : t.bonus[!scored][static_cast<std::size_t>(victimSq)]);
    if (!king)
        bonus -= t.bonus[scored][static_cast<std::size_t>(from)];
    if (!newKing)
        bonus += t.bonus[scored][static_cast<std::size_t>(land)];
    look.value = static_cast<std::int16_t>(scored ? score(w.own + crowned, w.opp - taken, bonus)
                                                  : score(w.own - taken, w.opp + crowned, bonus));
    // Player 1's men go up the board (towards lower bits), player 2's down.
    const std::uint64_t up = (landBit >> 5) | (landBit >> 6), down = (landBit << 5) | (landBit << 6);
    const std::uint64_t ways = newKing ? up | down : player == 1 ? up : down;
    look.stuck = (ways & empty) == 0;
    return look;
}

bool SearchTree::addSeries(Work& w, SearchNode* n, int piece, int player, bool king, std::uint32_t parent, int depth) {
    // The jump is made on the parent's position itself and taken back afterwards.
    const std::uint32_t index = indexOf(n);
    const Saved saved = applySaving(w, *n);
    n->Score = static_cast<std::int16_t>(score(w.own, w.opp, w.bonus));
    GenerateMultiStates(w, index, piece, player, king, parent, depth, 1);
    undo(w, node(index), saved);
    return !aborted_;
}

void SearchTree::GenerateMultiStates(Work& w, std::uint32_t index, int piece, int player, bool wasKing,
                                     std::uint32_t parent, int depth, int captures) {
    if (aborted_)
        return;
    const Tables& t = tables();
    const int s = w.sq[piece];
    const bool king = isKingBit(w.kings, piece);
    bool canGoOn = false;
    for (int dir = 1; dir <= 4; ++dir) {
        const int target = s + PadStep[dir];
        const int c = w.board[target];
        if (c == Border)
            continue;
        if (c == 0) {
            if (king || isForward(player, dir))
                canGoOn = true;
            continue;
        }
        if (ownerOfPiece(c) == player)
            continue;
        const int land = target + PadStep[dir];
        if (w.board[land] != 0)
            continue;
        SearchNode* n = append("GenerateMultiStates");
        if (!n)
            return;
        const std::uint32_t next = indexOf(n);
        n->Parent = parent;
        n->ChainPrev = index;
        n->Depth = static_cast<std::uint8_t>(depth);
        n->Status = 0;
        n->piece = static_cast<std::uint8_t>(piece);
        n->to = static_cast<std::uint8_t>(land);
        n->taken = static_cast<std::uint8_t>(c);
        n->flags = static_cast<std::uint8_t>(((wasKing || t.crown[player][land]) ? 1 : 0) | ((captures + 1) << 1));
        canGoOn = true;
        if (w.live[3 - player] == 1) {
            n->Score = static_cast<std::int16_t>(TerminalScore(depth));
            n->Status = 1;
            continue;
        }
        // Most series end here: a last jump is scored without being made.
        const JumpLook look = lookAtJump(w, player, s, c, land, king, n->flags & 1);
        if (look.further == 0) {
            n->Score = look.value;
            n->Status = look.stuck ? 2 : 0;
            continue;
        }
        const Saved saved = applySaving(w, *n);
        n->Score = static_cast<std::int16_t>(score(w.own, w.opp, w.bonus));
        GenerateMultiStates(w, next, piece, player, wasKing, parent, depth, captures + 1);
        undo(w, node(next), saved);
        if (aborted_)
            return;
    }
    if (!canGoOn)
        node(index).Status = 2;
}

void SearchTree::GenerateStates(std::uint32_t index, bool capturesOnly, int player) {
    if (aborted_)
        return;
    const int depth = node(index).Depth;
    if (depth == 0)
        return; // a pruned node is never expanded
    if (capturesOnly)
        generate<true>(index, depth, player);
    else
        generate<false>(index, depth, player);
}

namespace {
// A node as its two 8-byte halves: the links (Parent, ChainPrev 0), then Score, Depth, Status 0, piece, to, taken 0
// and flags. Steps and slides are written whole this way.
inline void putNode(SearchNode* n, std::uint64_t links, std::uint64_t rest) {
    const std::uint64_t words[2] = {links, rest};
    std::memcpy(static_cast<void*>(n), words, sizeof words);
}
inline std::uint64_t scoreWord(std::int16_t value) {
    return static_cast<std::uint16_t>(value);
}
constexpr std::uint64_t KingWord = std::uint64_t{1} << 56;
inline std::uint64_t toWord(int pad) {
    return static_cast<std::uint64_t>(pad) << 40;
}
} // namespace

template <bool CapturesOnly> void SearchTree::generate(std::uint32_t index, int depth, int player) {
    if (slots_.size() <= static_cast<std::size_t>(depth))
        slots_.resize(static_cast<std::size_t>(depth) + 1);
    // A node reached by a step or a slide from the position kept for its parent (siblings are expanded one after
    // another) makes its move on that position and takes it back at the end; any other node is rebuilt in its
    // own slot.
    const SearchNode& self = node(index);
    const bool onParent = depth >= 2 && self.taken == 0 && self.ChainPrev == 0 &&
                          slotNode_[static_cast<std::size_t>(depth - 1)] == self.Parent;
    Work& w = onParent ? slots_[static_cast<std::size_t>(depth - 1)] : ensure(index, depth);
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
        const Tables& t = tables();
        const int i = self.piece, owner = ownerOfPiece(i), from = w.sq[static_cast<std::size_t>(i)], to = self.to;
        takeBack = {&w, w.kings, w.occ[static_cast<std::size_t>(owner)], w.own, w.opp, w.bonus, i, owner, from, to};
        const bool wasKing = isKingBit(w.kings, i), king = self.flags & 1, scored = owner == evalPlayer_;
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
    const Tables& t = tables();
    const SearchNode* const before = next_;
    const bool scored = player == evalPlayer_;
    const bool* crown = t.crown[player].data();
    const std::uint8_t* stepKind = t.stepKind[player][scored].data();
    const int oppLo = firstPieceOf(3 - player), oppHi = lastPieceOf(3 - player);
    const int ahead1 = PadStep[player == 1 ? 1 : 2], ahead2 = PadStep[player == 1 ? 4 : 3];

    // A king's slide changes no score, and a man's plain step only one of three ways (stepKind), so every step
    // scores one of three values worked out once.
    const std::int16_t same = static_cast<std::int16_t>(score(w.own, w.opp, w.bonus));
    const std::uint64_t stepWords[3] = {
        scoreWord(same), scoreWord(static_cast<std::int16_t>(score(w.own, w.opp, w.bonus - (scored ? 1 : -1)))),
        KingWord | scoreWord(static_cast<std::int16_t>(scored ? score(w.own + 2, w.opp, w.bonus)
                                                              : score(w.own, w.opp + 2, w.bonus)))};
    const std::uint64_t links = index;
    const std::uint64_t depthWord = static_cast<std::uint64_t>(depth + 1) << 16;

    // The pieces that can move at all, in number order: every king, and each man with a free square ahead or a
    // piece to take next to it.
    const std::uint64_t mine = w.occ[player], theirs = w.occ[3 - player];
    const std::uint64_t empty = ~(mine | theirs) & t.validBits;
    const std::uint64_t jumpers = mine & (((theirs << 5) & (empty << 10)) | ((theirs << 6) & (empty << 12)) |
                                          ((theirs >> 6) & (empty >> 12)) | ((theirs >> 5) & (empty >> 10)));
    std::uint64_t active = jumpers;
    if (!CapturesOnly)
        active |= mine & (player == 1 ? (empty << 5) | (empty << 6) : (empty >> 5) | (empty >> 6));
    std::uint64_t pieces = w.liveMask & w.kings & pieceBits(player);
    std::uint64_t capturing = 0; // the men among them that can take a piece
    for (; active != 0; active &= active - 1) {
        const int bit = std::countr_zero(active);
        const std::uint64_t p = std::uint64_t{1} << w.board[t.bitToPad[static_cast<std::size_t>(bit)]];
        pieces |= p;
        capturing |= (jumpers >> bit) & 1 ? p : 0;
    }

    // A first jump. Most captures end with it: whether the piece can jump again from where it lands, and whether
    // it has a free square to go on to, is read off the squares as bits as they stand after the jump (the square
    // left and the piece taken are empty), and its score is worked out from what it changes. A jump that can go
    // on is made on the position for the rest of its series. False when the node limit stopped it.
    const bool lastVictim = w.live[3 - player] == 1;
    auto firstJump = [&](std::uint64_t pieceWord, int piece, int from, int victim, int land, bool king) {
        SearchNode* n = append("GenerateStates");
        if (!n)
            return false;
        const bool newKing = king || crown[land];
        const std::uint64_t word = pieceWord | toWord(land) | static_cast<std::uint64_t>(victim) << 48 |
                                   static_cast<std::uint64_t>(newKing ? 3 : 2) << 56;
        if (lastVictim) {
            putNode(n, links,
                    word | std::uint64_t{1} << 24 | scoreWord(t.terminal[static_cast<std::size_t>(depth + 1)]));
            return true;
        }
        const JumpLook look = lookAtJump(w, player, from, victim, land, king, newKing);
        if (look.further != 0) {
            putNode(n, links, word);
            return addSeries(w, n, piece, player, king, index, depth + 1);
        }
        putNode(n, links, word | static_cast<std::uint64_t>(look.stuck ? 2 : 0) << 24 | scoreWord(look.value));
        return true;
    };

    // Steps and slides are written without a look at the limit: the store has Spare nodes beyond it, more than one
    // expansion writes, and nodes past the limit are dropped before anything else is added, as if they had
    // never been made. They are written through a local pointer, which the compiler can keep in a register.
    SearchNode* out = next_;
    auto overLimit = [&] {
        if (out <= end_)
            return false;
        next_ = out = end_;
        aborted_ = true;
        abortedIn_ = "GenerateStates";
        return true;
    };
    // A capture: false when the limit stopped the growth.
    auto capture = [&](std::uint64_t pieceWord, int piece, int from, int victim, int land, bool king) {
        if (overLimit())
            return false;
        next_ = out;
        const bool made = firstJump(pieceWord, piece, from, victim, land, king);
        out = next_;
        return made;
    };
    const std::uint8_t* const board = w.board.data();
    const std::uint64_t kings = w.kings;
    const std::uint64_t special = kings | capturing; // the pieces that are not men with only steps
    for (; pieces != 0; pieces &= pieces - 1) {
        const int i = std::countr_zero(pieces);
        const int s = w.sq[static_cast<std::size_t>(i)];
        const std::uint64_t pieceWord = depthWord | static_cast<std::uint64_t>(i) << 32;
        if (!CapturesOnly && ((special >> i) & 1) == 0) {
            // Only steps: both squares ahead are written and kept when free, without a branch per square.
            const std::uint64_t aheadWord = pieceWord | stepWords[stepKind[s]];
            const int t1 = s + ahead1, t2 = s + ahead2;
            const int free1 = board[t1] == 0, free2 = board[t2] == 0;
            putNode(out, links, aheadWord | toWord(t1));
            putNode(out + free1, links, aheadWord | toWord(t2));
            out += free1 + free2;
            continue;
        }
        if (isKingBit(kings, i)) {
            const std::uint64_t slideWord = pieceWord | KingWord | scoreWord(same);
            for (int dir = 1; dir <= 4; ++dir) {
                const int step = PadStep[dir];
                int target = s + step;
                int c;
                while ((c = board[target]) == 0) {
                    if (!CapturesOnly)
                        putNode(out++, links, slideWord | toWord(target));
                    target += step;
                }
                if (c >= oppLo && c <= oppHi && board[target + step] == 0 &&
                    !capture(pieceWord, i, s, c, target + step, true))
                    return;
            }
            continue;
        }
        const std::uint64_t aheadWord = pieceWord | stepWords[stepKind[s]];
        for (int dir = 1; dir <= 4; ++dir) {
            const int step = PadStep[dir];
            const int target = s + step;
            const int c = board[target];
            if (c == 0) {
                if (!CapturesOnly && isForward(player, dir))
                    putNode(out++, links, aheadWord | toWord(target));
            } else if (c >= oppLo && c <= oppHi && board[target + step] == 0 &&
                       !capture(pieceWord, i, s, c, target + step, false)) {
                return;
            }
        }
    }
    if (overLimit())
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
