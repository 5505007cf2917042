// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The worm game's settings file "\data\vermes\Verme.ini", section "Matriz": the field width
// ("Dimensao_Matriz_X"), height ("Dimensao_Matriz_Y") and level ("Nivel"). The game reads them at every new game,
// the settings dialog shows them and writes them back. A missing or empty key is written with its default.
//
// Standard library only; the file's real path comes in as a parameter.

#include "worm_rules.h"

#include "platform/save_result.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace worm {

inline constexpr const char* kSettingsFile = "\\data\\vermes\\Verme.ini";
inline constexpr const char* kSection = "Matriz";
inline constexpr const char* kKeyWidth = "Dimensao_Matriz_X";
inline constexpr const char* kKeyHeight = "Dimensao_Matriz_Y";
inline constexpr const char* kKeyLevel = "Nivel";

// The dialog's accepted field sizes.
constexpr int kDialogMinSize = 20, kDialogMaxSize = 60;

// The number at the start of a text: blanks skipped, then an optional sign, digits with one optional decimal
// point and an optional exponent; reading stops at the first other character. A text without a number, or with
// one too large for a double, reads 0.
double leadingNumber(std::string_view text);
// Whether the whole text is one number (blanks around it allowed); an empty text is not.
bool isNumericText(std::string_view text);
// A number as text: a whole number without a decimal point, others with up to 15 significant digits.
std::string numberText(double v);
// Rounds halves to the even neighbour; the result is held within the int range.
int roundHalfEven(double v);

// The level a number from the file gives: 1 to 7 rounded halves to even, anything outside 1 to 7 gives 2.
int levelFromNumber(double v);
// A field size from the file, rounded halves to even and held to [lo, hi].
int sizeFromNumber(double v, int lo, int hi);

// `VermesCArquivoINI`: one key of one section of an INI file; every read and write of `Valor` is one access to
// the file, nothing is held open.
class VermesCArquivoINI {
public:
    std::filesystem::path Nome; // the file
    std::string Secao;          // the section
    std::string Chave;          // the key

    // The key's value (at most 254 characters), or an empty text when the file, section or key is missing.
    std::string Valor() const;
    // Writes the value, creating the file, section or key when absent. NUL characters are dropped, and so are
    // line breaks, which would otherwise start a new line of the file. False when the file could not be written.
    bool setValor(std::string_view value) const;
};

// The settings a new game plays with: missing keys get their defaults, which are written to the file (width,
// height, level, in that order, in one step with the reading); a level outside 1 to 7 gives 2 (the file keeps its
// value); the sizes are held to the game's field ranges. A file that cannot be read or written gives the defaults;
// `completed`, when given, says whether the defaults of missing keys were written and, when not, why.
GameSettings readGameSettings(const std::filesystem::path& file, platform::SaveResult* completed = nullptr);

// What the settings dialog shows when it opens (the defaults of missing keys are written as above).
struct DialogValues {
    std::string horz;   // the width's number as text
    std::string vert;   // the height's number as text
    int levelIndex = 1; // the selected entry of "1" to "7"
    bool operator==(const DialogValues&) const = default;
};
DialogValues readDialogValues(const std::filesystem::path& file);

// The first failing check of the dialog's Ok, if any.
struct InputProblem {
    enum Field { Horz, Vert } field;
    std::string message;
    bool operator==(const InputProblem&) const = default;
};
std::optional<InputProblem> checkDialogInput(std::string_view horz, std::string_view vert);

// Writes the dialog's values (the sizes' numbers as text and the level index + 1) that the player changed from what
// the dialog showed (`shown`), each on its own line; a value he left as it was keeps its line as the file holds it
// now (what another copy of the program wrote while the dialog was open, the player's own spelling), and is
// written, as the dialog shows it, only where the file lacks it. Nothing changed writes nothing. One locked read
// and one write, only when a value changed. Fails, saying why, when the file is damaged, another copy keeps it
// locked or it could not be written.
platform::SaveResult writeDialogValues(const std::filesystem::path& file, const DialogValues& shown,
                                       std::string_view horz, std::string_view vert, int levelIndex);

} // namespace worm
