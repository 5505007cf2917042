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

bool SaveCheckersSettings(const CheckersSettings& settings) {
    std::vector<std::pair<QString, QString>> values;
    for (const auto& [name, value] : SettingsToValues(settings))
        values.emplace_back(QString::fromStdString(name), QString::fromStdString(value));
    return platform::writeMachineValues(QString::fromUtf8(SettingsKeyPath), values);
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
