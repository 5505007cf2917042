// SPDX-License-Identifier: GPL-3.0-or-later
#include "games/box_puzzle/tools/box_generator.h"

#include <algorithm>
#include <bit>
#include <random>

namespace box_puzzle {

namespace {

using Rows = std::vector<std::string>;

// Rows and columns here count from 0; row 0, row 14, column 0 and column 19 are the frame.
constexpr int kLastRow = kRows - 1;
constexpr int kLastCol = kColumns - 1;

bool isWall(char ch) {
    return ch == '=' || ch == '#';
}

bool isObject(char ch) {
    return std::string_view("BOjJXTt").find(ch) != std::string_view::npos;
}

// A cell where an object may be put: empty, with something solid under it and room above it.
bool standing(const Rows& rows, int row, int col) {
    if (row < 1 || row >= kLastRow || col < 1 || col >= kLastCol || rows[row][col] != ' ') {
        return false;
    }
    const char below = rows[row + 1][col];
    return (isWall(below) || below == '.') && rows[row - 1][col] == ' ';
}

class Generator {
public:
    explicit Generator(const Recipe& recipe) : recipe_(recipe), random_(recipe.seed) {}

    Proposal run() {
        Proposal best;
        for (int start = 0; start < recipe_.restarts; ++start) {
            Rows rows;
            Proposal current;
            for (int attempt = 0; attempt < 200 && current.moves == 0; ++attempt) {
                rows = draw();
                if (!rows.empty()) {
                    // Most drawn levels have no solution; a smaller search finds that out sooner.
                    current = accepted(rows, recipe_.limit / 8);
                }
            }
            if (current.moves == 0) {
                continue;
            }
            climb(rows, current);
            // Only a level that uses all its elements is a proposal.
            if (current.missing == 0 && (best.moves == 0 || harder(current, best))) {
                best = current;
            }
        }
        return best;
    }

    // Goes on from a level already made; its floors are the rows that are mostly wall.
    Proposal improve(Rows rows) {
        floorRows_.clear();
        for (int row = 2; row < kLastRow; ++row) {
            if (std::count(rows[row].begin() + 1, rows[row].end() - 1, '=') >= kColumns / 3) {
                floorRows_.push_back(row);
            }
        }
        Proposal current = accepted(rows);
        if (current.moves != 0) {
            climb(rows, current);
        }
        return current;
    }

private:
    // How far a solved level falls short of the recipe: above all the elements its solution leaves out, then the
    // moves it lacks and the walking keys over half of them. A climb may pass through levels that leave out an
    // element on its way to one that uses them all, which is far likelier than drawing one at once.
    std::size_t shortfall(const Proposal& p) const {
        const std::size_t moves = p.moves < recipe_.minMoves ? recipe_.minMoves - p.moves : 0;
        const std::size_t walking = p.walking * 2 > p.moves ? p.walking * 2 - p.moves : 0;
        return 10'000 * static_cast<std::size_t>(std::popcount(p.missing)) + moves + walking;
    }

    // Whether a solved level is better than another: nearer to the recipe, or as near and exploring more positions.
    bool harder(const Proposal& a, const Proposal& b) const {
        const std::size_t fa = shortfall(a);
        const std::size_t fb = shortfall(b);
        return fa != fb ? fa < fb : a.positions > b.positions;
    }

    // A change is kept when the changed level is solved and no worse.
    bool keep(const Proposal& rated, const Proposal& current) const {
        return rated.moves != 0 && !harder(current, rated);
    }

    void climb(Rows& rows, Proposal& current) {
        for (int step = 0; step < recipe_.steps; ++step) {
            Rows changed = rows;
            if (!mutate(changed)) {
                continue;
            }
            const Proposal rated = accepted(changed);
            if (keep(rated, current)) {
                rows = std::move(changed);
                current = rated;
            }
        }
        tidy(rows, current);
    }

    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    bool chance(int percent) { return pick(1, 100) <= percent; }

    Proposal accepted(const Rows& rows) { return accepted(rows, recipe_.limit); }

