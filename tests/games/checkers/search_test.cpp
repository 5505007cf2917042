// SPDX-License-Identifier: GPL-3.0-or-later
#include "games/checkers/checkers_search.h"

#include "platform/random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <string>

using namespace checkers;

namespace {

// A plain reference of the tree growth, written straight from the rules on packed positions, with none of the
// search's shortcuts: every child is a full 80-byte copy and every score is computed from scratch.
struct RefNode {
    // Parent is the node whose move led here; for every jump of a capture series it is the node
    // the series started from, and ChainPrev is the previous jump's node (0 for a plain move or a
    // first jump), so a series of three jumps gives three siblings.
    std::uint32_t Parent = 0, ChainPrev = 0;
    // Depth is 1 at the root and one more per ply; Status stays 0 while a node may be expanded, is
    // 1 when its position is over, and 2 when generate finds no move or multi finds the jumping
    // piece can neither step nor jump on.
    int Score = 0, Depth = 0, Status = 0;
};
// Nodes and their packed positions live in two parallel vectors indexed by node number, and that
// numbering must match the search tree's for growAndCompare to compare them.
struct RefTree {
    std::vector<RefNode> nodes;
    std::vector<PackedState> states;
    // The player every score is computed for, whichever side moves.
    int me = 1;

    RefTree(const PieceList& root, int evalPlayer) : me(evalPlayer) {
        // The root is node 0 at depth 1 with itself as parent; child depths and terminal scores
        // all derive from that depth.
        nodes.push_back({0, 0, 0, 1, 0});
        states.push_back(PackBoard(root));
    }
    // With square = 10 * (row - 1) + column - 1, as the scattered-position test builds squares,
    // squares 1..9 lie in row 1 and 90..98 in row 10.
    static bool crownSquare(int player, int s) { return player == 1 ? (s >= 1 && s <= 9) : (s >= 90 && s <= 98); }
    // A square number plus a step offset can wrap from one edge column into the next row, so the
    // walks track coordinates beside squares and check them here.
    static bool onBoard(int x, int y) { return x >= 1 && x <= 10 && y >= 1 && y <= 10; }

    // Pushing to both vectors together keeps their indices equal; the return value is the new
    // node's number.
    std::uint32_t add(const PackedState& p, RefNode n) {
        states.push_back(p);
        nodes.push_back(n);
        return static_cast<std::uint32_t>(nodes.size() - 1);
    }

    // Children are appended piece by piece, then direction 1 to 4, then outward along each
    // direction, with every capture followed at once by its series; the search must produce the
    // same order, because the comparison goes by index.
    void generate(std::uint32_t node, bool capturesOnly, int player) {
        const PackedState P = states[node];
        const std::size_t before = nodes.size();
        const int depth = nodes[node].Depth;
        for (int i = firstPieceOf(player); i <= lastPieceOf(player); ++i) {
            // Each piece has two bytes: its square at 2*(i-1) and its king flag right after it.
            const int s = P[2 * (i - 1)];
            if (s == OffBoard)
                continue;
            const bool king = P[2 * (i - 1) + 1] == 255;
            // A man looks one square along each direction; a king walks up to LongestReach squares
            // until something stops it.
            const int reach = king ? LongestReach : 1;
            int x = 0, y = 0;
            XYFromSquare(s, x, y);
            for (int dir = 1; dir <= 4; ++dir) {
                for (int d = 1; d <= reach; ++d) {
                    const int t = s + StepTable[dir - 1][d - 1];
                    const int tx = x + StepXYTable[dir - 1][d - 1].DX, ty = y + StepXYTable[dir - 1][d - 1].DY;
                    if (!onBoard(tx, ty))
                        break;
                    const StateSquareInfo info = FindPieceInState(P, t);
                    if (info.Square == NoPiece) {
                        // With captures only, a king keeps sliding past empty squares to look for
                        // a piece further on; a man simply ends the direction.
                        if (capturesOnly)
                            continue;
                        // Men step only forwards, but the capture branch below is reached in every
                        // direction, so men may capture backwards.
                        if (!king && !isForward(player, dir))
                            break;
                        PackedState c = P;
                        c[2 * (i - 1)] = static_cast<std::uint8_t>(t);
                        if (crownSquare(player, t))
                            c[2 * (i - 1) + 1] = 255;
                        // A plain step starts no series, so ChainPrev is 0; the score is the
                        // static evaluation of the child.
                        add(c, {node, 0, EvaluateState(c, me), depth + 1, 0});
                        continue;
                    }
                    // An own piece blocks the direction.
                    if (info.Owner == player)
                        break;
                    // Rows dir+3 of the step tables hold offsets one square further than rows
                    // dir-1, so this is the square just beyond the piece met; a king takes at a
                    // distance but lands only there.
                    const int l = s + StepTable[dir + 3][d - 1];
                    const int lx = x + StepXYTable[dir + 3][d - 1].DX, ly = y + StepXYTable[dir + 3][d - 1].DY;
                    if (onBoard(lx, ly) && FindPieceInState(P, l).Square == NoPiece) {
                        PackedState c = P;
                        c[2 * (i - 1)] = static_cast<std::uint8_t>(l);
                        // The taken piece only has its square set off the board; its king byte is
                        // left as it was.
                        c[2 * (info.Piece - 1)] = OffBoard;
                        if (crownSquare(player, l))
                            c[2 * (i - 1) + 1] = 255;
                        const std::uint32_t k = add(c, {node, 0, 0, depth + 1, 0});
                        // A capture that ends the game scores TerminalScore of the child's depth
                        // and is not followed further; otherwise multi appends the rest of the
                        // series right after this node.
                        if (StateGameOver(c)) {
                            nodes[k].Score = TerminalScore(depth + 1);
                            nodes[k].Status = 1;
                        } else {
                            nodes[k].Score = EvaluateState(c, me);
                            multi(k, i, player);
                        }
                    }
                    // The first piece met ends the direction whether or not it could be taken, so
                    // no piece passes over two.
                    break;
                }
            }
        }
        // Without any child the side to move has lost here; for example a root at depth 1 scores
        // TerminalScore(1) = -500.
        if (nodes.size() == before) {
            nodes[node].Score = TerminalScore(depth);
            nodes[node].Status = 2;
        }
    }

