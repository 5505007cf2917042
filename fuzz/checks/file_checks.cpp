// SPDX-License-Identifier: GPL-3.0-or-later
// Score files and the names they keep, INI files and sound headers.

#include "checks.h"

#include "platform/ascii_text.h"
#include "platform/codepage.h"
#include "platform/ini_file.h"
#include "platform/wave_player.h"
#include "scores/entry_name.h"
#include "scores/mail/mail_message.h"
#include "scores/score_file.h"

#include <QList>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace fuzzcheck {
namespace {

std::uint32_t le32(std::string_view b, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
    return v;
}

} // namespace

namespace {

bool twentyOneGroups(const QString& body);

// A name read back from a score file, as the table and the score mail show it: one line of printable characters that
// keeps the blanks the file's name starts with and ends with none, and the mail's row of it keeps the 21 groups.
Failure checkStoredEntryName(const scores::HiscoreRecord& entry) {
    const QString name = scores::storedEntryName(QString::fromStdString(scores::shownName(entry)));
    for (const char32_t c : name.toUcs4())
        if (!QChar::isPrint(c))
            return "a name read back holds a character that prints nothing";
    if (name.isEmpty())
        return std::nullopt;
    if (name.back().isSpace())
        return "a name read back ends with a blank";
    const std::size_t spaces = entry.EntryName.find_first_not_of(' ');
    if (spaces != std::string::npos && !name.startsWith(QString(static_cast<qsizetype>(spaces), ' ')))
        return "a name read back lost the blanks it starts with";
    scores::ScoreMailRows rows;
    rows.fill({"", "Nobody", "0"});
    rows[scores::kMailGobble] = {"", name, QString::number(entry.EntryScore)};
    if (!twentyOneGroups(scores::composeScoreMailBody(rows)))
        return "the score mail's body does not keep its 21 groups with a name read back";
    return std::nullopt;
}

} // namespace

Failure checkScoreFile(std::string_view input) {
    const auto folder = scratchFolder();
    const auto file = folder / "Recordes.dat";
    std::filesystem::remove_all(folder / "copy");
    putFile(file, input);
    const scores::ReadResult r = scores::ReadScoreFile(file);
    const bool whole = input.size() >= scores::kScoreFileBytes;
    if (r.size != input.size() || r.status != (whole ? scores::ReadStatus::Ok : scores::ReadStatus::Short))
        return "wrong size or status";
    for (std::size_t i = 0; i < scores::kEntries; ++i) {
        const std::size_t at = i * scores::kEntryBytes;
        scores::HiscoreRecord expected;
        if (at + scores::kEntryBytes <= input.size()) {
            expected.EntryName = std::string(input.substr(at, scores::kNameBytes));
            expected.EntryScore = static_cast<std::int32_t>(le32(input, at + scores::kNameBytes));
        }
        if (r.table[i] != expected)
            return "entry " + std::to_string(i) + " is not what its bytes say";
        if (r.table[i].EntryName.size() != scores::kNameBytes)
            return "a name is not 30 bytes";
        if (const Failure f = checkStoredEntryName(r.table[i]))
            return f;
    }
    if (r.trailing != (whole ? input.substr(scores::kScoreFileBytes) : std::string_view()))
        return "the bytes after the entries were not kept";
    if (fileBytes(file) != std::string(input))
        return "reading changed the file";
    if (whole && scores::encodeScoreFile(r.table, r.trailing) != input)
        return "the file does not encode back to its bytes";

    // Written and read back, the table and the bytes after it are the same.
    const auto copy = folder / "copy" / "Recordes.dat";
    std::string why;
    if (!scores::WriteScoreFile(copy, r.table, r.trailing, &why))
        return "writing the table failed: " + why;
    const scores::ReadResult back = scores::ReadScoreFile(copy);
    if (back.status != scores::ReadStatus::Ok || back.table != r.table || back.trailing != r.trailing)
        return "the written table does not read back the same";

    scores::ScoreTable sorted = r.table;
    scores::SortScores(sorted);
    for (std::size_t i = 1; i < sorted.size(); ++i)
        if (sorted[i - 1].EntryScore < sorted[i].EntryScore)
            return "sorting left a better score below a worse one";
    return std::nullopt;
}

