// SPDX-License-Identifier: GPL-3.0-or-later
#include "worm_settings.h"

#include "platform/ini_file.h"

#include <charconv>
#include <cmath>
#include <exception>
#include <limits>

namespace worm {
namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The length of the number at the start of `s` (after the blanks at `start`), and whether it has a digit.
struct Scan {
    size_t end = 0;
    bool digits = false;
};

Scan scanNumber(std::string_view s, size_t i) {
    Scan r{i, false};
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    bool point = false;
    while (i < s.size() && (isDigit(s[i]) || (s[i] == '.' && !point))) {
        if (s[i] == '.')
            point = true;
        else
            r.digits = true;
        ++i;
    }
    if (!r.digits)
        return r;
    r.end = i;
    // An exponent counts only with at least one digit.
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            ++j;
        if (j < s.size() && isDigit(s[j])) {
            while (j < s.size() && isDigit(s[j]))
                ++j;
            r.end = j;
        }
    }
    return r;
}

size_t skipBlanks(std::string_view s, size_t i = 0) {
    while (i < s.size() && isBlank(s[i]))
        ++i;
    return i;
}

VermesCArquivoINI accessor(const std::filesystem::path& file) {
    VermesCArquivoINI ini;
    ini.Nome = file;
    ini.Secao = kSection;
    return ini;
}

// The three values as the file holds them; an empty one was missing (or empty) and has been written with its
// default. Read and written in one step, so that a key another copy writes meanwhile is not overwritten with a
// default. A file that cannot be changed (damaged, locked by another copy that hangs) is only read; a failed write
// is no reason to stop: the game plays with the defaults, and `completed` says why they were not written.
struct StoredValues {
    std::string width, height, level;
    platform::SaveResult completed;
};

StoredValues readWithDefaults(const std::filesystem::path& file) {
    StoredValues v;
    const std::pair<const char*, const char*> defaults[] = {{kKeyWidth, "20"}, {kKeyHeight, "15"}, {kKeyLevel, "2"}};
    std::string* out[] = {&v.width, &v.height, &v.level};
    bool read = false;
    try {
        v.completed = platform::updateIniSection(file, kSection, [&](platform::IniSection& section) {
            read = true;
            for (std::size_t i = 0; i < std::size(defaults); ++i) {
                // The classic profile read fills a 255-character buffer.
                *out[i] = section.get(defaults[i].first).value_or("").substr(0, 254);
                if (out[i]->empty())
                    section.set(defaults[i].first, defaults[i].second);
            }
        });
    } catch (const std::exception&) {
        read = false;
        v.completed = platform::SaveStatus::Failed;
    }
    if (!read) {
        VermesCArquivoINI ini = accessor(file);
        for (std::size_t i = 0; i < std::size(defaults); ++i) {
            ini.Chave = defaults[i].first;
            *out[i] = ini.Valor();
        }
    }
    return v;
}

// A stored value's number, or nothing when it was missing.
std::optional<double> numberOf(const std::string& stored) {
    if (stored.empty())
        return std::nullopt;
    return leadingNumber(stored);
}

// The number at the start of the text, or nothing when it is too large (or too small) for a double.
std::optional<double> parseLeading(std::string_view text, size_t start, const Scan& scan) {
    // from_chars reads the same whatever the locale says a decimal point is; it takes no plus sign.
    std::string_view number = text.substr(start, scan.end - start);
    bool negative = false;
    if (number.front() == '+' || number.front() == '-') {
        negative = number.front() == '-';
        number.remove_prefix(1);
    }
    double v = 0.0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), v);
    if (error != std::errc() || !std::isfinite(v))
        return std::nullopt;
    return negative ? -v : v;
}

} // namespace

double leadingNumber(std::string_view text) {
    const size_t start = skipBlanks(text);
    const Scan scan = scanNumber(text, start);
    if (!scan.digits)
        return 0.0;
    return parseLeading(text, start, scan).value_or(0.0);
}

bool isNumericText(std::string_view text) {
    const size_t start = skipBlanks(text);
    const Scan scan = scanNumber(text, start);
    if (!scan.digits)
        return false;
    return skipBlanks(text, scan.end) == text.size() && parseLeading(text, start, scan).has_value();
}

std::string numberText(double v) {
    if (v == 0.0 || !std::isfinite(v))
        return "0";
    char buf[48];
    const auto [end, error] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
    if (error != std::errc())
        return "0";
    std::string text(buf, end);
    for (char& c : text)
        if (c == 'e')
            c = 'E';
    return text;
}

int roundHalfEven(double v) {
    constexpr double lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    if (!(v >= lo))
        return std::numeric_limits<int>::min();
    if (!(v <= hi))
        return std::numeric_limits<int>::max();
    return static_cast<int>(std::nearbyint(v));
}

int levelFromNumber(double v) {
    if (!(v >= kMinLevel && v <= kMaxLevel))
        return kDefaultLevel;
    return roundHalfEven(v);
}

