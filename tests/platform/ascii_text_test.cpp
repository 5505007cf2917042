// SPDX-License-Identifier: GPL-3.0-or-later
// Names and numbers read the same under every locale.

#include "platform/ascii_text.h"
#include "tests/support/scoped_locale.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

using namespace platform;

// What the readers' tests under the other locales rely on: there the C library's letter cases and numbers differ
// from the C locale's. Were these locales missing or like C, those tests would pass whatever the readers do.
TEST(AsciiText, TheOtherLocalesDifferFromC) {
    // Called through pointers: the compiler takes tolower('I') for 'i' where it sees the call.
    int (*volatile lower)(int) = std::tolower;
    int (*volatile upper)(int) = std::toupper;
    EXPECT_EQ(lower('I'), 'i');
    EXPECT_EQ(std::strtod("7.6", nullptr), 7.6);
    for (const char* name : test_support::kOtherLocales) {
        const test_support::ScopedLocale locale(name);
        ASSERT_TRUE(locale.active());
        EXPECT_EQ(std::strtod("7.6", nullptr), 7.0) << name;
    }
    const test_support::ScopedLocale turkish("tr_TR.UTF-8");
    ASSERT_TRUE(turkish.active());
    EXPECT_EQ(lower('I'), 'I');
    EXPECT_EQ(upper('i'), 'i');
}

TEST(AsciiText, NamesCompareByAsciiLetterCase) {
    struct Case {
        const char *a, *b;
        bool equal;
    };
    const Case cases[] = {
        {"Wins", "WINS", true},
        {"nivel", "NiVeL", true},
        {"1-3", "1-3", true},
        {"", "", true},
        {"Wins", "Win", false},
        {"Wins", "Wons", false},
        {"W\xC4\xB1ns", "Wins", false},
        {"W\xC4\xB0NS", "WINS", false},
        {"\xC3\xA9t\xC3\xA9", "\xC3\x89T\xC3\x89", false},
        {"[", "{", false},
        {"@", "`", false},
    };
    const auto check = [&](const char* where) {
        for (const Case& c : cases) {
            EXPECT_EQ(equalsIgnoringAsciiCase(c.a, c.b), c.equal) << c.a << " / " << c.b << where;
            EXPECT_EQ(equalsIgnoringAsciiCase(c.b, c.a), c.equal) << c.b << " / " << c.a << where;
        }
    };
    check("");
    for (const char* name : test_support::kOtherLocales) {
        const test_support::ScopedLocale locale(name);
        ASSERT_TRUE(locale.active());
        check(name);
    }
}

// strtodInC gives what strtod gives in the C locale, value and end, under every locale.
TEST(AsciiText, NumbersReadAsInTheCLocale) {
    const std::vector<std::string> texts = {"7.6", " -2.5e1x", "+.5", "7,6", "1e-400", "1e400",   "0x1p4",
                                            "inf", "nan",      "",    "abc", "12.",    "\t3.25 ", "-0.0"};
    struct Read {
        double value;
        long used;
    };
    const auto readAll = [&](double (*read)(const char*, char**)) {
        std::vector<Read> out;
        for (const std::string& t : texts) {
            char* end = nullptr;
            const double v = read(t.c_str(), &end);
            out.push_back({v, static_cast<long>(end - t.c_str())});
        }
        return out;
    };
    const std::vector<Read> inC = readAll([](const char* t, char** e) { return std::strtod(t, e); });
    EXPECT_EQ(inC[0].value, 7.6);
    const auto same = [&](const std::vector<Read>& got, const char* where) {
        for (std::size_t i = 0; i < texts.size(); ++i) {
            EXPECT_EQ(got[i].used, inC[i].used) << "\"" << texts[i] << "\" " << where;
            if (inC[i].value == inC[i].value) { // NaN is unequal to itself
                EXPECT_EQ(got[i].value, inC[i].value) << "\"" << texts[i] << "\" " << where;
            }
        }
    };
    same(readAll(strtodInC), "in C");
    for (const char* name : test_support::kOtherLocales) {
        const test_support::ScopedLocale locale(name);
        ASSERT_TRUE(locale.active());
        same(readAll(strtodInC), name);
    }
}