namespace {

// Whether the body is 21 bracketed groups on one line, nothing between them.
bool twentyOneGroups(const QString& body) {
    int groups = 0;
    bool inGroup = false;
    for (const QChar c : body) {
        if (c == '\r' || c == '\n')
            return false;
        if (!inGroup && c != '[')
            return false;
        if (c == '[' || c == ']') {
            if (inGroup == (c == '['))
                return false;
            inGroup = c == '[';
            groups += c == ']';
        }
    }
    return !inGroup && groups == 21;
}

} // namespace

// A name on its way into a score file (any bytes, as UTF-8). The code page's check keeps only what survives the
// page, leaves out nothing the page holds, is settled after one pass, and the entry holds exactly the kept name,
// never a question mark in place of a character. The rule of a name keeps one line of printable characters of the
// page, no blank at either end, 30 at most, settled after one pass, and the name box's rule for a name being typed
// comes to the same name. A row of the score mail holding the name as it came keeps the body's 21 groups.
Failure checkScoreName(std::string_view input) {
    const platform::Cp1252Fit fit = platform::fitCp1252(input);
    if (platform::cp1252ToUtf8(platform::utf8ToCp1252(fit.kept)) != fit.kept)
        return "a kept character does not survive the code page";
    if (!platform::fitCp1252(fit.leftOut).kept.empty())
        return "a character the code page holds was left out";
    const platform::Cp1252Fit again = platform::fitCp1252(fit.kept);
    if (again.kept != fit.kept || !again.leftOut.empty())
        return "fitting the kept name again changes it";
    const std::string entry = scores::fitName(input);
    if (entry.size() != scores::kNameBytes || entry != scores::fitName(fit.kept))
        return "the entry is not made of the kept name";
    std::string bytes = platform::utf8ToCp1252(fit.kept);
    bytes.resize(scores::kNameBytes, ' ');
    if (entry != bytes)
        return "the entry is not the kept name in the code page";
    if (entry.find('?') != std::string::npos && fit.kept.find('?') == std::string::npos)
        return "a question mark stands in for a character";

    const QString typed = QString::fromUtf8(input.data(), static_cast<qsizetype>(input.size()));
    const scores::EntryName name = scores::fitEntryName(typed);
    for (const char32_t c : name.kept.toUcs4())
        if (!QChar::isPrint(c) || !platform::cp1252Holds(c))
            return "a kept character prints nothing or is not the code page's";
    if (!name.kept.isEmpty() && (name.kept.front().isSpace() || name.kept.back().isSpace()))
        return "a kept name starts or ends with a blank";
    if (name.kept.size() > static_cast<qsizetype>(scores::kNameBytes))
        return "a kept name is longer than an entry";
    const scores::EntryName settled = scores::fitEntryName(name.kept);
    if (settled.kept != name.kept || !settled.leftOut.isEmpty() || settled.cut)
        return "the rule of a name changes a name it kept";
    if (scores::fitEntryName(scores::fitTypedEntryName(typed).kept).kept != name.kept)
        return "a name typed into the name box comes to another name";

    scores::ScoreMailRows rows;
    rows.fill({"", "Nobody", "0"});
    rows[scores::kMailGobble] = {typed, typed, typed};
    if (!twentyOneGroups(scores::composeScoreMailBody(rows)))
        return "the score mail's body does not keep its 21 groups on one line";
    return std::nullopt;
}

namespace {

using platform::trimmed;

bool plainName(std::string_view s) {
    return !s.empty() && s.size() < 64 && std::none_of(s.begin(), s.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return c == '=' || c == '[' || c == ']' || c == ';' || c == '"' || c == '\'' || u < 0x20 || u == 0x7F;
    });
}

struct Name {
    std::string section, key;
};

// As the INI file compares names: by ASCII letter case.
bool sameName(const Name& a, const Name& b) {
    return platform::equalsIgnoringAsciiCase(a.section, b.section) && platform::equalsIgnoringAsciiCase(a.key, b.key);
}

// Up to eight section and key names of the file's "key=value" lines, as far as they are plain names. A mark at the
// start is read past, and a carriage return ends a line as a line feed does.
std::vector<Name> namesIn(std::string_view text) {
    std::vector<Name> names;
    std::string section;
    text.remove_prefix(platform::utf8MarkLength(text));
    std::size_t start = 0;
    while (start <= text.size() && names.size() < 8) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = trimmed(text.substr(start, end - start));
        start = end + 1;
        if (!line.empty() && line.front() == '[') {
            const std::size_t close = line.find(']');
            section = close == std::string_view::npos ? std::string() : std::string(trimmed(line.substr(1, close - 1)));
        } else if (const std::size_t eq = line.find('='); eq != std::string_view::npos) {
            const std::string_view key = trimmed(line.substr(0, eq));
            if (plainName(section) && plainName(key))
                names.push_back({section, std::string(key)});
        }
    }
    return names;
}

} // namespace

