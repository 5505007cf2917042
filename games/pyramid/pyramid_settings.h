// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pyramid's settings and statistics file: eleven text values in section "Pyramid" of "Pyramid.ini".
//
// Reading never changes the file. Every value read back is held to its valid range; a value that cannot be read
// at all (a "Show Cards" or "Random Deck" text that is neither a boolean nor a number) falls back to its default
// and is named in the problems list so the window can say so. Writing replaces the file whole or not at all.

#include "pyramid_rules.h"

#include "platform/save_result.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pyramid {

inline constexpr const char* kSettingsFile = "\\data\\pyramid\\Pyramid.ini";
inline constexpr const char* kSettingsSection = "Pyramid";

// The keys in the order they are written.
inline constexpr const char* kSettingsKeys[] = {"Show Cards", "Take", "Cardback", "Random Deck", "Game", "Sound",
                                                "Wins",       "1-3",  "4-9",      "10-18",       "19-28"};

// A stored number: blanks around it, an optional sign, digits with an optional decimal point and exponent.
// Nothing for any other text (the empty text included).
std::optional<double> parseNumber(std::string_view text);
// A real rounded to a whole number, halves to the even neighbour, then held to [lo, hi].
int roundHalfEven(double value, int lo, int hi);
// "True" or "False" in any letter case, or a number (non-zero is true); the empty text is false. Nothing for
// any other text.
std::optional<bool> parseBoolean(std::string_view text);

struct LoadedSettings {
    Settings settings;
    std::vector<std::string> problems; // "key=value" of each value that could not be read
};

// Reads the values (a missing file or key reads as the empty text); the sound flag is always on.
LoadedSettings loadSettings(const std::filesystem::path& file);

// The file's key/value lines for these settings, in the order of kSettingsKeys.
std::vector<std::pair<std::string, std::string>> settingsValues(const Settings& settings);

// Writes the defaults of a first start ("Sound" follows whether there is a sound device) where the file does not hold
// a value already: another copy of the program may have made the file since this one found none. Fails as
// saveSettings does.
platform::SaveResult writeDefaults(const std::filesystem::path& file, bool soundDevice);
// Stores what this copy of the program changed since it read the file (`read`) and now holds (`now`), in one locked
// read and write that keeps what another copy saved meanwhile: each count (the game number, the wins and the four
// bands) as the file holds it now plus what this copy added to it, each option as this copy set it where it changed
// it and as the file holds it now where it did not. Only the lines of what this copy changed are written (and a key
// the file lacks, and "Sound" where the file does not hold it on, as the load switched it on); every other line,
// a value out of range or spelt the player's way too, is kept as it is, and nothing changed writes nothing. Whole
// or not at all. Fails, saying why, when the file is damaged, another copy keeps it locked or it could not be
// written.
platform::SaveResult saveSettings(const std::filesystem::path& file, const Settings& read, const Settings& now);

// Whether a plain file is there. Nothing is opened: a FIFO in its place would hold an open until a writer came.
bool fileExists(const std::filesystem::path& file);

} // namespace pyramid
