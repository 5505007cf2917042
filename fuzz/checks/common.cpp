// SPDX-License-Identifier: GPL-3.0-or-later
#include "checks.h"

#include "platform/ascii_text.h"
#include "platform/ini_file.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace fs = std::filesystem;

namespace fuzzcheck {
namespace {

// The table that targets() hands out and findTarget searches; each name is also the folder of that
// target's seeds and regression inputs.
constexpr std::array kTargets = {
    Target{"score_file", checkScoreFile},
    Target{"score_name", checkScoreName},
    Target{"ini_file", checkIniFile},
    Target{"settings_store", checkSettingsStore},
    Target{"worm_settings", checkWormSettings},
    Target{"pyramid_settings", checkPyramidSettings},
    Target{"checkers_settings", checkCheckersSettings},
    Target{"solitaire_settings", checkSolitaireSettings},
    Target{"chess_board", checkChessBoard},
    Target{"checkers_board", checkCheckersBoard},
    Target{"box_level", checkBoxLevel},
    Target{"box_solution", checkBoxSolution},
    Target{"box_position", checkBoxPosition},
    Target{"wave", checkWave},
    Target{"smtp_reply", checkSmtpReply},
};

// The process's own scratch folder in the temporary folder ($TMPDIR), removed when the process ends normally.
struct Scratch {
    fs::path root;
    unsigned long next = 0;
    // Named by the process id, so fuzzing processes running side by side never share a folder;
    // anything left under that name by an earlier process is removed first.
    Scratch() {
        root = fs::temp_directory_path() / ("quorrel-fuzz-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
    }
    ~Scratch() {
        // The error code keeps a failed removal from throwing out of a destructor at process exit.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

Scratch& scratch() {
    // Made on first use, so the folder appears only once a check asks for it, and goes when the
    // static is destroyed at normal exit.
    static Scratch s;
    return s;
}

} // namespace

std::span<const Target> targets() {
    return kTargets;
}

const Target* findTarget(std::string_view name) {
    for (const Target& t : kTargets)
        if (name == t.name)
            return &t;
    return nullptr;
}

fs::path scratchFolder() {
    return scratch().root;
}

fs::path freshFolder() {
    Scratch& s = scratch();
    // The folder of the previous input goes first, so the scratch stays small however long the run.
    if (s.next > 0)
        fs::remove_all(s.root / std::to_string(s.next - 1));
    // Folders are numbered 0, 1, 2 and so on: on the third call folder 1 is removed and folder 2
    // made, so at most one stays.
    const fs::path folder = s.root / std::to_string(s.next++);
    fs::create_directories(folder);
    return folder;
}

void putFile(const fs::path& file, std::string_view bytes) {
    // Truncating lets a shorter input replace a longer earlier one whole; binary mode keeps
    // carriage returns byte for byte.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::optional<std::string> fileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::size_t sectionLines(std::string_view text, std::string_view section) {
    text.remove_prefix(platform::utf8MarkLength(text));
    std::size_t count = 0;
    while (!text.empty()) {
        // On the last line find_first_of gives npos, which the min clamps to the text's end;
        // "\r\n" gives an empty line in between, which counts nothing.
        const std::size_t end = std::min(text.find_first_of("\r\n"), text.size());
        const std::string_view line = platform::trimmed(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
        // Text after ']' is ignored, so "[ Fuzz ] x" counts for the section "fuzz".
        if (line.starts_with('[') && line.find(']') != std::string_view::npos &&
            platform::equalsIgnoringAsciiCase(platform::trimmed(line.substr(1, line.find(']') - 1)),
                                              platform::trimmed(section)))
            ++count;
    }
    return count;
}

} // namespace fuzzcheck
