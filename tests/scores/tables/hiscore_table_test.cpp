// SPDX-License-Identifier: GPL-3.0-or-later
#include "scores/frm_new_hiscore.h"
#include "scores/hiscore_table.h"

#include "platform/atomic_file.h"
#include "platform/program_folder.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace scores;
using platform::ProgramFolder;

namespace {

class HiscoreTableTest : public testing::Test {
protected:
    void SetUp() override {
        fs::remove_all(ProgramFolder::dataRoot());
        handover() = Handover{};
        asked = 0;
        HiscoreTable::setNameAsker([this](QWidget*) {
            ++asked;
            return answer;
        });
    }
    void TearDown() override { HiscoreTable::setNameAsker(nullptr); }

    static fs::path fileOf(ScoreGame g) { return ProgramFolder::locate(tableConfig(g).file); }
    static std::string bytesOf(ScoreGame g) {
        std::string b;
        platform::readWholeFile(fileOf(g), b);
        return b;
    }
    static void put(ScoreGame g, const ScoreTable& t, std::string_view tail = {}) {
        ASSERT_TRUE(WriteScoreFile(ProgramFolder::locateForWrite(tableConfig(g).file), t, tail));
    }
    static std::vector<std::string> names(const HiscoreTable& t) {
        std::vector<std::string> out;
        for (int i = 0; i < 10; ++i)
            out.push_back(t.rowName(i).trimmed().toStdString());
        return out;
    }

    int asked = 0;
    std::optional<QString> answer = QString("Ann");
};

} // namespace

TEST_F(HiscoreTableTest, FirstScoreCreatesTheFileAndReplacesTheTenthEntry) {
    handover().gGameScore = 100;
    setNewScorePending(ScoreGame::Tumble);
    frmTumbleHiScores table(nullptr);
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(handover().gNewScorePending.has_value());
    EXPECT_EQ(names(table), (std::vector<std::string>{"Tumble 10", "Tumble 9", "Tumble 8", "Tumble 7", "Tumble 6",
                                                      "Tumble 5", "Tumble 4", "Tumble 3", "Tumble 2", "Ann"}));
    EXPECT_EQ(table.rowScore(9), "100");
    // On disk: the nine that stayed, best first, then the new entry.
    const ReadResult r = ReadScoreFile(fileOf(ScoreGame::Tumble));
    EXPECT_EQ(shownName(r.table[0]).substr(0, 9), "Tumble 10");
    EXPECT_EQ(shownName(r.table[8]).substr(0, 8), "Tumble 2");
    EXPECT_EQ(r.table[9], (HiscoreRecord{fitName("Ann"), 100}));
    EXPECT_EQ(table.windowTitle(), "High Scores");
}

TEST_F(HiscoreTableTest, OfferRules) {
    struct Case {
        ScoreGame game;
        std::int32_t score;
        bool enters;
    };
    const Case cases[] = {
        {ScoreGame::Tumble, 0, false}, // equal to the tenth entry: not entered
        {ScoreGame::Tumble, 1, true},  // greater: entered
        {ScoreGame::Vermes, -5, false},   {ScoreGame::Solitaire, 999, true},
        {ScoreGame::Gobble, 40000, true}, // beyond 16 bits: still compared and stored whole
        {ScoreGame::BlackJack, 0, false}, // the blackjack's first showing offers 0
    };
    for (const Case& c : cases) {
        SetUp();
        put(c.game, defaultEntries(tableConfig(c.game).prefix, tableConfig(c.game).step));
        const std::string before = bytesOf(c.game);
        Handover& h = handover();
        h.gGameScore = h.gSolitaireScore = h.gMazeScore = h.gBlackJackScore = c.score;
        setNewScorePending(c.game);
        HiscoreTable table(c.game, nullptr);
        EXPECT_EQ(asked, c.enters ? 1 : 0) << tableConfig(c.game).objectName << " " << c.score;
        EXPECT_EQ(table.wroteFile(), c.enters);
        EXPECT_EQ(bytesOf(c.game) != before, c.enters);
        if (c.enters) {
            EXPECT_NE(std::find(table.entries().begin(), table.entries().end(), HiscoreRecord{fitName("Ann"), c.score}),
                      table.entries().end());
        }
        EXPECT_FALSE(h.gNewScorePending.has_value());
    }
}