    Proposal accepted(const Rows& rows, std::size_t limit) {
        if (!manStands(rows)) {
            return {};
        }
        Proposal rated = rate(rows, limit);
        const unsigned required = requiredFeatures(rows) | (recipe_.crates > 0 ? kFeatureCarry : 0u) |
                                  (recipe_.balls > 0 ? kFeatureRoll : 0u) |
                                  (recipe_.teleports ? kFeatureTeleport : 0u) |
                                  (recipe_.gratings > 0 ? kFeatureGrating : 0u);
        rated.missing = rated.moves == 0 ? 0u : required & ~rated.features;
        return rated;
    }

    static bool manStands(const Rows& rows) {
        for (int row = 0; row < kRows; ++row) {
            const auto col = rows[row].find_first_of("jJ");
            if (col != std::string::npos) {
                return row + 1 < kRows && rows[row + 1][col] != ' ';
            }
        }
        return false;
    }

    // Takes away the walls and gratings the level does not need and closes one-cell holes in floors, each only when the
    // level stays as good, so that what is left on the board is there for a reason.
    void tidy(Rows& rows, Proposal& current) {
        std::vector<std::pair<int, int>> walls;
        for (int row = 1; row < kLastRow; ++row) {
            for (int col = 1; col < kLastCol; ++col) {
                if (rows[row][col] == '=' || rows[row][col] == '.') {
                    walls.emplace_back(row, col);
                }
            }
        }
        std::shuffle(walls.begin(), walls.end(), random_);
        const auto tryChange = [&](int row, int col, char to) {
            Rows changed = rows;
            changed[row][col] = to;
            const Proposal rated = accepted(changed);
            if (keep(rated, current)) {
                rows = std::move(changed);
                current = rated;
            }
        };
        for (const auto& [row, col] : walls) {
            tryChange(row, col, ' ');
        }
        for (int row = 1; row < kLastRow; ++row) {
            for (int col = 2; col < kLastCol - 1; ++col) {
                if (rows[row][col] == ' ' && isWall(rows[row][col - 1]) && isWall(rows[row][col + 1])) {
                    tryChange(row, col, '=');
                }
            }
        }
    }

    Rows draw() {
        Rows rows(kRows, std::string(kColumns, ' '));
        for (int col = 0; col < kColumns; ++col) {
            rows[0][col] = '#';
            rows[kLastRow][col] = '#';
        }
        for (int row = 0; row < kRows; ++row) {
            rows[row][0] = '#';
            rows[row][kLastCol] = '#';
        }
        floorRows_.clear();
        const int spacing = pick(3, 4);
        // The ground may stand one row higher, which leaves room for a floor near the top.
        const int ground = kLastRow - pick(0, 1);
        if (ground < kLastRow) {
            for (int col = 1; col < kLastCol; ++col) {
                rows[ground][col] = '=';
            }
        }
        for (int k = 1; k <= recipe_.floors; ++k) {
            const int row = ground - k * spacing;
            if (row < 3) {
                break;
            }
            floorRows_.push_back(row);
            for (int col = 1; col < kLastCol; ++col) {
                rows[row][col] = '=';
            }
            if (chance(60)) {
                const int cut = pick(2, 6);
                const bool left = chance(50);
                for (int i = 0; i < cut; ++i) {
                    rows[row][left ? 1 + i : kLastCol - 1 - i] = ' ';
                }
            }
            for (int gaps = pick(1, 2); gaps > 0; --gaps) {
                const int width = pick(1, 2);
                const int at = pick(3, kLastCol - 3 - width);
                for (int i = 0; i < width; ++i) {
                    rows[row][at + i] = ' ';
                }
            }
        }
        for (int g = 0; g < recipe_.gratings && !floorRows_.empty(); ++g) {
            for (int attempt = 0; attempt < 50; ++attempt) {
                const int row = floorRows_[static_cast<std::size_t>(pick(0, static_cast<int>(floorRows_.size()) - 1))];
                const int col = pick(2, kLastCol - 2);
                if (rows[row][col] == '=') {
                    rows[row][col] = '.';
                    break;
                }
            }
        }
        for (int bumps = pick(1, 4); bumps > 0; --bumps) {
            int row = 0;
            int col = 0;
            if (randomStanding(rows, row, col)) {
                rows[row][col] = '=';
                if (chance(35) && standing(rows, row - 1, col)) {
                    rows[row - 1][col] = '=';
                }
            }
        }
        std::string objects = std::string(static_cast<std::size_t>(recipe_.crates), 'B') +
                              std::string(static_cast<std::size_t>(recipe_.balls), 'O') + (chance(50) ? "J" : "j") +
                              "X" + (recipe_.teleports ? "Tt" : "");
        for (char ch : objects) {
            int row = 0;
            int col = 0;
            if (!randomStanding(rows, row, col)) {
                return {};
            }
            rows[row][col] = ch;
        }
        return rows;
    }

