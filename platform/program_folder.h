// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program folder: where the program's own files live.
//
// The games name their files Windows style, relative to the program folder ("\data\vermes\Recordes.dat",
// "Data\Box\Level\Level.box", "music\pyramid\"). Read-only files (pictures, sounds, levels, help) come from the
// resources folder; everything under "data" is the user's and lives in the user's data folder, seeded from the
// resources' "data" folder the first time a file is asked for. Each path component is matched without regard to
// letter case, so two spellings of one file reach the same file, and where the disk holds a folder or file in two
// spellings every caller reaches the same one of them.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Splits a program-style path into its components ("\data\x\" -> {"data", "x"}); empty components are dropped.
std::vector<std::string> splitProgramPath(std::string_view programPath);

// Resolves `programPath` below `root`, matching each component without regard to ASCII letter case. A component
// that does not exist keeps the spelling given (so the result also names a file still to be created). Where several
// spellings stand on the disk, the answer is the same whichever spelling is asked: the one that reaches the file
// (or furthest towards it) wins, and among those that reach as far the first in byte order (capitals first).
std::filesystem::path resolveCaseInsensitive(const std::filesystem::path& root, std::string_view programPath);

class ProgramFolder {
public:
    // The read-only resources folder (installed, or the source tree's for a build-tree program).
    static std::filesystem::path resourceRoot();
    // The user's writable copy of the "data" folder.
    static std::filesystem::path dataRoot();
    // Points both roots elsewhere (tests, or a program started from an unusual place).
    static void setRoots(std::filesystem::path resources, std::filesystem::path userData);

    // The real path of a program file for reading. A path under "data" is looked up in the user's data folder;
    // when it is missing there but the resources hold it, it is first copied over. Nothing is created otherwise.
    static std::filesystem::path locate(std::string_view programPath);
    // The real path of a program file for writing: always in the user's data folder for "data" paths; the folders
    // leading to it are created.
    static std::filesystem::path locateForWrite(std::string_view programPath);
    // The program folder as the games name it: a real path ending with a separator.
    static std::string appFolder();
};

} // namespace platform
