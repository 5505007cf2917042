#include "settings_store.h"

#include <QDir>
#include <QFile>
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

// Whether a settings file reads as one QSettings wrote: blank lines, comments, [sections] and key=value lines of
// printable text. QSettings itself accepts nearly anything, and would rewrite a damaged file on the next save.
bool looksSound(const QString& path) {
    QFile f(path);
    if (!f.exists())
        return true;
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = f.readAll();
    for (char c : bytes)
        if ((static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\r' && c != '\n') || c == 0x7F)
            return false;
    for (const QByteArray& raw : bytes.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('#'))
            continue;
        if (line.startsWith('[') ? !line.endsWith(']') : !line.contains('='))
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

std::optional<QString> readMachineValue(const QString& keyPath, const QString& name) {
    Store s("machine.ini");
    const QString k = groupOf(keyPath) + "/" + name;
    if (!s.usable() || !s.settings.contains(k))
        return std::nullopt;
    return s.settings.value(k).toString();
}

bool writeMachineValue(const QString& keyPath, const QString& name, const QString& value) {
    Store s("machine.ini");
    if (!s.usable())
        return false;
    s.settings.setValue(groupOf(keyPath) + "/" + name, value);
    return s.commit();
}

} // namespace platform
