// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whole-file reads and writes. A write goes to a new file beside the target and is renamed over it, so the target
// is either the old file or the new one, never a mixture; the folders leading to it are created. A file reached
// through a symbolic link is written where the link leads, and the link stays.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Reads the whole file into `out`; false (and `out` empty) when it cannot be read. Only a plain file (or a link to
// one) is read: a folder, FIFO, socket or device in its place answers false at once, and nothing waits on it.
bool readWholeFile(const std::filesystem::path& path, std::string& out);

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