int sizeFromNumber(double v, int lo, int hi) {
    const int r = roundHalfEven(v);
    return r < lo ? lo : (r > hi ? hi : r);
}

std::string VermesCArquivoINI::Valor() const {
    std::string v;
    try {
        v = platform::readIniString(Nome, Secao, Chave, "");
    } catch (const std::exception&) {
        // A file that cannot be read (a folder in its place, a read error) reads as a missing key.
        return {};
    }
    // The classic profile read fills a 255-character buffer.
    if (v.size() > 254)
        v.resize(254);
    return v;
}

bool VermesCArquivoINI::setValor(std::string_view value) const {
    std::string clean;
    clean.reserve(value.size());
    for (char c : value)
        if (c != '\0' && c != '\r' && c != '\n')
            clean += c;
    try {
        return static_cast<bool>(platform::writeIniString(Nome, Secao, Chave, std::string_view(clean)));
    } catch (const std::exception&) {
        return false;
    }
}

GameSettings readGameSettings(const std::filesystem::path& file, platform::SaveResult* completed) {
    const StoredValues stored = readWithDefaults(file);
    if (completed)
        *completed = stored.completed;
    GameSettings s;
    if (auto w = numberOf(stored.width))
        s.width = sizeFromNumber(*w, kMinFieldWidth, kMaxFieldSize);
    if (auto h = numberOf(stored.height))
        s.height = sizeFromNumber(*h, kMinFieldHeight, kMaxFieldSize);
    if (auto l = numberOf(stored.level))
        s.level = levelFromNumber(*l);
    return s;
}

namespace {

// What the dialog shows of the stored values (a missing one shows its default).
DialogValues shownFrom(const StoredValues& stored) {
    DialogValues d{numberText(kDefaultWidth), numberText(kDefaultHeight), kDefaultLevel - 1};
    if (auto w = numberOf(stored.width))
        d.horz = numberText(*w);
    if (auto h = numberOf(stored.height))
        d.vert = numberText(*h);
    // The same level the game plays from this file.
    if (auto l = numberOf(stored.level))
        d.levelIndex = levelFromNumber(*l) - 1;
    return d;
}

} // namespace

DialogValues readDialogValues(const std::filesystem::path& file) {
    // A failed write of the defaults is not told here: the dialog's Ok writes every value again, and tells.
    return shownFrom(readWithDefaults(file));
}

std::optional<InputProblem> checkDialogInput(std::string_view horz, std::string_view vert) {
    const auto outside = [](double v) { return v > kDialogMaxSize || v < kDialogMinSize; };
    if (!isNumericText(horz))
        return InputProblem{InputProblem::Horz, "Type a valid numeric value."};
    if (outside(leadingNumber(horz)))
        return InputProblem{InputProblem::Horz, "Horizontal size must be 20--60."};
    if (!isNumericText(vert))
        return InputProblem{InputProblem::Vert, "Type a valid numeric value."};
    if (outside(leadingNumber(vert)))
        return InputProblem{InputProblem::Vert, "Vertical size must be 20--60."};
    return std::nullopt;
}

platform::SaveResult writeDialogValues(const std::filesystem::path& file, const DialogValues& shown,
                                       std::string_view horz, std::string_view vert, int levelIndex) {
    const DialogValues typed{numberText(leadingNumber(horz)), numberText(leadingNumber(vert)), levelIndex};
    try {
        return platform::updateIniSection(file, kSection, [&](platform::IniSection& section) {
            // The file as it is now, read under the same lock as the write: another copy of the program may have
            // changed it since the dialog read it. A value the player changed is written on its own line; one he
            // left as shown keeps its line as the file holds it (its quotes, a comment after it, a level outside
            // 1 to 7, what another copy wrote meanwhile), and is written only where the file lacks it, with what
            // the dialog would show for it: nothing changed writes nothing.
            StoredValues stored;
            stored.width = section.get(kKeyWidth).value_or("").substr(0, 254);
            stored.height = section.get(kKeyHeight).value_or("").substr(0, 254);
            stored.level = section.get(kKeyLevel).value_or("").substr(0, 254);
            const DialogValues now = shownFrom(stored);
            // `held` is what the file holds for the key (empty where it lacks it).
            const auto put = [&](const char* key, const std::string& held, bool changed, const std::string& typedText,
                                 const std::string& nowText) {
                if (changed || held.empty())
                    section.set(key, changed ? typedText : nowText);
            };
            put(kKeyWidth, stored.width, typed.horz != shown.horz, typed.horz, now.horz);
            put(kKeyHeight, stored.height, typed.vert != shown.vert, typed.vert, now.vert);
            put(kKeyLevel, stored.level, typed.levelIndex != shown.levelIndex, numberText(typed.levelIndex + 1),
                numberText(now.levelIndex + 1));
        });
    } catch (const std::exception&) {
        return platform::SaveStatus::Failed;
    }
}

} // namespace worm
