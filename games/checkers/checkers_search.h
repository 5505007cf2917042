// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The computer player's search: a full-width game tree grown breadth first, ply by ply, up to a depth, a time
// limit or a node limit, with the compulsory-capture pruning, the capture extension past the horizon, the
// minimax backup and the choice among equally good first moves.
//
// The tree keeps one 16-byte record per position in one array as long as the node limit, whose pages the system
// hands out only as they are first written (and which gives them back after a large search). A record holds its
// links, its score and the move that leads to it from its parent (or from the previous jump of a capture series);
// the full position is rebuilt along the path from the root, and while a ply is expanded one rebuilt position per
// depth is kept, so siblings share the work of their parent. The moves of the side to move in a parent's position
// are kept as well: a child, one step or slide away from it, copies most of them and works out again only the
// pieces whose moves that step or slide can change.

#include "checkers_board.h"
#include "checkers_rules.h"
#include "platform/reserved_memory.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace checkers {

// One node of the tree. A plain record: the store hands out uninitialised room and every writer fills all of it.
struct SearchNode {
    std::uint32_t Parent;    // the node the move was made from (for a further jump: the parent of the first)
    std::uint32_t ChainPrev; // for a further jump of a capture series, the node of the jump before it
    std::int16_t Score;      // static or terminal score, later the backed-up score
    std::uint8_t Depth;      // ply: 1 for the root; 0 marks a node removed by the compulsory-capture pruning
    std::uint8_t Status;     // 0 open, 1 terminal or pruned, 2 no move or not to be expanded
    std::uint8_t piece;      // the piece the move moved (0 for the root)
    std::uint8_t to;         // where it went, as a cell of the search's own numbering of the dark squares
    std::uint8_t taken;      // the piece it took, 0 for none
    std::uint8_t flags;      // bit 0: the piece is a king afterwards; bits 1..6: pieces taken since Parent

    int captures() const { return (flags >> 1) & 63; }
};
static_assert(std::is_trivial_v<SearchNode>);
static_assert(sizeof(SearchNode) == 16);

// The score of a node whose side has no move, or which ends the game, at depth d: 1000 / (-1 - d) for odd d,
// 1000 / (d - 1) for even d, rounded half to even. Positive is good for the side that moves at the root.
int TerminalScore(int depth);
// The static score of a position for `me`: floor(own material / opposing material * 100 + bonus), a king
// counting 3 and a man 1; own men on row 1 add 1 each, opposing men on row 10 take 1 each.
int EvaluateState(const PackedState& state, int me);

inline constexpr std::uint32_t DefaultNodeLimit = 8'000'000;

class SearchTree {
public:
    explicit SearchTree(std::uint32_t nodeLimit = DefaultNodeLimit);
    ~SearchTree();
    SearchTree(const SearchTree&) = delete;
    SearchTree& operator=(const SearchTree&) = delete;

    // Takes effect at the next reset().
    void setNodeLimit(std::uint32_t nodeLimit);
    // Empties the tree and gives the memory of the node store beyond `keepBytes` back; reset() must follow before
    // use.
    void trim(std::size_t keepBytes);

    // Empties the tree and makes `root` node 0 (Depth 1). Scores are given for `evalPlayer`.
    void reset(const PieceList& root, int evalPlayer);

    // Appends the children of a node for the side `player`: every step, slide and capture (captures only when
    // capturesOnly is set); a capture is followed by every further jump of the same piece, each its own node.
    // A node given no child gets the terminal score of its depth and Status 2.
    void GenerateStates(std::uint32_t node, bool capturesOnly, int player);

    // Index of the last node (the root alone gives 0).
    std::uint32_t NodeCount() const { return static_cast<std::uint32_t>(next_ - nodes_) - 1; }
    SearchNode& node(std::uint32_t i) { return nodes_[i]; }
    const SearchNode& node(std::uint32_t i) const { return nodes_[i]; }
    // The position of a node, rebuilt from the root.
    PackedState position(std::uint32_t i) const;
    // The board square (0..99) of a node's move destination.
    int destinationSquare(std::uint32_t i) const;

    // Set once the node limit stopped generation; nothing is added afterwards.
    bool aborted() const { return aborted_; }
    // The routine that met the limit ("GenerateStates" or "GenerateMultiStates").
    const char* abortedIn() const { return abortedIn_; }
    // The node limit in force: the one asked for, or less when the system could not give that much memory.
    std::uint32_t nodeLimit() const { return static_cast<std::uint32_t>(end_ - nodes_); }
    // Bytes of the node store written since it was last given back: the memory the store holds.
    std::size_t bytesUsed() const {
        return std::max<std::size_t>(highWater_, static_cast<std::size_t>(next_ - nodes_)) * sizeof(SearchNode);
    }

