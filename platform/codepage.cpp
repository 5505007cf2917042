// SPDX-License-Identifier: GPL-3.0-or-later
#include "codepage.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace platform {
namespace {

// Code points of bytes 0x80 to 0x9F; the rest of the page is Latin-1.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Only bytes 0x80 to 0x9F go through the table; all other bytes equal their code point. For
// example, 0x80 gives U+20AC and 0xE9 gives U+00E9.
char32_t decodeByte(unsigned char b) {
    if (b >= 0x80 && b <= 0x9F)
        return kHigh[b - 0x80];
    return b;
}

// The byte of a character, or nothing when the code page lacks it.
int byteOf(char32_t c) {
    // The inverse of decodeByte: ASCII and 0xA0 to 0xFF map to themselves, while the 0x80 to 0x9F
    // block is found by searching the table. For example, U+20AC is at index 0 and gives 0x80. A
    // code point from 0x80 to 0x9F that is absent from the table gives -1.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<int>(c);
    for (size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == c)
            return static_cast<int>(0x80 + i);
    return -1;
}

// A letter and a combining accent that compose into a character of the page (canonical composition, Unicode's
// decompositions of the page's characters).
struct Composition {
    char32_t letter;
    char32_t accent;
    char32_t composed;
};
constexpr Composition kCompositions[] = {
    {U'A', 0x0300, 0x00C0}, {U'A', 0x0301, 0x00C1}, {U'A', 0x0302, 0x00C2}, {U'A', 0x0303, 0x00C3},
    {U'A', 0x0308, 0x00C4}, {U'A', 0x030A, 0x00C5}, {U'C', 0x0327, 0x00C7}, {U'E', 0x0300, 0x00C8},
    {U'E', 0x0301, 0x00C9}, {U'E', 0x0302, 0x00CA}, {U'E', 0x0308, 0x00CB}, {U'I', 0x0300, 0x00CC},
    {U'I', 0x0301, 0x00CD}, {U'I', 0x0302, 0x00CE}, {U'I', 0x0308, 0x00CF}, {U'N', 0x0303, 0x00D1},
    {U'O', 0x0300, 0x00D2}, {U'O', 0x0301, 0x00D3}, {U'O', 0x0302, 0x00D4}, {U'O', 0x0303, 0x00D5},
    {U'O', 0x0308, 0x00D6}, {U'S', 0x030C, 0x0160}, {U'U', 0x0300, 0x00D9}, {U'U', 0x0301, 0x00DA},
    {U'U', 0x0302, 0x00DB}, {U'U', 0x0308, 0x00DC}, {U'Y', 0x0301, 0x00DD}, {U'Y', 0x0308, 0x0178},
    {U'Z', 0x030C, 0x017D}, {U'a', 0x0300, 0x00E0}, {U'a', 0x0301, 0x00E1}, {U'a', 0x0302, 0x00E2},
    {U'a', 0x0303, 0x00E3}, {U'a', 0x0308, 0x00E4}, {U'a', 0x030A, 0x00E5}, {U'c', 0x0327, 0x00E7},
    {U'e', 0x0300, 0x00E8}, {U'e', 0x0301, 0x00E9}, {U'e', 0x0302, 0x00EA}, {U'e', 0x0308, 0x00EB},
    {U'i', 0x0300, 0x00EC}, {U'i', 0x0301, 0x00ED}, {U'i', 0x0302, 0x00EE}, {U'i', 0x0308, 0x00EF},
    {U'n', 0x0303, 0x00F1}, {U'o', 0x0300, 0x00F2}, {U'o', 0x0301, 0x00F3}, {U'o', 0x0302, 0x00F4},
    {U'o', 0x0303, 0x00F5}, {U'o', 0x0308, 0x00F6}, {U's', 0x030C, 0x0161}, {U'u', 0x0300, 0x00F9},
    {U'u', 0x0301, 0x00FA}, {U'u', 0x0302, 0x00FB}, {U'u', 0x0308, 0x00FC}, {U'y', 0x0301, 0x00FD},
    {U'y', 0x0308, 0x00FF}, {U'z', 0x030C, 0x017E},
};

// Characters whose canonical form is another single character: the page's character, or an accent of the table.
struct Singleton {
    char32_t from;
    char32_t to;
};
// Applied before composition, so a singleton that maps to a combining accent can then join the
// letter before it.
constexpr Singleton kSingletons[] = {
    {0x0340, 0x0300}, {0x0341, 0x0301}, {0x037E, U';'}, {0x0387, 0x00B7},
    {0x1FEF, U'`'},   {0x1FFD, 0x00B4}, {0x212A, U'K'}, {0x212B, 0x00C5},
};

// Marks undecodable bytes; a U+FFFD already present in the input is treated the same way
// downstream.
constexpr char32_t kReplacement = 0xFFFD;

// The code points of UTF-8 text; a byte that starts no whole sequence is U+FFFD.
std::vector<char32_t> decodeUtf8(std::string_view utf8) {
    std::vector<char32_t> out;
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        unsigned char b = static_cast<unsigned char>(utf8[i]);
        // The sequence length comes from the lead byte's high bits: 0xxxxxxx is 1, 110xxxxx is 2,
        // 1110xxxx is 3, 11110xxx is 4. Continuation bytes and anything else give 0. For example,
        // 0xC3 >> 5 is 6, so the length is 2.
        int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        // A sequence cut off at the end replaces only its lead byte; each remaining byte is then
        // read again on its own.
        if (len == 0 || i + static_cast<size_t>(len) > utf8.size()) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        // The lead byte keeps only its payload bits. Tracing "é" (C3 A9): c starts at 0x03, then
        // (0x03 << 6) | 0x29 gives 0xE9.
        char32_t c = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            unsigned char cb = static_cast<unsigned char>(utf8[i + static_cast<size_t>(k)]);
            if ((cb & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            c = (c << 6) | (cb & 0x3F);
        }
        // Only the lead byte is replaced. The bytes after it are read again, and a stray
        // continuation byte gets length 0 and its own U+FFFD.
        if (!ok) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        out.push_back(c);
        i += static_cast<size_t>(len);
    }
    return out;
}

// Canonical composition as far as it reaches the page: singletons replaced, then each accent that directly follows
// a letter it composes with joined to it.
std::vector<char32_t> compose(std::vector<char32_t> text) {
    for (char32_t& c : text)
        for (const Singleton& s : kSingletons)
            if (c == s.from)
                c = s.to;
    std::vector<char32_t> out;
    out.reserve(text.size());
    for (char32_t c : text) {
        // Only the last output character is matched, so an accent joins just a letter directly
        // before it. For example, "e" then U+0301 becomes U+00E9. A second accent finds no entry
        // after a composed letter and is kept as it is.
        if (!out.empty()) {
            const auto found =
                std::find_if(std::begin(kCompositions), std::end(kCompositions),
                             [&](const Composition& k) { return k.letter == out.back() && k.accent == c; });
            if (found != std::end(kCompositions)) {
                out.back() = found->composed;
                continue;
            }
        }
        out.push_back(c);
    }
    return out;
}

char encodeCodePoint(char32_t c) {
    const int b = byteOf(c);
    return b < 0 ? '?' : static_cast<char>(b);
}

// Standard UTF-8 encoding by magnitude. For example, U+00E9 gives C3 A9 and U+20AC gives E2 82 AC.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

bool cp1252Holds(char32_t c) {
    return byteOf(c) >= 0;
}

std::string utf8ToCp1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    // U+FFFD has no byte in the page either, so both bad bytes and missing characters become '?'.
    for (char32_t c : compose(decodeUtf8(utf8)))
        out += c == kReplacement ? '?' : encodeCodePoint(c);
    return out;
}

Cp1252Fit fitCp1252(std::string_view utf8) {
    Cp1252Fit fit;
    std::vector<char32_t> leftOut;
    // Characters the page keeps are written back as UTF-8, so the result is the composed text
    // rather than the bytes given.
    for (char32_t c : compose(decodeUtf8(utf8))) {
        if (c != kReplacement && byteOf(c) >= 0) {
            appendUtf8(fit.kept, c);
        } else if (std::find(leftOut.begin(), leftOut.end(), c) == leftOut.end()) {
            leftOut.push_back(c);
            appendUtf8(fit.leftOut, c);
        }
    }
    return fit;
}

std::string cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    // Every byte maps to exactly one code point, so the output never drops a byte.
    for (char ch : bytes)
        appendUtf8(out, decodeByte(static_cast<unsigned char>(ch)));
    return out;
}

} // namespace platform
