// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings_store.h"

#include "atomic_file.h"
#include "file_lock.h"
#include "ini_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <utility>

namespace platform {
namespace {

constexpr const char* kSettingsFile = "settings.ini";
constexpr const char* kMachineFile = "machine.ini";

QString groupOf(QString path) {
    path.replace('\\', '/');
    while (path.startsWith('/'))
        path.remove(0, 1);
    return path;
}

QString fileIn(const char* name) {
    return settingsFolder() + "/" + name;
}

// Whether `wanted` stands in the line outside double quotes, not escaped by a backslash and before any ';', which
// starts a comment (for section lines too).
bool holdsBeforeComment(const QByteArray& line, char wanted) {
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\\')
            ++i;
        else if (c == '"')
            quoted = !quoted;
        else if (!quoted && c == ';')
            return false;
        else if (!quoted && c == wanted)
            return true;
    }
    return false;
}

// Whether QSettings reads on past the end of this line: a double quote left open, or a backslash at its end,
// carries the line over the line end (a ';' outside quotes starts a comment that ends with the line). QSettings never
// writes either, and a value read over several lines holds what look like section and key lines of their own.
bool readsOn(const QByteArray& line) {
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\\') {
            if (++i == line.size())
                return true;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && c == ';') {
            return false;
        }
    }
    return quoted;
}

// Whether a section line is one QSettings reads: its ']' comes before any comment ("[a;b]" is the section line
// "[a" to it, a format error).
bool isSectionLine(const QByteArray& line) {
    return line.endsWith(']') && holdsBeforeComment(line, ']');
}

// Whether a key line holds the '=' that QSettings looks for: one outside double quotes, not escaped by a
// backslash and before any ';', which starts a comment.
bool hasKeySeparator(const QByteArray& line) {
    return holdsBeforeComment(line, '=');
}

// The number the `count` hexadecimal digits at `from` spell, or -1 when they are not all such digits.
int hexAt(const QString& text, qsizetype from, int count) {
    if (from + count > text.size())
        return -1;
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char16_t c = text[i].unicode();
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0)
            return -1;
        value = value * 16 + digit;
    }
    return value;
}

// A section's or key's name as QSettings reads it: trimmed, decoded from UTF-8 (a byte that is no UTF-8 reads as
// U+FFFD), "%XX" and "%UXXXX" decoded, a backslash taken as '/'.
QString unescapedName(const QByteArray& raw) {
    const QString name = QString::fromUtf8(raw.trimmed());
    QString out;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        if (c == '%') {
            if (const int code = i + 1 < name.size() && name[i + 1] == 'U' ? hexAt(name, i + 2, 4) : -1; code >= 0) {
                out += QChar(static_cast<char16_t>(code));
                i += 5;
                continue;
            }
            if (const int code = hexAt(name, i + 1, 2); code >= 0) {
                out += QChar(static_cast<char16_t>(code));
                i += 2;
                continue;
            }
        }
        out += c == '\\' ? QChar('/') : c;
    }
    return out;
}

// The key path QSettings looks a key line up by: its section's name (none for "General") and its key's, without
// empty steps. A first step "General" in any case is spelled so: QSettings writes such a section as "[%General]",
// which it reads back as "General", so after a save "GeNeral/a" and "General/a" are one key.
QString keyPath(const QString& section, const QString& key) {
    QStringList steps = (section.isEmpty() ? key : section + "/" + key).split('/', Qt::SkipEmptyParts);
    if (!steps.isEmpty() && steps.front().compare("General", Qt::CaseInsensitive) == 0)
        steps.front() = QStringLiteral("General");
    return steps.join('/');
}

