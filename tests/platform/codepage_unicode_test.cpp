// SPDX-License-Identifier: GPL-3.0-or-later
// The code page's composition against Qt's Unicode data: what it composes is what canonical composition gives.

#include "platform/codepage.h"

#include <QString>

#include <gtest/gtest.h>

namespace {

// QString::toStdString yields UTF-8, which is the form fitCp1252 takes.
std::string utf8(const QString& s) {
    return s.toStdString();
}

} // namespace

// Each page character is fed in fully decomposed (NFD) form; fitCp1252 must recompose it whole and
// leave nothing out.
TEST(CodepageComposition, EveryCharacterOfThePageDecomposedComesBackWhole) {
    for (int b = 0; b < 256; ++b) {
        const QString c = QString::fromStdString(platform::cp1252ToUtf8(std::string(1, static_cast<char>(b))));
        const QString decomposed = c.normalized(QString::NormalizationForm_D);
        SCOPED_TRACE(b);
        const platform::Cp1252Fit fit = platform::fitCp1252(utf8(decomposed));
        EXPECT_EQ(fit.kept, utf8(c));
        EXPECT_EQ(fit.leftOut, "");
    }
}

TEST(CodepageComposition, EveryCharacterWhoseCanonicalFormIsOnThePageIsKeptAsThatForm) {
    // Surrogates are skipped because they are not characters on their own. Only code points whose
    // NFC form differs are tested: for each, fitting the code point must keep exactly what fitting
    // its NFC form keeps. For example, U+212B must fit as U+00C5 does.
    for (char32_t cp = 0x80; cp <= 0x10FFFF; ++cp) {
        if (cp >= 0xD800 && cp <= 0xDFFF)
            continue;
        const QString c = QString::fromUcs4(&cp, 1);
        const QString composed = c.normalized(QString::NormalizationForm_C);
        if (composed == c)
            continue;
        const platform::Cp1252Fit fit = platform::fitCp1252(utf8(c));
        const platform::Cp1252Fit expected = platform::fitCp1252(utf8(composed));
        EXPECT_EQ(fit.kept, expected.kept) << std::hex << static_cast<unsigned>(cp);
    }
}
