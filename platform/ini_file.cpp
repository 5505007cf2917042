// SPDX-License-Identifier: GPL-3.0-or-later
#include "ini_file.h"

#include "ascii_text.h"
#include "atomic_file.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

namespace platform {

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

struct Parsed {
    std::vector<std::string> lines;
    std::string eol = "\r\n";
};

Parsed parse(const std::string& bytes) {
    Parsed p;
    if (bytes.find("\r\n") == std::string::npos && bytes.find('\n') != std::string::npos)
        p.eol = "\n";
    size_t start = 0;
    while (start < bytes.size()) {
        size_t nl = bytes.find('\n', start);
        if (nl == std::string::npos) {
            p.lines.push_back(bytes.substr(start));
            break;
        }
        size_t end = nl;
        if (end > start && bytes[end - 1] == '\r')
            --end;
        p.lines.push_back(bytes.substr(start, end - start));
        start = nl + 1;
    }
    return p;
}

std::string join(const Parsed& p) {
    std::string out;
    for (const auto& l : p.lines) {
        out += l;
        out += p.eol;
    }
    return out;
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
        auto s = sectionOf(p.lines[i]);
        if (s && sameName(*s, section))
            return static_cast<long>(i);
    }
    return -1;
}

// One past the section's last line (the next header or the end).
size_t sectionEnd(const Parsed& p, size_t header) {
    size_t i = header + 1;
    while (i < p.lines.size() && !sectionOf(p.lines[i]))
        ++i;
    return i;
}

enum class FileState { Missing, Text, Damaged };

// The file's bytes and what they are. A file that is there but cannot be read (a folder in its place, a read
// error) counts as damaged like one that holds no text. A damaged file is never rewritten; the keys a damaged file
// still holds on lines of their own can be read.
FileState inspect(const std::filesystem::path& file, std::string& bytes) {
    std::error_code ec;
    if (std::filesystem::symlink_status(file, ec).type() == std::filesystem::file_type::not_found) {
        bytes.clear();
        return FileState::Missing;
    }
    if (!readWholeFile(file, bytes) || !isTextOnly(bytes))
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

} // namespace

std::string readIniString(const std::filesystem::path& file, std::string_view section, std::string_view key,
                          std::string_view defaultValue) {
    const Parsed p = load(file);
    long header = findSection(p, section);
    if (header < 0)
        return std::string(defaultValue);
    size_t end = sectionEnd(p, static_cast<size_t>(header));
    for (size_t i = static_cast<size_t>(header) + 1; i < end; ++i) {
        auto kv = keyOf(p.lines[i]);
        if (kv && sameName(kv->first, key)) {
            std::string_view v = kv->second;
            if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
                v = v.substr(1, v.size() - 2);
            return std::string(v);
        }
    }
    return std::string(defaultValue);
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
        p.lines.push_back("[" + std::string(trimmed(section)) + "]");
        p.lines.push_back(std::string(trimmed(key)) + "=" + std::string(*value));
        return;
    }
    size_t end = sectionEnd(p, static_cast<size_t>(header));
    for (size_t i = static_cast<size_t>(header) + 1; i < end; ++i) {
        auto kv = keyOf(p.lines[i]);
        if (kv && sameName(kv->first, key)) {
            if (value)
                p.lines[i] = std::string(kv->first) + "=" + std::string(*value);
            else
                p.lines.erase(p.lines.begin() + static_cast<long>(i));
            return;
        }
    }
    if (!value)
        return;
    // A new key goes after the section's last non-blank line.
    size_t at = end;
    while (at > static_cast<size_t>(header) + 1 && trimmed(p.lines[at - 1]).empty())
        --at;
    p.lines.insert(p.lines.begin() + static_cast<long>(at), std::string(trimmed(key)) + "=" + std::string(*value));
}

// Every write reads the file, changes its lines and writes it whole. Two copies of the program writing two keys at
// once would each write the file as they read it, losing the other's key, so a write holds an exclusive lock on the
// file's folder (flock, which ends with the process too) from its reading to its writing.
class WriteLock {
public:
    explicit WriteLock(const std::filesystem::path& file) {
        const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
        // A folder that is not there yet holds no file to lose; the write makes it.
        fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ >= 0)
            while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    ~WriteLock() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;

private:
    int fd_ = -1;
};

} // namespace

bool writeIniString(const std::filesystem::path& file, std::string_view section, std::string_view key,
                    std::optional<std::string_view> value) {
    const WriteLock lock(file);
    std::optional<Parsed> loaded = loadForWrite(file);
    if (!loaded)
        return false;
    const std::string before = join(*loaded);
    setKey(*loaded, section, key, value);
    const std::string after = join(*loaded);
    // Removing a key or section that is not there leaves the file untouched.
    return (!value && after == before) || writeFileAtomically(file, after);
}

bool writeIniStrings(const std::filesystem::path& file, std::string_view section,
                     const std::vector<std::pair<std::string, std::string>>& values) {
    const WriteLock lock(file);
    std::optional<Parsed> loaded = loadForWrite(file);
    if (!loaded)
        return false;
    for (const auto& [key, value] : values)
        setKey(*loaded, section, key, value);
    return writeFileAtomically(file, join(*loaded));
}

bool deleteIniSection(const std::filesystem::path& file, std::string_view section) {
    const WriteLock lock(file);
    std::optional<Parsed> loaded = loadForWrite(file);
    if (!loaded)
        return false;
    Parsed& p = *loaded;
    long header = findSection(p, section);
    if (header < 0)
        return true;
    size_t end = sectionEnd(p, static_cast<size_t>(header));
    p.lines.erase(p.lines.begin() + header, p.lines.begin() + static_cast<long>(end));
    return writeFileAtomically(file, join(p));
}

} // namespace platform
