// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The score tables: a modal window per game that shows the ten entries of the game's score file. A finished
// game's score is entered first (scores::enterScore, with the name box asking the player's name); the window
// then only shows the table as the file holds it. OK closes it.

#include "score_entry.h"

#include "platform/save_result.h"

#include <QDialog>
#include <QString>

#include <array>
#include <functional>
#include <optional>

class QLabel;

namespace scores {

// A game's score table, as the game's folder describes it.
struct ScoreTableInfo {
    const char* objectName; // of the table window
    const char* caption;
    const char* file;   // the file, as the program names it
    const char* prefix; // of the default entries' names
    std::int32_t step;  // between the default entries' scores
    bool shadowTitle;   // the title has a light grey twin and stands higher
    bool closeBox;      // the title bar has a close box
    // Called when entering a score made the missing file anew, to save what goes with a new file; may be empty. A
    // save that did not take is told.
    platform::SaveResult (*fileCreated)() = nullptr;
};

// The default entries of a game's new file.
ScoreTable defaultEntries(const ScoreTableInfo& table);

// A finished game's score, and the name to enter it under when the game knows it (the dice game's winner);
// without a name the name box asks.
struct NewScore {
    std::int32_t score;
    std::optional<QString> name;
};

class HiscoreTable : public QDialog {
    Q_OBJECT
public:
    // Shows `entries` (best first) as the table of `table`.
    HiscoreTable(const ScoreTableInfo& table, const ScoreTable& entries, QWidget* owner);
};

// Enters `score` (when given) in the game's table (scores::enterScore), with its questions and reports as boxes over
// `owner`: a damaged file is told and left as it is unless the player agrees to replace it, a failed write is
// told, a file another copy keeps locked is offered again (Retry / Cancel). Reading writes nothing: without a score,
// or with one that is not entered, a missing file stays missing and its default entries are shown. Returns what the
// entry did.
EntryResult offerScore(const ScoreTableInfo& table, QWidget* owner, std::optional<NewScore> score = {});
// offerScore, then the table shown modally over `owner` until it is closed.
EntryResult showScoreTable(const ScoreTableInfo& table, QWidget* owner, std::optional<NewScore> score = {});

// Whether nothing stands where the game's score file belongs: its table is then the default entries, until a score
// is entered.
bool hasNoFile(const ScoreTableInfo& table);

// How a game window shows its table: the default shows it over the program's box owner; tests replace it.
using ShowScoreTable = std::function<void(std::optional<NewScore> score)>;
ShowScoreTable scoreTableOver(const ScoreTableInfo& table);

// Replaces the name box for the life of a scope (tests): `ask` answers in its place.
class ScopedNameBox {
public:
    using Ask = std::function<std::optional<QString>()>;
    explicit ScopedNameBox(Ask ask);
    ~ScopedNameBox();
    ScopedNameBox(const ScopedNameBox&) = delete;
    ScopedNameBox& operator=(const ScopedNameBox&) = delete;

private:
    Ask previous_;
};

} // namespace scores
