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

fs::path resolveCaseInsensitive(const fs::path& root, std::string_view programPath) {
    fs::path cur = root;
    bool exists = true;
    for (const std::string& part : splitProgramPath(programPath)) {
        if (part == ".")
            continue;
        if (part == "..") {
            // Never climb out of the root: a program path names files below it only.
            if (cur != root)
                cur = cur.parent_path();
            continue;
        }
        std::error_code ec;
        if (exists && !fs::exists(cur / part, ec)) {
            std::optional<fs::path> match;
            for (fs::directory_iterator it(cur, ec), end; !ec && it != end; it.increment(ec)) {
                if (equalsIgnoringAsciiCase(it->path().filename().string(), part)) {
                    match = it->path();
                    break;
                }
            }
            if (match) {
                cur = *match;
                continue;
            }
            exists = false;
        }
        cur /= part;
    }
    return cur;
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
        if (readWholeFile(shipped, bytes) && writeFileAtomically(user, bytes))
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
