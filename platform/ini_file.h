// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading and writing one key of one section of an INI file, the classic private-profile way:
// - a file is read one way whoever saved it: a UTF-8 byte-order mark at its start is skipped, and a carriage
//   return, a line feed or the two together each end a line;
// - section and key names are compared without regard to ASCII letter case (the same under every locale), and
//   blanks around names and values are ignored; a value wrapped in matching quotes loses them;
// - a missing file, section or key reads as the default;
// - a write replaces the key's line in place, adds a missing key at the end of its section, and adds a missing
//   section (or file) at the end, a line added taking the file's first line end; every other line, its line end
//   and the mark stay as they were;
// - the file is written whole or not at all, and a write holds the lock between copies (platform::FileLock) from
//   its reading of the file to its writing, so that two copies of the program writing at once keep each other's
//   keys; a copy that keeps the lock past the usual wait gets the write refused as busy, never waited for without
//   end;
// - a damaged file (one that cannot be read, or holds bytes no text has, such as NULs: a file in UTF-16 holds them
//   in every ASCII character) is never rewritten: a write leaves it as it is and reports failure; reading takes the
//   keys its lines still hold.

#include "save_result.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

std::string readIniString(const std::filesystem::path& file, std::string_view section, std::string_view key,
                          std::string_view defaultValue);

// `s` without the white space at either end, as names and values of INI lines are read.
std::string_view trimmed(std::string_view s);

// The length of the UTF-8 byte-order mark at the start of `bytes` (some editors save one): 3, or 0 without one.
// Every INI and settings file is read past it, and a save keeps it.
std::size_t utf8MarkLength(std::string_view bytes);

// Whether bytes can be the text of a settings or INI file: control characters other than tab and the line ends (a
// NUL, say) come only from a binary or damaged file, or from text in UTF-16.
bool isTextOnly(std::string_view bytes);

// True when the file is there but is damaged: it cannot be read, or it holds no text.
bool isDamagedIniFile(const std::filesystem::path& file);

// Writes key=value; with no value the key is removed. Fails when the file could not be written, is damaged or stayed
// locked by another copy.
SaveResult writeIniString(const std::filesystem::path& file, std::string_view section, std::string_view key,
                          std::optional<std::string_view> value);

// Writes every key=value of `values` into the section in one write of the file, with the same result as writing
// them one by one in that order. Fails as writeIniString does.
SaveResult writeIniStrings(const std::filesystem::path& file, std::string_view section,
                           const std::vector<std::pair<std::string, std::string>>& values);

// Removes a whole section with its keys. Fails as writeIniString does.
SaveResult deleteIniSection(const std::filesystem::path& file, std::string_view section);

// The keys of one section as a change of it sees them: read under the lock, changed by name (without regard to
// ASCII letter case), the changes kept in the order they were made.
class IniSection {
public:
    // The key's value as readIniString reads it, or nothing when the section does not hold the key.
    std::optional<std::string> get(std::string_view key) const;
    void set(std::string_view key, std::string_view value);
    void remove(std::string_view key);

private:
    friend SaveResult updateIniSection(const std::filesystem::path&, std::string_view,
                                       const std::function<void(IniSection&)>&);
    std::vector<std::pair<std::string, std::string>> values_;               // as read
    std::vector<std::pair<std::string, std::optional<std::string>>> edits_; // in order; no value removes
};

// Reads the section and writes back what `change` makes of it, in one step under the lock every write of the file
// takes: no other copy of the program writes between the reading and the writing. The file is written only when a
// key changed. Fails when the file is damaged (then `change` is not called), stayed locked by another copy (nor
// then), or could not be written.
SaveResult updateIniSection(const std::filesystem::path& file, std::string_view section,
                            const std::function<void(IniSection& values)>& change);

} // namespace platform