TEST_F(HiscoreTableTest, NewEntryStandsBelowOlderEntriesWithTheSameScore) {
    ScoreTable t = defaultEntries("Tumble", 800); // 0, 800, ..., 7200
    put(ScoreGame::Tumble, t);
    handover().gGameScore = 4000;
    setNewScorePending(ScoreGame::Tumble);
    frmTumbleHiScores table(nullptr);
    EXPECT_EQ(table.rowName(4).trimmed(), "Tumble 6");
    EXPECT_EQ(table.rowName(5).trimmed(), "Ann");
    EXPECT_EQ(table.rowScore(5), "4000");
}

TEST_F(HiscoreTableTest, HiScoreButtonWithoutAPendingScoreWritesOnlyAMissingFile) {
    {
        frmVermesHiscores created(nullptr);
        EXPECT_TRUE(created.wroteFile());
    }
    const std::string before = bytesOf(ScoreGame::Vermes);
    handover().gGameScore = 5000;
    frmVermesHiscores table(nullptr);
    EXPECT_FALSE(table.wroteFile());
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(bytesOf(ScoreGame::Vermes), before);
    EXPECT_EQ(table.rowScore(0), "315");
}

TEST_F(HiscoreTableTest, AScorePendingForAnotherGameIsNotEntered) {
    handover().gGameScore = 9999;
    setNewScorePending(ScoreGame::BlackJack); // left over from the blackjack window
    frmTumbleHiScores table(nullptr);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(table.rowName(0).trimmed(), "Tumble 10");
    EXPECT_FALSE(handover().gNewScorePending.has_value());
}

TEST_F(HiscoreTableTest, DiceGameUsesTheWinnersNameCutToThirty) {
    handover().gDiceScore = 200;
    handover().gNewScoreName = QString(40, 'W');
    setNewScorePending(ScoreGame::Quintet);
    frmQuintetHiscore table(nullptr);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(table.rowName(0), QString(30, 'W'));
    EXPECT_EQ(table.rowScore(0), "200");
}

TEST_F(HiscoreTableTest, NamesAreShownAsTheyStandAndEmptyNamesAsBlankRows) {
    answer = QString("<b>bold</b>");
    handover().gGameScore = 50000;
    setNewScorePending(ScoreGame::Tumble);
    {
        frmTumbleHiScores table(nullptr);
        EXPECT_EQ(table.rowName(0).trimmed(), "<b>bold</b>");
        for (QLabel* l : table.findChildren<QLabel*>()) {
            if (l->text().contains("<b>")) {
                EXPECT_EQ(l->textFormat(), Qt::PlainText);
            }
        }
    }
    answer = QString("");
    handover().gGameScore = 60000;
    setNewScorePending(ScoreGame::Tumble);
    frmTumbleHiScores table(nullptr);
    EXPECT_EQ(table.rowName(0), QString(30, ' '));
    EXPECT_EQ(table.entries()[0].EntryName, std::string(30, ' '));
}

TEST_F(HiscoreTableTest, ClosingTheNameBoxWithoutOkEntersNothing) {
    put(ScoreGame::Solitaire, defaultEntries("solitaire", 75));
    const std::string before = bytesOf(ScoreGame::Solitaire);
    answer = std::nullopt;
    handover().gSolitaireScore = 1000;
    setNewScorePending(ScoreGame::Solitaire);
    frmSolitaireHiscore table(nullptr);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(bytesOf(ScoreGame::Solitaire), before);
    EXPECT_EQ(table.rowScore(0), "675");
    EXPECT_FALSE(handover().gNewScorePending.has_value());
}

TEST_F(HiscoreTableTest, MissingMazeFileStoresTheDefaultBestScore) {
    ASSERT_TRUE(platform::saveSetting("Gobble", "GobbleHighscore", "Score", "9000"));
    frmGobbleHiscore table(nullptr);
    EXPECT_EQ(platform::getSetting("Gobble", "GobbleHighscore", "Score"), "4500");
    EXPECT_EQ(table.rowScore(0), "4500");
    // With the file there, the stored best is left alone.
    ASSERT_TRUE(platform::saveSetting("Gobble", "GobbleHighscore", "Score", "9000"));
    frmGobbleHiscore again(nullptr);
    EXPECT_EQ(platform::getSetting("Gobble", "GobbleHighscore", "Score"), "9000");
}