    struct Work;

private:
    // Room for one more node, or nothing (and the tree marked aborted) at the node limit.
    SearchNode* append(const char* routine) {
        if (next_ < end_)
            return next_++;
        aborted_ = true;
        abortedIn_ = routine;
        return nullptr;
    }
    std::uint32_t indexOf(const SearchNode* n) const { return static_cast<std::uint32_t>(n - nodes_); }
    // Where a capture series stands after a jump: the piece's cell and whether it is a king, the squares as bits,
    // and the material and bonus of the scored side.
    struct Standing {
        std::uint64_t theirs, empty;
        int cell;
        bool king;
        int own, opp, bonus, liveOpp;
    };
    // What stays the same along one capture series.
    struct Series {
        const Work& w;
        int piece, player;
        bool wasKing, scored;
        std::uint32_t parent;
        int depth;
    };
    Standing afterJump(const Series& f, const Standing& at, int over, int victim, int land, bool newKing) const;
    void allocate();
    bool servedByFamily(const SearchNode& self, int depth, int player) const;
    // GenerateStates for a node not expanded from the moves kept for its parent's position (or the first of them).
    void generateOther(std::uint32_t node, bool capturesOnly, int player);
    Work& ensure(std::uint32_t node, int slot);
    void apply(Work& w, const SearchNode& n) const;
    int score(int own, int opp, int bonus) const;
    template <bool CapturesOnly> void generate(std::uint32_t node, int depth, int player);
    // What the moves of one expansion share, and where they are written.
    struct Expansion;
    // What the moves of one man share, and where the capture series followed stands.
    struct ManSeries;
    // The steps and capture series of a man worked out on bits, written at `out`: the new end, or nothing when the
    // node limit stopped them.
    SearchNode* manSeries(ManSeries& c, SearchNode* out);
    template <bool CapturesOnly>
    SearchNode* manMoves(ManSeries& c, int from, std::uint64_t theirs, std::uint64_t empty, std::uint64_t pieceWord,
                         std::uint64_t stepWord, std::ptrdiff_t eval, SearchNode* out);
    // The moves of a man that can take, in the position kept in the expansion's slot.
    template <bool CapturesOnly> bool manOnPosition(Expansion& x, int piece, SearchNode*& out);
    // Drops the nodes written past the node limit and marks the tree aborted, as met by the node at the limit.
    void stopAtLimit();
    // The moves of a king or of a man that can take, written at `out`; false when the node limit stopped them.
    template <bool CapturesOnly> bool expandPiece(Expansion& x, int piece, SearchNode*& out);
    bool firstJump(Expansion& x, int piece, int from, int victim, int land, bool king);
    // Drops the nodes written past the node limit and marks the tree aborted; true when there were any.
    bool overLimit(Expansion& x);
    // The further jumps of a series from the node `node`, whose jump left the piece standing as `at`; they are
    // worked out on bits, without making them on the position.
    void GenerateMultiStates(const Series& f, const Standing& at, std::uint32_t node, int captures);

    // The steps of the side to move in a position whose children are expanded one after another.
    struct SiblingMoves;
    void buildBase(Work& w, int player, int depth);
    // Keeps the moves of the king or capturing man `p` at `out`; the end of what was kept.
    std::uint64_t* keepPiece(int p, int depth, std::uint64_t* out);
    // Keeps the further jumps of a series from `at` after the kept move `prev`, from the n-th kept move on; false
    // when there is no room for them. `region` gathers the squares they depend on.
    bool keepSeries(const Series& f, const Standing& at, std::size_t prev, int captures, std::uint64_t& region,
                    std::size_t& n);
    // Fills the second words of the kept steps for the children of one kind (how the move that leads to them
    // changed the score: SiblingMoves::kindDelta).
    void buildKind(int kind);
    // Makes the moves of `player` in the position of the parent of `self` (kept in its slot) the family's, when
    // they are worth keeping.
    void newFamily(const SearchNode& self, int depth, int player);
    // Expands a node reached by a step or a slide of the other side from the position kept for its parent, from
    // the moves kept for that position.
    void expandSibling(std::uint32_t index, const SearchNode& self);
    // Makes the move of such a node on its parent's position, and takes it back; in between the node's pieces can
    // be expanded there.
    void makeChildMove(const SearchNode& self);
    void takeBackChildMove();
    // The moves of the piece `p` of such a node, expanded on the position, written at `out`; the end of what was
    // written, or nothing when the node limit stopped them.
    SearchNode* expandOnSlot(std::uint32_t index, const SearchNode& self, int p, int kind, SearchNode* out);
    // The moves of the man `p` in such a node, whose squares are `theirs` and `empty`, written at `out`; the end of
    // what was written, or nothing when the node limit stopped them. The piece that moved there must stand on its
    // new square on the kept position's board.
    SearchNode* siblingMan(std::uint32_t index, const SearchNode& self, int p, std::uint64_t theirs,
                           std::uint64_t empty, int kind, SearchNode* out);