// Whether a settings file reads as one QSettings wrote: blank lines, ';' comments, [sections] and key=value lines
// of printable text, and no key named twice in different spellings ("a\b=1" on the top level and "b=2" under "[a]",
// or a "[]" or "[General]" section repeating a key above the first section). QSettings itself accepts nearly anything
// when it opens a file and finds a damaged key line only while it saves, after it has already rewritten the file; which
// of two spellings of one key it reads changes with what was asked of it before, and a save can turn one into the
// other. A line starting with '#' is no comment to it. `codeEscapes` tells whether the file holds a backslash
// before an octal digit or an 'x', the escapes that give a character by its code.
bool looksSound(const QString& path, bool& codeEscapes) {
    codeEscapes = false;
    QFile f(path);
    if (!f.exists())
        return true;
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = f.readAll();
    if (!isTextOnly(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))))
        return false;
    for (qsizetype at = bytes.indexOf('\\'); at >= 0 && at + 1 < bytes.size() && !codeEscapes;
         at = bytes.indexOf('\\', at + 1))
        codeEscapes = (bytes[at + 1] >= '0' && bytes[at + 1] <= '7') || bytes[at + 1] == 'x' || bytes[at + 1] == 'X';
    // Each key path with the spelling (section, key) it was first seen in. Keys above the first section and keys
    // under "[General]" or "[]" are all on the top level, but each in a spelling of its own.
    std::map<QString, std::pair<QString, QString>> spellings;
    QString section, sectionSpelling;
    // QSettings ends a line at a carriage return as well as at a line feed.
    for (const QByteArray& raw : QByteArray(bytes).replace('\r', '\n').split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(';'))
            continue;
        if (readsOn(raw) || (line.startsWith('[') ? !isSectionLine(line) : !hasKeySeparator(line)))
            return false;
        if (line.startsWith('[')) {
            // The name ends at the first ']'; "General" in any case is the top level, "%General" a section of
            // that name.
            const QByteArray written = line.mid(1, line.indexOf(']') - 1).trimmed();
            if (written.compare("General", Qt::CaseInsensitive) == 0) {
                section.clear();
                sectionSpelling = QStringLiteral("[General]");
            } else {
                section = written.compare("%General", Qt::CaseInsensitive) == 0 ? QString::fromUtf8(written.mid(1))
                                                                                : unescapedName(written);
                sectionSpelling = "[" + section + "]";
            }
            continue;
        }
        const QString key = unescapedName(line.left(line.indexOf('=')));
        const auto [seen, first] = spellings.try_emplace(keyPath(section, key), sectionSpelling, key);
        if (!first && seen->second != std::pair(sectionSpelling, key))
            return false;
    }
    return true;
}

// Whether QSettings can write every value it read back as it read it. A code escape in a value ("\\555",
// "\\xd800") can give half of a UTF-16 surrogate pair, which a UTF-8 file cannot hold: the next save would drop it.
bool valuesWritable(const QSettings& settings) {
    for (const QString& key : settings.allKeys()) {
        const QVariant value = settings.value(key);
        if (!value.toString().isValidUtf16())
            return false;
        for (const QString& item : value.toStringList())
            if (!item.isValidUtf16())
                return false;
    }
    return true;
}

// A QSettings on one of our files, for reading; not usable when the file is damaged.
struct Store {
    explicit Store(const char* name) : Store(fileIn(name)) {}
    explicit Store(const QString& file) : path(file), settings(path, QSettings::IniFormat) {}
    bool usable() const {
        bool codeEscapes = false;
        return settings.status() != QSettings::FormatError && looksSound(path, codeEscapes) &&
               (!codeEscapes || valuesWritable(settings));
    }
    QString path;
    QSettings settings;
};

// The bytes of a file QSettings wrote without the lines looksSound refuses. QSettings writes each '/' of a key as
// a backslash and reads a backslash before '=' as an escape, so a key ending in '/' (hand-made, or spelled "%2F" by
// another program) comes out as "x\=1", a line it cannot read back itself. Dropping such lines loses nothing
// QSettings could read.
QByteArray withoutUnsoundLines(const QByteArray& bytes) {
    QByteArray kept;
    qsizetype start = 0;
    while (start < bytes.size()) {
        // A line ends at a line feed or a carriage return, as QSettings reads it; the ends stay as they were.
        qsizetype end = start;
        while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r')
            ++end;
        qsizetype next = end;
        while (next < bytes.size() && (bytes[next] == '\n' || bytes[next] == '\r'))
            ++next;
        const QByteArray line = bytes.mid(start, end - start).trimmed();
        const bool sound = line.isEmpty() || line.startsWith(';') ||
                           (line.startsWith('[') ? isSectionLine(line) : hasKeySeparator(line));
        if (sound)
            kept += bytes.mid(start, next - start);
        start = next;
    }
    return kept;
}

// What a change makes of a file: each key (its whole path) with the value it is given, or none when it is removed,
// in order. Nothing when the change changes nothing.
using Edits = std::vector<std::pair<QString, std::optional<QString>>>;

