#include "checkers_settings_store.h"

#include "platform/settings_store.h"

namespace checkers {

CheckersSettings LoadCheckersSettings(bool* firstRun) {
    const QString key = QString::fromUtf8(SettingsKeyPath);
    return SettingsFromValues(
        [&](const std::string& name) -> std::optional<std::string> {
            const std::optional<QString> v = platform::readMachineValue(key, QString::fromStdString(name));
            if (!v)
                return std::nullopt;
            return v->toStdString();
        },
        firstRun);
}

bool SaveCheckersSettings(const CheckersSettings& settings) {
    const QString key = QString::fromUtf8(SettingsKeyPath);
    bool ok = true;
    for (const auto& [name, value] : SettingsToValues(settings))
        ok = platform::writeMachineValue(key, QString::fromStdString(name), QString::fromStdString(value)) && ok;
    return ok;
}

} // namespace checkers
