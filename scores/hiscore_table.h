// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The score tables: a modal window per game that shows the ten best entries of the game's score file and, when
// the game hands over a finished score that beats the tenth entry, asks the player's name and enters it. The
// load does the whole job before the window shows; OK closes it.

#include "score_file.h"
#include "score_handover.h"

#include <QDialog>

#include <array>
#include <functional>
#include <optional>

class QLabel;

namespace scores {

// What differs between the six tables.
struct TableConfig {
    ScoreGame game;
    const char* objectName;
    const char* caption;
    const char* file;   // the file, as the program names it
    const char* prefix; // of the default entries' names
    std::int32_t step;  // between the default entries' scores
    bool shadowTitle;   // the title has a light grey twin and stands higher
    bool closeBox;      // the title bar has a close box
    bool asksName;      // the dice game supplies the winner's name itself
};

const TableConfig& tableConfig(ScoreGame game);

class HiscoreTable : public QDialog {
    Q_OBJECT
public:
    HiscoreTable(ScoreGame game, QWidget* owner);

    // Asks the name of a new entry; nothing when the box was closed without OK. Tests replace it.
    using NameAsker = std::function<std::optional<QString>(QWidget* owner)>;
    static void setNameAsker(NameAsker asker);

    // The entries as the load left them, and the shown rows.
    const ScoreTable& entries() const { return entries_; }
    QString rowName(int i) const;
    QString rowScore(int i) const;
    // Whether the load wrote the file (created it or entered a score).
    bool wroteFile() const { return wrote_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void load();
    bool write(const std::filesystem::path& path, std::string_view trailing);

    const TableConfig& config_;
    ScoreTable entries_;
    std::array<QLabel*, kEntries> names_{};
    std::array<QLabel*, kEntries> scores_{};
    bool wrote_ = false;
};

// The six tables by the names the games and the launcher know them by.
class frmTumbleHiScores : public HiscoreTable {
public:
    explicit frmTumbleHiScores(QWidget* owner) : HiscoreTable(ScoreGame::Tumble, owner) {}
};
class frmVermesHiscores : public HiscoreTable {
public:
    explicit frmVermesHiscores(QWidget* owner) : HiscoreTable(ScoreGame::Vermes, owner) {}
};
class frmSolitaireHiscore : public HiscoreTable {
public:
    explicit frmSolitaireHiscore(QWidget* owner) : HiscoreTable(ScoreGame::Solitaire, owner) {}
};
class frmGobbleHiscore : public HiscoreTable {
public:
    explicit frmGobbleHiscore(QWidget* owner) : HiscoreTable(ScoreGame::Gobble, owner) {}
};
class frmQuintetHiscore : public HiscoreTable {
public:
    explicit frmQuintetHiscore(QWidget* owner) : HiscoreTable(ScoreGame::Quintet, owner) {}
};
class frmBlackJackHiscore : public HiscoreTable {
public:
    explicit frmBlackJackHiscore(QWidget* owner) : HiscoreTable(ScoreGame::BlackJack, owner) {}
};

// Shows a game's table modally with `owner` (the launcher) as owner and returns when it is closed.
void showHiscoreTable(ScoreGame game, QWidget* owner);

} // namespace scores