// Whether a file reads back what the edits wrote: a save is done only when the next reading sees it (a key spelled
// in the file in a way QSettings reads but does not write in place would keep its old line, or come out in a second
// spelling that makes the file one the store refuses).
bool readsBack(const QString& file, const Edits& edits) {
    const Store written(file);
    if (!written.usable())
        return false;
    for (const auto& [key, value] : edits) {
        if (!value ? written.settings.contains(key) : written.settings.value(key).toString() != *value)
            return false;
    }
    return true;
}

// Changes one of our files through QSettings, which keeps its spelling of the values, but on a copy: the result
// goes in place whole and without the lines QSettings cannot read back, and only when it reads back as the change
// wrote it, so that a file the store accepts is still accepted after any save and a save reported as done has taken.
// `change` reads what it needs and answers the keys to set or remove; when none, the file is left as it is. Fails
// when the file is damaged (or would not read back as written), stayed locked by another copy or could not be
// written.
SaveResult changeStore(const char* name, const std::function<Edits(QSettings&)>& change) {
    const QString path = fileIn(name);
    const std::string target = path.toStdString();
    // Held from the reading to the writing, so that two copies of the program saving at once do not lose each
    // other's values. Another copy saves in a moment, so a lock still held after the usual wait belongs to one
    // that hangs: the save fails rather than freeze the window. A lock file that cannot be made leaves the save
    // unlocked, as for every other file.
    const FileLock lock(target);
    if (lock.busy())
        return SaveStatus::Busy;
    if (!Store(name).usable())
        return SaveStatus::Damaged;
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return SaveStatus::Failed;
    const QString copy = scratch.path() + "/" + name;
    std::error_code ec;
    const bool existed = std::filesystem::exists(target, ec);
    const auto oldSize = existed ? std::filesystem::file_size(target, ec) : 0;
    const auto oldTime = existed ? std::filesystem::last_write_time(target, ec) : std::filesystem::file_time_type();
    if (existed && !QFile::copy(path, copy))
        return SaveStatus::Failed;
    Edits edits;
    {
        // A file QSettings cannot parse is damaged, whatever an earlier reading of it in this process said.
        QSettings s(copy, QSettings::IniFormat);
        if (s.status() == QSettings::FormatError)
            return SaveStatus::Damaged;
        edits = change(s);
        if (edits.empty())
            return SaveStatus::Saved;
        for (const auto& [key, value] : edits) {
            if (value)
                s.setValue(key, *value);
            else
                s.remove(key);
        }
        s.sync();
        if (s.status() == QSettings::AccessError)
            return SaveStatus::Failed;
    }
    QFile written(copy);
    if (!written.open(QIODevice::ReadOnly))
        return SaveStatus::Failed;
    const QByteArray bytes = withoutUnsoundLines(written.readAll());
    written.close();
    // Read back from a file of a name QSettings has not met: on the copy it would answer from what it kept of its own
    // writing when the bytes kept their size within the same millisecond, not from the bytes.
    const QString check = scratch.path() + "/read-back-" + name;
    if (!writeFileAtomically(check.toStdString(),
                             std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))))
        return SaveStatus::Failed;
    if (!readsBack(check, edits))
        return SaveStatus::Damaged;
    // The settings file holds the mail login, the addresses and the trusted certificates: a new one is the user's
    // alone. A file that is there keeps the permissions it has.
    const NewFile newFile = std::string_view(name) == kSettingsFile ? NewFile::OwnerOnly : NewFile::Usual;
    if (!writeFileAtomically(target, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                             nullptr, newFile))
        return SaveStatus::Failed;
    // QSettings keeps what it read of a file and reads it again only when the file's size or time (to the
    // millisecond) changed, so a new version of the same size written within the same millisecond gets a later
    // time.
    using std::chrono::floor, std::chrono::milliseconds;
    if (existed && oldSize == static_cast<std::uintmax_t>(bytes.size()) &&
        floor<milliseconds>(std::filesystem::last_write_time(target, ec)) <= floor<milliseconds>(oldTime))
        std::filesystem::last_write_time(target, floor<milliseconds>(oldTime) + milliseconds(1), ec);
    return SaveStatus::Saved;
}

