// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading and writing one key of one section of an INI file, the classic private-profile way:
// - section and key names are compared without regard to ASCII letter case (the same under every locale), and
//   blanks around names and values are ignored; a value wrapped in matching quotes loses them;
// - a missing file, section or key reads as the default;
// - a write replaces the key's line in place, adds a missing key at the end of its section, and adds a missing
//   section (or file) at the end; every other line stays as it was;
// - the file is written whole or not at all, and a write holds a lock on the file's folder from its reading of the
//   file to its writing, so that two copies of the program writing at once keep each other's keys;
// - a damaged file (one that cannot be read, or holds bytes no text has, such as NULs) is never rewritten: a write
//   leaves it as it is and reports failure; reading takes the keys its lines still hold.

#include <filesystem>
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

// Whether bytes can be the text of a settings or INI file: control characters other than tab and the line ends (a
// NUL, say) come only from a binary or damaged file.
bool isTextOnly(std::string_view bytes);

// True when the file is there but is damaged: it cannot be read, or it holds no text.
bool isDamagedIniFile(const std::filesystem::path& file);

// Writes key=value; with no value the key is removed. False when the file could not be written or is damaged.
bool writeIniString(const std::filesystem::path& file, std::string_view section, std::string_view key,
                    std::optional<std::string_view> value);

// Writes every key=value of `values` into the section in one write of the file, with the same result as writing
// them one by one in that order. False when the file could not be written or is damaged.
bool writeIniStrings(const std::filesystem::path& file, std::string_view section,
                     const std::vector<std::pair<std::string, std::string>>& values);

// Removes a whole section with its keys. False when the file could not be written or is damaged.
bool deleteIniSection(const std::filesystem::path& file, std::string_view section);

} // namespace platform