    // Follows a capture series from the position after a jump by piece i, looking one square away
    // only, so a king in a series takes adjacent pieces alone; each further jump recurses depth
    // first.
    void multi(std::uint32_t node, int i, int player) {
        const PackedState P = states[node];
        const int s = P[2 * (i - 1)];
        int x = 0, y = 0;
        XYFromSquare(s, x, y);
        // The parent holds the position before the series began, so this tells whether the piece
        // was a king before its first jump.
        const bool wasKing = states[nodes[node].Parent][2 * (i - 1) + 1] != 0;
        bool canGoOn = false;
        for (int dir = 1; dir <= 4; ++dir) {
            const int t = s + StepTable[dir - 1][0];
            if (!onBoard(x + DirDX[dir], y + DirDY[dir]))
                continue;
            const StateSquareInfo info = FindPieceInState(P, t);
            if (info.Square == NoPiece) {
                // An empty neighbour the piece could step to counts as a way to go on, judged by
                // the king byte of the current position.
                if (P[2 * (i - 1) + 1] != 0 || isForward(player, dir))
                    canGoOn = true;
            } else if (info.Owner != player) {
                const int l = s + StepTable[dir + 3][0];
                // The landing two squares away must be on the board and empty; otherwise that
                // direction adds nothing.
                if (!onBoard(x + 2 * DirDX[dir], y + 2 * DirDY[dir]) || FindPieceInState(P, l).Square != NoPiece)
                    continue;
                PackedState c = P;
                c[2 * (i - 1)] = static_cast<std::uint8_t>(l);
                c[2 * (info.Piece - 1)] = OffBoard;
                // A man crowned by landing on its far row in mid-series loses the crown when it
                // jumps on, and is crowned again only where a jump lands on that row: 70 to 92
                // crowns, 92 to 74 does not, 74 to 96 crowns.
                if (!wasKing) {
                    if (crownSquare(player, s))
                        c[2 * (i - 1) + 1] = 0;
                    if (crownSquare(player, l))
                        c[2 * (i - 1) + 1] = 255;
                }
                // The next jump becomes a sibling of the first: same parent and depth, with
                // ChainPrev linking back to this jump.
                const std::uint32_t k = add(c, {nodes[node].Parent, node, 0, nodes[node].Depth, 0});
                canGoOn = true;
                if (StateGameOver(c)) {
                    nodes[k].Score = TerminalScore(nodes[k].Depth);
                    nodes[k].Status = 1;
                } else {
                    nodes[k].Score = EvaluateState(c, me);
                    multi(k, i, player);
                }
            }
        }
        // Status 2 marks a series position from which the piece has neither a step nor a further
        // jump; growAndCompare then skips the node.
        if (!canGoOn)
            nodes[node].Status = 2;
    }
};

// Grows both trees ply by ply with no pruning and checks them node by node; returns the nodes per ply. The sides
// take turns unless `sameSide` is set.
void growAndCompare(const PieceList& root, int player, int plies, std::vector<std::size_t>& perPly,
                    bool sameSide = false) {
    SearchTree tree;
    tree.reset(root, player);
    RefTree ref(root, player);
    perPly.clear();
    // The nodes of the ply before, as a half-open range; the root alone is [0, 1).
    std::uint32_t begin = 0, end = 1;
    int side = player;
    for (int ply = 1; ply <= plies; ++ply) {
        for (std::uint32_t n = begin; n < end; ++n) {
            // The reference's status decides which nodes both trees expand, so the trees stay
            // aligned by index only as long as their statuses agree.
            if (ref.nodes[n].Status != 0)
                continue;
            tree.GenerateStates(n, false, side);
            ref.generate(n, false, side);
        }
        begin = end;
        end = static_cast<std::uint32_t>(ref.nodes.size());
        // The nodes added in this ply, series jumps included.
        perPly.push_back(end - begin);
        if (!sameSide)
            side = 3 - side;
    }
    // NodeCount leaves out the root, hence the + 1.
    EXPECT_EQ(tree.NodeCount() + 1, ref.nodes.size());
    // The bound on NodeCount keeps node() in range when the counts already differ; the ASSERTs
    // stop at the first differing node.
    for (std::uint32_t n = 0; n < ref.nodes.size() && n <= tree.NodeCount(); ++n) {
        const SearchNode& a = tree.node(n);
        const RefNode& b = ref.nodes[n];
        ASSERT_EQ(a.Parent, b.Parent) << n;
        ASSERT_EQ(a.ChainPrev, b.ChainPrev) << n;
        ASSERT_EQ(a.Depth, b.Depth) << n;
        ASSERT_EQ(a.Status, b.Status) << n;
        ASSERT_EQ(a.Score, b.Score) << n;
        ASSERT_EQ(tree.position(n), ref.states[n]) << n;
    }
}

std::vector<std::size_t> perPlyCounts(const PieceList& root, int player, int plies) {
    std::vector<std::size_t> counts;
    growAndCompare(root, player, plies, counts);
    return counts;
}

// Arguments are player 1's men, player 1's kings, player 2's men and player 2's kings; here both
// sides have men and kings.
PieceList middleGame() {
    return PiecesOnSquares({61, 63, 65, 72, 74, 83, 85, 96}, {27, 49}, {12, 14, 16, 21, 23, 25, 34}, {70, 58});
}

// Player 1's men facing nine men placed so that captures run in series.
PieceList captureSeries() {
    return PiecesOnSquares({85, 87, 89, 92, 94, 98}, {}, {74, 52, 32, 34, 56, 3, 5, 10, 7}, {});
}

// For player 2: own material 7 against 20, three opposing men on row 10. 7 / 20 * 100 rounds to exactly 35, less 3
// is 32; with the product and the sum fused into one rounding the product's error would stay and give 31.
PieceList roundingEdge() {
    return PiecesOnSquares({90, 92, 94, 61, 63}, {65, 67, 69, 72, 74}, {21, 23, 25, 27}, {45});
}

// Destination squares of the nodes from `from` to `to`, both included, in node order.
std::vector<int> childSquares(const SearchTree& tree, std::uint32_t from, std::uint32_t to) {
    std::vector<int> out;
    for (std::uint32_t n = from; n <= to; ++n)
        out.push_back(tree.destinationSquare(n));
    return out;
}

} // namespace

