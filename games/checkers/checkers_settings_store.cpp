// SPDX-License-Identifier: GPL-3.0-or-later
#include "checkers_settings_store.h"

#include "platform/settings_store.h"

namespace checkers {

CheckersSettings LoadCheckersSettings(bool* firstRun) {
    const std::map<QString, QString> stored = platform::readMachineValues(QString::fromUtf8(SettingsKeyPath));
    return SettingsFromValues(
        [&](const std::string& name) -> std::optional<std::string> {
            const auto v = stored.find(QString::fromStdString(name));
            if (v == stored.end())
                return std::nullopt;
            return v->second.toStdString();
        },
        firstRun);
}

namespace {

bool writeValues(const std::vector<std::pair<std::string, std::string>>& named) {
    std::vector<std::pair<QString, QString>> values;
    for (const auto& [name, value] : named)
        values.emplace_back(QString::fromStdString(name), QString::fromStdString(value));
    return platform::writeMachineValues(QString::fromUtf8(SettingsKeyPath), values);
}

} // namespace

bool SaveCheckersSettings(const CheckersSettings& settings) {
    return writeValues(SettingsToValues(settings));
}

bool SaveChangedCheckersSettings(const CheckersSettings& before, const CheckersSettings& settings) {
    const auto changed = ChangedValues(before, settings);
    return changed.empty() || writeValues(changed);
}

bool CheckersSettingsStored(const CheckersSettings& settings) {
    const std::map<QString, QString> stored = platform::readMachineValues(QString::fromUtf8(SettingsKeyPath));
    for (const auto& [name, value] : SettingsToValues(settings)) {
        const auto v = stored.find(QString::fromStdString(name));
        if (v == stored.end() || v->second != QString::fromStdString(value))
            return false;
    }
    return true;
}

} // namespace checkers