// Reads the values directly under a group and answers what `change` makes of them: only those it changed, added
// or removed.
Edits updateGroup(QSettings& s, const QString& group,
                  const std::function<void(std::map<QString, QString>& values)>& change) {
    std::map<QString, QString> before;
    s.beginGroup(group);
    for (const QString& key : s.childKeys())
        before[key] = s.value(key).toString();
    s.endGroup();
    std::map<QString, QString> after = before;
    change(after);
    Edits edits;
    for (const auto& [key, value] : before)
        if (!after.contains(key))
            edits.emplace_back(group + "/" + key, std::nullopt);
    for (const auto& [key, value] : after)
        if (const auto old = before.find(key); old == before.end() || old->second != value)
            edits.emplace_back(group + "/" + key, value);
    return edits;
}

} // namespace

QString settingsFolder() {
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (base.isEmpty())
        base = QDir::homePath() + "/.config";
    return base + "/quorrel";
}

QString getSetting(const QString& app, const QString& section, const QString& key, const QString& defaultValue) {
    Store s(kSettingsFile);
    if (!s.usable())
        return defaultValue;
    return s.settings.value(groupOf(app + "/" + section) + "/" + key, defaultValue).toString();
}

bool saveSetting(const QString& app, const QString& section, const QString& key, const QString& value) {
    return static_cast<bool>(changeStore(kSettingsFile, [&](QSettings&) {
        return Edits{{groupOf(app + "/" + section) + "/" + key, value}};
    }));
}

bool deleteSetting(const QString& app, const QString& section, const QString& key) {
    return static_cast<bool>(changeStore(kSettingsFile, [&](QSettings&) {
        return Edits{{groupOf(app + "/" + section) + "/" + key, std::nullopt}};
    }));
}

SaveResult updateSettings(const QString& app, const QString& section,
                          const std::function<void(std::map<QString, QString>& values)>& change) {
    return changeStore(kSettingsFile,
                       [&](QSettings& s) { return updateGroup(s, groupOf(app + "/" + section), change); });
}

QStringList damagedSettingsFiles() {
    QStringList damaged;
    for (const char* name : {kSettingsFile, kMachineFile}) {
        const Store s(name);
        if (QFileInfo::exists(s.path) && !s.usable())
            damaged << s.path;
    }
    return damaged;
}

std::optional<QString> readMachineValue(const QString& keyPath, const QString& name) {
    Store s(kMachineFile);
    const QString k = groupOf(keyPath) + "/" + name;
    if (!s.usable() || !s.settings.contains(k))
        return std::nullopt;
    return s.settings.value(k).toString();
}

std::map<QString, QString> readMachineValues(const QString& keyPath) {
    std::map<QString, QString> values;
    Store s(kMachineFile);
    if (!s.usable())
        return values;
    s.settings.beginGroup(groupOf(keyPath));
    for (const QString& name : s.settings.childKeys())
        values[name] = s.settings.value(name).toString();
    return values;
}

bool writeMachineValue(const QString& keyPath, const QString& name, const QString& value) {
    return writeMachineValues(keyPath, {{name, value}});
}

bool writeMachineValues(const QString& keyPath, const std::vector<std::pair<QString, QString>>& values) {
    return static_cast<bool>(changeStore(kMachineFile, [&](QSettings&) {
        Edits edits;
        for (const auto& [name, value] : values)
            edits.emplace_back(groupOf(keyPath) + "/" + name, value);
        return edits;
    }));
}

SaveResult updateMachineValues(const QString& keyPath,
                               const std::function<void(std::map<QString, QString>& values)>& change) {
    return changeStore(kMachineFile, [&](QSettings& s) { return updateGroup(s, groupOf(keyPath), change); });
}

QString whyNotSaved(SaveResult result, const QString& file) {
    const QString what = file.isEmpty() ? QString("the settings file") : "the file " + file;
    QString why;
    switch (result.status) {
    case SaveStatus::Saved:
        break;
    case SaveStatus::Busy:
        why = QString("Another copy of the program is using %1 and does not let go of it (it may be stopped or "
                      "waiting). Nothing was written; try again once that copy goes on.")
                  .arg(what);
        break;
    case SaveStatus::Damaged:
        why = what + " is damaged and has been left as it is.";
        break;
    case SaveStatus::Failed:
        why = what + " cannot be written.";
        break;
    }
    if (!why.isEmpty())
        why[0] = why[0].toUpper();
    return why;
}

} // namespace platform
