// SPDX-License-Identifier: GPL-3.0-or-later
// The maze chase's window driven through its keys and timer handlers on the offscreen platform.

#include "games/maze_chase/frm_gobble.h"
#include "games/maze_chase/maze_chase_art.h"
#include "games/maze_chase/maze_chase_score_table.h"
#include "games/maze_chase/play_area_picture.h"

#include "scores/hiscore_table.h"
#include "shell/picture_box.h"

#include "platform/program_folder.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"
#include "platform/wave_player.h"
#include "tests/support/child.h"
#include "tests/support/event_loop.h"
#include "tests/support/ghost_catch.h"
#include "tests/support/other_copy_lock.h"
#include "tests/support/recording_sound.h"
#include "tests/support/repaints.h"

#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

using namespace maze_chase;
using test_support::child;

namespace {

class GobbleWindow : public testing::Test {
protected:
    GobbleWindow() : rng(3) {
        // Every test opens the window as the first time: no score file, no stored best score.
        std::filesystem::remove(platform::ProgramFolder::locateForWrite("\\data\\gobble\\Recordes.dat"));
        EXPECT_TRUE(platform::deleteSetting("Gobble", "GobbleHighscore", "Score"));
        test_support::RecordingSound::install(&sounds);
        w = std::make_unique<frmGobble>(game, rng);
        w->showScoreTable = [this](std::optional<scores::NewScore> score) {
            tables.push_back(score ? score->score : -1);
        };
        w->show();
        tmrKeyBoard = child<platform::GameTimer>(w.get(), "tmrKeyBoard");
        tmrReady = child<platform::GameTimer>(w.get(), "tmrReady");
        killedTimer = child<QTimer>(w.get(), "killedTimer");
        pctScreen = child<GobblePlayArea>(w.get(), "pctScreen");
        pctStats = child<GobbleStatusBar>(w.get(), "pctStats");
        lblReady = child<QLabel>(w.get(), "lblReady");
        lblPlayer = child<QLabel>(w.get(), "lblPlayer");
        lblSpeed = child<QLabel>(w.get(), "lblSpeed");
        lblTitle = child<QLabel>(w.get(), "lblTitle");
        lblKeys = child<QLabel>(w.get(), "lblKeys");
        picScore = child<PictureBox>(w.get(), "picScore");
        picLevel = child<PictureBox>(w.get(), "picLevel");
        picHiscore = child<PictureBox>(w.get(), "picHiscore");
    }
    ~GobbleWindow() override {
        w.reset();
        platform::WavePlayer::instance().setBackend(nullptr);
    }
    void tap(Qt::Key key) {
        QTest::keyPress(w.get(), key);
        QTest::keyRelease(w.get(), key);
    }
    // The score table as a player who has played has it: its file made.
    static void tableMade() {
        ASSERT_TRUE(scores::WriteScoreFile(platform::ProgramFolder::locateForWrite(kScoreTable.file),
                                           scores::defaultEntries(kScoreTable)));
    }
    int count(const std::string& sound) const {
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), sound));
    }
    // Runs the READY blink to its end.
    void finishReady() {
        ASSERT_TRUE(tmrReady->enabled());
        for (int i = 0; i < 9 && tmrReady->enabled(); ++i)
            w->tmrReady_Timer();
        ASSERT_TRUE(tmrKeyBoard->enabled());
    }
    // Lets ghost 1 catch the player in the next tick.
    void catchPlayer() { test_support::putGhostOnPlayer(game); }
    void loseLife() {
        catchPlayer();
        w->tmrKeyBoard_Timer();
        ASSERT_TRUE(killedTimer->isActive()); // the game stands still for the "killed" sound
        w->killedSoundEnded();
    }
    // A new game by its key, played to its last life with `score`, and that life lost: the game is over.
    void playToTheEnd(std::int32_t score) {
        tap(Qt::Key_1);
        finishReady();
        game.player.Lives = 1;
        game.player.Score = score;
        game.bestScore = std::max(game.bestScore, score); // as the points during play raise it
        loseLife();
    }
    // Expects the play area to show the bare maze in `cell` wherever no sprite is drawn over it.
    void expectBareMaze(const QRect& cell) {
        QRegion uncovered(cell);
        for (const DrawnSprite& s : pictureOf(game, 0).sprites)
            if (s.shown)
                uncovered -= spriteRect(s.at);
        ASSERT_FALSE(uncovered.isEmpty()) << "the sprites cover the whole cell";
        const QImage shown = pctScreen->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage maze = mazePicture().convertToFormat(QImage::Format_RGB32);
        for (const QRect& r : uncovered)
            EXPECT_TRUE(shown.copy(r) == maze.copy(r)) << "not the bare maze at " << r.x() << ", " << r.y();
    }

    platform::Random rng;
    MazeGame game;
    std::unique_ptr<frmGobble> w;
    std::vector<std::string> sounds;
    std::vector<std::int32_t> tables;
    // The window's parts.
    platform::GameTimer* tmrKeyBoard = nullptr;
    platform::GameTimer* tmrReady = nullptr;
    QTimer* killedTimer = nullptr;
    GobblePlayArea* pctScreen = nullptr;
    GobbleStatusBar* pctStats = nullptr;
    QLabel* lblReady = nullptr;
    QLabel* lblPlayer = nullptr;
    QLabel* lblSpeed = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* lblKeys = nullptr;
    PictureBox* picScore = nullptr;
    PictureBox* picLevel = nullptr;
    PictureBox* picHiscore = nullptr;
};

} // namespace

