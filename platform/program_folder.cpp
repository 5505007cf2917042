// SPDX-License-Identifier: GPL-3.0-or-later
#include "program_folder.h"

#include "ascii_text.h"
#include "atomic_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

#include <algorithm>
#include <mutex>
#include <optional>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace platform {
namespace {

struct Roots {
    std::optional<fs::path> resources;
    std::optional<fs::path> data;
};

Roots& roots() {
    static Roots r;
    return r;
}

fs::path defaultResourceRoot() {
    // Installed: <prefix>/bin/quorrel next to <prefix>/share/quorrel/resources.
    if (QCoreApplication::instance()) {
        const fs::path bin = QCoreApplication::applicationDirPath().toStdString();
        const fs::path installed = bin.parent_path() / "share" / "quorrel" / "resources";
        std::error_code ec;
        if (fs::is_directory(installed, ec))
            return installed;
    }
    const fs::path configured = QUORREL_INSTALL_RESOURCES;
    std::error_code ec;
    if (fs::is_directory(configured, ec))
        return configured;
    return QUORREL_SOURCE_RESOURCES;
}

fs::path defaultDataRoot() {
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        base = QDir::homePath() + "/.local/share";
    return fs::path(base.toStdString()) / "quorrel";
}

bool isDataPath(const std::vector<std::string>& parts) {
    return !parts.empty() && equalsIgnoringAsciiCase(parts.front(), "data");
}

std::string joinTail(const std::vector<std::string>& parts) {
    std::string out;
    for (size_t i = 1; i < parts.size(); ++i) {
        if (!out.empty())
            out += '\\';
        out += parts[i];
    }
    return out;
}

} // namespace

std::vector<std::string> splitProgramPath(std::string_view programPath) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : programPath) {
        if (c == '\\' || c == '/') {
            if (!cur.empty())
                parts.push_back(std::move(cur));
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty())
        parts.push_back(std::move(cur));
    return parts;
}

namespace {

// The entries of `folder` whose names are spellings of `part` (equal without regard to ASCII letter case), in the
// byte order of their names: capitals before small letters.
std::vector<fs::path> spellingsIn(const fs::path& folder, const std::string& part) {
    std::vector<fs::path> found;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (equalsIgnoringAsciiCase(it->path().filename().string(), part))
            found.push_back(it->path());
    std::sort(found.begin(), found.end(),
              [](const fs::path& a, const fs::path& b) { return a.filename().string() < b.filename().string(); });
    return found;
}

struct Resolved {
    fs::path path;
    std::size_t found = 0; // how many of the components stand on the disk
};

// The spelling of parts[i...] below `at` that reaches furthest on the disk; of those that reach as far, the first
// in byte order, component by component. The components past the last one found keep the spelling given.
Resolved resolveFrom(const fs::path& at, const std::vector<std::string>& parts, std::size_t i) {
    Resolved best{at, i};
    for (std::size_t j = i; j < parts.size(); ++j)
        best.path /= parts[j];
    if (i == parts.size())
        return best;
    for (const fs::path& spelling : spellingsIn(at, parts[i])) {
        Resolved r = resolveFrom(spelling, parts, i + 1);
        if (r.found > best.found)
            best = std::move(r);
        if (best.found == parts.size())
            break;
    }
    return best;
}

} // namespace

fs::path resolveCaseInsensitive(const fs::path& root, std::string_view programPath) {
    // "." and ".." are taken as written, and never climb out of the root: a program path names files below it only.
    std::vector<std::string> parts;
    for (std::string& part : splitProgramPath(programPath)) {
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (part != ".") {
            parts.push_back(std::move(part));
        }
    }
    // One answer whatever the spelling asked, so that every caller (a game's table and window, the send dialog, its
    // mail) reaches one file where a folder or file is there in two spellings ("tumble" and "Tumble"): the spelling
    // that holds the file wins, as the file the player has is the one to show and keep; where several hold it, or
    // none does, the first in byte order wins, which is the same on every run.
    return resolveFrom(root, parts, 0).path;
}

fs::path ProgramFolder::resourceRoot() {
    auto& r = roots();
    if (!r.resources)
        r.resources = defaultResourceRoot();
    return *r.resources;
}

fs::path ProgramFolder::dataRoot() {
    auto& r = roots();
    if (!r.data)
        r.data = defaultDataRoot();
    return *r.data;
}

void ProgramFolder::setRoots(fs::path resources, fs::path userData) {
    roots().resources = std::move(resources);
    roots().data = std::move(userData);
}

fs::path ProgramFolder::locate(std::string_view programPath) {
    const auto parts = splitProgramPath(programPath);
    if (!isDataPath(parts))
        return resolveCaseInsensitive(resourceRoot(), programPath);
    const std::string tail = joinTail(parts);
    const fs::path user = resolveCaseInsensitive(dataRoot(), tail);
    // Whatever stands in the user's place (a link that leads nowhere too) is the user's, never replaced by a copy.
    if (!nothingInPlace(user))
        return user;
    std::error_code ec;
    const fs::path shipped = resolveCaseInsensitive(resourceRoot() / "data", tail);
    if (fs::is_regular_file(shipped, ec)) {
        // Seed the user's copy from the shipped file, whole or not at all.
        std::string bytes;
        if (readWholeFile(shipped, bytes, FileKind::Any) && writeFileAtomically(user, bytes))
            return user;
        return shipped;
    }
    return user;
}

fs::path ProgramFolder::locateForWrite(std::string_view programPath) {
    const auto parts = splitProgramPath(programPath);
    const fs::path target = isDataPath(parts) ? resolveCaseInsensitive(dataRoot(), joinTail(parts))
                                              : resolveCaseInsensitive(dataRoot(), programPath);
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    return target;
}

std::string ProgramFolder::appFolder() {
    std::string s = resourceRoot().string();
    if (s.empty() || s.back() != '/')
        s += '/';
    return s;
}

} // namespace platform
