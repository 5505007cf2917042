#include "settings_store.h"

#include "ini_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace platform {
namespace {

QString groupOf(QString path) {
    path.replace('\\', '/');
    while (path.startsWith('/'))
        path.remove(0, 1);
    return path;
}

QString fileIn(const char* name) {
    return settingsFolder() + "/" + name;
}

// Whether a key line holds the '=' that QSettings looks for: one outside double quotes, not escaped by a
// backslash and before any ';', which starts a comment.
bool hasKeySeparator(const QByteArray& line) {
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\\')
            ++i;
        else if (c == '"')
            quoted = !quoted;
        else if (!quoted && c == ';')
            return false;
        else if (!quoted && c == '=')
            return true;
    }
    return false;
}

// Whether a settings file reads as one QSettings wrote: blank lines, ';' comments, [sections] and key=value lines
// of printable text. QSettings itself accepts nearly anything when it opens a file and finds a damaged key line
// only while it saves, after it has already rewritten the file. A line starting with '#' is no comment to it.
bool looksSound(const QString& path) {
    QFile f(path);
    if (!f.exists())
        return true;
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = f.readAll();
    if (!isTextOnly(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))))
        return false;
    // QSettings ends a line at a carriage return as well as at a line feed.
    for (const QByteArray& raw : QByteArray(bytes).replace('\r', '\n').split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(';'))
            continue;
        if (line.startsWith('[') ? !line.endsWith(']') : !hasKeySeparator(line))
            return false;
    }
    return true;
}

// A QSettings on one of our files; not usable when the file is damaged.
struct Store {
    explicit Store(const char* name) : path(fileIn(name)), settings(path, QSettings::IniFormat) {}
    bool usable() const { return settings.status() != QSettings::FormatError && looksSound(path); }
    bool commit() {
        settings.sync();
        return settings.status() == QSettings::NoError;
    }
    QString path;
    QSettings settings;
};

} // namespace

QString settingsFolder() {
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (base.isEmpty())
        base = QDir::homePath() + "/.config";
    return base + "/quorrel";
}

QString getSetting(const QString& app, const QString& section, const QString& key, const QString& defaultValue) {
    Store s("settings.ini");
    if (!s.usable())
        return defaultValue;
    return s.settings.value(groupOf(app + "/" + section) + "/" + key, defaultValue).toString();
}

bool saveSetting(const QString& app, const QString& section, const QString& key, const QString& value) {
    Store s("settings.ini");
    if (!s.usable())
        return false;
    s.settings.setValue(groupOf(app + "/" + section) + "/" + key, value);
    return s.commit();
}

bool deleteSetting(const QString& app, const QString& section, const QString& key) {
    Store s("settings.ini");
    if (!s.usable())
        return false;
    s.settings.remove(groupOf(app + "/" + section) + "/" + key);
    return s.commit();
}

QStringList damagedSettingsFiles() {
    QStringList damaged;
    for (const char* name : {"settings.ini", "machine.ini"}) {
        const Store s(name);
        if (QFileInfo::exists(s.path) && !s.usable())
            damaged << s.path;
    }
    return damaged;
}

std::optional<QString> readMachineValue(const QString& keyPath, const QString& name) {
    Store s("machine.ini");
    const QString k = groupOf(keyPath) + "/" + name;
    if (!s.usable() || !s.settings.contains(k))
        return std::nullopt;
    return s.settings.value(k).toString();
}

std::map<QString, QString> readMachineValues(const QString& keyPath) {
    std::map<QString, QString> values;
    Store s("machine.ini");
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
    Store s("machine.ini");
    if (!s.usable())
        return false;
    for (const auto& [name, value] : values)
        s.settings.setValue(groupOf(keyPath) + "/" + name, value);
    return s.commit();
}

} // namespace platform