    bool randomStanding(const Rows& rows, int& row, int& col) {
        for (int attempt = 0; attempt < 400; ++attempt) {
            row = pick(1, kLastRow - 1);
            col = pick(1, kLastCol - 1);
            if (standing(rows, row, col)) {
                return true;
            }
        }
        return false;
    }

    bool mutate(Rows& rows) {
        const int kind = pick(0, 9);
        if (kind <= 4) {
            // Move an object to another cell where it can stand.
            std::vector<std::pair<int, int>> objects;
            for (int row = 1; row < kLastRow; ++row) {
                for (int col = 1; col < kLastCol; ++col) {
                    if (isObject(rows[row][col])) {
                        objects.emplace_back(row, col);
                    }
                }
            }
            const auto [fromRow, fromCol] =
                objects[static_cast<std::size_t>(pick(0, static_cast<int>(objects.size()) - 1))];
            const char ch = rows[fromRow][fromCol];
            rows[fromRow][fromCol] = ' ';
            int row = 0;
            int col = 0;
            if (!randomStanding(rows, row, col)) {
                return false;
            }
            rows[row][col] = ch;
            return true;
        }
        if (kind <= 7 && !floorRows_.empty()) {
            // Open or close a cell of a floor, or turn it into a grating and back.
            const int row = floorRows_[static_cast<std::size_t>(pick(0, static_cast<int>(floorRows_.size()) - 1))];
            const int col = pick(1, kLastCol - 1);
            char& cell = rows[row][col];
            if (cell == '=') {
                cell = recipe_.gratings > 0 && chance(20) ? '.' : ' ';
            } else if (cell == ' ' || cell == '.') {
                cell = '=';
            } else {
                return false;
            }
            return true;
        }
        // Raise or remove a step on something solid.
        const int row = pick(2, kLastRow - 1);
        const int col = pick(1, kLastCol - 1);
        char& cell = rows[row][col];
        if (std::find(floorRows_.begin(), floorRows_.end(), row) != floorRows_.end()) {
            return false;
        }
        if (cell == '=' && rows[row - 1][col] == ' ') {
            cell = ' ';
            return true;
        }
        if (standing(rows, row, col)) {
            cell = '=';
            return true;
        }
        return false;
    }

    Recipe recipe_;
    std::mt19937 random_;
    std::vector<int> floorRows_;
};

} // namespace

Proposal rate(const std::vector<std::string>& rows, std::size_t limit) {
    Proposal out;
    out.rows = rows;
    std::string text = levelHeader(1) + "\r\n";
    for (const std::string& row : rows) {
        text += row + "\r\n";
    }
    Game game;
    game.setLevel(1);
    if (game.loadLevelFromText(text).load != LoadStatus::Loaded) {
        return out;
    }
    const SolveResult found = solve(game, limit);
    out.positions = found.positions;
    if (found.steps) {
        out.moves = found.steps->size();
        out.walking = walkingKeys(*found.steps);
        out.features = found.features;
    }
    return out;
}

Proposal generateLevel(const Recipe& recipe) {
    return Generator(recipe).run();
}

Proposal improveLevel(const std::vector<std::string>& rows, const Recipe& recipe) {
    return Generator(recipe).improve(rows);
}

} // namespace box_puzzle
