// SPDX-License-Identifier: GPL-3.0-or-later
// Builds the box puzzle's two level files from the level source and finds or checks each level's solution.
//
//   box_levels build <levels.txt> <Box/Level/Level.box> <RemoveBox/Level/Level.box>
//   box_levels solve <level file> <level>
//   box_levels play <level file> <level> <steps>
//   box_levels report <RemoveBox/Level/Level.box> [table file]
//   box_levels improve <level file> <level> <seed> <steps> [limit] [min moves]
//   box_levels generate <crates> <balls> <teleports 0|1> <gratings> <floors> <seed> [restarts] [steps] [limit]
//                       [min moves]
//
// The source holds blocks "levelN" + 15 rows, and may hold a block "movesN" + one step line for a level whose
// search would take too long; such a solution is replayed through the engine before it is written.

#include "games/box_puzzle/box_puzzle_replay.h"
#include "games/box_puzzle/box_puzzle_rules.h"
#include "games/box_puzzle/tools/box_generator.h"
#include "games/box_puzzle/tools/box_solver.h"
#include "platform/atomic_file.h"

#include <algorithm>
#include <iostream>
#include <string>

using namespace box_puzzle;

namespace {

std::string blockOf(std::string_view source, int level) {
    const std::vector<std::string_view> lines = splitLines(source);
    const std::string header = levelHeader(level);
    std::string block;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] == header) {
            block = header + "\r\n";
            for (std::size_t r = 1; r <= kRows && i + r < lines.size(); ++r) {
                std::string row(lines[i + r]);
                row.resize(kColumns, ' ');
                block += row + "\r\n";
            }
            return block;
        }
    }
    return block;
}

int build(const char* sourcePath, const char* boxPath, const char* removeBoxPath) {
    std::string source;
    if (!platform::readWholeFile(sourcePath, source, platform::FileKind::Level)) {
        std::cerr << "cannot read " << sourcePath << "\n";
        return 1;
    }
    std::string levels;
    std::string solutions;
    bool ok = true;
    for (int level = 1; level <= kLastLevel; ++level) {
        const std::string block = blockOf(source, level);
        if (block.empty()) {
            std::cerr << "level " << level << ": missing\n";
            ok = false;
            continue;
        }
        Game game;
        game.setLevel(level);
        game.loadLevelFromText(block);
        std::string steps;
        if (auto given = findSolution(source, level); given && !given->empty()) {
            steps = given->front();
            if (!replay(game, steps).reachesExitAtEnd) {
                std::cerr << "level " << level << ": the given solution does not reach the exit\n";
                ok = false;
                continue;
            }
            std::cout << "level " << level << ": given solution, " << steps.size() << " steps\n";
        } else {
            const SolveResult found = solve(game);
            if (!found.steps) {
                std::cerr << "level " << level << ": " << (found.exhausted ? "no solution" : "search limit") << " ("
                          << found.positions << " positions)\n";
                ok = false;
                continue;
            }
            steps = *found.steps;
            std::cout << "level " << level << ": " << steps.size() << " steps, " << found.positions << " positions, "
                      << featureNames(found.features) << "\n";
        }
        levels += block + "\r\n";
        steps += '0';
        solutions += movesMarker(level) + "\r\n";
        for (std::size_t at = 0; at < steps.size(); at += kStepsPerLine) {
            solutions += steps.substr(at, kStepsPerLine) + "\r\n";
        }
        solutions += "\r\n";
    }
    if (!ok) {
        return 1;
    }
    std::string error;
    if (!platform::writeFileAtomically(boxPath, levels, &error) ||
        !platform::writeFileAtomically(removeBoxPath, levels + solutions, &error)) {
        std::cerr << error << "\n";
        return 1;
    }
    return 0;
}

int solveOne(const char* file, int level) {
    Game game;
    const Outcome loaded = game.load(file, level);
    if (loaded.load != LoadStatus::Loaded) {
        std::cerr << "cannot load level " << level << " of " << file << "\n";
        return 1;
    }
    const SolveResult found = solve(game);
    if (!found.steps) {
        // Shows where the man can get to, which tells where a level under construction is stuck.
        for (int row = 1; row <= kRows; ++row) {
            std::string line;
            for (int col = 1; col <= kColumns; ++col) {
                const bool reached =
                    std::find(found.manCells.begin(), found.manCells.end(), Cell{col, row}) != found.manCells.end();
                const char ch = game.board().letter(col, row);
                line += reached ? '*' : (ch == '\0' ? '?' : ch);
            }
            std::cout << line << "\n";
        }
    }
    std::cout << (found.steps ? *found.steps : std::string(found.exhausted ? "no solution" : "search limit")) << "\n"
              << found.positions << " positions\n"
              << (found.steps ? found.steps->size() : 0) << " moves, " << featureNames(found.features) << "\n";
    return found.steps ? 0 : 1;
}

