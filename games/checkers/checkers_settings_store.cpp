// SPDX-License-Identifier: GPL-3.0-or-later
#include "checkers_settings_store.h"

#include "platform/settings_store.h"

namespace checkers {

namespace {

// The stored values by name, as the settings read them.
SettingsReader readerOf(const std::map<QString, QString>& stored) {
    return [&stored](const std::string& name) -> std::optional<std::string> {
        const auto v = stored.find(QString::fromStdString(name));
        if (v == stored.end())
            return std::nullopt;
        return v->second.toStdString();
    };
}

CheckersSettings settingsFrom(const std::map<QString, QString>& stored, bool* firstRun) {
    return SettingsFromValues(readerOf(stored), firstRun);
}

// Sets the values of `named` in `values`.
void setValues(std::map<QString, QString>& values, const std::vector<std::pair<std::string, std::string>>& named) {
    for (const auto& [name, value] : named)
        values[QString::fromStdString(name)] = QString::fromStdString(value);
}

} // namespace

CheckersSettings LoadCheckersSettings(bool* firstRun) {
    return settingsFrom(platform::readMachineValues(QString::fromUtf8(SettingsKeyPath)), firstRun);
}

CheckersSettings LoadAndCompleteCheckersSettings(platform::SaveResult& saved) {
    std::optional<CheckersSettings> loaded;
    saved = platform::updateMachineValues(QString::fromUtf8(SettingsKeyPath), [&](std::map<QString, QString>& values) {
        loaded = settingsFrom(values, nullptr);
        // Only what the file lacks or holds otherwise than the game reads it: a value spelt the player's way keeps
        // its line.
        setValues(values, valuesToComplete(readerOf(values), *loaded));
    });
    // A file that could not be changed (damaged, or locked by another copy that hangs) is only read.
    return loaded ? *loaded : LoadCheckersSettings();
}

namespace {

platform::SaveResult writeValues(const std::vector<std::pair<std::string, std::string>>& named) {
    std::vector<std::pair<QString, QString>> values;
    for (const auto& [name, value] : named)
        values.emplace_back(QString::fromStdString(name), QString::fromStdString(value));
    return platform::writeMachineValues(QString::fromUtf8(SettingsKeyPath), values);
}

} // namespace

platform::SaveResult SaveCheckersSettings(const CheckersSettings& settings) {
    return writeValues(SettingsToValues(settings));
}

platform::SaveResult SaveChangedCheckersSettings(const CheckersSettings& before, const CheckersSettings& settings) {
    const auto changed = changedValues(before, settings);
    if (changed.empty())
        return platform::SaveStatus::Saved;
    return platform::updateMachineValues(QString::fromUtf8(SettingsKeyPath),
                                         [&](std::map<QString, QString>& values) { setValues(values, changed); });
}

} // namespace checkers