TEST_F(GobbleWindow, OpensWaitingWithItsDisplaysAndTheFirstBestScore) {
    EXPECT_EQ(w->objectName(), "frmGobble");
    EXPECT_EQ(w->windowTitle(), "Gobble");
    EXPECT_EQ(picScore->shownText(), "0");
    EXPECT_EQ(picHiscore->shownText(), "0");
    EXPECT_EQ(picLevel->shownText(), "1");
    EXPECT_FALSE(pctScreen->isVisible());
    EXPECT_TRUE(lblKeys->isVisible());
    EXPECT_FALSE(tmrKeyBoard->enabled());
    EXPECT_FALSE(tmrReady->enabled());
    EXPECT_EQ(tmrKeyBoard->interval(), 10);
    EXPECT_EQ(tmrReady->interval(), 500);
    // The table is its default entries until a score is entered, and the best score is theirs; opening writes nothing.
    EXPECT_EQ(game.bestScore, 4500);
    EXPECT_FALSE(std::filesystem::exists(platform::ProgramFolder::locate("\\data\\gobble\\Recordes.dat")));
    EXPECT_EQ(platform::getSetting("Gobble", "GobbleHighscore", "Score"), "");
    // The best score shows once a game starts.
    tap(Qt::Key_1);
    EXPECT_EQ(picHiscore->shownText(), "4500");
}

TEST_F(GobbleWindow, SpeedAndVariantKeysWorkOnlyBetweenGames) {
    tap(Qt::Key_Space); // no game: nothing
    EXPECT_EQ(lblReady->text(), "");
    std::vector<QString> speeds;
    for (int i = 0; i < 3; ++i) {
        tap(Qt::Key_S);
        speeds.push_back(lblSpeed->text());
    }
    EXPECT_EQ(speeds, (std::vector<QString>{"TURBO SPEED!", "INSANE SPEED!!", "NORMAL SPEED"}));
    tap(Qt::Key_E);
    EXPECT_EQ(lblTitle->text(), "ORIGINAL GOBBLE");
    EXPECT_EQ(count("fruiteat.wav"), 4);

    tap(Qt::Key_1);
    EXPECT_EQ(count("startMusicold.wav"), 1);
    tap(Qt::Key_S);
    tap(Qt::Key_E);
    tap(Qt::Key_2);
    EXPECT_EQ(lblSpeed->text(), "NORMAL SPEED");
    EXPECT_EQ(lblTitle->text(), "ORIGINAL GOBBLE");
    EXPECT_EQ(game.playerCount, 1);
    EXPECT_EQ(count("fruiteat.wav"), 4);
}

TEST_F(GobbleWindow, AGameStartsWithFourReadyBlinksThenTheLoop) {
    tap(Qt::Key_1);
    EXPECT_TRUE(pctScreen->isVisible());
    EXPECT_FALSE(lblKeys->isVisible());
    EXPECT_EQ(count("startMusic.wav"), 1);
    EXPECT_FALSE(tmrKeyBoard->enabled());
    std::vector<QString> shown;
    for (int i = 0; i < 9; ++i) {
        EXPECT_TRUE(tmrReady->enabled());
        w->tmrReady_Timer();
        shown.push_back(lblReady->text());
    }
    EXPECT_EQ(shown, (std::vector<QString>{"READY!", "", "READY!", "", "READY!", "", "READY!", "", ""}));
    EXPECT_FALSE(tmrReady->enabled());
    EXPECT_TRUE(tmrKeyBoard->enabled());
    EXPECT_EQ(lblPlayer->text(), "");
}