TEST_F(HiscoreTableTest, DamagedFileIsReportedAndReplacedOnlyWithConsent) {
    const std::string whole = encodeScoreFile(defaultEntries("BlackJack", 80));
    const fs::path file = ProgramFolder::locateForWrite(tableConfig(ScoreGame::BlackJack).file);
    ASSERT_TRUE(platform::writeFileAtomically(file, whole.substr(0, 200)));

    platform::ScopedPrompts prompts;
    {
        frmBlackJackHiscore table(nullptr); // no score pending: reported, left as it is
        ASSERT_EQ(prompts.script.asked.size(), 1u);
        EXPECT_NE(prompts.script.asked[0].text.indexOf("200 bytes"), -1);
        EXPECT_EQ(bytesOf(ScoreGame::BlackJack), whole.substr(0, 200));
        EXPECT_EQ(table.rowScore(0), "320"); // the five whole entries are shown
    }
    prompts.script.asked.clear();
    prompts.script.answers = {platform::kOk, platform::kNo};
    handover().gBlackJackScore = 5000;
    setNewScorePending(ScoreGame::BlackJack);
    {
        frmBlackJackHiscore table(nullptr);
        EXPECT_EQ(prompts.script.asked.size(), 2u);
        EXPECT_EQ(bytesOf(ScoreGame::BlackJack), whole.substr(0, 200));
    }
    prompts.script.answers = {platform::kOk, platform::kYes};
    setNewScorePending(ScoreGame::BlackJack);
    frmBlackJackHiscore table(nullptr);
    EXPECT_EQ(bytesOf(ScoreGame::BlackJack).size(), 340u);
    EXPECT_EQ(table.rowScore(0), "5000");
}

TEST_F(HiscoreTableTest, AFailedWriteIsReportedAndTheTableStillShows) {
    // A plain file stands where the game's folder should be.
    fs::create_directories(ProgramFolder::dataRoot());
    ASSERT_TRUE(platform::writeFileAtomically(ProgramFolder::dataRoot() / "tumble", "not a folder"));
    platform::ScopedPrompts prompts;
    handover().gGameScore = 100;
    setNewScorePending(ScoreGame::Tumble);
    frmTumbleHiScores table(nullptr);
    ASSERT_FALSE(prompts.script.asked.empty());
    EXPECT_NE(prompts.script.asked[0].text.indexOf("could not be saved"), -1);
    EXPECT_EQ(table.rowName(0).trimmed(), "Tumble 10");
    EXPECT_FALSE(handover().gNewScorePending.has_value());
}

TEST_F(HiscoreTableTest, LongerFileKeepsItsTailWhenAScoreIsEntered) {
    put(ScoreGame::Tumble, defaultEntries("Tumble", 800), "TAIL");
    handover().gGameScore = 100;
    setNewScorePending(ScoreGame::Tumble);
    frmTumbleHiScores table(nullptr);
    const std::string b = bytesOf(ScoreGame::Tumble);
    ASSERT_EQ(b.size(), 344u);
    EXPECT_EQ(b.substr(340), "TAIL");
}

TEST_F(HiscoreTableTest, TheRealNameBoxStartsWithItsDefaultAndTakesTheTypedName) {
    HiscoreTable::setNameAsker(nullptr);
    QTimer::singleShot(0, [] {
        auto* box = qobject_cast<frmNewHiscore*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), "New Hi-Score!!");
        EXPECT_EQ(box->txtName()->text(), "K.Tesbo");
        EXPECT_EQ(box->txtName()->maxLength(), 30);
        box->txtName()->setText("Zoe");
        box->findChild<QPushButton*>("cmdOk")->click();
    });
    handover().gGameScore = 100;
    setNewScorePending(ScoreGame::Tumble);
    frmTumbleHiScores table(nullptr);
    EXPECT_EQ(table.rowName(9).trimmed(), "Zoe");
    EXPECT_EQ(handover().gNewScoreName, "Zoe");
}
