// SPDX-License-Identifier: GPL-3.0-or-later
#include "ini_file.h"

#include "ascii_text.h"
#include "atomic_file.h"
#include "file_lock.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace platform {

std::size_t utf8MarkLength(std::string_view bytes) {
    return bytes.starts_with("\xEF\xBB\xBF") ? 3 : 0;
}

bool isTextOnly(std::string_view bytes) {
    return std::none_of(bytes.begin(), bytes.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return (u < 0x20 && c != '\t' && c != '\r' && c != '\n') || u == 0x7F;
    });
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

namespace {

// Names are compared by ASCII letter case, the same under every locale.
bool sameName(std::string_view a, std::string_view b) {
    return equalsIgnoringAsciiCase(trimmed(a), trimmed(b));
}

// A file as lines, each with the line end that follows it ("\n", "\r\n", "\r", or nothing after the last), and
// the UTF-8 byte-order mark it began with, if any: a change rewrites only its own lines and keeps the rest, their
// line ends and the mark, byte for byte.
struct Line {
    std::string text;
    std::string end;
};

struct Parsed {
    std::string mark;
    std::vector<Line> lines;
    std::string eol = "\r\n"; // of a line added: the file's first line end, CR LF in a file without one
};

Parsed parse(std::string_view bytes) {
    Parsed p;
    p.mark = std::string(bytes.substr(0, utf8MarkLength(bytes)));
    bytes.remove_prefix(p.mark.size());
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = std::min(bytes.find_first_of("\r\n", start), bytes.size());
        std::size_t next = end;
        if (next < bytes.size())
            next += bytes.compare(next, 2, "\r\n") == 0 ? 2 : 1;
        p.lines.push_back({std::string(bytes.substr(start, end - start)), std::string(bytes.substr(end, next - end))});
        start = next;
    }
    for (const Line& line : p.lines)
        if (!line.end.empty()) {
            p.eol = line.end;
            break;
        }
    return p;
}

std::string join(const Parsed& p) {
    std::string out = p.mark;
    for (const auto& l : p.lines) {
        out += l.text;
        out += l.end;
    }
    return out;
}

// Puts a new line before index `at`; the line before it, when it was the last without a line end, gets one.
void insertLine(Parsed& p, std::size_t at, std::string text) {
    if (at > 0 && p.lines[at - 1].end.empty())
        p.lines[at - 1].end = p.eol;
    p.lines.insert(p.lines.begin() + static_cast<long>(at), Line{std::move(text), p.eol});
}

// The section name of a "[name]" line, if it is one.
std::optional<std::string_view> sectionOf(std::string_view line) {
    line = trimmed(line);
    if (line.empty() || line.front() != '[')
        return std::nullopt;
    size_t close = line.find(']');
    if (close == std::string_view::npos)
        return std::nullopt;
    return trimmed(line.substr(1, close - 1));
}

// Splits "key=value"; comment lines and lines without '=' are no key.
std::optional<std::pair<std::string_view, std::string_view>> keyOf(std::string_view line) {
    std::string_view t = trimmed(line);
    if (t.empty() || t.front() == ';' || t.front() == '[')
        return std::nullopt;
    size_t eq = line.find('=');
    if (eq == std::string_view::npos)
        return std::nullopt;
    return std::make_pair(trimmed(line.substr(0, eq)), trimmed(line.substr(eq + 1)));
}

// Index of the section's header line, or -1.
long findSection(const Parsed& p, std::string_view section) {
    for (size_t i = 0; i < p.lines.size(); ++i) {
        auto s = sectionOf(p.lines[i].text);
        if (s && sameName(*s, section))
            return static_cast<long>(i);
    }
    return -1;
}

// One past the section's last line (the next header or the end).
size_t sectionEnd(const Parsed& p, size_t header) {
    size_t i = header + 1;
    while (i < p.lines.size() && !sectionOf(p.lines[i].text))
        ++i;
    return i;
}

enum class FileState { Missing, Text, Damaged };

// The file's bytes and what they are. A file that is there but cannot be read (a folder in its place, a read
// error) counts as damaged like one that holds no text. A damaged file is never rewritten; the keys a damaged file
// still holds on lines of their own can be read.
FileState inspect(const std::filesystem::path& file, std::string& bytes) {
    if (nothingInPlace(file)) {
        bytes.clear();
        return FileState::Missing;
    }
    if (!readWholeFile(file, bytes, FileKind::Settings) || !isTextOnly(bytes))
        return FileState::Damaged;
    return FileState::Text;
}

Parsed load(const std::filesystem::path& file) {
    std::string bytes;
    inspect(file, bytes);
    return parse(bytes);
}

// The lines a write starts from; nothing when the file is damaged, so that a write leaves it as it is.
std::optional<Parsed> loadForWrite(const std::filesystem::path& file) {
    std::string bytes;
    if (inspect(file, bytes) == FileState::Damaged)
        return std::nullopt;
    return parse(bytes);
}

// A value as it is read: a value wrapped in matching quotes loses them.
std::string unquoted(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return std::string(v);
}