TEST_F(GobbleWindow, SpaceDuringTheBlinkPausesUntilTheBlinkOverwritesIt) {
    tap(Qt::Key_1);
    w->tmrReady_Timer();
    tap(Qt::Key_Space);
    EXPECT_EQ(lblReady->text(), "Game Paused.");
    EXPECT_FALSE(tmrKeyBoard->enabled());
    w->tmrReady_Timer();
    EXPECT_EQ(lblReady->text(), "");
    finishReady();
    // The next Space only empties the label of the loop already running.
    tap(Qt::Key_Space);
    EXPECT_TRUE(tmrKeyBoard->enabled());
    EXPECT_EQ(lblReady->text(), "");
    // Now Space pauses and continues.
    tap(Qt::Key_Space);
    EXPECT_FALSE(tmrKeyBoard->enabled());
    EXPECT_EQ(lblReady->text(), "Game Paused.");
    tap(Qt::Key_Space);
    EXPECT_TRUE(tmrKeyBoard->enabled());

    // Two presses during a blink start play while READY still blinks.
    game.player.FreshStart = true;
    catchPlayer();
    w->tmrKeyBoard_Timer();
    w->killedSoundEnded();
    ASSERT_TRUE(tmrReady->enabled());
    tap(Qt::Key_Space);
    tap(Qt::Key_Space);
    EXPECT_TRUE(tmrKeyBoard->enabled());
    EXPECT_TRUE(tmrReady->enabled());
}

TEST_F(GobbleWindow, ABlinkOutrunByTheLoopStillEnds) {
    // Two Spaces late in the long blink start play; the first tick of play ends the fresh start, which shortens
    // the blink below the count already reached: it ends at its next step instead of blinking on for ever.
    tap(Qt::Key_1);
    for (int i = 0; i < 7; ++i)
        w->tmrReady_Timer();
    tap(Qt::Key_Space);
    tap(Qt::Key_Space);
    ASSERT_TRUE(tmrKeyBoard->enabled());
    w->tmrKeyBoard_Timer();
    EXPECT_EQ(game.readyLength(), 6);
    w->tmrReady_Timer();
    EXPECT_FALSE(tmrReady->enabled());
    EXPECT_TRUE(tmrKeyBoard->enabled());
    EXPECT_EQ(lblReady->text(), "");
}

