#include "games/box_puzzle/tools/box_solver.h"

#include <algorithm>
#include <deque>
#include <unordered_map>
#include <vector>

namespace box_puzzle {

namespace {

// A position packed as its tiles (the letters never change what a move does), the man and the carrying.
std::string pack(const Game& game) {
    const Board& b = game.board();
    std::string key;
    key.reserve(kColumns * kRows + 3);
    for (int row = 1; row <= kRows; ++row) {
        for (int col = 1; col <= kColumns; ++col) {
            key += static_cast<char>(b.tile(col, row));
        }
    }
    key += static_cast<char>(b.man.col);
    key += static_cast<char>(b.man.row);
    key += game.carrying() ? '1' : '0';
    return key;
}

void unpack(const std::string& key, Game& game) {
    Board& b = game.editBoard();
    std::size_t at = 0;
    for (int row = 1; row <= kRows; ++row) {
        for (int col = 1; col <= kColumns; ++col) {
            const auto t = static_cast<std::int16_t>(key[at++]);
            b.set(col, row, t, letterOf(t));
        }
    }
    b.man.col = key[at];
    b.man.row = key[at + 1];
    game.setCarrying(key[at + 2] == '1');
}

struct Node {
    std::size_t parent;
    char step;
};

} // namespace

SolveResult solve(const Game& start, std::size_t limit) {
    constexpr Key keys[] = {Key::Left, Key::Down, Key::Right, Key::Up};
    constexpr char steps[] = {'1', '2', '3', '5'};
    SolveResult result;
    Game game = start;
    game.setRecordFrames(false);
    // Reaching the exit must not load anything: the search only needs to know that it was reached.
    game.setLevelFile({});

    std::unordered_map<std::string, std::size_t> seen;
    std::vector<Node> nodes;
    std::vector<std::string> keysOf;
    std::deque<std::size_t> queue;
    const std::string first = pack(game);
    seen.emplace(first, 0);
    nodes.push_back({0, '\0'});
    keysOf.push_back(first);
    queue.push_back(0);
    while (!queue.empty() && nodes.size() < limit) {
        const std::size_t at = queue.front();
        queue.pop_front();
        for (int k = 0; k < 4; ++k) {
            unpack(keysOf[at], game);
            const Outcome out = game.press(keys[k]);
            if (out.reachedExit) {
                std::string path(1, steps[k]);
                for (std::size_t n = at; n != 0; n = nodes[n].parent) {
                    path.insert(path.begin(), nodes[n].step);
                }
                result.steps = path;
                result.positions = nodes.size();
                return result;
            }
            if (!out.changed) {
                continue;
            }
            const Cell man = game.board().man;
            if (std::find(result.manCells.begin(), result.manCells.end(), man) == result.manCells.end()) {
                result.manCells.push_back(man);
            }
            std::string key = pack(game);
            if (seen.emplace(key, nodes.size()).second) {
                nodes.push_back({at, steps[k]});
                keysOf.push_back(std::move(key));
                queue.push_back(nodes.size() - 1);
            }
        }
    }
    result.positions = nodes.size();
    return result;
}

} // namespace box_puzzle
