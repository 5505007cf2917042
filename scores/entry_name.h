// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one check of a player's name on its way into a score file or a best score: the file keeps 30 characters of
// a Western single-byte code page, so a name is composed as typed (NFC: "e" and a combining acute are one "é"),
// what the code page lacks is left out, and the player is told what was left out rather than finding question
// marks later. The name box, the dice game's name prompt and the names a game hands to the score table all go
// through it.

#include <QString>

namespace scores {

struct EntryName {
    QString kept;     // the name as the file keeps it: composed, without what the code page lacks, 30 at most
    QString leftOut;  // the characters left out, each once, in the order first met
    bool cut = false; // the name was longer than an entry keeps: `kept` is its beginning
};

EntryName fitEntryName(const QString& typed);

// "The score table cannot keep X Y, so they are left out." naming the first five characters, "..." after more.
QString leftOutNote(const QString& leftOut);
// "The score table cannot keep X Y. Type a name it can keep." for a name of nothing the file keeps.
QString nothingKeptNote(const QString& leftOut);
// What a player is told of a fitted name: what was left out, that it was cut, or that nothing of it can be kept;
// empty when the name is kept whole.
QString entryNameNote(const EntryName& name);

} // namespace scores