// Prints the board after each step of `steps`, to follow a solution by eye.
int play(const char* file, int level, const std::string& steps) {
    Game game;
    if (game.load(file, level).load != LoadStatus::Loaded) {
        std::cerr << "cannot load level " << level << " of " << file << "\n";
        return 1;
    }
    game.setLevelFile({});
    for (char step : steps) {
        const auto key = stepKey(step);
        const Outcome out = key ? game.press(*key) : Outcome{};
        std::cout << "step " << step << (out.reachedExit ? " (exit)" : "") << "\n";
        for (int row = 1; row <= kRows; ++row) {
            std::string line;
            for (int col = 1; col <= kColumns; ++col) {
                const int t = game.board().tile(col, row);
                line += Cell{col, row} == game.board().man ? (t == kManLeft ? 'j' : 'J') : letterOf(t);
            }
            std::cout << line << "\n";
        }
    }
    return 0;
}

// Solves every level of a level file with solutions and prints (or writes) the table of their difficulty.
int report(const char* file, const char* tablePath) {
    std::string text;
    if (!platform::readWholeFile(file, text, platform::FileKind::Level)) {
        std::cerr << "cannot read " << file << "\n";
        return 1;
    }
    const std::vector<LevelReport> rows = reportLevels(text);
    const std::string table = reportTable(rows);
    std::cout << table;
    if (tablePath != nullptr) {
        std::string error;
        if (!platform::writeFileAtomically(tablePath, table, &error)) {
            std::cerr << error << "\n";
            return 1;
        }
    }
    const bool met = std::all_of(rows.begin(), rows.end(), [](const LevelReport& r) { return r.missed.empty(); });
    return met ? 0 : 3;
}

// Prints a proposed level with its rating, ready to be pasted into the level source.
int printProposal(const Proposal& level) {
    std::cout << level.moves << " moves, " << level.positions << " positions, " << level.walking << " walking, "
              << featureNames(level.features);
    if (level.missing != 0) {
        std::cout << "; leaves out " << featureNames(level.missing);
    }
    std::cout << "\n";
    for (const std::string& row : level.rows) {
        std::cout << row << "\n";
    }
    return 0;
}

// Proposes levels from a recipe and prints the hardest one found, ready to be pasted into the level source.
int generate(char** args, int count) {
    Recipe recipe;
    recipe.crates = std::stoi(args[0]);
    recipe.balls = std::stoi(args[1]);
    recipe.teleports = std::stoi(args[2]) != 0;
    recipe.gratings = std::stoi(args[3]);
    recipe.floors = std::stoi(args[4]);
    recipe.seed = static_cast<std::uint32_t>(std::stoul(args[5]));
    if (count > 6) {
        recipe.restarts = std::stoi(args[6]);
    }
    if (count > 7) {
        recipe.steps = std::stoi(args[7]);
    }
    if (count > 8) {
        recipe.limit = std::stoul(args[8]);
    }
    if (count > 9) {
        recipe.minMoves = std::stoul(args[9]);
    }
    const Proposal best = generateLevel(recipe);
    if (best.rows.empty()) {
        std::cerr << "no solvable level found\n";
        return 1;
    }
    return printProposal(best);
}

// Climbs on from a level of a file and prints the hardest variant found.
int improve(const char* file, int level, char** args, int count) {
    Game game;
    if (game.load(file, level).load != LoadStatus::Loaded) {
        std::cerr << "cannot load level " << level << " of " << file << "\n";
        return 1;
    }
    std::vector<std::string> rows;
    for (int row = 1; row <= kRows; ++row) {
        std::string line;
        for (int col = 1; col <= kColumns; ++col) {
            const char ch = game.board().letter(col, row);
            line += ch == '\0' ? ' ' : ch;
        }
        rows.push_back(line);
    }
    Recipe recipe;
    recipe.crates = 0;
    recipe.seed = static_cast<std::uint32_t>(std::stoul(args[0]));
    recipe.steps = std::stoi(args[1]);
    if (count > 2) {
        recipe.limit = std::stoul(args[2]);
    }
    if (count > 3) {
        recipe.minMoves = std::stoul(args[3]);
    }
    const Proposal best = improveLevel(rows, recipe);
    if (best.moves == 0) {
        std::cerr << "the level is not solvable within the limit\n";
        return 1;
    }
    return printProposal(best);
}

} // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "build" && argc == 5) {
        return build(argv[2], argv[3], argv[4]);
    }
    if (command == "solve" && argc == 4) {
        return solveOne(argv[2], std::stoi(argv[3]));
    }
    if (command == "play" && argc == 5) {
        return play(argv[2], std::stoi(argv[3]), argv[4]);
    }
    if (command == "report" && (argc == 3 || argc == 4)) {
        return report(argv[2], argc == 4 ? argv[3] : nullptr);
    }
    if (command == "improve" && argc >= 6 && argc <= 8) {
        return improve(argv[2], std::stoi(argv[3]), argv + 4, argc - 4);
    }
    if (command == "generate" && argc >= 8 && argc <= 12) {
        return generate(argv + 2, argc - 2);
    }
    std::cerr << "usage: box_levels build <levels.txt> <Box Level.box> <RemoveBox Level.box>\n"
                 "       box_levels solve <level file> <level>\n"
                 "       box_levels play <level file> <level> <steps>\n"
                 "       box_levels report <RemoveBox Level.box> [table file]\n"
                 "       box_levels improve <level file> <level> <seed> <steps> [limit] [min moves]\n"
                 "       box_levels generate <crates> <balls> <teleports 0|1> <gratings> <floors> <seed> [restarts] "
                 "[steps] [limit] [min moves]\n";
    return 2;
}
