// SPDX-License-Identifier: GPL-3.0-or-later
// The box puzzle's window driven through its keys, buttons, board mouse and timer handlers on the offscreen
// platform. Boards come from position files the tests write; the replay runs on the test's clock.

#include "games/box_puzzle/box_board_view.h"
#include "games/box_puzzle/box_puzzle_position.h"
#include "games/box_puzzle/frm_box.h"
#include "tests/games/box_puzzle/box_puzzle_test_boards.h"

#include "shell/picture_button.h"

#include "platform/atomic_file.h"
#include "platform/game_timer.h"
#include "platform/program_folder.h"
#include "platform/prompts.h"

#include "tests/support/child.h"
#include "tests/support/file_dialog_answer.h"
#include "tests/support/reader.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <ostream>

namespace box_puzzle {
namespace {

using namespace std::chrono_literals;
using test::tilesOf;

const char* const kCongratulations = "Congratulations,You have passed all levels!";

// A closed room: row 1 and row 15 are walls, rows 2 to 14 hold the given interiors (18 cells between walls at
// columns 1 and 20); the interior's first character is column 2.
std::string room(int level, const std::vector<std::string>& interior) {
    std::vector<std::string> rows{std::string(20, '#')};
    for (std::size_t i = 0; i < 13; ++i) {
        std::string inside = i < interior.size() ? interior[i] : "";
        inside.resize(18, ' ');
        rows.push_back("#" + inside + "#");
    }
    rows.push_back(std::string(20, '#'));
    return test::block(level, rows);
}

void writeText(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

std::string readText(const std::filesystem::path& file) {
    std::string text;
    platform::readWholeFile(file, text);
    return text;
}

class BoxWindowTest : public testing::Test {
protected:
    BoxWindowTest() { w = makeWindow(); }

    ~BoxWindowTest() override {
        w.reset();
        // The next locate seeds the shipped solution set again.
        std::error_code ec;
        std::filesystem::remove(platform::ProgramFolder::locateForWrite(kSolutionSet), ec);
    }

    std::unique_ptr<frmBox> makeWindow() {
        auto window = std::make_unique<frmBox>(module);
        window->clock = [this] { return now; };
        window->chooseFile = [this](frmBox::FileDialog which) {
            dialogs.push_back(which);
            return dialogAnswer;
        };
        window->show();
        return window;
    }

    std::filesystem::path temp(const std::string& name) const {
        return std::filesystem::path(dir.path().toStdString()) / name;
    }

    // Opens a position file of the given text through the Open button's command.
    void openText(const std::string& text, const std::string& name = "Save.sav") {
        const auto file = temp(name);
        writeText(file, text);
        dialogAnswer = QString::fromStdString(file.string());
        w->BoxGameOpenLabel_MouseDown(Qt::LeftButton);
        drain();
    }

    void key(Qt::Key k) { QTest::keyClick(board(), k); }

    // Shows every frame still waiting.
    int drain() {
        int frames = 0;
        while (framesShowing() && frames < 1000) {
            w->tmrFrames_Timer();
            ++frames;
        }
        return frames;
    }

    shell::PictureButton* button(const char* name) const {
        return test_support::child<shell::PictureButton>(w.get(), name);
    }

    BoxBoardView* board() const { return test_support::child<BoxBoardView>(w.get(), "BoxGamePicture"); }
    QLabel* pic3DLabel() const { return test_support::child<QLabel>(w.get(), "Pic3DLabel"); }
    platform::GameTimer* tmrFrames() const { return test_support::child<platform::GameTimer>(w.get(), "tmrFrames"); }
    platform::GameTimer* tmrSolution() const {
        return test_support::child<platform::GameTimer>(w.get(), "tmrSolution");
    }
    // A move's frames are still being shown: the frame timer runs exactly while frames wait.
    bool framesShowing() const { return tmrFrames()->enabled(); }
    // A solution replay runs: its button then offers to stop it.
    bool replaying() const { return button("BoxGameSolutionPicture")->caption() == "Stop  Solution"; }

    std::vector<QString> messages() const {
        std::vector<QString> texts;
        for (const auto& a : prompts.script.asked)
            texts.push_back(a.text);
        return texts;
    }

    platform::ScopedPrompts prompts;
    QTemporaryDir dir;
    BoxModule module;
    frmBox::Millis now{1000};
    std::vector<frmBox::FileDialog> dialogs;
    QString dialogAnswer;
    std::unique_ptr<frmBox> w;
};

TEST_F(BoxWindowTest, OpensAtLevelOneOfTheFirstSetWithItsLayout) {
    EXPECT_EQ(w->objectName(), "frmBox");
    EXPECT_EQ(w->windowTitle(), "Box");
    EXPECT_EQ(w->game().level(), 1);
    EXPECT_EQ(w->game().levelFile(), platform::ProgramFolder::locate(kLevelSet));
    EXPECT_TRUE(w->game().board().man.exists());
    EXPECT_EQ(board()->board(), w->game().board());
    EXPECT_EQ(board()->geometry(), QRect(35, 10, 601, 449));
    EXPECT_EQ(pic3DLabel()->geometry(), QRect(44, 470, 582, 40));
    EXPECT_TRUE(prompts.script.asked.empty());
    EXPECT_FALSE(tmrFrames()->enabled());
    EXPECT_FALSE(tmrSolution()->enabled());

    const std::pair<const char*, const char*> buttons[] = {
        {"BoxGameOpenPicture", "Open"},
        {"BoxGameSavePicture", "Save"},
        {"BoxGameEditPicture", "Edit"},
        {"BoxGameChangeLevelPicture", "  Change  Level"},
        {"BoxGameRestartLevelPicture", "  Restart   Level"},
        {"BoxGameSolutionPicture", "  Show  SoluTion"},
    };
    int left = 80;
    for (auto [name, caption] : buttons) {
        shell::PictureButton* b = button(name);
        ASSERT_NE(b, nullptr) << name;
        EXPECT_EQ(b->caption(), caption);
        EXPECT_EQ(b->accessibleName(), QString(caption).simplified());
        EXPECT_EQ(b->geometry(), QRect(left, 478, 75, 23)) << name;
        EXPECT_TRUE(b->isEnabled());
        left += 88;
    }
}

TEST_F(BoxWindowTest, PaintsTheBevelAroundTheBarAndTheBoardsTiles) {
    const QImage shot = w->grab().toImage();
    const int barLeft = 44, y = 490;
    EXPECT_EQ(QColor(shot.pixel(barLeft - 2, y)), QColor(0, 0, 130));           // inner band: dark
    EXPECT_EQ(QColor(shot.pixel(barLeft - 5, y)), QColor(0, 0, 255));           // middle band: the base blue
    EXPECT_EQ(QColor(shot.pixel(barLeft - 8, y)), QColor(125, 125, 255));       // outer band: light
    EXPECT_EQ(QColor(shot.pixel(barLeft + 20, 474)), QColor(0x80, 0x80, 0xFF)); // the bar itself
    EXPECT_EQ(QColor(shot.pixel(2, 2)), QColor(Qt::black));

    // The board paints the man's tile where he stands and the exit's overlay over its cell.
    const Board& b = w->game().board();
    const QImage painted = board()->grab().toImage();
    const QImage manCell = painted.copy(cellLeft(b.man.col), cellTop(b.man.row), 30, 30);
    const QImage emptyCell = painted.copy(cellLeft(b.man.col + 1), cellTop(b.man.row), 30, 30);
    EXPECT_NE(manCell, emptyCell);
    ASSERT_TRUE(b.exit.exists());
    EXPECT_NE(painted.copy(cellLeft(b.exit.col), cellTop(b.exit.row), 30, 30), emptyCell);
}

TEST_F(BoxWindowTest, ArrowKeysCallTheMoveOfTheCarryingState) {
    struct Case {
        const char* what;
        std::string start; // row 4 of the room, under two empty rows and over a floor in row 5
        std::vector<Qt::Key> keys;
        Cell man;
        bool carrying;
        std::vector<std::string> rows; // rows 2 to 4, columns 1 to 7, afterwards
    };
    const Case cases[] = {
        {"right walks", "  J", {Qt::Key_Right}, {5, 4}, false, {"#      ", "#      ", "#   J  "}},
        {"left first turns", "  J", {Qt::Key_Left}, {4, 4}, false, {"#      ", "#      ", "#  j   "}},
        {"down lifts the crate", "  JB", {Qt::Key_Down}, {4, 4}, true, {"#      ", "#  B   ", "#  J   "}},
        {"down again sets it down",
         "  JB",
         {Qt::Key_Down, Qt::Key_Down},
         {4, 4},
         false,
         {"#      ", "#      ", "#  JB  "}},
        {"right while carrying walks with the crate",
         "  JB",
         {Qt::Key_Down, Qt::Key_Right},
         {5, 4},
         true,
         {"#      ", "#   B  ", "#   J  "}},
        {"up climbs onto what is in front", "  J=", {Qt::Key_Up}, {5, 3}, false, {"#      ", "#   J  ", "#   =  "}},
        {"up while carrying climbs with the crate",
         "  JB=",
         {Qt::Key_Down, Qt::Key_Right, Qt::Key_Up},
         {6, 3},
         true,
         {"#    B ", "#    J ", "#    = "}},
        {"other keys do nothing",
         "  J",
         {Qt::Key_Space, Qt::Key_A, Qt::Key_Home, Qt::Key_Return},
         {4, 4},
         false,
         {"#      ", "#      ", "#  J   "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openText(room(3, {"", "", c.start, "=================="}));
        ASSERT_EQ(w->game().board().man, (Cell{4, 4}));
        for (Qt::Key k : c.keys) {
            key(k);
            drain();
        }
        EXPECT_EQ(w->game().board().man, c.man);
        EXPECT_EQ(w->game().carrying(), c.carrying);
        const auto rows = tilesOf(w->game(), 4, 7);
        EXPECT_EQ(std::vector<std::string>(rows.begin() + 1, rows.end()), c.rows);
        EXPECT_EQ(board()->board(), w->game().board());
    }
}

TEST_F(BoxWindowTest, AutorepeatedPressesAreMovesAndReleasesAreNot) {
    openText(room(3, {"J"}));
    for (bool repeat : {false, true, true}) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, QString(), repeat);
        QApplication::sendEvent(board(), &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier, QString(), repeat);
        QApplication::sendEvent(board(), &release);
        drain();
    }
    EXPECT_EQ(w->game().board().man, (Cell{5, 14}));
}

TEST_F(BoxWindowTest, FallIsShownFrameByFrameAndKeysMeanwhileAreLost) {
    openText(room(3, {"  J", "==="}));
    ASSERT_EQ(w->game().board().man, (Cell{4, 2}));
    key(Qt::Key_Right);
    // The game is already at the end of the fall; the window shows its first step.
    EXPECT_EQ(w->game().board().man, (Cell{5, 14}));
    EXPECT_TRUE(framesShowing());
    EXPECT_TRUE(tmrFrames()->enabled());
    EXPECT_EQ(board()->board().man, (Cell{5, 3}));
    EXPECT_EQ(board()->board().tile(5, 3), kManRight);

    key(Qt::Key_Left); // lost, not queued
    w->tmrFrames_Timer();
    EXPECT_EQ(board()->board().man, (Cell{5, 4}));
    EXPECT_EQ(drain(), 10);
    EXPECT_EQ(board()->board(), w->game().board());
    EXPECT_EQ(w->game().board().tile(5, 14), kManRight);
    EXPECT_FALSE(tmrFrames()->enabled()); // idle: no timer runs

    key(Qt::Key_Left);
    EXPECT_EQ(w->game().board().tile(5, 14), kManLeft);
}

TEST_F(BoxWindowTest, LoadDuringAFallDropsTheFallsRemainingFrames) {
    openText(room(3, {"  J", "==="}));
    const Board start = w->game().board();
    key(Qt::Key_Right);
    ASSERT_TRUE(framesShowing());
    w->BoxGameRestartLevelLabel_MouseDown(Qt::LeftButton);
    EXPECT_FALSE(framesShowing());
    EXPECT_FALSE(tmrFrames()->enabled());
    EXPECT_EQ(board()->board(), start);
    w->tmrFrames_Timer();
    EXPECT_EQ(board()->board(), start);
}

TEST_F(BoxWindowTest, MessageOfAnAnimatedMoveWaitsForItsLastFrame) {
    // The man falls onto the last level's exit; the level set holds no next level.
    openText(room(25, {"  J", "===", "", "   X", "   ="}));
    key(Qt::Key_Right);
    EXPECT_TRUE(framesShowing());
    EXPECT_TRUE(prompts.script.asked.empty());
    drain();
    ASSERT_EQ(messages(), (std::vector<QString>{kCongratulations}));
    EXPECT_EQ(prompts.script.asked[0].title, "Quorrel");
    EXPECT_EQ(prompts.script.asked[0].style, platform::kOkOnly);
    EXPECT_EQ(w->game().level(), 26);
    EXPECT_FALSE(w->game().board().exit.exists());
}

// A position saved on level 4 and opened again is level 4: its exit leads on to level 5 of the level set, and
// Restart Level and Change Level go on from there.
TEST_F(BoxWindowTest, FinishingAReopenedPositionFinishesItsLevel) {
    for (int i = 0; i < 3; ++i)
        w->BoxGameChangeLevelLabel_Click();
    ASSERT_EQ(w->game().level(), 4);
    for (int i = 0; i < 10; ++i) {
        key(Qt::Key_Right);
        drain();
    }
    dialogAnswer = QString::fromStdString(temp("Save.sav").string());
    w->BoxGameSaveLabel_MouseDown(Qt::LeftButton);
    w->BoxGameOpenLabel_MouseDown(Qt::LeftButton);
    drain();
    ASSERT_EQ(w->game().levelFile(), temp("Save.sav"));
    for (int i = 0; i < 6; ++i) {
        key(Qt::Key_Left);
        drain();
    }
    Game fifth;
    ASSERT_EQ(fifth.load(platform::ProgramFolder::locate(kSolutionSet), 5).load, LoadStatus::Loaded);
    EXPECT_EQ(messages().size(), 1u); // the question before saving, nothing else
    EXPECT_EQ(w->game().level(), 5);
    EXPECT_EQ(w->game().board(), fifth.board());
    EXPECT_EQ(board()->board(), fifth.board());
    EXPECT_TRUE(w->game().board().exit.exists());

    key(Qt::Key_Right);
    drain();
    w->BoxGameRestartLevelLabel_MouseDown(Qt::LeftButton);
    drain();
    EXPECT_EQ(w->game().level(), 5);
    EXPECT_EQ(w->game().board(), fifth.board());
    w->BoxGameChangeLevelLabel_Click();
    EXPECT_EQ(w->game().level(), 6);
    EXPECT_EQ(messages().size(), 1u);
}

TEST_F(BoxWindowTest, OpenRefusesOrIgnoresBadFilesAndChangesNothing) {
    const Board before = w->game().board();
    const auto levelFile = w->game().levelFile();
    writeText(temp("empty.sav"), "");
    writeText(temp("long.sav"), "level100\r\n" + room(1, {}).substr(8));
    writeText(temp("short.sav"), "level\r\n");
    const std::string whole = room(2, {" J"});
    writeText(temp("cut.sav"), whole.substr(0, whole.size() / 2)); // a board cut off half way
    struct Case {
        QString answer;
        bool refused; // the saved-file message is shown
    };
    const Case cases[] = {
        {"", false},                                                   // cancelled dialog
        {QString::fromStdString(temp("missing.sav").string()), false}, // cannot be read
        {QString::fromStdString(temp("empty.sav").string()), false},
        {QString::fromStdString(temp("long.sav").string()), true},
        {QString::fromStdString(temp("short.sav").string()), true},
        {QString::fromStdString(temp("cut.sav").string()), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.toStdString());
        prompts.script.asked.clear();
        dialogAnswer = c.answer;
        w->BoxGameOpenLabel_MouseDown(Qt::LeftButton);
        if (c.refused) {
            ASSERT_EQ(messages(), (std::vector<QString>{"Saved file error,Please try another file!"}));
            EXPECT_EQ(prompts.script.asked[0].title, "Quorrel");
        } else {
            EXPECT_TRUE(prompts.script.asked.empty());
        }
        EXPECT_EQ(w->game().level(), 1);
        EXPECT_EQ(w->game().levelFile(), levelFile);
        EXPECT_EQ(w->game().board(), before);
        EXPECT_EQ(board()->board(), before);
        EXPECT_TRUE(board()->hasFocus() || !QApplication::focusWidget());
    }
    // Restart Level still reads the level set.
    key(Qt::Key_Right);
    w->BoxGameRestartLevelLabel_MouseDown(Qt::LeftButton);
    EXPECT_EQ(w->game().board(), before);
}

TEST_F(BoxWindowTest, OpenedPositionIsTheLevelUntilChangeLevel) {
    openText(room(7, {"", "", "J"}));
    EXPECT_EQ(w->game().level(), 7);
    EXPECT_EQ(w->game().levelFile(), temp("Save.sav"));
    EXPECT_EQ(w->game().board().man, (Cell{2, 4}));
    EXPECT_EQ(board()->board(), w->game().board());

    key(Qt::Key_Right);
    drain();
    ASSERT_NE(w->game().board().man, (Cell{2, 4}));
    w->BoxGameRestartLevelLabel_MouseDown(Qt::LeftButton);
    drain();
    EXPECT_EQ(w->game().board().man, (Cell{2, 4})); // the opened position again

    w->BoxGameChangeLevelLabel_Click();
    EXPECT_EQ(w->game().level(), 8);
    EXPECT_EQ(w->game().levelFile(), platform::ProgramFolder::locate(kSolutionSet));
}

TEST_F(BoxWindowTest, AnyMouseButtonOnOpenStartsItButChangeLevelWaitsForTheClick) {
    QTest::mousePress(button("BoxGameOpenPicture"), Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(button("BoxGameOpenPicture")->face(), shell::Face::Normal); // no pressed face for the right button

    shell::PictureButton* change = button("BoxGameChangeLevelPicture");
    QTest::mousePress(change, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(w->game().level(), 1);
    QTest::mouseRelease(change, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(w->game().level(), 2);
}

TEST_F(BoxWindowTest, SaveWritesTheBoardAndLeavesForTheSolutionSet) {
    // Cancel in the question asks for no file.
    prompts.script.answers = {platform::kCancel};
    w->BoxGameSaveLabel_MouseDown(Qt::LeftButton);
    ASSERT_EQ(prompts.script.asked.size(), 1u);
    EXPECT_EQ(prompts.script.asked[0].title, "Save to File");
    EXPECT_EQ(prompts.script.asked[0].style, platform::kOkCancel);
    EXPECT_TRUE(
        prompts.script.asked[0].text.startsWith("This will save the screen just as you see it to file(Save.sav),"));
    EXPECT_TRUE(dialogs.empty());

    // A cancelled dialog writes nothing.
    const auto before = w->game().levelFile();
    dialogAnswer.clear();
    w->BoxGameSaveLabel_MouseDown(Qt::LeftButton);
    EXPECT_EQ(dialogs, (std::vector<frmBox::FileDialog>{frmBox::FileDialog::Save}));
    EXPECT_EQ(w->game().levelFile(), before);

    // Carrying a crate at level 12, then saving and opening again.
    openText(room(12, {"", "  JB", "=================="}), "start.sav");
    key(Qt::Key_Down);
    ASSERT_TRUE(w->game().carrying());
    const Board carried = w->game().board();
    const auto file = temp("Saved.sav");
    dialogAnswer = QString::fromStdString(file.string());
    w->BoxGameSaveLabel_MouseDown(Qt::LeftButton);
    const std::string text = readText(file);
    EXPECT_EQ(text, positionFileText(w->game()));
    EXPECT_EQ(text.substr(0, 9), "level12\r\n");
    EXPECT_EQ(text.size(), 9u + 15u * 22u + 10u);
    EXPECT_EQ(text.substr(9u + 15u * 22u), "carrying\r\n");
    EXPECT_EQ(w->game().level(), 12);
    EXPECT_EQ(w->game().levelFile(), platform::ProgramFolder::locate(kSolutionSet));

    // Opened, the man still carries: a step takes the crate along rather than leaving it in mid-air.
    w->BoxGameOpenLabel_MouseDown(Qt::LeftButton);
    EXPECT_EQ(w->game().level(), 12);
    EXPECT_EQ(w->game().board(), carried);
    EXPECT_TRUE(w->game().carrying());
    key(Qt::Key_Right);
    drain();
    EXPECT_EQ(w->game().board().man, (Cell{5, 3}));
    EXPECT_EQ(w->game().board().tile(5, 2), kCrate);
    EXPECT_EQ(w->game().board().tile(4, 2), kEmpty);
}

// Saved while the man stands on a teleport, the position opens with him there, also over a board that had him
// elsewhere.
TEST_F(BoxWindowTest, ManSavedOnATeleportOpensWhereHeStood) {
    openText(room(7, {"J T   t", "======="}));
    key(Qt::Key_Right);
    key(Qt::Key_Right);
    drain();
    const Board saved = w->game().board();
    ASSERT_EQ(saved.man, saved.teleport2);
    const auto file = temp("hopped.sav");
    dialogAnswer = QString::fromStdString(file.string());
    w->BoxGameSaveLabel_MouseDown(Qt::LeftButton);

    openText(room(7, {"     J", "======="}), "other.sav");
    dialogAnswer = QString::fromStdString(file.string());
    w->BoxGameOpenLabel_MouseDown(Qt::LeftButton);
    drain();
    EXPECT_EQ(w->game().board(), saved);
    EXPECT_EQ(board()->board(), saved);
    EXPECT_EQ(prompts.script.asked.size(), 1u); // the question before saving, nothing else
}

// A position without a man is neither opened nor saved, and the player is told why.
TEST_F(BoxWindowTest, PositionWithoutAManIsNeitherOpenedNorSaved) {
    openText(room(5, {"J"}));
    const Board shown = w->game().board();
    const auto levelFile = w->game().levelFile();
    openText(room(6, {"T t"}), "noman.sav");
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].toStdString(), kNoManInFile);
    EXPECT_EQ(w->game().board(), shown);
    EXPECT_EQ(w->game().level(), 5);
    EXPECT_EQ(w->game().levelFile(), levelFile);

    // A board whose block had no man: Save says why it cannot save, and asks nothing and writes nothing.
    module.game.loadLevelFromText(room(5, {"T t"}));
    dialogs.clear();
    const auto file = temp("never.sav");
    dialogAnswer = QString::fromStdString(file.string());
    w->BoxGameSaveLabel_MouseDown(Qt::LeftButton);
    ASSERT_EQ(messages().size(), 2u);
    EXPECT_EQ(messages()[1].toStdString(), kNoManToSave);
    EXPECT_TRUE(dialogs.empty());
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(BoxWindowTest, SaveThatCannotWriteSaysSoAndKeepsTheLevelFile) {
    writeText(temp("plain"), "a file, not a folder");
    const auto before = w->game().levelFile();
    dialogAnswer = QString::fromStdString((temp("plain") / "Save.sav").string());
    w->BoxGameSaveLabel_MouseDown(Qt::LeftButton);
    ASSERT_EQ(prompts.script.asked.size(), 2u);
    EXPECT_EQ(prompts.script.asked[1].text, "Error: Unable to save Save.sav");
    EXPECT_EQ(w->game().levelFile(), before);
}

// The window's own dialogs offer "Save.sav" in the data folder, whatever folder the program was started from, and
// also on a new user's machine where that folder does not exist yet. A name typed without ".sav" gets it, and
// Open reads the position back through its own dialog.
TEST_F(BoxWindowTest, FileDialogsOfferSaveSavInTheDataFolder) {
    QTemporaryDir home;
    const std::filesystem::path data = std::filesystem::path(home.path().toStdString()) / "new" / "quorrel";
    test_support::ScopedDataRoot root(data);
    ASSERT_NE(QDir::current().absoluteFilePath("Save.sav").toStdString(), (data / "Save.sav").string());
    frmBox plain(module); // with the window's own file dialogs
    for (const frmBox::FileDialog which : {frmBox::FileDialog::Open, frmBox::FileDialog::Save}) {
        std::filesystem::remove_all(data.parent_path());
        test_support::SeenFileDialog seen;
        EXPECT_TRUE(test_support::answerFileDialog([&] { return plain.chooseFile(which); }, QString(), seen).isEmpty());
        ASSERT_TRUE(seen.shown);
        EXPECT_EQ(seen.folder.toStdString(), data.string()) << (which == frmBox::FileDialog::Open ? "open" : "save");
        EXPECT_EQ(seen.nameField, "Save.sav");
    }

    const Board shown = plain.game().board();
    test_support::SeenFileDialog seen;
    test_support::answerFileDialog([&] { plain.BoxGameSaveLabel_MouseDown(Qt::LeftButton); }, "mine", seen);
    ASSERT_TRUE(std::filesystem::is_regular_file(data / "mine.sav"));
    module.game.editBoard().set(2, 2, kCrate, 'B'); // changed after the save
    test_support::answerFileDialog([&] { plain.BoxGameOpenLabel_MouseDown(Qt::LeftButton); }, "mine.sav", seen);
    EXPECT_EQ(plain.game().levelFile(), data / "mine.sav");
    EXPECT_EQ(plain.game().board(), shown);
}

TEST_F(BoxWindowTest, ChangeLevelGoesOnAndAsksAtTheLastLevel) {
    openText(room(24, {"J"}));
    w->BoxGameChangeLevelLabel_Click();
    EXPECT_TRUE(prompts.script.asked.empty());
    EXPECT_EQ(w->game().level(), 25);
    EXPECT_EQ(w->game().levelFile(), platform::ProgramFolder::locate(kSolutionSet));

    openText(room(25, {"J"}));
    const Board opened = w->game().board();
    prompts.script.answers = {platform::kNo};
    w->BoxGameChangeLevelLabel_Click();
    ASSERT_EQ(prompts.script.asked.size(), 1u);
    EXPECT_EQ(prompts.script.asked[0].text, "This is the last level,Would you like to play the fist level ?");
    EXPECT_EQ(prompts.script.asked[0].title, "Warning");
    EXPECT_EQ(prompts.script.asked[0].style, platform::kYesNo);
    EXPECT_EQ(w->game().level(), 25);
    EXPECT_EQ(w->game().board(), opened);

    prompts.script.answers = {platform::kYes};
    w->BoxGameChangeLevelLabel_Click();
    EXPECT_EQ(w->game().level(), 1);
    EXPECT_EQ(w->game().levelFile(), platform::ProgramFolder::locate(kSolutionSet));
    EXPECT_NE(w->game().board(), opened);
}

TEST_F(BoxWindowTest, LevelFileThatCannotBeReadIsReportedAndChangesNothing) {
    openText(room(4, {"J"}), "gone.sav");
    key(Qt::Key_Right);
    drain();
    const Board moved = w->game().board();
    std::filesystem::remove(temp("gone.sav"));
    w->BoxGameRestartLevelLabel_MouseDown(Qt::LeftButton);
    ASSERT_EQ(messages(), (std::vector<QString>{"Error: Unable to load gone.sav"}));
    EXPECT_EQ(w->game().board(), moved);
    EXPECT_EQ(board()->board(), moved);
    EXPECT_EQ(w->game().level(), 4);
}

// Prompts that close the window while their box is open, as the launcher does when the program is ended then.
class ClosingPrompts : public platform::Prompts {
public:
    std::function<void()> whileOpen;
    int message(QWidget*, const QString&, int, const QString&) override {
        whileOpen();
        return platform::kOk;
    }
    std::optional<QString> input(QWidget*, const QString&, const QString&, const QString& text) override {
        return text;
    }
};

TEST_F(BoxWindowTest, WindowClosedWhileItsBoxOrDialogIsOpenIsNotTouchedAgain) {
    ClosingPrompts closing;
    closing.whileOpen = [this] { w.reset(); };
    platform::setPrompts(&closing);
    writeText(temp("bad.sav"), "level100\r\n");
    dialogAnswer = QString::fromStdString(temp("bad.sav").string());
    w->BoxGameOpenLabel_MouseDown(Qt::LeftButton);
    EXPECT_EQ(w, nullptr);

    w = makeWindow();
    w->chooseFile = [this](frmBox::FileDialog) {
        w.reset();
        return QString();
    };
    platform::setPrompts(&prompts.script);
    w->BoxGameSaveLabel_MouseDown(Qt::LeftButton);
    EXPECT_EQ(w, nullptr);
}

// Every box the window shows, closed under it: when the box returns, nothing of the window is touched.
TEST_F(BoxWindowTest, WindowClosedWhileAnyOfItsMessagesIsOpenIsNotTouchedAgain) {
    enum class Action { LastFrame, RestartDuringFall, SaveQuestion };
    const struct {
        Action action;
        const char* name;
    } cases[] = {{Action::LastFrame, "message after the move's last frame"},
                 {Action::RestartDuringFall, "message of a fall cut short by Restart"},
                 {Action::SaveQuestion, "Save's question"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        w = makeWindow();
        prompts.script.asked.clear();
        if (c.action != Action::SaveQuestion) {
            // The man falls onto the last level's exit; no level follows.
            openText(room(25, {"  J", "===", "", "   X", "   ="}));
            key(Qt::Key_Right);
            ASSERT_TRUE(framesShowing());
        }
        prompts.script.whileOpen = [this](const platform::ScriptedPrompts::Asked&) { w.reset(); };
        switch (c.action) {
        case Action::LastFrame:
            for (int i = 0; i < 1000 && w && framesShowing(); ++i)
                w->tmrFrames_Timer();
            break;
        case Action::RestartDuringFall:
            w->BoxGameRestartLevelLabel_MouseDown(Qt::LeftButton);
            break;
        case Action::SaveQuestion:
            w->BoxGameSaveLabel_MouseDown(Qt::LeftButton);
            break;
        }
        prompts.script.whileOpen = nullptr;
        EXPECT_EQ(w, nullptr);
        EXPECT_EQ(prompts.script.asked.size(), 1u);
    }
    w = makeWindow();
}

// --- what a screen reader finds ---------------------------------------------------------------------------------

// The events the windows send a reader while it lives: each event's kind and the name of what it is about then.
struct ReaderLog {
    struct Heard {
        QAccessible::Event type;
        QString name;
        friend bool operator==(const Heard&, const Heard&) = default;
        friend std::ostream& operator<<(std::ostream& os, const Heard& h) {
            return os << "{" << static_cast<int>(h.type) << ", " << h.name.toStdString() << "}";
        }
    };
    test_support::ReaderEvents recording;
    std::vector<Heard> heard() const {
        std::vector<Heard> all;
        for (const auto& e : recording.events)
            all.push_back({e.type, e.name});
        return all;
    }
    void clear() { recording.events.clear(); }
};

QAccessibleInterface* readerBoard(QWidget* board) {
    return QAccessible::queryAccessibleInterface(board);
}

// A reader reads every cell of the board, as one does when a level comes, and so hears of each change after.
void readEveryCell(QWidget* board) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(board);
    for (int i = 0; i < iface->childCount(); ++i)
        (void)iface->child(i)->text(QAccessible::Name);
}

QAccessibleInterface* readerCell(QWidget* board, int col, int row) {
    return readerBoard(board)->child((row - 1) * kColumns + (col - 1));
}

// A man standing on the first teleport, a crate on the exit, and one of every other thing the board draws.
std::string everyThing() {
    return room(3, {"", "", "", "", "", "", "", "", "", "", "", "", " BO.T t B="}) + manLineText({{6, 14}, kManRight}) +
           "\r\n" + markLineText({{10, 14}, 'X'}) + "\r\n";
}

// The board's 300 cells are its children, row by row from the top, each named by what stands there and where, as a
// cell a click does nothing on; the board's name gives the level and its description what the level holds.
TEST_F(BoxWindowTest, TheBoardsCellsAreNamedForAReader) {
    openText(everyThing());
    ASSERT_EQ(w->game().board().man, (Cell{6, 14}));
    QAccessibleInterface* iface = readerBoard(board());
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->text(QAccessible::Name), "Board, level 3");
    EXPECT_EQ(iface->text(QAccessible::Description),
              "Exit at row 14 column 10, first teleport at row 14 column 6, second teleport at row 14 column 8, "
              "2 crates, 1 ball, 1 grating");
    ASSERT_EQ(iface->childCount(), 300);
    const struct {
        int col, row;
        const char* name;
    } cells[] = {
        {1, 1, "Stone wall, row 1 column 1"},
        {20, 15, "Stone wall, row 15 column 20"},
        {2, 14, "Empty, row 14 column 2"},
        {3, 14, "Crate, row 14 column 3"},
        {4, 14, "Ball, row 14 column 4"},
        {5, 14, "Grating, row 14 column 5"},
        {6, 14, "Man facing right on the first teleport, row 14 column 6"},
        {8, 14, "Second teleport, row 14 column 8"},
        {10, 14, "Crate on the exit, row 14 column 10"},
        {11, 14, "Brick wall, row 14 column 11"},
    };
    for (const auto& c : cells) {
        SCOPED_TRACE(c.name);
        QAccessibleInterface* cell = readerCell(board(), c.col, c.row);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->text(QAccessible::Name), c.name);
        EXPECT_EQ(cell->role(), QAccessible::Cell);
        EXPECT_EQ(cell->actionInterface(), nullptr) << "a click on the board does nothing in play";
        EXPECT_EQ(cell->parent(), iface);
        const QRect at(board()->mapToGlobal(QPoint(cellLeft(c.col), cellTop(c.row))), QSize(30, 30));
        EXPECT_EQ(cell->rect(), at);
        EXPECT_EQ(iface->childAt(at.center().x(), at.center().y()), cell);
        EXPECT_EQ(iface->indexOfChild(cell), (c.row - 1) * 20 + c.col - 1);
        EXPECT_EQ(readerCell(board(), c.col, c.row), cell) << "the same cell each time";
    }
    EXPECT_EQ(iface->child(-1), nullptr);
    EXPECT_EQ(iface->child(300), nullptr);

    // The man's cell is the one the keys act on: it holds the focus while the board does.
    QApplication::setActiveWindow(w.get());
    board()->setFocus();
    ASSERT_TRUE(board()->hasFocus());
    QAccessibleInterface* man = readerCell(board(), 6, 14);
    EXPECT_TRUE(man->state().focused);
    EXPECT_FALSE(readerCell(board(), 3, 14)->state().focused);
    EXPECT_EQ(iface->focusChild(), man);
    key(Qt::Key_Left);
    EXPECT_EQ(man->text(QAccessible::Name), "Man facing left on the first teleport, row 14 column 6");
}

// One move tells a reader of the cells that read otherwise after it, in reading order, and, when the man went
// elsewhere, moves the focus to his cell, which is then heard as the focus alone: once, though the reader had met
// the cell. A turn on the spot renames the cell that keeps the focus, which is told as a notice. Nothing else but
// what the move did beyond the man's cell.
TEST_F(BoxWindowTest, AMoveTellsAReaderOnlyWhatChanged) {
    using Heard = ReaderLog::Heard;
    const auto named = [](int col, int row, const char* what) {
        return Heard{QAccessible::NameChanged, QString("%1, row %2 column %3").arg(what).arg(row).arg(col)};
    };
    const auto focus = [](int col, int row, const char* what) {
        return Heard{QAccessible::Focus, QString("%1, row %2 column %3").arg(what).arg(row).arg(col)};
    };
    const auto notice = [](const char* text) { return Heard{QAccessible::ObjectShow, text}; };
    const struct {
        const char* what;
        std::string start; // row 4 of the room, over a floor in row 5; the man stands in column 4
        std::vector<Qt::Key> keys;
        std::vector<Heard> heard; // for the last key
    } cases[] = {
        {"a step",
         "  J",
         {Qt::Key_Right},
         {named(4, 4, "Empty"), named(5, 4, "Man facing right"), focus(5, 4, "Man facing right")}},
        {"a step back",
         "  J",
         {Qt::Key_Right, Qt::Key_Left, Qt::Key_Left},
         {named(4, 4, "Man facing left"), named(5, 4, "Empty"), focus(4, 4, "Man facing left")}},
        {"a turn", "  J", {Qt::Key_Left}, {named(4, 4, "Man facing left"), notice("Man facing left, row 4 column 4.")}},
        {"a lift", "  JB", {Qt::Key_Down}, {named(4, 3, "Crate"), named(5, 4, "Empty"), notice("Crate lifted.")}},
        {"a climb",
         "  J=",
         {Qt::Key_Up},
         {named(5, 3, "Man facing right"), named(4, 4, "Empty"), focus(5, 3, "Man facing right")}},
        {"a push",
         "  JO =",
         {Qt::Key_Right},
         {named(5, 4, "Empty"), named(6, 4, "Ball"), notice("Ball now at row 4 column 6.")}},
        {"a step against a wall", "  J=", {Qt::Key_Right}, {}},
    };
    QApplication::setActiveWindow(w.get());
    ReaderLog log;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        openText(room(3, {"", "", c.start, "=================="}));
        board()->setFocus();
        ASSERT_TRUE(board()->hasFocus());
        readEveryCell(board());
        for (std::size_t i = 0; i + 1 < c.keys.size(); ++i) {
            key(c.keys[i]);
            drain();
        }
        test_support::runPosted();
        log.clear();
        key(c.keys.back());
        drain();
        test_support::runPosted();
        EXPECT_EQ(log.heard(), c.heard);
    }
}

// A fall is told frame by frame as the man passes each cell; a board a reader cannot see tells nothing, and the
// focus follows the man only while the board has it.
TEST_F(BoxWindowTest, AFallIsToldCellByCellAndAHiddenBoardTellsNothing) {
    QApplication::setActiveWindow(w.get());
    ReaderLog log;
    openText(room(3, {"  J", "==="}));
    board()->setFocus();
    readEveryCell(board());
    log.clear();
    key(Qt::Key_Right);
    const int frames = 1 + drain();
    ASSERT_EQ(w->game().board().man, (Cell{5, 14}));
    int focusMoves = 0;
    for (const auto& h : log.heard())
        focusMoves += h.type == QAccessible::Focus;
    EXPECT_EQ(focusMoves, frames);
    EXPECT_EQ(log.heard().size(), 3u * static_cast<std::size_t>(frames));
    EXPECT_EQ(log.heard().back(), (ReaderLog::Heard{QAccessible::Focus, "Man facing right, row 14 column 5"}));

    w->hide();
    log.clear(); // Qt's own news of the window going
    w->BoxGamePicture_KeyDown(Qt::Key_Left);
    w->BoxGameRestartLevelLabel_MouseDown(Qt::LeftButton);
    drain();
    EXPECT_TRUE(log.heard().empty());

    w->show();
    QApplication::setActiveWindow(w.get());
    board()->setFocus();
    w->BoxGamePicture_KeyDown(Qt::Key_Right);
    drain();
    // With the focus on a button, a change no arrow made (the level restarted) is told by the cells' names, and the
    // focus stays on the button.
    button("BoxGameRestartLevelPicture")->setFocus();
    log.clear(); // Qt's own news of the window coming back and of the focus
    w->BoxGameRestartLevelLabel_MouseDown(Qt::LeftButton);
    drain();
    int names = 0;
    for (const auto& h : log.heard()) {
        EXPECT_NE(h.type, QAccessible::Focus) << h;
        names += h.type == QAccessible::NameChanged;
    }
    EXPECT_GT(names, 0);
    EXPECT_TRUE(button("BoxGameRestartLevelPicture")->hasFocus());
    // An arrow there plays on the board, which takes the focus back: the man's new cell is heard, last, as the focus.
    log.clear();
    w->BoxGamePicture_KeyDown(Qt::Key_Right);
    drain();
    EXPECT_TRUE(board()->hasFocus());
    ASSERT_FALSE(log.heard().empty());
    EXPECT_EQ(log.heard().back(), (ReaderLog::Heard{QAccessible::Focus, "Man facing right, row 14 column 5"}));
}

// The board's name follows the level: Change Level, the exit, a position opened, and the end of the last level.
TEST_F(BoxWindowTest, TheBoardsNameFollowsTheLevel) {
    ASSERT_EQ(readerBoard(board())->text(QAccessible::Name), "Board, level 1");
    const struct {
        const char* what;
        std::function<void()> act;
        QString name;
    } cases[] = {
        {"change level", [this] { w->BoxGameChangeLevelLabel_Click(); }, "Board, level 2"},
        {"a position of level 7",
         [this] {
             openText(room(7, {"J X", "==="}));
         },
         "Board, level 7"},
        {"the exit",
         [this] {
             key(Qt::Key_Right);
             key(Qt::Key_Right);
             drain();
         },
         "Board, level 8"},
        {"a fall onto the last level's exit",
         [this] {
             openText(room(25, {"  J", "===", "", "   X", "   ="}));
             key(Qt::Key_Right);
             drain();
         },
         "Board, all levels passed"},
        {"restart", [this] { w->BoxGameRestartLevelLabel_MouseDown(Qt::LeftButton); }, "Board, all levels passed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString before = readerBoard(board())->text(QAccessible::Name);
        ReaderLog log;
        c.act();
        EXPECT_EQ(readerBoard(board())->text(QAccessible::Name), c.name);
        int renamed = 0;
        for (const auto& h : log.heard())
            renamed += h == ReaderLog::Heard{QAccessible::NameChanged, c.name};
        EXPECT_EQ(renamed, before == c.name ? 0 : 1) << "the board's name is told once, when it changes";
    }
}

// --- the solution replay -----------------------------------------------------------------------------------------

class BoxReplayWindowTest : public BoxWindowTest {
protected:
    // Writes the user's solution set (the shipped one comes back after the test).
    void solutions(const std::string& text) { writeText(platform::ProgramFolder::locateForWrite(kSolutionSet), text); }
    void click() { w->BoxGameSolutionLabel_MouseDown(Qt::LeftButton); }
    // Enabled states of Open, Save, Edit, Change Level, Restart Level and Solution.
    std::vector<bool> enabled() const {
        std::vector<bool> on;
        for (const char* name : {"BoxGameOpenPicture", "BoxGameSavePicture", "BoxGameEditPicture",
                                 "BoxGameChangeLevelPicture", "BoxGameRestartLevelPicture", "BoxGameSolutionPicture"})
            on.push_back(button(name)->isEnabled());
        return on;
    }
    QString caption() const { return button("BoxGameSolutionPicture")->caption(); }
};

const std::vector<bool> kAllEnabled(6, true);
const std::vector<bool> kReplayEnabled{false, false, false, false, false, true};

TEST_F(BoxReplayWindowTest, OneStepThenTheEndMarkAfterItsPause) {
    solutions(room(1, {"", "", "J", "=================="}) + "moves1\r\n30\r\n");
    click();
    EXPECT_TRUE(replaying());
    EXPECT_EQ(caption(), "Stop  Solution");
    EXPECT_EQ(enabled(), kReplayEnabled);
    EXPECT_EQ(w->game().levelFile(), platform::ProgramFolder::locate(kSolutionSet));
    EXPECT_TRUE(tmrSolution()->enabled());

    w->tmrSolution_Timer();
    EXPECT_EQ(w->game().board().man, (Cell{3, 4}));
    EXPECT_EQ(board()->board().man, (Cell{3, 4}));
    now += 99ms;
    w->tmrSolution_Timer();
    EXPECT_TRUE(replaying());
    now += 1ms;
    w->tmrSolution_Timer();
    EXPECT_FALSE(replaying());
    EXPECT_EQ(caption(), "Show  Solution");
    EXPECT_EQ(enabled(), kAllEnabled);
    EXPECT_FALSE(tmrSolution()->enabled());
    EXPECT_EQ(w->game().board().man, (Cell{3, 4}));
}

TEST_F(BoxReplayWindowTest, LevelWithoutSolutionIsReloadedAndTheReplayEndsAtOnce) {
    solutions(room(1, {"", "", "J", "=================="}));
    key(Qt::Key_Right);
    drain();
    click();
    EXPECT_EQ(w->game().board().man, (Cell{2, 4}));
    EXPECT_FALSE(replaying());
    EXPECT_EQ(caption(), "Show  Solution");
    EXPECT_EQ(enabled(), kAllEnabled);
    EXPECT_FALSE(tmrSolution()->enabled());
}

TEST_F(BoxReplayWindowTest, StopClickEndsBeforeTheNextStepAndKeysStillMove) {
    solutions(room(1, {"", "", "J", "=================="}) + "moves1\r\n3333330\r\n");
    click();
    w->tmrSolution_Timer();
    ASSERT_EQ(w->game().board().man, (Cell{3, 4}));
    // Keys are not blocked during a replay.
    key(Qt::Key_Right);
    drain();
    EXPECT_EQ(w->game().board().man, (Cell{4, 4}));

    click();
    EXPECT_FALSE(replaying());
    EXPECT_EQ(caption(), "Show  Solution");
    EXPECT_EQ(enabled(), kAllEnabled);
    now += 1s;
    w->tmrSolution_Timer();
    EXPECT_EQ(w->game().board().man, (Cell{4, 4})); // stays where the replay left it

    click(); // starts again from the reloaded level
    EXPECT_EQ(w->game().board().man, (Cell{2, 4}));
    w->tmrSolution_Timer();
    EXPECT_EQ(w->game().board().man, (Cell{3, 4}));
}

TEST_F(BoxReplayWindowTest, PauseFollowsTheStepsWholeAnimation) {
    // The first step walks off the ledge and falls; the second walks on.
    solutions(room(1, {"  J", "==="}) + "moves1\r\n330\r\n");
    click();
    w->tmrSolution_Timer();
    ASSERT_TRUE(framesShowing());
    now += 500ms;
    w->tmrSolution_Timer(); // the frames are still being shown: no step
    EXPECT_EQ(w->game().board().man, (Cell{5, 14}));
    drain();
    now += 99ms;
    w->tmrSolution_Timer();
    EXPECT_EQ(w->game().board().man, (Cell{5, 14}));
    now += 1ms;
    w->tmrSolution_Timer();
    EXPECT_EQ(w->game().board().man, (Cell{6, 14}));
}

TEST_F(BoxReplayWindowTest, ShippedSolutionOfTheFirstLevelReachesTheSecond) {
    click();
    ASSERT_TRUE(replaying());
    for (int tick = 0; tick < 2000 && replaying(); ++tick) {
        drain();
        now += 100ms;
        w->tmrSolution_Timer();
    }
    EXPECT_FALSE(replaying());
    EXPECT_EQ(w->game().level(), 2);
    EXPECT_TRUE(prompts.script.asked.empty());
}

TEST_F(BoxReplayWindowTest, ClosingTheWindowEndsTheReplay) {
    solutions(room(1, {"", "", "J", "=================="}) + "moves1\r\n3333330\r\n");
    click();
    w->tmrSolution_Timer();
    w.reset();
    // The game keeps what the replay did; nothing runs any more.
    EXPECT_EQ(module.game.board().man, (Cell{3, 4}));
    QTest::qWait(0);
}

// --- the level editor --------------------------------------------------------------------------------------------

TEST_F(BoxWindowTest, EditorPreviewsPaintsAndSettlesOnStopEdit) {
    openText(room(2, {"", "", "J"}));
    w->BoxGameEditLabel_MouseDown(Qt::LeftButton);
    EXPECT_TRUE(w->editor().active());
    EXPECT_EQ(button("BoxGameEditPicture")->caption(), "Stop Edit");
    for (const char* off : {"BoxGameOpenPicture", "BoxGameSavePicture", "BoxGameChangeLevelPicture",
                            "BoxGameRestartLevelPicture", "BoxGameSolutionPicture"})
        EXPECT_FALSE(button(off)->isEnabled()) << off;
    EXPECT_TRUE(button("BoxGameEditPicture")->isEnabled());

    key(Qt::Key_Right); // keys do nothing in the editor
    EXPECT_EQ(w->game().board().man, (Cell{2, 4}));

    // Pixel (300, 60) is column 10, row 2 (60 / 30 + halfway goes to the even row).
    w->BoxGamePicture_MouseMove(300, 60);
    ASSERT_TRUE(board()->preview());
    EXPECT_EQ(board()->preview()->cell, (Cell{10, 2}));
    EXPECT_EQ(board()->preview()->brush, kEmpty);
    w->BoxGamePicture_MouseDown(Qt::RightButton);
    EXPECT_EQ(w->editor().brush(), kCrate);
    EXPECT_EQ(board()->preview()->brush, kEmpty); // until the cursor enters another cell
    w->BoxGamePicture_MouseMove(290, 50);         // the same cell
    EXPECT_EQ(board()->preview()->brush, kEmpty);
    w->BoxGamePicture_MouseMove(300, 75);
    EXPECT_EQ(board()->preview()->cell, (Cell{10, 3}));
    EXPECT_EQ(board()->preview()->brush, kCrate);
    w->BoxGamePicture_MouseDown(Qt::LeftButton);
    EXPECT_EQ(w->game().board().tile(10, 3), kCrate);
    EXPECT_EQ(board()->board().tile(10, 3), kCrate);

    // The first teleport's brush moves its overlay to the painted cell.
    for (int brush = kCrate; brush < kTeleport1; ++brush)
        w->BoxGamePicture_MouseDown(Qt::RightButton);
    ASSERT_EQ(w->editor().brush(), kTeleport1);
    w->BoxGamePicture_MouseMove(440, 75);
    w->BoxGamePicture_MouseDown(Qt::LeftButton);
    EXPECT_EQ(board()->board().teleport1, (Cell{15, 3}));
    EXPECT_EQ(board()->board().letter(15, 3), 'T');

    // Leaving the editor settles the crate painted in mid-air, frame by frame.
    w->BoxGameEditLabel_MouseDown(Qt::LeftButton);
    EXPECT_FALSE(w->editor().active());
    EXPECT_EQ(button("BoxGameEditPicture")->caption(), "Edit");
    EXPECT_FALSE(board()->preview());
    EXPECT_TRUE(framesShowing());
    drain();
    EXPECT_EQ(board()->board().tile(10, 14), kCrate);
    for (const char* on : {"BoxGameOpenPicture", "BoxGameSavePicture", "BoxGameChangeLevelPicture",
                           "BoxGameRestartLevelPicture", "BoxGameSolutionPicture"})
        EXPECT_TRUE(button(on)->isEnabled()) << on;

    // Outside the editor the mouse does nothing on the board.
    w->BoxGamePicture_MouseMove(30, 30);
    EXPECT_FALSE(board()->preview());
}

TEST_F(BoxWindowTest, WindowOpenedAgainStartsInPlayAtLevelOneKeepingTheCursorCell) {
    w->BoxGameEditLabel_MouseDown(Qt::LeftButton);
    w->BoxGamePicture_MouseMove(100, 200);
    const Cell cursor = w->editor().cursor();
    w->BoxGameChangeLevelLabel_Click(); // refused in the editor
    EXPECT_EQ(w->game().level(), 1);
    w.reset();

    w = makeWindow();
    EXPECT_FALSE(w->editor().active());
    EXPECT_EQ(w->editor().cursor(), cursor);
    EXPECT_EQ(button("BoxGameEditPicture")->caption(), "Edit");
    EXPECT_TRUE(button("BoxGameOpenPicture")->isEnabled());
    EXPECT_EQ(w->game().level(), 1);
}

// What a move does beyond the man's own cell, which a reader follows as the focus, is told as a notice once its
// frames have shown: where a ball pushed came to rest, a grating gone behind him; a plain step tells nothing more.
TEST_F(BoxWindowTest, WhatAMoveDidBeyondTheMansCellIsToldToAReader) {
    const struct {
        const char* what;
        std::vector<std::string> rows;
        std::vector<const char*> heard;
    } cases[] = {
        {"a ball pushed", {"JO   =", "======"}, {"Ball now at row 2 column 6."}},
        {"a grating walked off", {"J    ", ".=   ", "=====", "====="}, {"Grating gone at row 3 column 2."}},
        {"a plain step", {"J    ", "====="}, {}},
    };
    // The player's window is the one in front: a copy of the program in the background tells a reader nothing.
    QApplication::setActiveWindow(w.get());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        openText(room(3, c.rows));
        test_support::runPosted();
        test_support::ReaderEvents told;
        key(Qt::Key_Right);
        drain();
        test_support::runPosted();
        std::vector<std::string> notices;
        for (const auto& e : told.of(QAccessible::ObjectShow))
            if (e.objectName == "readerNotice")
                notices.push_back(e.name.toStdString());
        EXPECT_EQ(notices, std::vector<std::string>(c.heard.begin(), c.heard.end()));
    }
}

} // namespace
} // namespace box_puzzle