// The value of the first line of the key in the section, if there is one.
std::optional<std::string> valueOf(const Parsed& p, std::string_view section, std::string_view key) {
    long header = findSection(p, section);
    if (header < 0)
        return std::nullopt;
    size_t end = sectionEnd(p, static_cast<size_t>(header));
    for (size_t i = static_cast<size_t>(header) + 1; i < end; ++i) {
        auto kv = keyOf(p.lines[i].text);
        if (kv && sameName(kv->first, key))
            return unquoted(kv->second);
    }
    return std::nullopt;
}

} // namespace

std::string readIniString(const std::filesystem::path& file, std::string_view section, std::string_view key,
                          std::string_view defaultValue) {
    return valueOf(load(file), section, key).value_or(std::string(defaultValue));
}

bool isDamagedIniFile(const std::filesystem::path& file) {
    std::string bytes;
    return inspect(file, bytes) == FileState::Damaged;
}

namespace {

// Sets key=value in the lines (with no value the key is removed) as a write of that key alone would.
void setKey(Parsed& p, std::string_view section, std::string_view key, std::optional<std::string_view> value) {
    long header = findSection(p, section);
    if (header < 0) {
        if (!value)
            return;
        insertLine(p, p.lines.size(), "[" + std::string(trimmed(section)) + "]");
        insertLine(p, p.lines.size(), std::string(trimmed(key)) + "=" + std::string(*value));
        return;
    }
    size_t end = sectionEnd(p, static_cast<size_t>(header));
    for (size_t i = static_cast<size_t>(header) + 1; i < end; ++i) {
        auto kv = keyOf(p.lines[i].text);
        if (kv && sameName(kv->first, key)) {
            if (value)
                p.lines[i].text = std::string(kv->first) + "=" + std::string(*value);
            else
                p.lines.erase(p.lines.begin() + static_cast<long>(i));
            return;
        }
    }
    if (!value)
        return;
    // A new key goes after the section's last non-blank line.
    size_t at = end;
    while (at > static_cast<size_t>(header) + 1 && trimmed(p.lines[at - 1].text).empty())
        --at;
    insertLine(p, at, std::string(trimmed(key)) + "=" + std::string(*value));
}

// Every write reads the file, changes its lines and writes it whole, under the lock between copies (a write of
// another copy between the reading and the writing would be lost). `edit` changes the lines and answers whether
// the file is to be written.
SaveResult rewrite(const std::filesystem::path& file, const std::function<bool(Parsed&)>& edit) {
    const FileLock lock(file);
    if (lock.busy())
        return SaveStatus::Busy;
    std::optional<Parsed> loaded = loadForWrite(file);
    if (!loaded)
        return SaveStatus::Damaged;
    if (!edit(*loaded))
        return SaveStatus::Saved;
    return SaveResult::from(writeFileAtomically(file, join(*loaded)));
}

} // namespace

SaveResult writeIniString(const std::filesystem::path& file, std::string_view section, std::string_view key,
                          std::optional<std::string_view> value) {
    return rewrite(file, [&](Parsed& p) {
        const std::string before = join(p);
        setKey(p, section, key, value);
        // Removing a key or section that is not there leaves the file untouched.
        return value || join(p) != before;
    });
}

SaveResult writeIniStrings(const std::filesystem::path& file, std::string_view section,
                           const std::vector<std::pair<std::string, std::string>>& values) {
    return rewrite(file, [&](Parsed& p) {
        for (const auto& [key, value] : values)
            setKey(p, section, key, value);
        return true;
    });
}

SaveResult deleteIniSection(const std::filesystem::path& file, std::string_view section) {
    return rewrite(file, [&](Parsed& p) {
        long header = findSection(p, section);
        if (header < 0)
            return false;
        size_t end = sectionEnd(p, static_cast<size_t>(header));
        p.lines.erase(p.lines.begin() + header, p.lines.begin() + static_cast<long>(end));
        return true;
    });
}

std::optional<std::string> IniSection::get(std::string_view key) const {
    for (auto edit = edits_.rbegin(); edit != edits_.rend(); ++edit)
        if (sameName(edit->first, key))
            return edit->second;
    for (const auto& [name, value] : values_)
        if (sameName(name, key))
            return value;
    return std::nullopt;
}

void IniSection::set(std::string_view key, std::string_view value) {
    edits_.emplace_back(std::string(key), std::string(value));
}

void IniSection::remove(std::string_view key) {
    edits_.emplace_back(std::string(key), std::nullopt);
}

SaveResult updateIniSection(const std::filesystem::path& file, std::string_view section,
                            const std::function<void(IniSection& values)>& change) {
    return rewrite(file, [&](Parsed& p) {
        IniSection values;
        if (const long header = findSection(p, section); header >= 0) {
            const size_t end = sectionEnd(p, static_cast<size_t>(header));
            for (size_t i = static_cast<size_t>(header) + 1; i < end; ++i)
                if (const auto kv = keyOf(p.lines[i].text))
                    values.values_.emplace_back(std::string(kv->first), unquoted(kv->second));
        }
        change(values);
        const std::string before = join(p);
        for (const auto& [key, value] : values.edits_)
            // A key set to the value it reads as keeps its line as it is (its quotes, say).
            if (valueOf(p, section, key) != value)
                setKey(p, section, key, value);
        return join(p) != before;
    });
}

} // namespace platform