Failure checkIniFile(std::string_view input) {
    const auto file = scratchFolder() / "Verme.ini";
    putFile(file, input);
    const bool damaged = platform::isDamagedIniFile(file);
    if (damaged != !platform::isTextOnly(input))
        return "a file was called damaged (or sound) against its bytes";
    const Name added{"Fuzz", "Added"};
    if (damaged) {
        if (platform::writeIniString(file, added.section, added.key, std::string_view("1")) ||
            platform::deleteIniSection(file, added.section))
            return "a write into a damaged file reported success";
        if (fileBytes(file) != std::string(input))
            return "a damaged file was changed";
        return std::nullopt;
    }
    std::vector<Name> names = namesIn(input);
    auto read = [&](const Name& n) { return platform::readIniString(file, n.section, n.key, "\x01"); };
    std::vector<std::string> before;
    for (const Name& n : names)
        before.push_back(read(n));
    // Every name but `changed` reads as before.
    auto othersKept = [&](const Name& changed) -> Failure {
        for (std::size_t i = 0; i < names.size(); ++i)
            if (!sameName(names[i], changed) && read(names[i]) != before[i])
                return "a write changed another key: [" + names[i].section + "] " + names[i].key;
        if (platform::isDamagedIniFile(file))
            return "a write made the file damaged";
        return std::nullopt;
    };
    if (!platform::writeIniString(file, added.section, added.key, std::string_view("v1")))
        return "adding a key failed";
    if (read(added) != "v1")
        return "an added key does not read back";
    if (Failure f = othersKept(added))
        return f;
    if (!names.empty()) {
        const Name changed = names.front();
        if (!platform::writeIniString(file, changed.section, changed.key, std::string_view("v2")))
            return "overwriting a key failed";
        if (sectionLines(fileBytes(file).value_or(""), changed.section) != sectionLines(input, changed.section))
            return "overwriting a key added a second section: [" + changed.section + "]";
        if (read(changed) != "v2")
            return "an overwritten key does not read back";
        if (Failure f = othersKept(changed))
            return f;
    }
    if (!platform::deleteIniSection(file, added.section))
        return "removing a section failed";
    if (read(added) != "\x01")
        return "a removed section still holds its key";
    return std::nullopt;
}

Failure checkWave(std::string_view input) {
    const auto file = scratchFolder() / "a.wav";
    putFile(file, input);
    const std::optional<int> fromFile = platform::waveDurationMs(file);
    if (fromFile != platform::waveDurationOfBytes(input))
        return "the file and its bytes give different lengths";
    if (!fromFile)
        return std::nullopt;
    if (*fromFile < 0 || *fromFile > platform::kLongestSoundWaitMs)
        return "a length outside 0 to the longest wait: " + std::to_string(*fromFile);
    // The length fits the bytes: the data chunk cannot hold more than the file after its header (at byte 44 at
    // the earliest) plays at the byte rate the header gives.
    const std::size_t fmt = input.find("fmt ", 12);
    if (fmt == std::string_view::npos || fmt + 20 > input.size())
        return "a length for a file without a format";
    const std::size_t dataAt = input.find("data", 12);
    if (dataAt == std::string_view::npos)
        return "a length for a file without data";
    const std::uint64_t room = input.size() > 44 ? input.size() - 44 : 0;
    std::uint32_t rate = 0;
    // The smallest byte rate any "fmt " chunk may give bounds the length from above.
    for (std::size_t at = input.find("fmt ", 12); at != std::string_view::npos && at + 20 <= input.size();
         at = input.find("fmt ", at + 1)) {
        const std::uint32_t r = le32(input, at + 16);
        if (r != 0 && (rate == 0 || r < rate))
            rate = r;
    }
    if (rate == 0)
        return "a length without a byte rate";
    if (static_cast<std::uint64_t>(*fromFile) > (room * 1000 + rate - 1) / rate)
        return "a length beyond the bytes present: " + std::to_string(*fromFile) + " ms";
    return std::nullopt;
}

} // namespace fuzzcheck
