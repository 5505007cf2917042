// SPDX-License-Identifier: GPL-3.0-or-later
#include "games/checkers/checkers_settings.h"
#include "tests/support/scoped_locale.h"

#include <gtest/gtest.h>

#include <map>

using namespace checkers;

namespace {
// The lambda captures a copy of the map, so a reader built from a temporary such as readerOf({})
// stays valid after the call; a missing name gives nullopt, which the settings code sees as a
// value the file lacks, unlike an empty string.
SettingsReader readerOf(const std::map<std::string, std::string>& stored) {
    return [stored](const std::string& name) -> std::optional<std::string> {
        const auto it = stored.find(name);
        if (it == stored.end())
            return std::nullopt;
        return it->second;
    };
}
} // namespace

// The expected list is compared as a vector, so the order of the thirteen names is checked too;
// changedValues keeps this same order.
TEST(CheckersSettings, FirstStartTakesTheDefaultsAndWritesThirteenValues) {
    bool first = false;
    const CheckersSettings s = SettingsFromValues(readerOf({}), &first);
    EXPECT_TRUE(first);
    const std::vector<std::pair<std::string, std::string>> expected{
        {"Move Speed", "500"},     {"Force Move", "-1"},
        {"Gametype Mode", "1"},    {"Alpha Beta Pruning Mode", "0"},
        {"Max Thought Time", "0"}, {"Pruning Threshold", "40"},
        {"Memory Limit", "0"},     {"Cheat", "0"},
        {"Name 1", "Attacker"},    {"Name 2", "Nemesis"},
        {"Advanced", "0"},         {"Autoswitch", "0"},
        {"MaxDepth", "5"}};
    EXPECT_EQ(SettingsToValues(s), expected);
    EXPECT_EQ(s, CheckersSettings{});
}

// Every field gets a value that differs from its default, so a field dropped by either
// SettingsToValues or SettingsFromValues would make the comparison fail; a negative
// PruningThreshold of -3 is kept as it stands.
TEST(CheckersSettings, StoredValuesRoundTrip) {
    CheckersSettings s;
    s.MoveSpeed = 1000;
    s.ForceMove = 0;
    s.GametypeMode = 2;
    s.AlphaBetaPruning = 1;
    s.MaxThoughtTime = 10;
    s.PruningThreshold = -3;
    s.MemoryLimit = 5000;
    s.CheatMode = 1;
    s.Name1 = "Ana";
    s.Name2 = "Bo Li";
    s.AdvancedMode = 1;
    s.AutoSwitch = 1;
    s.MaxDepth = 7;
    std::map<std::string, std::string> stored;
    for (const auto& [name, value] : SettingsToValues(s))
        stored[name] = value;
    // Starting from true shows that SettingsFromValues clears the flag once stored values are
    // found.
    bool first = true;
    EXPECT_EQ(SettingsFromValues(readerOf(stored), &first), s);
    EXPECT_FALSE(first);
}

// The result follows the order of SettingsToValues, not the order of the assignments: MaxDepth is
// set first here but comes last, after Cheat and Name 1.
TEST(CheckersSettings, ChangedValuesAreThoseThatDifferInTheirOrder) {
    const CheckersSettings before;
    EXPECT_TRUE(changedValues(before, before).empty());
    CheckersSettings after = before;
    after.MaxDepth = 9;
    after.Name1 = "Zoë";
    after.CheatMode = 2;
    EXPECT_EQ(changedValues(before, after),
              (std::vector<std::pair<std::string, std::string>>{{"Cheat", "2"}, {"Name 1", "Zoë"}, {"MaxDepth", "9"}}));
}

// Leading blanks are skipped and trailing text is ignored; decimals round half to even (2.5 gives
// 2, 3.5 gives 4); an exponent counts only with digits after it ("1e2" gives 100, "1e" gives 1);
// values past the int range are clamped to its ends.
TEST(CheckersSettings, LeadingNumberOfAStoredText) {
    const std::pair<const char*, int> cases[] = {{"7abc", 7},
                                                 {" 12", 12},
                                                 {"abc", 0},
                                                 {"", 0},
                                                 {"2.5", 2},
                                                 {"3.5", 4},
                                                 {"-1", -1},
                                                 {"+8", 8},
                                                 {"1e2", 100},
                                                 {"1e", 1},
                                                 {".5", 0},
                                                 {"-", 0},
                                                 {"99999999999", 2147483647},
                                                 {"-99999999999", -2147483647 - 1}};
    for (const auto& [text, value] : cases)
        EXPECT_EQ(LeadingNumber(text), value) << text;
    // The same under the locales whose decimal point is a comma.
    for (const char* name : test_support::kOtherLocales) {
        const test_support::ScopedLocale locale(name);
        // Without this check, a locale that failed to install would leave the loop running under
        // the default locale and passing without testing anything.
        ASSERT_TRUE(locale.active());
        for (const auto& [text, value] : cases)
            EXPECT_EQ(LeadingNumber(text), value) << text << " under " << name;
    }
}

