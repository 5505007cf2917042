// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rule of a player's name, held here for every path that takes one: a name is one line of printable
// characters, composed as typed (NFC: "e" and a combining acute are one "é"), trimmed of blanks at both ends (spaces,
// no-break spaces and the other Unicode blanks); a score name then keeps only what the score file's Western code
// page holds and is cut at the file's 30 bytes on a whole character, and the player is told what was left out or
// cut; a name left blank is asked again, never entered.
//
// The name box, the dice game's name prompt and the names a game hands to the score table go through
// fitEntryName; the checkers' player names, kept as UTF-8 in their own file, through nameLine. A name read back from a
// file is shown through storedName, and an entry of a score file, in the table and the score mail, through
// storedEntryName.

#include <QString>

namespace scores {

// A name as one line of printable characters: composed; each run of line breaks and tabs is one space; every other
// character that prints nothing (a control or format character) is left out; blanks at both ends are trimmed.
struct NameLine {
    QString text;
    QString leftOut; // the characters left out, each once, in the order first met
};
NameLine nameLine(const QString& typed);

// A name read back from a file (a score file, a best score, the checkers' settings), which an older version or a hand
// may have written with line breaks, controls or blanks at its ends, as it is shown and sent: its name line, or
// `fallback` when nothing of it is left. The file keeps what it holds.
QString storedName(const QString& stored, const QString& fallback = QString());
// An entry's name read back from a score file, as the score table, the score mail's dialog and the mail show it: its
// name line, but with the blanks at its start kept, as older versions kept them (only its end is trimmed, where the
// file pads it).
QString storedEntryName(const QString& stored);

struct EntryName {
    QString kept;     // the name as the file keeps it: a name line of the code page's characters, 30 at most
    QString leftOut;  // the characters left out (printing nothing, or lacking in the code page), each once
    bool cut = false; // the name was longer than an entry keeps: `kept` is its beginning
};

// A name on its way into a score file or a best score. An empty `kept` is no name: it is asked again.
EntryName fitEntryName(const QString& typed);
// The same for a name still being typed: blanks at its end stay, as more may follow them.
EntryName fitTypedEntryName(const QString& typed);

// What was left out of a name, or that it was cut, or both, in one short note (the name box shows it in three lines):
// "The score table cannot keep X Y, so they are left out.", "The score table keeps 30 characters of a name." or
// "The score table cannot keep X Y, and keeps 30 characters." The characters are named the first five only, "..." after
// more; one that shows nothing (a control, a blank) by its code, "U+0009". Empty when neither happened.
QString changesNote(const QString& leftOut, bool cut);
// "The score table cannot keep X Y. Type a name it can keep." for a name of nothing the file keeps.
QString nothingKeptNote(const QString& leftOut);
// "The name is blank. Type a name." for a name of blanks alone, or none.
QString blankNameNote();
// What a player is told of a fitted name: what was left out, that it was cut, or, when nothing of it is left, why
// another is asked; empty when the name is kept whole.
QString entryNameNote(const EntryName& name);

} // namespace scores
