// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs a scope under another locale, set as the program has it: LC_ALL in the environment, then
// setlocale(LC_ALL, ""), which is what Qt does as the program starts. The tests of the file readers run under the
// locales whose C library differs most from the C locale's: Turkish (tolower('I') is 'I', toupper('i') is 'i') and
// German (a decimal comma). A locale that is not installed fails the test, as a reader would pass without it
// (scripts/setup.sh generates both).

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>

namespace test_support {

inline constexpr const char* kOtherLocales[] = {"tr_TR.UTF-8", "de_DE.UTF-8"};

class ScopedLocale {
public:
    explicit ScopedLocale(const char* name) : locale_(std::setlocale(LC_ALL, nullptr)) {
        if (const char* all = std::getenv("LC_ALL"))
            environment_ = all;
        ::setenv("LC_ALL", name, 1);
        active_ = std::setlocale(LC_ALL, "") != nullptr;
        if (!active_)
            ADD_FAILURE() << "the locale " << name << " is not installed (scripts/setup.sh generates it)";
    }
    ~ScopedLocale() {
        if (environment_)
            ::setenv("LC_ALL", environment_->c_str(), 1);
        else
            ::unsetenv("LC_ALL");
        std::setlocale(LC_ALL, locale_.c_str());
    }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

    // Whether the scope runs under the locale asked for.
    bool active() const { return active_; }

private:
    std::string locale_;
    std::optional<std::string> environment_;
    bool active_ = false;
};

} // namespace test_support
