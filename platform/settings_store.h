// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The per-user settings the games keep:
// - the settings store: string values by application, section and key (best scores, solitaire options);
// - machine settings: the values a game keeps under a key path with value names (the checkers settings).
// Both live in INI files of the user's configuration folder, in QSettings' INI dialect, which QSettings reads: a UTF-8
// byte-order mark at the start is read past, and a carriage return, a line feed or both end a line. A save changes
// only the lines of the keys it sets or removes, each as QSettings spells it, and keeps every other line (its line
// end, the mark) byte for byte; the file is written whole. A line the store cannot use (a section or key name with a
// step left empty, which QSettings lists but never finds; a line with no '=' of its own, such as a note starting with
// '#'; a section line without its ']', and the lines under it) is kept as it is and left alone: no read sees it, no
// save touches it, and every other setting is read and saved as before. A file that cannot be parsed (or anything but a
// plain file in its place) is never overwritten: reads answer the defaults and writes report it damaged. A save waits a
// moment for another copy of the program saving the same file (platform::FileLock), and reports it busy when that copy
// does not finish.

#include "save_result.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace platform {

QString getSetting(const QString& app, const QString& section, const QString& key,
                   const QString& defaultValue = QString());
SaveResult saveSetting(const QString& app, const QString& section, const QString& key, const QString& value);
SaveResult deleteSetting(const QString& app, const QString& section, const QString& key);
// Reads the section's values and writes back what `change` makes of them (it changes, adds or removes values by
// key), in one step under the lock every save of the file takes: no other copy of the program writes between the
// reading and the writing. The file is written only when a value changed. Fails when the file is damaged (then
// `change` is not called), stayed locked by another copy (nor then) or could not be written.
SaveResult updateSettings(const QString& app, const QString& section,
                          const std::function<void(std::map<QString, QString>& values)>& change);

std::optional<QString> readMachineValue(const QString& keyPath, const QString& name);
SaveResult writeMachineValue(const QString& keyPath, const QString& name, const QString& value);
// Every value directly under a key path by name, from one reading of the file (empty when it is damaged).
std::map<QString, QString> readMachineValues(const QString& keyPath);
// Sets several values under one key path in one write of the file.
SaveResult writeMachineValues(const QString& keyPath, const std::vector<std::pair<QString, QString>>& values);
// The values directly under a key path, changed in one step as updateSettings changes a section.
SaveResult updateMachineValues(const QString& keyPath,
                               const std::function<void(std::map<QString, QString>& values)>& change);

// Why a save did not take, as sentences for the player ("Another copy of the program ..."): the file is named by
// `file`, or as "the settings file" without one. Empty for a save that took.
QString whyNotSaved(SaveResult result, const QString& file = QString());

// The folder that holds both files ($XDG_CONFIG_HOME/quorrel).
QString settingsFolder();

// The paths of the settings files that are there but damaged, so that the games use their defaults and keep
// nothing in them (empty when both are sound or missing).
QStringList damagedSettingsFiles();

} // namespace platform