TEST(CheckersSearch, TerminalScoresByDepth) {
    // The values follow 1000 / (depth - 1) at even depths and -1000 / (depth + 1) at odd ones,
    // rounded: the root's side left without a move at depth 1 scores -500, and an end nearer the
    // root weighs more. Depth 15 gives -62.5, expected as -62.
    const int expected[] = {-500, 1000, -250, 333, -167, 200, -125, 143, -100, 111};
    for (int d = 1; d <= 10; ++d)
        EXPECT_EQ(TerminalScore(d), expected[d - 1]) << d;
    EXPECT_EQ(TerminalScore(15), -62);
}

TEST(CheckersSearch, EvaluationCountsMaterialAndBackRows) {
    // Player 2: ten men and a king, two men on row 1; player 1: nine men, one on row 10.
    const PieceList list =
        PiecesOnSquares({90, 61, 63, 65, 67, 69, 70, 72, 74}, {}, {1, 3, 21, 23, 25, 27, 29, 30, 32, 34}, {45});
    // With a king counting 3, as the rounding case's "7 against 20" counts it: 13 against 9 gives
    // 1300 / 9 = 144.4, rounded to 144, plus 2 own men on row 1, less 1 opposing man on row 10,
    // which makes 145.
    EXPECT_EQ(EvaluateState(PackBoard(list), 2), 145);
    // 20 against 20 gives 100, and the five men on each side's back row cancel.
    EXPECT_EQ(EvaluateState(PackBoard(StartingPieces()), 1), 100);
}

TEST(CheckersSearch, EvaluationRoundsTheProductBeforeTheSum) {
    EXPECT_EQ(EvaluateState(PackBoard(roundingEdge()), 2), 32);
}

// Every node of the search equals the plain reference: links, depth, status, score and position.
TEST(CheckersSearch, GrowthMatchesThePlainReferenceWithExactCountsPerPly) {
    // Exact node counts per ply, series jumps included; the starting position gives 9 first moves.
    EXPECT_EQ(perPlyCounts(StartingPieces(), 1, 4), (std::vector<std::size_t>{9, 81, 793, 7565}));
    EXPECT_EQ(perPlyCounts(middleGame(), 1, 3), (std::vector<std::size_t>{17, 265, 4785}));
    EXPECT_EQ(perPlyCounts(middleGame(), 2, 3), (std::vector<std::size_t>{16, 276, 4408}));
    EXPECT_EQ(perPlyCounts(captureSeries(), 1, 3), (std::vector<std::size_t>{12, 178, 1801}));
}

TEST(CheckersSearch, RootWithoutAMoveIsTerminal) {
    SearchTree tree;
    // Player 1's man on 92 is hemmed in by 81 and 83, whose squares beyond are held by 70 and 74,
    // so it can neither step nor capture.
    tree.reset(PiecesOnSquares({92}, {}, {81, 83, 70, 74}, {}), 1);
    tree.GenerateStates(0, false, 1);
    EXPECT_EQ(tree.NodeCount(), 0u);
    EXPECT_EQ(tree.node(0).Status, 2);
    // TerminalScore(1), the root being at depth 1.
    EXPECT_EQ(tree.node(0).Score, -500);
}

TEST(CheckersSearch, MenStepForwardAndAreCrowned) {
    // A man in the middle of the row before the last, and men on the edge columns, where one square ahead lies off
    // the board; the crowning shows in the king byte and in the score (for player 1: 3 against 1).
    struct Case {
        PieceList pieces;
        int player;
        std::vector<int> to;
        int piece;
    };
    const Case cases[] = {
        {PiecesOnSquares({12}, {}, {98}, {}), 1, {3, 1}, 1},
        {PiecesOnSquares({10}, {}, {98}, {}), 1, {1}, 1},
        {PiecesOnSquares({1}, {}, {89}, {}), 2, {98}, 21},
        {PiecesOnSquares({1}, {}, {81}, {}), 2, {92, 90}, 21},
    };
    for (const Case& c : cases) {
        SearchTree tree;
        // Scores are for player 1 in every case, whichever side moves.
        tree.reset(c.pieces, 1);
        tree.GenerateStates(0, false, c.player);
        // Man 12 in row 2 has two forward squares, 3 before 1 in direction order; man 10 on the
        // edge column has only one, and the same holds for player 2 at 89 and 81.
        ASSERT_EQ(tree.NodeCount(), c.to.size());
        EXPECT_EQ(childSquares(tree, 1, tree.NodeCount()), c.to);
        for (std::uint32_t n = 1; n <= tree.NodeCount(); ++n) {
            // Byte 2*(piece-1)+1 is the moving piece's king byte, 255 for a king; c.to[0] only
            // labels the failure.
            EXPECT_EQ(tree.position(n)[2 * (c.piece - 1) + 1], 255) << c.to[0];
            EXPECT_EQ(tree.node(n).Score, EvaluateState(tree.position(n), 1)) << c.to[0];
            // Children of the root, which sits at depth 1.
            EXPECT_EQ(tree.node(n).Depth, 2);
            EXPECT_EQ(tree.node(n).Parent, 0u);
        }
    }
}

TEST(CheckersSearch, ManCapturesBackwardsInDirectionOrder) {
    SearchTree tree;
    tree.reset(PiecesOnSquares({45}, {}, {56, 1}, {}), 1);
    tree.GenerateStates(0, false, 1);
    // Direction 1 step, direction 2 capture landing on 67, direction 4 step; never a backward step.
    EXPECT_EQ(childSquares(tree, 1, tree.NodeCount()), (std::vector<int>{36, 67, 34}));
    // Byte 40 is the square of piece 21, player 2's man that stood on 56.
    EXPECT_EQ(tree.position(2)[2 * 20], OffBoard);
}

