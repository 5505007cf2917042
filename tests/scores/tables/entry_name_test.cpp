// SPDX-License-Identifier: GPL-3.0-or-later
// The rule of a name, through the functions that hold it: one line of printable characters, composed, trimmed of
// blanks at both ends; a score name keeps only the code page's characters, is cut at 30 on a whole character, and
// says what was left out or cut. The ways a name comes in (the name box, the dice game's prompt, the checkers'
// Name Players, a name a game hands to its table) are tested where they are.
#include "scores/entry_name.h"

#include "scores/score_file.h"

#include <gtest/gtest.h>

using namespace scores;

namespace {

const QString k29 = QString(29, 'a');

} // namespace

TEST(EntryName, IsOneTrimmedLineOfWhatTheScoreFileKeeps) {
    const struct {
        const char* what;
        QString typed;
        QString kept;
        QString leftOut;
        bool cut;
    } cases[] = {
        {"empty", "", "", "", false},
        {"spaces only", "   ", "", "", false},
        {"no-break spaces only", "\u00a0\u00a0\u00a0", "", "", false},
        {"mixed blanks", " \u00a0\u2003\u3000\u202f\t ", "", "", false},
        {"Cyrillic only", "\u0416\u0430\u043d\u043d\u0430 \u041f\u0435\u0442\u0440\u043e\u0432\u0430", "",
         "\u0416\u0430\u043d\u041f\u0435\u0442\u0440\u043e\u0432", false},
        {"Cyrillic between blanks", "  \u0416\u0430\u043d\u043d\u0430  ", "", "\u0416\u0430\u043d", false},
        {"Cyrillic and one Latin letter", "\u0416\u0430\u043d\u043d\u0430 Z", "Z", "\u0416\u0430\u043d", false},
        {"blanks at both ends", " \u00a0 Ann Lee\u00a0 ", "Ann Lee", "", false},
        {"a no-break space inside stays", "Ann\u00a0Lee", "Ann\u00a0Lee", "", false},
        {"a line break inside", "Ann\nLee", "Ann Lee", "", false},
        {"a Windows line break inside", "Ann\r\nLee", "Ann Lee", "", false},
        {"a tab inside", "tab\tname", "tab name", "", false},
        {"a line separator inside", "Ann\u2028Lee", "Ann Lee", "", false},
        {"line breaks at the ends", "\n\tAnn\r\n", "Ann", "", false},
        {"a control character", "A\x07nn\x7f", "Ann", "\u0007\u007f", false},
        {"a control character of the code page's upper half", "A\u0081nn", "Ann", "\u0081", false},
        {"a zero-width space", "\u200bAnn\u200b", "Ann", "\u200b", false},
        {"brackets", "Bob][Evil", "Bob][Evil", "", false},
        {"29 letters, e and a combining acute", k29 + "e\u0301", k29 + "\u00e9", "", false},
        {"30 letters", QString(30, 'W'), QString(30, 'W'), "", false},
        {"31 letters", QString(31, 'W'), QString(30, 'W'), "", true},
        {"30 characters of three UTF-8 bytes, one byte each in the file", QString(30, QChar(0x20ac)),
         QString(30, QChar(0x20ac)), "", false},
        {"31 of them", QString(31, QChar(0x20ac)), QString(30, QChar(0x20ac)), "", true},
        {"a blank where the cut falls", k29 + " Lee", k29, "", true},
        {"blanks after 30 letters", QString(30, 'W') + "    ", QString(30, 'W'), "", false},
        {"an accent no letter takes, after 30 letters: left out, not cut", QString(30, 'x') + "\u0301",
         QString(30, 'x'), "\u0301", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const EntryName name = fitEntryName(c.typed);
        EXPECT_EQ(name.kept, c.kept);
        EXPECT_EQ(name.leftOut, c.leftOut);
        EXPECT_EQ(name.cut, c.cut);
        // What is kept is settled: fitted again it stays as it is.
        const EntryName again = fitEntryName(name.kept);
        EXPECT_EQ(again.kept, name.kept);
        EXPECT_TRUE(again.leftOut.isEmpty());
        EXPECT_FALSE(again.cut);
        // And the file holds exactly it.
        EXPECT_EQ(QString::fromStdString(shownName({fitName(name.kept.toStdString()), 0})),
                  name.kept.leftJustified(static_cast<qsizetype>(kNameBytes)));
    }
}

// While a name is typed, a blank at its end may be the space between two words: only its start is trimmed.
TEST(EntryName, ANameBeingTypedKeepsTheBlanksAtItsEnd) {
    const struct {
        QString typed;
        QString kept;
        bool cut;
    } cases[] = {
        {"  Ann ", "Ann ", false},     {"Ann\n", "Ann ", false},      {" \u00a0", "", false},
        {k29 + " ", k29 + " ", false}, {k29 + " L", k29 + " ", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        const EntryName name = fitTypedEntryName(c.typed);
        EXPECT_EQ(name.kept, c.kept);
        EXPECT_EQ(name.cut, c.cut);
        EXPECT_EQ(fitEntryName(name.kept).kept, fitEntryName(c.typed).kept);
    }
}

// A name kept as UTF-8 (the checkers' players) takes the same line and blank rules, and no code page or length.
TEST(EntryName, ANameLineKeepsEveryPrintableCharacter) {
    const struct {
        QString typed;
        QString text;
        QString leftOut;
    } cases[] = {
        {"  \u0416\u0430\u043d\u043d\u0430  ", "\u0416\u0430\u043d\u043d\u0430", ""},
        {"\u0416\u0430\u043d\u043d\u0430 Z", "\u0416\u0430\u043d\u043d\u0430 Z", ""},
        {"\u00a0\u00a0\u00a0", "", ""},
        {"Ann\nLee", "Ann Lee", ""},
        {"tab\t\tname", "tab name", ""},
        {"A\x01"
         "B",
         "AB", "\u0001"},
        {"Rene\u0301", "Ren\u00e9", ""},
        {QString(40, 'W'), QString(40, 'W'), ""},
        {"\U0001F600 Joy", "\U0001F600 Joy", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        const NameLine line = nameLine(c.typed);
        EXPECT_EQ(line.text, c.text);
        EXPECT_EQ(line.leftOut, c.leftOut);
    }
}

TEST(EntryName, TheNoteSaysWhatWasLeftOutOrCutOrWhyAnotherIsAsked) {
    const struct {
        const char* what;
        QString typed;
        std::vector<QString> said; // in the note; none means no note
    } cases[] = {
        {"kept whole", "Ann Lee", {}},
        {"trimmed and on one line: nothing to tell", "  Ann\nLee ", {}},
        {"blank", "\u00a0 ", {"The name is blank. Type a name."}},
        {"nothing kept", "\u5f20\u4e09", {"cannot keep \u5f20 \u4e09. Type a name it can keep."}},
        {"a letter left out", "Ay\u015fe", {"cannot keep \u015f, so it is left out.", "The name is \"Aye\"."}},
        {"a control character, named by its code", "A\u0007nn", {"cannot keep U+0007, so it is left out."}},
        {"a blank the code page lacks, named by its code", "Ann\u2003Lee", {"cannot keep U+2003"}},
        {"more than five left out",
         "\u0416\u0430\u043d\u043d\u0430 \u041f\u0435\u0442\u0440 Z",
         {"cannot keep \u0416 \u0430 \u043d \u041f \u0435 ..., so they are left out."}},
        {"cut",
         QString(31, 'W'),
         {"The score table keeps 30 characters of a name.", "The name is \"" + QString(30, 'W') + "\"."}},
        {"left out and cut",
         "\u0416" + QString(31, 'W'),
         {"The score table cannot keep \u0416, and keeps 30 characters.", "The name is \"" + QString(30, 'W') + "\"."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString note = entryNameNote(fitEntryName(c.typed));
        EXPECT_EQ(note.isEmpty(), c.said.empty()) << note.toStdString();
        for (const QString& s : c.said)
            EXPECT_TRUE(note.contains(s)) << note.toStdString();
    }
}
