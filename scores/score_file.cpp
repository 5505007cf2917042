// SPDX-License-Identifier: GPL-3.0-or-later
#include "score_file.h"

#include "platform/atomic_file.h"
#include "platform/codepage.h"

#include <fstream>

namespace scores {

// Composes the name and drops the characters the code page lacks, then converts it. Since the page
// takes one byte per character, the resize cuts or pads by characters: "Ann" becomes 3 bytes and
// 27 spaces.
std::string fitName(std::string_view utf8) {
    std::string bytes = platform::utf8ToCp1252(platform::fitCp1252(utf8).kept);
    bytes.resize(kNameBytes, ' ');
    return bytes;
}

// The name ends at the first zero byte, so a cleared name (30 zero bytes) shows as an empty
// string. Padding spaces are kept.
std::string shownName(const HiscoreRecord& r) {
    std::string bytes = r.EntryName;
    const auto zero = bytes.find('\0');
    if (zero != std::string::npos)
        bytes.resize(zero);
    return platform::cp1252ToUtf8(bytes);
}

// Entry i is named prefix, a blank and i + 1, and scores i * step, so the table rises toward its
// end. With step 100, entry 0 scores 0 and entry 9 scores 900.
ScoreTable defaultEntries(std::string_view prefix, std::int32_t step) {
    ScoreTable t;
    for (std::size_t i = 0; i < kEntries; ++i) {
        t[i].EntryName = fitName(std::string(prefix) + " " + std::to_string(i + 1));
        t[i].EntryScore = static_cast<std::int32_t>(i) * step;
    }
    return t;
}

bool ScoreFileExists(const std::filesystem::path& path) {
    // The error_code overload makes a failed check count as missing instead of throwing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return false;
    const std::string name = path.filename().string();
    return name.empty() || name.front() != '.';
}

ReadResult ReadScoreFile(const std::filesystem::path& path) {
    ReadResult r;
    // A link that leads nowhere is something in the file's place: it cannot be read, as a folder there cannot.
    if (platform::nothingInPlace(path)) {
        r.status = ReadStatus::Missing;
        return r;
    }
    std::error_code ec;
    std::string bytes;
    // A folder in the file's place, or a failed read, is Unreadable, while a dangling link was
    // already Missing.
    if (!std::filesystem::is_regular_file(path, ec) ||
        !platform::readWholeFile(path, bytes, platform::FileKind::ScoreFile)) {
        r.status = ReadStatus::Unreadable;
        return r;
    }
    r.size = bytes.size();
    // Only whole 34-byte entries are read, at most ten. A 100-byte file gives 100 / 34 = 2
    // entries; its last 32 bytes are ignored and entries 2 to 9 stay cleared.
    const std::size_t whole = std::min(bytes.size(), kScoreFileBytes) / kEntryBytes;
    for (std::size_t i = 0; i < whole; ++i) {
        const char* e = bytes.data() + i * kEntryBytes;
        r.table[i].EntryName.assign(e, kNameBytes);
        const auto* s = reinterpret_cast<const unsigned char*>(e + kNameBytes);
        // Little-endian: byte 0 is the lowest. Going through uint32 to int32 keeps the sign, so
        // bytes FF FF FF FF read as -1.
        r.table[i].EntryScore = static_cast<std::int32_t>(static_cast<std::uint32_t>(s[0]) | (s[1] << 8) |
                                                          (s[2] << 16) | (static_cast<std::uint32_t>(s[3]) << 24));
    }
    // A file of 340 bytes or more stays Ok, and what follows byte 340 is kept in trailing for the
    // next write.
    if (bytes.size() < kScoreFileBytes)
        r.status = ReadStatus::Short;
    else
        r.trailing = bytes.substr(kScoreFileBytes);
    return r;
}

bool isDamaged(const ReadResult& read) {
    return read.status == ReadStatus::Short || read.status == ReadStatus::Unreadable;
}

std::string whatIsWrong(const ReadResult& read) {
    switch (read.status) {
    case ReadStatus::Short:
        return "holds " + std::to_string(read.size) + " bytes where " + std::to_string(kScoreFileBytes) +
               " are expected";
    case ReadStatus::Unreadable:
        return "cannot be read";
    case ReadStatus::Ok:
    case ReadStatus::Missing:
        break;
    }
    // Ok and Missing have nothing to report, so both give an empty string.
    return {};
}

std::string encodeScoreFile(const ScoreTable& table, std::string_view trailing) {
    std::string out;
    out.reserve(kScoreFileBytes + trailing.size());
    for (const HiscoreRecord& e : table) {
        std::string name = e.EntryName;
        // A name of any length takes exactly 30 bytes: a longer one is cut, a shorter one padded
        // with spaces.
        name.resize(kNameBytes, ' ');
        out += name;
        // Casting to unsigned keeps the two's-complement bytes of a negative score, written low
        // byte first to match the read.
        const auto v = static_cast<std::uint32_t>(e.EntryScore);
        for (int b = 0; b < 4; ++b)
            out += static_cast<char>((v >> (8 * b)) & 0xFF);
    }
    out += trailing;
    return out;
}

bool WriteScoreFile(const std::filesystem::path& path, const ScoreTable& table, std::string_view trailing,
                    std::string* error) {
    return platform::writeFileAtomically(path, encodeScoreFile(table, trailing), error);
}

void SortScores(ScoreTable& table) {
    // Passes repeat until one swaps nothing. Only a strictly lower score moves down, so equal
    // scores keep their order.
    bool exchanged = true;
    while (exchanged) {
        exchanged = false;
        for (std::size_t i = 0; i + 1 < kEntries; ++i) {
            if (table[i].EntryScore < table[i + 1].EntryScore) {
                std::swap(table[i], table[i + 1]);
                exchanged = true;
            }
        }
    }
}

} // namespace scores