TEST(CheckersSearch, KingSlidesTheWholeDiagonalAndTakesJustBeyond) {
    SearchTree tree;
    tree.reset(PiecesOnSquares({}, {9}, {1}, {}), 1);
    tree.GenerateStates(0, false, 1);
    // From 9 the long diagonal runs through nine squares down to 90, one child each; every other
    // direction leaves the board at once.
    EXPECT_EQ(childSquares(tree, 1, tree.NodeCount()), (std::vector<int>{18, 27, 36, 45, 54, 63, 72, 81, 90}));

    // An opposing piece three squares away: only the square just behind it; captures only skip the empties.
    tree.reset(PiecesOnSquares({}, {90}, {63, 1}, {}), 1);
    tree.GenerateStates(0, false, 1);
    // Two empty squares, then the capture of 63 landing on 54; the corner at 90 offers no other
    // direction.
    EXPECT_EQ(childSquares(tree, 1, tree.NodeCount()), (std::vector<int>{81, 72, 54}));
    tree.reset(PiecesOnSquares({}, {90}, {63, 1}, {}), 1);
    tree.GenerateStates(0, true, 1);
    // With captures only, the slide over 81 and 72 adds nothing.
    EXPECT_EQ(childSquares(tree, 1, tree.NodeCount()), (std::vector<int>{54}));
}

TEST(CheckersSearch, CapturingTheLastPieceEndsTheBranch) {
    SearchTree tree;
    tree.reset(PiecesOnSquares({63}, {}, {52}, {}), 1);
    tree.GenerateStates(0, false, 1);
    ASSERT_EQ(tree.NodeCount(), 2u); // the step to 54, then the capture
    EXPECT_EQ(tree.destinationSquare(1), 54);
    EXPECT_EQ(tree.destinationSquare(2), 41);
    // The capture of player 2's last piece at depth 2 is terminal and scores TerminalScore(2) =
    // 1000.
    EXPECT_EQ(tree.node(2).Status, 1);
    EXPECT_EQ(tree.node(2).Score, 1000);
}

TEST(CheckersSearch, CaptureSeriesGivesOneNodePerJumpWithCrownsOnlyWhereTheyEnd) {
    // Player 2's man on 70 jumps to 92 (row 10), on to 74, and back to 96 (row 10).
    SearchTree tree;
    // Player 2's man is piece 21, on 70.
    tree.reset(PiecesOnSquares({81, 83, 85, 5}, {}, {70}, {}), 2);
    tree.GenerateStates(0, false, 2);
    ASSERT_EQ(tree.NodeCount(), 3u);
    EXPECT_EQ(childSquares(tree, 1, 3), (std::vector<int>{92, 74, 96}));
    // King byte of piece 21.
    const int kingByte = 2 * 20 + 1;
    EXPECT_EQ(tree.position(1)[kingByte], 255);
    EXPECT_EQ(tree.position(2)[kingByte], 0);
    EXPECT_EQ(tree.position(3)[kingByte], 255);
    for (std::uint32_t n = 1; n <= 3; ++n) {
        EXPECT_EQ(tree.node(n).Parent, 0u);
        EXPECT_EQ(tree.node(n).Depth, 2);
        // The first jump has ChainPrev 0, and each later one points at the jump before it.
        EXPECT_EQ(tree.node(n).ChainPrev, n - 1);
        // The nth jump of the series has taken n pieces.
        EXPECT_EQ(tree.node(n).captures(), static_cast<int>(n));
    }

    // A king that jumps from its crowning row stays a king.
    tree.reset(PiecesOnSquares({81, 83, 5}, {}, {}, {70}), 2);
    // Player 2's king on 70 jumps over 81 to 92 on row 10 and on over 83 to 74; because it was a
    // king before the series, leaving row 10 does not uncrown it.
    tree.GenerateStates(0, true, 2);
    ASSERT_EQ(tree.NodeCount(), 2u);
    EXPECT_EQ(tree.position(2)[2 * 20 + 1], 255);
}

TEST(CheckersSearch, CapturesOnlyWithoutACaptureIsTerminal) {
    SearchTree tree;
    // The starting position has no capture, so with captures only the root gets no child and is
    // terminal.
    tree.reset(StartingPieces(), 1);
    tree.GenerateStates(0, true, 1);
    EXPECT_EQ(tree.NodeCount(), 0u);
    EXPECT_EQ(tree.node(0).Status, 2);
    EXPECT_EQ(tree.node(0).Score, -500);
}

TEST(CheckersSearch, ScoresOfEveryNodeMatchTheStaticEvaluation) {
    // roundingEdge is included, so the rounding rule holds throughout the tree too.
    for (const PieceList& root : {StartingPieces(), middleGame(), captureSeries(), roundingEdge()}) {
        SearchTree tree;
        // Scores are for player 2 while player 1 moves first.
        tree.reset(root, 2);
        std::uint32_t begin = 0, end = 1;
        for (int ply = 1, side = 1; ply <= 3; ++ply, side = 3 - side) {
            for (std::uint32_t n = begin; n < end; ++n)
                if (tree.node(n).Status == 0)
                    tree.GenerateStates(n, false, side);
            begin = end;
            end = tree.NodeCount() + 1;
        }
        for (std::uint32_t n = 1; n <= tree.NodeCount(); ++n) {
            const PackedState p = tree.position(n);
            // Game-over positions carry terminal scores instead.
            if (StateGameOver(p))
                continue;
            // A node with another status may carry a terminal score, so only open nodes are
            // checked.
            if (tree.node(n).Status == 0) {
                ASSERT_EQ(tree.node(n).Score, EvaluateState(p, 2)) << n;
            }
        }
    }
}

// ---- The search driver and the choice of a move -------------------------------------------------------------

namespace {

SearchRequest request(const PieceList& pieces, int player, int depth, bool force = true) {
    // The side to move is also the side scored for; all other settings keep their defaults.
    SearchRequest r;
    r.pieces = pieces;
    r.player = player;
    r.currentPlayer = player;
    r.settings.maxDepth = depth;
    r.settings.forceMove = force;
    return r;
}

CheckersGame gameAt(const PieceList& pieces, int side) {
    CheckersGame g;
    g.pieces = pieces;
    // undoPieces is left as constructed.
    g.currentPlayer = side;
    return g;
}

RuleOptions rulesFor(bool force) {
    RuleOptions o;
    // Force Taking follows the search's setting, so the rules judge captures as the search did.
    o.forceMove = force;
    o.twoPlayer = true;
    return o;
}

} // namespace

