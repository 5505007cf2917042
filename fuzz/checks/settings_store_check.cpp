// SPDX-License-Identifier: GPL-3.0-or-later
// The settings store: a file it refuses stays as it was and nothing is written into it; a save or removal through
// a store that accepted the file leaves a file it still accepts, holding the value saved, every other key's value as
// it was and every line the store cannot use. The check reads the file as the store does: past a UTF-8 byte-order mark.

#include "checks.h"

#include "platform/ini_file.h"
#include "platform/settings_store.h"

#include <QSettings>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace fuzzcheck {
namespace {

using Values = std::map<QString, QVariant>;

// A key path as QSettings looks it up: backslashes are slashes, and empty steps are dropped.
QString normalised(QString key) {
    key.replace('\\', '/');
    return key.split('/', Qt::SkipEmptyParts).join('/');
}

// Whether the store's callers could name the key as QSettings lists it: an application, section and key of
// letters, digits, blanks and "_-.", none of them empty, and not below QSettings' own "General" section. Other keys
// a hand edit may hold (empty names, escapes, a "[]" section) are QSettings' own business: they must not damage
// the file, but what QSettings makes of them is not the store's.
bool nameable(const QString& key) {
    const QStringList parts = key.split('/');
    if (parts.size() < 2 || normalised(key) != key || parts.front().compare("General", Qt::CaseInsensitive) == 0)
        return false;
    for (const QChar c : key)
        if (!c.isLetterOrNumber() && !QStringLiteral(" _-./").contains(c))
            return false;
    return true;
}

// Whether QSettings lists the key with a step left empty: a line the store cannot use, which it keeps as it is and
// never reads or saves.
bool hasEmptyStep(QString key) {
    key.replace('\\', '/');
    return key.startsWith('/') || key.endsWith('/') || key.contains(QStringLiteral("//"));
}

// Whether two values read the same as text or as a list of texts (QSettings reads "a,b" as a list of variants at
// first and as a string list after it wrote the file itself).
bool sameText(const QVariant& a, const QVariant& b) {
    return a.toString() == b.toString() && a.toStringList() == b.toStringList();
}

// QSettings on the settings file as the store reads it: the text after a UTF-8 byte-order mark, copied to a new file
// in `folder` (a new name each time, as QSettings keeps what it read of a file by its name). The QSettings of Qt 6.4,
// opening a file with a mark itself, keeps the blanks after the mark in the first key's name (" a" for the mark and
// " a=1") and reports a format error for a mark before a blank line, a comment or a section line: a removal that
// brought a key line starting with a blank up to the mark read to it as another key, where the store (and QSettings
// without the mark) reads the same key with the same value.
std::unique_ptr<QSettings> readingOf(const QString& file, const std::filesystem::path& folder) {
    static unsigned long readings = 0;
    std::string text = fileBytes(file.toStdString()).value_or(std::string());
    text.erase(0, platform::utf8MarkLength(text));
    const std::filesystem::path copy = folder / ("reading-" + std::to_string(++readings) + ".ini");
    putFile(copy, text);
    return std::make_unique<QSettings>(QString::fromStdString(copy.string()), QSettings::IniFormat);
}

Values valuesIn(const QString& path, const std::filesystem::path& folder) {
    const auto s = readingOf(path, folder);
    Values values;
    for (const QString& k : s->allKeys())
        values[k] = s->value(k);
    return values;
}

// Every nameable key of `before`, but the changed one (and, when it was removed, the keys below it), reads as it
// did.
Failure othersKept(const Values& before, const QString& path, const std::filesystem::path& folder,
                   const QString& changed, const char* what) {
    const auto s = readingOf(path, folder);
    // As valuesIn read them: QSettings finds a key spelled in another section than that of its first steps ("a%2Fb=1"
    // on the top level) only once it has read every section, which listing the keys does.
    static_cast<void>(s->allKeys());
    const QString k = normalised(changed);
    for (const auto& [key, value] : before) {
        if (!value.isValid() || !nameable(key) || normalised(key) == k || normalised(key).startsWith(k + "/"))
            continue;
        if (!sameText(s->value(key), value))
            return std::string(what) + " changed the value of another key: " + key.toStdString();
    }
    return std::nullopt;
}

// Points $XDG_CONFIG_HOME at `folder`. setenv would keep every earlier value for good (the C library never frees
// them), a few dozen bytes for each input of a long round; the variable lives in one buffer instead, which the
// environment refers to.
void pointConfigHomeAt(const std::filesystem::path& folder) {
    static std::array<char, 4096> entry{};
    const std::string text = "XDG_CONFIG_HOME=" + folder.string();
    if (text.size() >= entry.size())
        std::abort();
    std::copy(text.begin(), text.end(), entry.begin());
    entry[text.size()] = '\0';
    ::putenv(entry.data());
}

} // namespace