    // Room beyond the limit for the steps and slides of one expansion (at most 20 pieces with 17 squares each).
    static constexpr std::uint32_t Spare = 512;
    platform::ReservedMemory store_; // room for capacity_ + Spare nodes, taken from the system as the tree grows
    std::uint32_t capacity_ = 0;
    std::uint32_t wanted_;        // the node limit asked for
    SearchNode* nodes_ = nullptr; // the store, or nothing before the first reset()
    SearchNode* next_ = nullptr;  // where the next node goes
    SearchNode* end_ = nullptr;   // the node limit
    std::size_t highWater_ = 0;   // the most nodes written since the store was allocated or last given back
    bool aborted_ = false;
    const char* abortedIn_ = "";
    int evalPlayer_ = 1;
    static constexpr int Slots = 256;
    std::unique_ptr<std::array<Work, Slots>> slots_; // one rebuilt position per depth
    std::array<std::uint32_t, Slots> slotNode_{};
    std::unique_ptr<SiblingMoves> base_;
    std::uint32_t familyParent_ = UINT32_MAX; // the node base_ was last looked at for, in this tree
    int familyPlayer_ = 0;                    // and the side
    bool familyUsable_ = false;               // whether base_ holds moves for that node
};

struct SearchSettings {
    int maxDepth = 5;              // plies to grow
    int maxThoughtTime = 0;        // seconds; 0 for no limit
    bool forceMove = true;         // compulsory capture: keep only the moves that take the most pieces
    bool captureExtension = false; // follow captures past the horizon
    std::uint32_t nodeLimit = DefaultNodeLimit;
};

struct SearchRequest {
    PieceList pieces;      // the board to search from
    int player = 2;        // the side the computer moves for
    int currentPlayer = 2; // the side the scores are given for (the side to move on the board)
    SearchSettings settings;
    std::uint64_t seed = 0; // chooses among equally good moves
};

// A millisecond clock; the time limit is measured with it.
using SearchClock = std::function<std::uint32_t()>;

struct SearchResult {
    std::optional<ComputerMove> move; // empty: the computer has no move (the other side wins)
    bool cancelled = false;
    bool timeLimitReached = false;
    // The node limit stopped the growth; the move was chosen from the tree grown so far. The window reports it
    // as an out-of-memory error (errorTitle, errorText) and stores memoryLimit as the "Memory Limit" setting.
    bool memoryLimitReached = false;
    int memoryLimit = 0;
    std::string errorTitle;
    std::string errorText;
    int positions = 0; // positions made
    int plyDepth = 0;  // the ply the search reached
    std::uint32_t chosenNode = 0;
};

// Grows the tree for the request and chooses a move. `clock` is read only when a time limit is set; `cancel`
// is polled after every expansion and stops the search with `cancelled` set and no move.
class ComputerSearch {
public:
    // `reuse`, when given, is a tree whose node store is used again instead of a new one.
    explicit ComputerSearch(const SearchRequest& request, SearchTree* reuse = nullptr);
    SearchResult run(const SearchClock& clock = {}, const std::atomic<bool>* cancel = nullptr);
    const SearchTree& tree() const { return tree_; }
    SearchTree& tree() { return tree_; }
    // The node chosen among the best first moves, or 0 when there is none.
    std::uint32_t ChooseBestMove();
    // The move that leads to a first-move node (depth 2), as the rules replay it; nothing for the root.
    std::optional<ComputerMove> moveForNode(std::uint32_t node) const;
    // The first node of each ply grown (index 1 is the root's ply); the last entry starts the deepest ply.
    const std::vector<std::uint32_t>& plyBegin() const { return plyBegin_; }

private:
    int prunePass(std::uint32_t begin, std::uint32_t end);
    std::uint32_t plyEnd(int ply) const;

    SearchRequest request_;
    std::unique_ptr<SearchTree> own_;
    SearchTree& tree_;
    std::vector<std::uint32_t> plyBegin_; // first node of each depth grown ply by ply
    std::uint32_t extensionBegin_ = 0;    // first node added by the capture extension
};

SearchResult SearchComputerMove(const SearchRequest& request, const SearchClock& clock = {},
                                const std::atomic<bool>* cancel = nullptr);

} // namespace checkers