TEST_F(GobbleWindow, HeldArrowsSteerAndOnlyARealReleaseLetsGo) {
    tap(Qt::Key_1);
    finishReady();
    // The player starts heading right; Left, held through the release an autorepeat sends, turns it.
    ASSERT_EQ(game.player.Direction, kRight);
    QTest::keyPress(w.get(), Qt::Key_Left);
    QKeyEvent repeatRelease(QEvent::KeyRelease, Qt::Key_Left, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(w.get(), &repeatRelease);
    for (int i = 0; i < 12; ++i)
        w->tmrKeyBoard_Timer();
    EXPECT_EQ(game.player.Direction, kLeft);
    QTest::keyRelease(w.get(), Qt::Key_Left);

    // Leaving the centre of (23, 12) ate the pill of (23, 11): its cell shows the bare maze again.
    for (int i = 0; i < 30; ++i)
        w->tmrKeyBoard_Timer();
    EXPECT_EQ(game.map.at(11, 23).Tile, kEmpty);
    expectBareMaze(cellRect(11, 23));
    EXPECT_GT(count("eatpill.wav"), 0);
    EXPECT_EQ(picScore->shownText(), QString::number(game.player.Score));

    // Released, Left steers no more: a player sent right at a cell's centre goes on right.
    for (int i = 0; i < 16 && game.player.SubTile != 0; ++i)
        w->tmrKeyBoard_Timer();
    ASSERT_EQ(game.player.SubTile, 0);
    game.player.Direction = kRight;
    w->tmrKeyBoard_Timer();
    EXPECT_EQ(game.player.Direction, kRight);
}

TEST_F(GobbleWindow, ACaughtPlayerWaitsForTheKilledSoundThenLosesALife) {
    tap(Qt::Key_1);
    finishReady();
    EXPECT_EQ(pctStats->lifeIcons(), (std::vector<int>{0, 32}));
    // Caught while leaving the centre before a pill: the pill is eaten and goes from the screen too.
    game.player.X = 16 * 15 + 8;
    game.player.SubTile = 0;
    catchPlayer();
    w->tmrKeyBoard_Timer();
    EXPECT_TRUE(killedTimer->isActive());
    EXPECT_EQ(game.map.at(16, 23).Tile, kEmpty);
    expectBareMaze(cellRect(16, 23));
    EXPECT_FALSE(tmrKeyBoard->enabled());
    EXPECT_EQ(count("killed.wav"), 1);
    const auto length = platform::waveDurationMs(platform::ProgramFolder::locate("\\Music\\Gobble\\killed.wav"));
    ASSERT_TRUE(length);
    EXPECT_GT(*length, 1000);
    EXPECT_EQ(killedTimer->interval(), *length);
    const int x = game.player.X;
    w->tmrKeyBoard_Timer(); // the game stands still
    tap(Qt::Key_Space);
    EXPECT_EQ(game.player.X, x);
    EXPECT_EQ(lblReady->text(), "");

    w->killedSoundEnded();
    EXPECT_EQ(game.player.Lives, 2);
    EXPECT_EQ(game.player.X, 224);
    expectBareMaze(cellRect(16, 23)); // the sprites have gone back to their starting places
    EXPECT_EQ(pctStats->lifeIcons(), (std::vector<int>{0}));
    // The short blink: three READYs, play after six half-seconds.
    int ticks = 0;
    while (tmrReady->enabled() && ticks < 20) {
        w->tmrReady_Timer();
        ++ticks;
    }
    EXPECT_EQ(ticks, 6);
}

TEST_F(GobbleWindow, GameOverHandsTheScoreOverAndKeepsTheBest) {
    const struct {
        std::int32_t score;
        const char* otherCopyStores; // while the table is open
        bool stored;
        std::int32_t best;
    } cases[] = {{5000, nullptr, true, 5000},
                 {4500, nullptr, true, 4500},
                 {300, nullptr, false, 4500},
                 {5000, "6000", false, 6000},
                 {5000, "4800", true, 5000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.score << " " << (c.otherCopyStores ? c.otherCopyStores : ""));
        w->showScoreTable = [this, &c](std::optional<scores::NewScore> score) {
            tables.push_back(score ? score->score : -1);
            if (c.otherCopyStores) {
                EXPECT_TRUE(platform::saveSetting("Gobble", "GobbleHighscore", "Score", c.otherCopyStores));
            }
        };
        tableMade();
        EXPECT_TRUE(platform::saveSetting("Gobble", "GobbleHighscore", "Score", "4500"));
        w->MazeLoadBestScore();
        sounds.clear();
        tables.clear();
        playToTheEnd(c.score);
        EXPECT_EQ(tables, std::vector<std::int32_t>{c.score});
        EXPECT_FALSE(game.running);
        EXPECT_FALSE(pctScreen->isVisible());
        EXPECT_TRUE(lblKeys->isVisible());
        EXPECT_FALSE(tmrKeyBoard->enabled());
        EXPECT_FALSE(tmrReady->enabled());
        EXPECT_TRUE(pctStats->lifeIcons().empty());
        EXPECT_TRUE(pctStats->fruitIcons().empty());
        EXPECT_EQ(platform::getSetting("Gobble", "GobbleHighscore", "Score"), QString::number(c.best));
        EXPECT_EQ(count("clap.wav"), c.stored ? 1 : 0);
        EXPECT_EQ(game.bestScore, c.best);
        EXPECT_EQ(picHiscore->shownText(), QString::number(c.best));
    }
}

// Until a score entered makes the score table's file, the table is its default entries and the best score is theirs,
// whatever an earlier table left stored: the entry that makes the file sets the stored best back to theirs before the
// new score is compared with it, and a game that enters nothing stores nothing.
TEST_F(GobbleWindow, WithoutATableFileTheBestScoreIsTheDefaultEntriesBest) {
    const struct {
        const char* what;
        const char* stored; // by an earlier table; nullptr: none
        std::int32_t score;
        bool nameGiven;
        bool tableMade;
        const char* storedAfter;
        std::int32_t best;
    } cases[] = {
        {"the first game, scoring nothing", nullptr, 0, true, false, "", 4500},
        {"an old best, a score below the defaults' best", "9000", 300, true, true, "4500", 4500},
        {"an old best, a score above the defaults' best", "9000", 5000, true, true, "5000", 5000},
        {"an old best, a score whose name is declined", "9000", 5000, false, false, "9000", 4500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(platform::ProgramFolder::locate(kScoreTable.file));
        if (c.stored) {
            ASSERT_TRUE(platform::saveSetting("Gobble", "GobbleHighscore", "Score", c.stored));
        } else {
            ASSERT_TRUE(platform::deleteSetting("Gobble", "GobbleHighscore", "Score"));
        }
        w->MazeLoadBestScore();
        EXPECT_EQ(game.bestScore, 4500);
        const scores::ScopedNameBox box([&c] { return c.nameGiven ? std::optional<QString>("Ann") : std::nullopt; });
        w->showScoreTable = [](std::optional<scores::NewScore> score) {
            scores::offerScore(kScoreTable, nullptr, score);
        };
        sounds.clear();
        playToTheEnd(c.score);
        EXPECT_EQ(std::filesystem::exists(platform::ProgramFolder::locate(kScoreTable.file)), c.tableMade);
        EXPECT_EQ(platform::getSetting("Gobble", "GobbleHighscore", "Score"), c.storedAfter);
        EXPECT_EQ(game.bestScore, c.best);
        EXPECT_EQ(picHiscore->shownText(), QString::number(c.best));
        EXPECT_EQ(count("clap.wav"), c.best > 4500 ? 1 : 0);
    }
}

TEST_F(GobbleWindow, ABestScoreTheSettingsFileCannotTakeIsReportedAndTheFileKept) {
    // A settings file with a damaged line: the store refuses to rewrite it.
    const std::filesystem::path file = (platform::settingsFolder() + "/settings.ini").toStdString();
    std::filesystem::create_directories(file.parent_path());
    const std::string damaged = "[Gobble]\nGobbleHighscore\\Score=4500\n\x01\x02 not a key line\n";
    {
        std::ofstream out(file, std::ios::binary);
        out << damaged;
    }
    tableMade();
    platform::ScopedPrompts prompts;
    w->MazeLoadBestScore();
    tap(Qt::Key_1);
    finishReady();
    game.player.Lives = 1;
    game.player.Score = 5000;
    game.bestScore = 5000; // as the points during play raise it
    loseLife();
    std::string kept;
    {
        std::ifstream in(file, std::ios::binary);
        kept.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::filesystem::remove(file);
    EXPECT_EQ(kept, damaged);
    ASSERT_EQ(prompts.script.asked.size(), 1u);
    EXPECT_NE(prompts.script.asked[0].text.indexOf("could not be saved"), -1);
    EXPECT_NE(prompts.script.asked[0].text.indexOf("damaged"), -1);
    EXPECT_EQ(count("clap.wav"), 0);
    EXPECT_EQ(game.bestScore, 0); // what the store holds for the game, not the unsaved score
}

// Another copy keeping the settings file locked past the usual wait: the new best is not kept, and the player is
// told that another copy holds the file, not that it is damaged.
TEST_F(GobbleWindow, ABestScoreAnotherCopyKeepsLockedOutIsReportedAsSuch) {
    tableMade();
    ASSERT_TRUE(platform::saveSetting("Gobble", "GobbleHighscore", "Score", "4500"));
    const std::string file = (platform::settingsFolder() + "/settings.ini").toStdString();
    platform::ScopedPrompts prompts;
    w->MazeLoadBestScore();
    tap(Qt::Key_1);
    finishReady();
    game.player.Lives = 1;
    game.player.Score = 5000;
    game.bestScore = 5000;
    {
        const test_support::OtherCopyLock other(file);
        ASSERT_TRUE(other.held());
        loseLife();
    }
    ASSERT_EQ(prompts.script.asked.size(), 1u);
    const QString told = prompts.script.asked[0].text;
    EXPECT_TRUE(told.startsWith("The best score could not be saved")) << told.toStdString();
    EXPECT_TRUE(told.contains("Another copy")) << told.toStdString();
    EXPECT_FALSE(told.contains("damaged")) << told.toStdString();
    EXPECT_EQ(count("clap.wav"), 0);
    EXPECT_EQ(platform::getSetting("Gobble", "GobbleHighscore", "Score"), "4500");
    EXPECT_EQ(game.bestScore, 4500);
    std::filesystem::remove(file);
}

TEST_F(GobbleWindow, TwoPlayersAlternateWithTheirOwnMazeAndReady) {
    tap(Qt::Key_2);
    finishReady();
    // Player 1 eats a little, then is caught: player 2 starts on a full maze with the long blink.
    for (int i = 0; i < 40; ++i)
        w->tmrKeyBoard_Timer();
    ASSERT_GT(game.player.Score, 0);
    loseLife();
    const std::int32_t p1Score = game.players[0].Score;
    EXPECT_EQ(game.currentPlayer, 1);
    EXPECT_EQ(game.player.PillsLeft, kPillsPerLevel);
    EXPECT_EQ(picScore->shownText(), "0");
    std::vector<QString> players;
    for (int i = 0; i < 9; ++i) {
        w->tmrReady_Timer();
        players.push_back(lblPlayer->text());
    }
    EXPECT_EQ(players[0], "PLAYER 2");
    EXPECT_EQ(players[1], "");
    EXPECT_TRUE(tmrKeyBoard->enabled());

    // Player 2 is caught: player 1's score and level come back.
    game.player.Level = 4;
    loseLife();
    EXPECT_EQ(game.currentPlayer, 0);
    EXPECT_EQ(picScore->shownText(), QString::number(p1Score));
    EXPECT_EQ(picLevel->shownText(), "1");
    w->tmrReady_Timer();
    EXPECT_EQ(lblPlayer->text(), "PLAYER 1");
}

// At every change of turn the displays show the player whose turn it is: his score, his level, his spare lives,
// and on the screen too, not only in the state a repaint would read.
TEST_F(GobbleWindow, EachChangeOfTurnShowsTheIncomingPlayersScoreLevelAndLives) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    tap(Qt::Key_2);
    finishReady();
    // Player 1 clears the first maze and plays on in the second.
    game.player.PillsLeft = 0;
    w->tmrKeyBoard_Timer();
    ASSERT_EQ(game.player.Level, 2);
    EXPECT_EQ(picLevel->shownText(), "2");
    finishReady();
    game.player.Score = 1230;
    loseLife(); // player 2's first turn
    finishReady();
    game.player.Score = 450;
    game.player.Lives = 5;

    const struct {
        int player; // whose turn the lost life passes to
        const char* score;
        const char* level;
        std::vector<int> lifeIcons;
    } turns[] = {{0, "1230", "2", {0}},        // player 1: two lives, on the second maze
                 {1, "450", "1", {0, 32, 64}}, // player 2: four lives, on the first
                 {0, "1230", "2", {}}};        // player 1: his last life
    for (const auto& t : turns) {
        SCOPED_TRACE(testing::Message() << "turn of player " << t.player + 1);
        loseLife();
        ASSERT_EQ(game.currentPlayer, t.player);
        test_support::runPosted();
        EXPECT_EQ(picScore->shownText().toStdString(), t.score);
        EXPECT_EQ(picLevel->shownText().toStdString(), t.level);
        EXPECT_EQ(pctStats->lifeIcons(), t.lifeIcons);
        for (QWidget* display : std::initializer_list<QWidget*>{picScore, picLevel, pctStats})
            EXPECT_TRUE(test_support::showsAFullRepaint(display)) << display->objectName().toStdString();
        finishReady();
    }
}

TEST_F(GobbleWindow, TheStatusBarShowsSpareLivesAndTheFruitsEaten) {
    tap(Qt::Key_1);
    game.fruitEaten[0] = true;
    game.fruitEaten[1] = true;
    game.fruitEaten[5] = true; // a later level's fruit shows only once that level is reached
    game.player.Level = 3;
    using Icons = std::vector<std::pair<int, int>>;
    EXPECT_EQ(pctStats->fruitIcons(), (Icons{{645, 1}, {613, 2}}));
    EXPECT_EQ(pctStats->lifeIcons(), (std::vector<int>{0, 32}));
    EXPECT_FALSE(pctStats->grab().isNull());
    EXPECT_FALSE(pctScreen->grab().isNull());
}

TEST_F(GobbleWindow, AMazeThatCannotBeDrawnLeavesTheGameUnplayableButTheWindowOpen) {
    platform::ScopedPrompts prompts;
    w->mazePictureSource = [] { return QImage(); };
    tap(Qt::Key_1);
    ASSERT_EQ(prompts.script.asked.size(), 1u);
    EXPECT_EQ(prompts.script.asked[0].text, "Map Error,Please reinstall the software!");
    EXPECT_FALSE(game.running);
    EXPECT_FALSE(pctScreen->isVisible());
    EXPECT_FALSE(tmrReady->enabled());
    tap(Qt::Key_2); // unplayable: no game starts, nothing is asked again
    EXPECT_EQ(prompts.script.asked.size(), 1u);
    EXPECT_FALSE(game.running);
    tap(Qt::Key_S); // the rest of the window still answers
    EXPECT_EQ(lblSpeed->text(), "TURBO SPEED!");
}

TEST_F(GobbleWindow, ATickRepaintsOnlyWhatChangedAndTheScreenShowsTheWholeState) {
    QWidget* area = pctScreen;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    // At the insane speed the sprites jump 4 pixels a tick, past the clear edge of their pictures.
    tap(Qt::Key_S);
    tap(Qt::Key_S);
    tap(Qt::Key_1);
    finishReady();
    test_support::runPosted();
    test_support::PaintRecorder recorder(area);
    // The player heads left along row 23 eating pills while the ghosts bounce in the house and leave it.
    QTest::keyPress(w.get(), Qt::Key_Left);
    for (int tick = 0; tick < 40; ++tick) {
        SCOPED_TRACE(tick);
        recorder.painted = QRegion();
        w->tmrKeyBoard_Timer();
        test_support::runPosted();
        // At most each sprite's old and new place and an eaten pill's cell; the whole play area is 221 760.
        EXPECT_GT(recorder.pixels(), 0);
        ASSERT_LE(recorder.pixels(), 6 * 2 * 32 * 32 + 16 * 16);
        ASSERT_TRUE(test_support::showsAFullRepaint(area));
    }
    // An eaten pill's cell, far from every sprite, shows the bare maze.
    ASSERT_EQ(game.map.at(9, 23).Tile, kEmpty);
    const QRect cell(16 * 9, 16 * 23, 16, 16);
    const QRect cellShown(area->mapTo(w.get(), cell.topLeft()), cell.size());
    EXPECT_EQ(w->screen()
                  ->grabWindow(w->winId(), cellShown.x(), cellShown.y(), cellShown.width(), cellShown.height())
                  .toImage()
                  .convertToFormat(QImage::Format_RGB32),
              mazePicture().copy(cell).convertToFormat(QImage::Format_RGB32));
    // Caught: the sprites go back to their starting places, and none is left where it was.
    loseLife();
    test_support::runPosted();
    EXPECT_TRUE(test_support::showsAFullRepaint(area));
}

// A new score file (made by the first score entered) sets the stored best score back to the best of its default
// entries, so that the table and the best score agree; when the settings file cannot take it, the player hears that
// they disagree and why.
TEST(GobbleScoreTable, ANewScoreFileSetsTheBestScoreBackOrSaysWhyNot) {
    const scores::ScopedNameBox ann([] { return std::optional<QString>("Ann"); });
    const std::filesystem::path table = platform::ProgramFolder::locateForWrite(kScoreTable.file);
    const std::string settings = (platform::settingsFolder() + "/settings.ini").toStdString();
    for (const bool locked : {true, false}) {
        SCOPED_TRACE(locked ? "another copy keeps the settings file" : "the settings file is free");
        std::filesystem::remove(table);
        ASSERT_TRUE(platform::saveSetting("Gobble", "GobbleHighscore", "Score", "9000"));
        platform::ScopedPrompts prompts;
        {
            std::optional<test_support::OtherCopyLock> other;
            if (locked)
                other.emplace(settings);
            EXPECT_TRUE(scores::offerScore(kScoreTable, nullptr, scores::NewScore{100, {}}).created);
        }
        if (!locked) {
            EXPECT_TRUE(prompts.script.asked.empty());
            EXPECT_EQ(platform::getSetting("Gobble", "GobbleHighscore", "Score"), "4500");
            continue;
        }
        ASSERT_EQ(prompts.script.asked.size(), 1u);
        const QString told = prompts.script.asked[0].text;
        EXPECT_TRUE(told.contains("could not be set back")) << told.toStdString();
        EXPECT_TRUE(told.contains("Another copy of the program is using the settings file")) << told.toStdString();
        EXPECT_EQ(platform::getSetting("Gobble", "GobbleHighscore", "Score"), "9000");
    }
}