TEST(CheckersComputer, OneLegalCaptureIsPlayedAfterTheFirstPly) {
    const PieceList board = PiecesOnSquares({63, 69}, {}, {52, 5}, {});
    const SearchResult r = SearchComputerMove(request(board, 1, 5));
    // Compulsory capture leaves one first move, so the search stops before growing a second ply
    // and reports depth 1.
    EXPECT_EQ(r.plyDepth, 1);
    EXPECT_EQ(r.positions, 3); // two steps and the capture
    ASSERT_TRUE(r.move);
    EXPECT_EQ(r.move->from, 63);
    EXPECT_EQ(r.move->to, 41);
}

TEST(CheckersComputer, CompulsoryCaptureKeepsOnlyTheLongestCaptures) {
    ComputerSearch search(request(middleGame(), 1, 4));
    search.run();
    const SearchTree& tree = search.tree();
    // For each parent, the most pieces any of its children has taken.
    std::map<std::uint32_t, int> most;
    for (std::uint32_t n = 1; n <= tree.NodeCount(); ++n)
        most[tree.node(n).Parent] = std::max(most[tree.node(n).Parent], tree.node(n).captures());
    int pruned = 0;
    for (std::uint32_t n = 1; n <= tree.NodeCount(); ++n) {
        const SearchNode& node = tree.node(n);
        // The compulsory-capture pass gives a child that takes fewer pieces than a sibling Depth 0
        // and Status 1.
        if (node.Depth == 0) {
            ++pruned;
            EXPECT_LT(node.captures(), most[node.Parent]);
            EXPECT_EQ(node.Status, 1);
        } else if (node.Depth <= 4) {
            // Children at depth 5, grown in the last ply, are never pruned, so only depths up to
            // maxDepth are checked.
            EXPECT_EQ(node.captures(), most[node.Parent]) << n;
        }
    }
    EXPECT_GT(pruned, 0);
}

TEST(CheckersComputer, TimeLimitIsMeasuredWithTheGivenClock) {
    std::uint32_t now = 0;
    int reads = 0;
    // Each read moves the clock on by 1000, so elapsed time grows only with the number of reads.
    const SearchClock clock = [&] {
        ++reads;
        return now += 1000;
    };
    SearchRequest req = request(StartingPieces(), 1, 6);
    req.settings.maxThoughtTime = 5;
    SearchResult r = SearchComputerMove(req, clock);
    EXPECT_TRUE(r.timeLimitReached);
    EXPECT_EQ(reads, 7);      // the start and six expansions: the root and five first moves
    EXPECT_EQ(r.plyDepth, 3); // stopped in ply 2
    EXPECT_TRUE(r.move);

    reads = 0;
    // A limit of 0 turns the time check off, and the clock is then never read.
    req.settings.maxThoughtTime = 0;
    req.settings.maxDepth = 3;
    r = SearchComputerMove(req, clock);
    EXPECT_FALSE(r.timeLimitReached);
    EXPECT_EQ(reads, 0);
    EXPECT_EQ(r.plyDepth, 3);
}

TEST(CheckersComputer, SameSeedSameMoveAndTiesAreBrokenBySeed) {
    std::map<int, int> seen;
    for (std::uint64_t seed = 0; seed < 30; ++seed) {
        SearchRequest req = request(StartingPieces(), 1, 2);
        req.seed = seed;
        const SearchResult a = SearchComputerMove(req);
        const SearchResult b = SearchComputerMove(req);
        ASSERT_TRUE(a.move);
        // The same seed gives the same move.
        EXPECT_EQ(a.move, b.move);
        // from * 100 + to is unique, since squares are below 100.
        ++seen[a.move->from * 100 + a.move->to];
    }
    EXPECT_GT(seen.size(), 3u); // all nine first moves score alike
}

TEST(CheckersComputer, NodeLimitStopsTheSearchLikeRunningOutOfMemory) {
    SearchRequest req = request(StartingPieces(), 1, 8);
    req.settings.nodeLimit = 500;
    const SearchResult r = SearchComputerMove(req);
    EXPECT_TRUE(r.memoryLimitReached);
    EXPECT_EQ(r.memoryLimit, 500);
    EXPECT_EQ(r.errorTitle, "ERR_7");
    EXPECT_EQ(r.errorText, "Out of memory\r\nGenerateStates");
    // The limit of 500 counts the root, leaving 499 positions.
    EXPECT_EQ(r.positions, 499);
    ASSERT_TRUE(r.move);
    CheckersGame g = gameAt(StartingPieces(), 1);
    // The move chosen from the cut tree is still one the rules accept.
    EXPECT_TRUE(PlayComputerMove(g, *r.move, rulesFor(true)).made());
}

// A tree stopped by the node limit holds exactly the first nodes of the tree grown without one, whether the limit
// falls among steps, king slides, first jumps or further jumps of a series.
TEST(CheckersSearch, NodeLimitKeepsExactlyTheFirstNodesOfTheFullTree) {
    // Grows ply by ply for alternating sides and stops expanding as soon as the tree reports the
    // limit reached.
    auto grow = [](SearchTree& tree, const PieceList& root, int plies) {
        tree.reset(root, 1);
        std::uint32_t begin = 0, end = 1;
        int side = 1;
        for (int ply = 1; ply <= plies && !tree.aborted(); ++ply) {
            for (std::uint32_t n = begin; n < end && !tree.aborted(); ++n)
                if (tree.node(n).Status == 0)
                    tree.GenerateStates(n, false, side);
            begin = end;
            end = tree.NodeCount() + 1;
            side = 3 - side;
        }
    };
    std::set<std::string> stoppedIn;
    for (const PieceList& root : {StartingPieces(), middleGame(), captureSeries()}) {
        // A limit far above the tree's size, so this tree is never cut.
        SearchTree full(1'000'000);
        grow(full, root, 3);
        const std::uint32_t total = full.NodeCount() + 1;
        // Every limit up to 300, then every 13th up to the tree's full size.
        for (std::uint32_t limit = 1; limit <= total; limit += limit < 300 ? 1 : 13) {
            SearchTree cut(limit);
            grow(cut, root, 3);
            ASSERT_EQ(cut.NodeCount() + 1, std::min(limit, total)) << limit;
            // A limit equal to the total still holds the whole tree, so only smaller ones abort.
            ASSERT_EQ(cut.aborted(), limit < total) << limit;
            // abortedIn names the generator that hit the limit.
            if (cut.aborted())
                stoppedIn.insert(cut.abortedIn());
            // Whole nodes must match byte for byte, not just the fields compared elsewhere.
            for (std::uint32_t n = 0; n <= cut.NodeCount(); ++n)
                ASSERT_EQ(std::memcmp(&cut.node(n), &full.node(n), sizeof(SearchNode)), 0) << limit << " " << n;
        }
    }
    // Across the limits tried, the cut must have fallen both in the first-move generator and in
    // the series follower.
    EXPECT_EQ(stoppedIn, (std::set<std::string>{"GenerateStates", "GenerateMultiStates"}));
}

