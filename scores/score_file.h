// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Recordes.dat": a game's ten best entries, 340 bytes with no header. Entry i starts at byte 34 * i: a 30-byte
// name in the Western single-byte code page, padded with spaces (a cleared name is 30 zero bytes), then the score
// as a 32-bit little-endian signed integer.
//
// Reading never creates or changes a file. Writing replaces the file whole (written beside it, then renamed) and
// keeps any bytes a longer file had after the 340th.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace scores {

constexpr std::size_t kNameBytes = 30;
constexpr std::size_t kEntryBytes = 34;
constexpr std::size_t kEntries = 10;
constexpr std::size_t kScoreFileBytes = kEntryBytes * kEntries;

struct HiscoreRecord {
    std::string EntryName = std::string(kNameBytes, '\0'); // exactly 30 bytes, code page 1252
    std::int32_t EntryScore = 0;
    bool operator==(const HiscoreRecord&) const = default;
};

using ScoreTable = std::array<HiscoreRecord, kEntries>;

// A name (UTF-8) as an entry holds it: composed and converted to the code page, without the characters the page
// lacks (platform::fitCp1252), cut after 30 bytes or padded with spaces.
std::string fitName(std::string_view utf8);
// An entry's name for showing (UTF-8), all 30 characters; cleared (zero) bytes show as nothing.
std::string shownName(const HiscoreRecord& r);

// The default entries of a new file: prefix, a blank and 1 to 10, scoring 0, step, ..., 9 * step.
ScoreTable defaultEntries(std::string_view prefix, std::int32_t step);

// True when the path names an ordinary file (hidden files count as missing).
bool ScoreFileExists(const std::filesystem::path& path);

enum class ReadStatus {
    Ok,         // 340 bytes or more
    Missing,    // nothing in its place
    Unreadable, // it exists but cannot be read
    Short,      // fewer than 340 bytes: the whole entries it holds are read, the rest stay cleared
};

struct ReadResult {
    ScoreTable table;     // cleared entries where nothing whole could be read
    std::string trailing; // the bytes after the 340th, kept for a rewrite
    std::size_t size = 0; // the file's size in bytes
    ReadStatus status = ReadStatus::Ok;
};

ReadResult ReadScoreFile(const std::filesystem::path& path);

// Whether a read found the file damaged (short or unreadable), and what is wrong with it, as a player is told it:
// "holds 100 bytes where 340 are expected" or "cannot be read"; empty for a file read whole or missing.
bool isDamaged(const ReadResult& read);
std::string whatIsWrong(const ReadResult& read);

// The file's bytes for a table (340, then `trailing`).
std::string encodeScoreFile(const ScoreTable& table, std::string_view trailing = {});

// Writes the table whole or not at all; the folders leading to the file are created. False with a reason when
// the file could not be written, and then the old file is as it was.
[[nodiscard]] bool WriteScoreFile(const std::filesystem::path& path, const ScoreTable& table,
                                  std::string_view trailing = {}, std::string* error = nullptr);

// Best first; entries with equal scores keep their order.
void SortScores(ScoreTable& table);

} // namespace scores
