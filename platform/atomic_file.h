// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whole-file reads and writes. A write goes to a new file beside the target and is renamed over it, so the target
// is either the old file or the new one, never a mixture; the folders leading to it are created. A file reached
// through a symbolic link is written where the link leads, and the link stays.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The kinds of file the program reads, each with the most bytes one may hold (largestFile): far above anything the
// program writes or ships, so that a larger file, which the program cannot have written, is refused as a damaged
// one is, without being read.
enum class FileKind {
    ScoreFile, // a score table: 340 bytes, and what an older file holds after them                1 MiB
    Settings,  // settings.ini, machine.ini, a game's INI file: a few kB with the mail's certificates 4 MiB
    Level,     // a box level set or solution set, a saved box position: 10 kB shipped               4 MiB
    SavedGame, // a chess or checkers board: under 1 kB                                              1 MiB
    Sound,     // a wave sound: under 100 kB shipped, a player's own a few MB                        64 MiB
    HelpPage,  // a help page: 16 kB at most (resources/help/check_help.py)                           4 MiB
    Picture,   // Solitaire's background, the card deck, a help page's picture                       64 MiB
    Any,       // a file of a kind not known where it is read (a shipped data file copied): the largest bound
};

constexpr std::uint64_t largestFile(FileKind kind) {
    constexpr std::uint64_t kMiB = 1024 * 1024;
    switch (kind) {
    case FileKind::ScoreFile:
    case FileKind::SavedGame:
        return 1 * kMiB;
    case FileKind::Settings:
    case FileKind::Level:
    case FileKind::HelpPage:
        return 4 * kMiB;
    case FileKind::Sound:
    case FileKind::Picture:
    case FileKind::Any:
        return 64 * kMiB;
    }
    return 0;
}

// Reads the whole file into `out`; false (and `out` empty) when it cannot be read. Only a plain file (or a link to
// one) is read: a folder, FIFO, socket or device in its place answers false at once, and nothing waits on it; so is
// a file larger than its kind's bound, which is not read at all. Every reader of the program names its kind; tests
// and tools that read back what they wrote may leave it.
bool readWholeFile(const std::filesystem::path& path, std::string& out, FileKind kind = FileKind::Any);

// Whether nothing at all stands where the file belongs, so that a new file may be made there. A link counts as
// something, also one that leads nowhere: it is the user's, and a new file would replace it.
bool nothingInPlace(const std::filesystem::path& path);

// The file `path` names once symbolic links are followed: `path` itself when no link stands there (a file, anything
// else, or nothing), else the end of its chain of links, each relative link read from the folder it lies in.
// Nothing when the chain leads nowhere (its end is missing), loops, or cannot be read.
std::optional<std::filesystem::path> fileBehindLinks(const std::filesystem::path& path);

// Who may read a file that a write creates: anyone the umask lets (0666 less the umask), or its owner alone (0600;
// for a file holding logins and addresses).
enum class NewFile { Usual, OwnerOnly };

// Writes `bytes` as the whole content of `path`; false when anything failed, and then the old file is untouched.
// `error`, when given, receives a one-line reason. A file that is replaced keeps its permissions and, where the
// user may set it, its group; a new file gets those `newFile` says. Through a link the file it leads to is written
// (beside it, in its folder) and every link of the chain stays; a link that leads nowhere, a chain that loops, and
// anything but a plain file at the end (a folder, a FIFO, a device) are refused and left as they are.
[[nodiscard]] bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                                       std::string* error = nullptr, NewFile newFile = NewFile::Usual);

} // namespace platform