// After a search the store keeps only what it is told to keep; the next search on it, and one on a fresh store,
// grow the same tree and choose the same move.
TEST(CheckersComputer, StoreGivenBackServesTheNextSearch) {
    // Force Taking is off, so no compulsory-capture pruning takes place.
    SearchRequest req = request(middleGame(), 1, 4, false);
    req.seed = 99;
    SearchTree store;
    SearchResult first;
    {
        // The search grows its tree in the given store instead of a new one; the block ends the
        // search before the store is reused.
        ComputerSearch search(req, &store);
        first = search.run();
    }
    // The store still holds at least every node of the finished search.
    EXPECT_GE(store.bytesUsed(), static_cast<std::size_t>(first.positions) * sizeof(SearchNode));
    // Trimming caps the memory the store keeps.
    store.trim(4096);
    EXPECT_LE(store.bytesUsed(), 4096u);
    ComputerSearch again(req, &store);
    const SearchResult second = again.run();
    const SearchResult fresh = SearchComputerMove(req);
    // The search on the trimmed store grows as many positions and picks the same node as one on a
    // fresh store.
    EXPECT_EQ(second.positions, first.positions);
    EXPECT_EQ(second.chosenNode, fresh.chosenNode);
    EXPECT_EQ(first.chosenNode, fresh.chosenNode);
}

TEST(CheckersComputer, CancelStopsWithoutAMove) {
    // Cancelled before the search starts.
    std::atomic<bool> cancel{true};
    const SearchResult r = SearchComputerMove(request(StartingPieces(), 1, 6), {}, &cancel);
    EXPECT_TRUE(r.cancelled);
    EXPECT_FALSE(r.move);
}

TEST(CheckersComputer, NoMoveMeansTheOtherSideWins) {
    // A blocked side and a depth of 0 both yield no move.
    EXPECT_FALSE(SearchComputerMove(request(PiecesOnSquares({92}, {}, {81, 83, 70, 74}, {}), 1, 4)).move);
    EXPECT_FALSE(SearchComputerMove(request(StartingPieces(), 1, 0)).move);
}

TEST(CheckersComputer, CaptureExtensionFollowsOnlyCapturesPastTheHorizon) {
    for (bool extend : {false, true}) {
        SearchRequest req = request(captureSeries(), 1, 2, false);
        req.settings.captureExtension = extend;
        ComputerSearch search(req);
        const SearchResult r = search.run();
        EXPECT_TRUE(r.move);
        int beyond = 0;
        for (std::uint32_t n = 1; n <= search.tree().NodeCount(); ++n) {
            const SearchNode& node = search.tree().node(n);
            // With maxDepth 2 and the root at depth 1, regular growth stops at depth 3; anything
            // deeper comes from the extension.
            if (node.Depth > 3) {
                ++beyond;
                EXPECT_GT(node.captures(), 0);
            }
        }
        EXPECT_EQ(beyond > 0, extend);
    }
}

TEST(CheckersComputer, ChainMovesListEveryJump) {
    // Player 1's man on 85 can take several pieces in a row; the chosen move replays jump by jump.
    const SearchResult r = SearchComputerMove(request(captureSeries(), 1, 3));
    ASSERT_TRUE(r.move);
    ASSERT_GE(r.move->jumps.size(), 2u);
    EXPECT_EQ(r.move->jumps.front().from, r.move->from);
    EXPECT_EQ(r.move->jumps.back().to, r.move->to);
    CheckersGame g = gameAt(captureSeries(), 1);
    const MoveReport played = PlayComputerMove(g, *r.move, rulesFor(true));
    EXPECT_TRUE(played.made());
    // One piece removed per jump.
    EXPECT_EQ(played.removedSquares.size(), r.move->jumps.size());
}

// Every first move the search can choose is one the rules accept, through whole random games with kings and
// capture series, with compulsory capture on and off.
TEST(CheckersComputer, EveryMoveTheSearchCanChooseIsAccepted) {
    // A fixed seed makes the games repeat from run to run.
    platform::Random random(12345);
    int checked = 0, series = 0;
    for (int gameNo = 0; gameNo < 12; ++gameNo) {
        // Even games play with compulsory capture, odd ones without.
        const bool force = gameNo % 2 == 0;
        CheckersGame game;
        for (int ply = 0; ply < 160; ++ply) {
            SearchRequest req = request(game.pieces, game.currentPlayer, 2, force);
            // The search's tie-break seed is drawn from the game's generator, one draw per ply.
            req.seed = static_cast<std::uint64_t>(random.between(0, 1 << 30));
            ComputerSearch search(req);
            const SearchResult result = search.run();
            if (!result.move)
                break;
            const auto& begins = search.plyBegin();
            // begins[2] up to begins[3], or up to the tree's end when no second ply was grown,
            // covers the first moves (depth 2, the root being 1).
            const std::uint32_t end = begins.size() > 3 ? begins[3] : search.tree().NodeCount() + 1;
            for (std::uint32_t n = begins[2]; n < end; ++n) {
                // Nodes cut by the compulsory-capture pass carry depth 0 and are not moves the
                // search can choose.
                if (search.tree().node(n).Depth != 2)
                    continue;
                const std::optional<ComputerMove> m = search.moveForNode(n);
                ASSERT_TRUE(m);
                series += m->jumps.size() > 1;
                // Each candidate is tried on a copy; the game goes on only with the move the
                // search chose.
                CheckersGame copy = game;
                ASSERT_TRUE(PlayComputerMove(copy, *m, rulesFor(force)).made())
                    << "game " << gameNo << " ply " << ply << " node " << n << " " << m->from << "-" << m->to;
                ++checked;
            }
            const MoveReport r = PlayComputerMove(game, *result.move, rulesFor(force));
            ASSERT_TRUE(r.made());
            if (r.end != GameEnd::None)
                break;
        }
    }
    EXPECT_GT(checked, 1000);
    EXPECT_GT(series, 0);
}

