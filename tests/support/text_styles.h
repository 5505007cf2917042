// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The ways an editor may save a text file a player keeps: every line ended by a line feed, by a carriage return and a
// line feed, by a carriage return alone, or by the three in turn, and each of those again behind a UTF-8 byte-order
// mark. The tests of every INI file the program reads write the same lines in each style and expect one reading and a
// save that changes only its own lines.

#include <cstddef>
#include <string>
#include <vector>

namespace test_support {

inline const std::string byteOrderMark = "\xEF\xBB\xBF";

struct TextStyle {
    std::string what;    // for the trace: "a mark, carriage returns alone"
    std::string mark;    // the byte-order mark, or nothing
    const char* ends[3]; // taken in turn, line by line

    // The end of line `line` (counted from 0).
    std::string end(std::size_t line) const { return ends[line % 3]; }

    // The mark, then the lines, each with its end; the last one without, where `lastEnded` is false.
    template <typename Lines> std::string text(const Lines& lines, bool lastEnded = true) const {
        std::string out = mark;
        std::size_t i = 0;
        for (const auto& line : lines) {
            if (i > 0)
                out += end(i - 1);
            out += line;
            ++i;
        }
        if (i > 0 && lastEnded)
            out += end(i - 1);
        return out;
    }
};

// The four line ends, with no mark and then behind one.
inline std::vector<TextStyle> everyTextStyle() {
    const TextStyle plain[] = {
        {"line feeds", "", {"\n", "\n", "\n"}},
        {"carriage returns and line feeds", "", {"\r\n", "\r\n", "\r\n"}},
        {"carriage returns alone", "", {"\r", "\r", "\r"}},
        {"mixed", "", {"\r\n", "\n", "\r"}},
    };
    std::vector<TextStyle> styles(std::begin(plain), std::end(plain));
    for (const TextStyle& s : plain)
        styles.push_back({"a mark, " + s.what, byteOrderMark, {s.ends[0], s.ends[1], s.ends[2]}});
    return styles;
}

} // namespace test_support