// The defaults do not always fill in a missing value: once the settings are not a first start, a
// missing or unknown game type reads as 2, although a first start gives 1.
TEST(CheckersSettings, ReadValuesAreBroughtIntoRange) {
    struct Case {
        std::map<std::string, std::string> stored;
        std::function<bool(const CheckersSettings&)> holds;
        const char* what;
    } cases[] = {
        {{{"Move Speed", "750"}}, [](const auto& s) { return s.MoveSpeed == 500; }, "unknown speed"},
        {{{"Move Speed", "100"}}, [](const auto& s) { return s.MoveSpeed == 100; }, "fast speed kept"},
        {{{"MaxDepth", "0"}}, [](const auto& s) { return s.MaxDepth == 2; }, "depth 0"},
        {{{"MaxDepth", "7xyz"}}, [](const auto& s) { return s.MaxDepth == 7; }, "depth with letters"},
        {{{"MaxDepth", "100000"}}, [](const auto& s) { return s.MaxDepth == MaxDepthLimit; }, "huge depth"},
        {{{"Force Move", "1"}}, [](const auto& s) { return s.ForceMove == 0; }, "force neither -1 nor 0"},
        {{{"Gametype Mode", "9"}}, [](const auto& s) { return s.GametypeMode == 2; }, "game type neither 1 nor 2"},
        {{}, [](const auto& s) { return s.GametypeMode == 2; }, "game type missing"},
        {{{"Gametype Mode", "1"}}, [](const auto& s) { return s.GametypeMode == 1; }, "one player kept"},
        {{{"Cheat", "5"}}, [](const auto& s) { return s.CheatMode == 0; }, "cheat"},
        {{{"Cheat", "2"}}, [](const auto& s) { return s.CheatMode == 2; }, "cheat third state"},
        {{{"Alpha Beta Pruning Mode", "-4"}}, [](const auto& s) { return s.AlphaBetaPruning == 0; }, "abp"},
        {{{"Max Thought Time", "-5"}}, [](const auto& s) { return s.MaxThoughtTime == 0; }, "negative time"},
        {{{"Memory Limit", "-5"}}, [](const auto& s) { return s.MemoryLimit == 0; }, "negative memory"},
        {{{"Name 2", ""}}, [](const auto& s) { return s.Name2 == "Nemesis"; }, "empty second name"},
    };
    for (Case& c : cases) {
        // On a first start MaxDepth is replaced by its default whatever is stored (see the end of
        // this test), so the range cases need a stored name to be read as stored settings.
        c.stored.emplace("Name 1", "Ana"); // not a first start
        const CheckersSettings s = SettingsFromValues(readerOf(c.stored));
        EXPECT_TRUE(c.holds(s)) << c.what;
        EXPECT_EQ(s.Name1, "Ana");
    }
    // A first start keeps what was stored for the settings it does not default.
    const CheckersSettings s = SettingsFromValues(readerOf({{"Cheat", "1"}, {"MaxDepth", "9"}}));
    EXPECT_EQ(s.CheatMode, 1);
    // The stored 9 is one of the values a first start defaults, so it reads as 5, while the stored
    // Cheat 1 is kept.
    EXPECT_EQ(s.MaxDepth, 5);
}

// Only CheatMode 1 turns cheatMode on, so 2 leaves it off; AlphaBetaPruning 2 turns
// captureExtension off; the default ForceMove of -1 gives forceMove; the true argument sets
// autoDebug.
TEST(CheckersSettings, OptionsForTheRulesAndTheSearch) {
    CheckersSettings s;
    s.AlphaBetaPruning = 2;
    s.CheatMode = 2;
    s.GametypeMode = 2;
    EXPECT_FALSE(SearchSettingsFrom(s).captureExtension);
    EXPECT_TRUE(SearchSettingsFrom(s).forceMove);
    EXPECT_EQ(SearchSettingsFrom(s).maxDepth, 5);
    const RuleOptions o = RuleOptionsFrom(s, true);
    EXPECT_FALSE(o.cheatMode);
    EXPECT_TRUE(o.twoPlayer);
    EXPECT_TRUE(o.autoDebug);
    EXPECT_TRUE(o.forceMove);
}