// The growth equals the plain reference, node by node, two plies deep from every position of twelve games the
// computer plays against itself and three from every eighth (kings, men at the edges, long series and crownings
// all occur).
TEST(CheckersSearch, GrowthMatchesThePlainReferenceThroughWholeGames) {
    platform::Random random(12345);
    int positions = 0;
    for (int gameNo = 0; gameNo < 12; ++gameNo) {
        const bool force = gameNo % 2 == 0;
        CheckersGame game;
        for (int ply = 0; ply < 160; ++ply) {
            std::vector<std::size_t> counts;
            // Three plies at every eighth position, two elsewhere.
            growAndCompare(game.pieces, game.currentPlayer, ply % 8 == 0 ? 3 : 2, counts);
            // HasFailure also sees failures raised inside growAndCompare; stopping here keeps one
            // wrong position from flooding the log with the positions derived from it.
            ASSERT_FALSE(HasFailure()) << "game " << gameNo << " ply " << ply;
            ++positions;
            SearchRequest req = request(game.pieces, game.currentPlayer, 2, force);
            req.seed = static_cast<std::uint64_t>(random.between(0, 1 << 30));
            const SearchResult result = SearchComputerMove(req);
            if (!result.move)
                break;
            const MoveReport r = PlayComputerMove(game, *result.move, rulesFor(force));
            // The game stops at its end or at a move the rules refuse.
            if (!r.made() || r.end != GameEnd::None)
                break;
        }
    }
    EXPECT_GT(positions, 500);
}

// Children reached by a move of the side that moves again are expanded as correctly as those of the other side.
TEST(CheckersSearch, GrowthMatchesThePlainReferenceWhenOneSideMovesEveryPly) {
    std::vector<std::size_t> perPly;
    for (const PieceList& root : {StartingPieces(), middleGame(), captureSeries()})
        for (int player = 1; player <= 2; ++player) {
            // sameSide lets one player move at every ply.
            growAndCompare(root, player, 3, perPly, true);
            ASSERT_FALSE(HasFailure()) << player;
        }
}

// The same from scattered positions: with many kings on both sides, where moves change what distant kings can do,
// and with men alone one ply deeper, where a move opens or closes the capture series of the other side's men.
TEST(CheckersSearch, GrowthMatchesThePlainReferenceFromScatteredPositions) {
    platform::Random random(2024);
    for (int round = 0; round < 120; ++round) {
        const bool menOnly = round >= 60;
        // The dark squares, numbered square = 10 * (row - 1) + column - 1.
        std::vector<int> dark;
        for (int s = 0; s < 100; ++s)
            if (isDark(s % 10 + 1, s / 10 + 1))
                dark.push_back(s);
        // A Fisher-Yates shuffle, so the first entries are distinct dark squares in random order.
        for (std::size_t k = dark.size() - 1; k > 0; --k)
            std::swap(dark[k], dark[static_cast<std::size_t>(random.between(0, static_cast<int>(k)))]);
        PieceList pieces;
        // Every piece starts off the board; only those placed below take part.
        for (int i = 1; i <= PieceCount; ++i)
            pieces[i] = PieceRec{ownerOfPiece(i), 0, 0, OffBoard, 0};
        // Indexed by player, with 1 to 12 pieces a side, so neither side starts without pieces.
        const int counts[3] = {0, random.between(1, 12), random.between(1, 12)};
        std::size_t next = 0;
        for (int player = 1; player <= 2; ++player)
            for (int k = 0; k < counts[player]; ++k) {
                const int piece = firstPieceOf(player) + k;
                int s = dark[next++];
                PlacePiece(piece, s, pieces);
                // Men never stand on their crowning row; about half the pieces are kings.
                if ((!menOnly && random.between(0, 1) == 1) || s / 10 + 1 == crowningRow(player))
                    pieces[piece].King = -1;
            }
        std::vector<std::size_t> perPly;
        // Men-only rounds grow one ply more; the side to move alternates by round.
        growAndCompare(pieces, 1 + round % 2, menOnly ? 4 : 3, perPly);
        ASSERT_FALSE(HasFailure()) << "round " << round;
    }
}

// ---- The whole search against a literal reference ------------------------------------------------------------