Failure checkSettingsStore(std::string_view input) {
    const std::filesystem::path folder = freshFolder();
    pointConfigHomeAt(folder);
    const QString path = platform::settingsFolder() + "/settings.ini";
    std::filesystem::create_directories(path.toStdString().substr(0, path.toStdString().rfind('/')));
    putFile(path.toStdString(), input);

    if (!platform::damagedSettingsFiles().isEmpty()) {
        if (platform::saveSetting("Fuzz", "Section", "Key", "1") || platform::deleteSetting("Fuzz", "Section", "Key"))
            return "a write into a refused file reported success";
        if (fileBytes(path.toStdString()) != std::string(input))
            return "a refused file was changed";
        return std::nullopt;
    }

    // The copies of the file QSettings reads (readingOf), in the input's folder.
    const std::filesystem::path readings = folder / "readings";
    std::filesystem::create_directories(readings);

    // The lines the store cannot use, as QSettings lists their keys: they stay whatever is saved.
    QStringList odd;
    for (const QString& key : readingOf(path, readings)->allKeys())
        if (hasEmptyStep(key))
            odd << key;

    // A new key, with a value that needs quoting and escapes.
    const QString value = QStringLiteral("a \"b\"=;#[c]\\ \u00e9,d");
    Values before = valuesIn(path, readings);
    if (!platform::saveSetting("Fuzz", "Section", "Key", value))
        return "a save into an accepted file failed";
    if (!platform::damagedSettingsFiles().isEmpty())
        return "a save made an accepted file one the store refuses";
    if (platform::getSetting("Fuzz", "Section", "Key") != value)
        return "a saved value does not read back";
    if (Failure f = othersKept(before, path, readings, "Fuzz/Section/Key", "a save"))
        return f;

    // Every key the file holds, by the path a caller names it with: a save reported as done reads back, and a save
    // refused leaves the file as it was. (A key spelled "a\\b", two backslashes, is "a/b" to a reader but kept
    // its old line when saved.) A few keys are enough to meet every spelling of one input.
    constexpr int kKeysSaved = 8;
    int saved = 0;
    for (const QString& listed : readingOf(path, readings)->allKeys()) {
        const QString key = normalised(listed);
        if (key.isEmpty() || hasEmptyStep(listed))
            continue;
        if (++saved > kKeysSaved)
            break;
        const auto held = fileBytes(path.toStdString());
        if (!platform::saveSetting("", "", key, "3")) {
            if (fileBytes(path.toStdString()) != held)
                return "a refused save changed the file";
            continue;
        }
        if (!platform::damagedSettingsFiles().isEmpty())
            return "a save of a key the file held made the file one the store refuses";
        if (platform::getSetting("", "", key) != "3")
            return "a save reported as done does not read back: " + key.toStdString();
    }

    // A key the file held: overwritten, then removed.
    before = valuesIn(path, readings);
    for (const auto& [key, old] : before) {
        if (!nameable(key) || normalised(key) == "Fuzz/Section/Key")
            continue;
        if (!platform::saveSetting("", "", key, "2"))
            return "overwriting a key failed";
        if (!platform::damagedSettingsFiles().isEmpty())
            return "overwriting a key made the file one the store refuses";
        if (platform::getSetting("", "", key) != "2")
            return "an overwritten key does not read back";
        if (Failure f = othersKept(before, path, readings, key, "overwriting a key"))
            return f;
        if (!platform::deleteSetting("", "", key))
            return "removing a key failed";
        if (!platform::damagedSettingsFiles().isEmpty())
            return "removing a key made the file one the store refuses";
        if (Failure f = othersKept(before, path, readings, key, "removing a key"))
            return f;
        break;
    }
    const QStringList after = readingOf(path, readings)->allKeys();
    for (const QString& key : odd)
        if (!after.contains(key))
            return "a line the store cannot use was lost: " + key.toStdString();
    return std::nullopt;
}

} // namespace fuzzcheck