namespace {

// The computer's search written out step by step on the plain reference tree: growth ply by ply with the
// compulsory-capture pass, the capture extension, and the choice with its scans over every node.
std::uint32_t referenceChoice(const SearchRequest& req) {
    const SearchSettings& cfg = req.settings;
    // Scores are for currentPlayer, while side, the mover of the first ply, starts at req.player.
    RefTree t(req.pieces, req.currentPlayer);
    int side = req.player;
    // Cleared when compulsory capture leaves a single first move.
    bool extend = true;
    for (int ply = 1; ply <= cfg.maxDepth; ++ply) {
        // With Force Taking on, before ply p is expanded, each group of depth-p siblings keeps
        // only the members that leave the fewest pieces on the board, i.e. those taking the most.
        if (ply >= 2 && cfg.forceMove) {
            int kept = 0;
            for (std::size_t g = 0; g < t.nodes.size();) {
                if (t.nodes[g].Depth != ply) {
                    ++g;
                    continue;
                }
                std::size_t e = g;
                // 99 exceeds any piece count, so the first sibling sets it.
                int fewest = 99;
                // Siblings stand together because generate appends all children of a node, series
                // jumps included, in one go.
                while (e < t.nodes.size() && t.nodes[e].Depth == ply && t.nodes[e].Parent == t.nodes[g].Parent)
                    fewest = std::min(fewest, CountStatePieces(t.states[e++]));
                // kept is reset per group and read after the scan; at ply 2 there is one group,
                // the root's children, so it then holds the number of first moves left.
                kept = 0;
                for (std::size_t k = g; k < e; ++k) {
                    if (CountStatePieces(t.states[k]) > fewest) {
                        // A cut node gets Status 1, Depth 0 and parent 0, so no later expansion,
                        // extension or backup picks it up.
                        t.nodes[k].Status = 1;
                        t.nodes[k].Depth = 0;
                        t.nodes[k].Parent = 0;
                    } else {
                        ++kept;
                    }
                }
                g = e;
            }
            // A single forced first move needs no deeper search: growth stops before ply 2 and the
            // extension is skipped, which is why the search then reports depth 1.
            if (ply == 2 && kept == 1) {
                extend = false;
                break;
            }
        }
        // Children appended in this pass sit at depth ply + 1 and wait for the next pass.
        const std::size_t count = t.nodes.size();
        for (std::size_t n = 0; n < count; ++n)
            if (t.nodes[n].Depth == ply && t.nodes[n].Status == 0)
                t.generate(static_cast<std::uint32_t>(n), false, side);
        side = 3 - side;
    }
    // Nodes at depth maxDepth or more with fewer pieces than their parent's position, and not
    // over, are expanded again with captures only for the side the loop left; the vector grows
    // during the scan, so replies it adds are visited too, and the parent's score is cleared for
    // the backup to set.
    if (extend && cfg.captureExtension) {
        for (std::size_t n = 1; n < t.nodes.size(); ++n) {
            const RefNode node = t.nodes[n];
            if (node.Depth >= cfg.maxDepth && node.Status != 1 &&
                CountStatePieces(t.states[n]) != CountStatePieces(t.states[node.Parent])) {
                t.generate(static_cast<std::uint32_t>(n), true, side);
                t.nodes[node.Parent].Score = 0;
            }
        }
    }
    int deepest = 0;
    for (const RefNode& n : t.nodes)
        deepest = std::max(deepest, n.Depth);
    // Nodes above the horizon get their scores from the backup below; terminal ones keep theirs.
    const int horizon = std::min(deepest, cfg.maxDepth);
    for (RefNode& n : t.nodes)
        if (n.Depth < horizon && n.Status != 1)
            n.Score = 0;
    // Backup from the deepest depth up to 2: at even depths the parent takes the largest child
    // score, at odd depths the smallest, so the scored player chooses at the root and the opponent
    // one level down; a parent score of 0 counts as unset, so the first child always replaces it.
    for (int d = deepest; d >= 2; --d)
        for (std::size_t n = t.nodes.size(); n-- > 0;) {
            if (t.nodes[n].Depth != d)
                continue;
            // The child's score passes through a 16-bit signed value before it is compared.
            const int c = static_cast<std::int16_t>(t.nodes[n].Score);
            int& p = t.nodes[t.nodes[n].Parent].Score;
            if (d % 2 == 1 ? (c < p || p == 0) : (c > p || p == 0))
                p = c;
        }
    // The root, node 0, stays a candidate unless some first move scores above -1000.
    std::vector<std::uint32_t> best{0};
    int top = -1000;
    for (std::size_t j = 0; j < t.nodes.size(); ++j) {
        if (t.nodes[j].Depth != 2)
            continue;
        if (t.nodes[j].Score > top) {
            best.assign(1, static_cast<std::uint32_t>(j));
            top = t.nodes[j].Score;
        } else if (t.nodes[j].Score == top) {
            best.push_back(static_cast<std::uint32_t>(j));
        }
    }
    // One draw in [0, 1) from the seed picks among the ties: with 4 tied moves and a draw of 0.6,
    // floor(2.4) picks the third.
    const double r = platform::Random(req.seed).next();
    // With Force Taking the pick is made among the tied first moves directly.
    if (cfg.forceMove)
        return best[static_cast<std::size_t>(std::floor(r * static_cast<double>(best.size())))];
    // Without Force Taking the ties are first narrowed by the static value of each first move's
    // own position, a finished game counting 1000, and the same draw then picks.
    std::vector<std::size_t> kept;
    int c = -1000;
    for (std::size_t j = 0; j < best.size(); ++j) {
        const PackedState& p = t.states[best[j]];
        const int v = StateGameOver(p) ? 1000 : EvaluateState(p, req.currentPlayer);
        if (v > c) {
            kept.assign(1, j);
            c = v;
        } else if (v == c) {
            kept.push_back(j);
        }
    }
    return best[kept[static_cast<std::size_t>(std::floor(r * static_cast<double>(kept.size())))]];
}

} // namespace

TEST(CheckersComputer, ChoosesExactlyWhatTheLiteralSearchChooses) {
    // Few pieces and a king on each side.
    const PieceList endgame = PiecesOnSquares({63, 74, 85}, {27}, {12, 34}, {70});
    int differentFromFirst = 0;
    for (const PieceList& board : {StartingPieces(), middleGame(), captureSeries(), endgame})
        for (int player : {1, 2})
            for (int depth : {2, 3})
                for (bool force : {true, false})
                    for (bool extend : {false, true})
                        for (std::uint64_t seed : {1u, 2u, 3u}) {
                            SearchRequest req = request(board, player, depth, force);
                            req.settings.captureExtension = extend;
                            req.seed = seed;
                            const SearchResult r = SearchComputerMove(req);
                            const std::uint32_t expected = referenceChoice(req);
                            ASSERT_EQ(r.chosenNode, expected) << "player " << player << " depth " << depth << " force "
                                                              << force << " extend " << extend;
                            // Node 1 is the first child generated; choosing other nodes shows that
                            // scores and ties, not generation order alone, decide.
                            differentFromFirst += expected != 1;
                        }
    // Of the 192 searches (4 boards, 2 players, 2 depths, Force Taking on and off, extension on
    // and off, 3 seeds), more than 50 must choose a node other than 1.
    EXPECT_GT(differentFromFirst, 50);
}
