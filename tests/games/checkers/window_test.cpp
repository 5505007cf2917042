// SPDX-License-Identifier: GPL-3.0-or-later
// The checkers window on the offscreen platform: its load and settings, the clicks on the board, the computer's
// move on its worker thread and its step-by-step showing, the commands, the boxes and the board files. A test
// waits for the window's searchFinished signal and calls the step handlers itself; nothing waits on a timer.

#include "games/checkers/checkers_art.h"
#include "games/checkers/checkers_board_file.h"
#include "games/checkers/checkers_settings_store.h"
#include "games/checkers/frm_checkers_main.h"

#include "shell/access/board_cursor.h"
#include "shell/picture_button.h"

#include "platform/atomic_file.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"

#include "tests/support/child.h"
#include "tests/support/event_loop.h"
#include "tests/support/file_dialog_answer.h"
#include "tests/support/file_writes.h"
#include "tests/support/mouse_events.h"
#include "tests/support/other_copy_lock.h"
#include "tests/support/reader.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>

using namespace checkers;
namespace fs = std::filesystem;
using test_support::child;

namespace {

std::string stored(const char* name) {
    return platform::readMachineValue(SettingsKeyPath, name).value_or("<none>").toStdString();
}

class CheckersWindow : public testing::Test {
protected:
    CheckersWindow() {
        // Every test starts without stored settings.
        QFile::remove(platform::settingsFolder() + "/machine.ini");
    }

    // Settings for a quick computer: two plies, the fastest pace.
    void storeQuickSettings(int gametype = 1) {
        CheckersSettings s;
        s.MaxDepth = 2;
        s.MoveSpeed = 100;
        s.GametypeMode = gametype;
        ASSERT_TRUE(SaveCheckersSettings(s));
    }

    void open() {
        w = std::make_unique<frmCheckersMain>(session, rng);
        w->computer().clock = [this] { return now.load(); };
        w->chooseFile = [this](frmCheckersMain::FileDialog which) {
            dialogs.push_back(which);
            return dialogAnswer;
        };
        w->show();
    }

    // Puts a position on the board with `side` to move.
    void setPosition(const PieceList& pieces, int side) {
        w->game().pieces = pieces;
        w->game().undoPieces = pieces;
        w->game().currentPlayer = side;
        w->game().capturePending = false;
        w->RefreshGameInfo();
        w->DrawPieces();
    }

    // The window's controls by their names, as a reader finds them; the many look-ups keep short names here.
    SquareBox* square(int index) const { return child<SquareBox>(w.get(), QString("Shape1_%1").arg(index)); }
    int picture(int index) const { return square(index)->picture(); }
    QLabel* label(const char* name) const { return child<QLabel>(w.get(), name); }
    // What a label of the panels the window keeps hidden shows once it shows.
    QString panelText(const char* name) const { return child<PanelLabel>(w.get(), name)->panelText(); }
    QRadioButton* radio(const char* name) const { return child<QRadioButton>(w.get(), name); }
    QCheckBox* check(const char* name) const { return child<QCheckBox>(w.get(), name); }
    QLineEdit* box(const char* name) const { return child<QLineEdit>(w.get(), name); }
    shell::PictureButton* button(const char* name) const { return child<shell::PictureButton>(w.get(), name); }
    QString statusText() const { return child<QStatusBar>(w.get(), "StatusBar1")->currentMessage(); }
    // The clocks run (once a move was asked for or a board loaded).
    bool clockRunning() const { return child<QTimer>(w.get(), "Timer1")->isActive(); }
    // The displayed square that shows the selection mark, or -1 when none does.
    int marked() const {
        for (int i = 0; i < 100; ++i)
            if (picture(i) == kSelectionMark)
                return i;
        return -1;
    }
    bool selected() const { return marked() >= 0; }

    void click(int index) { QTest::mouseClick(square(index), Qt::LeftButton); }

    // A square as a screen reader meets it: its interface, what it hears, whether it reads as selected.
    QAccessibleInterface* reader(int index) const { return QAccessible::queryAccessibleInterface(square(index)); }
    QString heard(int index) const { return reader(index)->text(QAccessible::Name); }
    bool heardSelected(int index) const { return reader(index)->state().selected; }
    int heardSelectedCount() const {
        int n = 0;
        for (int i = 0; i < 100; ++i)
            n += heardSelected(i);
        return n;
    }
    static bool offersPress(QAccessibleInterface* iface) {
        return iface->actionInterface() &&
               iface->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction());
    }
    // A reader's press on a square, and what the event loop runs after it.
    void readerPress(int index) {
        QAccessibleInterface* iface = reader(index);
        ASSERT_TRUE(offersPress(iface)) << index;
        iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        test_support::runPosted();
    }

    // The board's cursor brought to a square, and Space pressed there.
    void keyPress(int index) {
        QApplication::setActiveWindow(w.get());
        QWidget* board = child(w.get(), "picBoard");
        board->setFocus(Qt::TabFocusReason);
        shell::BoardCursor::of(board)->moveTo({index, 0, 0});
        QTest::keyClick(board, Qt::Key_Space);
    }

    // Saves a board and opens it with Load Board.
    void loadBoard(const PieceList& pieces, int side, bool onePlayer) {
        BoardFile board;
        board.pieces = pieces;
        board.currentPlayer = side;
        board.onePlayer = onePlayer;
        const fs::path file = temp("opened.brd");
        ASSERT_TRUE(SaveBoardFile(file, board));
        dialogAnswer = QString::fromStdString(file.string());
        w->lblLoad_Click();
    }

    // A search-limit box clicked, and the box losing the focus, as the hidden panel's boxes get them.
    static void clickBox(QLineEdit* box) {
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(box, &release);
    }
    static void leaveBox(QLineEdit* box) {
        QFocusEvent out(QEvent::FocusOut);
        QCoreApplication::sendEvent(box, &out);
    }

    // Waits until the window has taken up its computer's search result.
    ::testing::AssertionResult waitForSearch() {
        while (w->computer().searching()) {
            QSignalSpy spy(w.get(), &frmCheckersMain::searchFinished);
            if (!spy.wait(120000))
                return ::testing::AssertionFailure() << "no search result";
        }
        return ::testing::AssertionSuccess();
    }

    // Runs the steps of a move being shown, one pause after the other.
    int showWholeMove() {
        int steps = 0;
        while (w->computer().showing() && steps < 100) {
            w->tmrStep_Timer();
            ++steps;
        }
        return steps;
    }

    std::vector<QString> messages() const {
        std::vector<QString> texts;
        for (const auto& a : prompts.script.asked)
            if (!a.isInput)
                texts.push_back(a.text);
        return texts;
    }

    std::filesystem::path temp(const std::string& name) const {
        return std::filesystem::path(dir.path().toStdString()) / name;
    }

    platform::ScopedPrompts prompts;
    QTemporaryDir dir;
    CheckersSession session;
    platform::Random rng{11};
    std::atomic<std::uint32_t> now{1000};
    std::vector<frmCheckersMain::FileDialog> dialogs;
    QString dialogAnswer;
    std::unique_ptr<frmCheckersMain> w;
};

// ---- load and settings

TEST_F(CheckersWindow, FirstStartTakesTheDefaultsAndStoresThem) {
    open();
    EXPECT_EQ(w->objectName(), "frmCheckersMain");
    EXPECT_EQ(w->windowTitle(), "Checkers");
    EXPECT_EQ(w->settings().Name1, "Attacker");
    EXPECT_EQ(w->settings().Name2, "Nemesis");
    EXPECT_EQ(box("txtDepth")->text(), "5");
    EXPECT_EQ(box("txtThreshold")->text(), "40");
    EXPECT_EQ(box("txtMaxTime")->text(), "0 Sec");
    EXPECT_TRUE(radio("Option1")->isChecked());
    EXPECT_TRUE(radio("optNormal")->isChecked());
    EXPECT_TRUE(check("CheckForce")->isChecked());
    EXPECT_FALSE(check("CheckAutoSwitch")->isChecked());
    EXPECT_FALSE(button("picReverse")->isEnabled());
    EXPECT_EQ(stored("Name 1"), "Attacker");
    EXPECT_EQ(stored("Name 2"), "Nemesis");
    EXPECT_EQ(stored("Move Speed"), "500");
    EXPECT_EQ(stored("Force Move"), "-1");
    EXPECT_EQ(stored("MaxDepth"), "5");
    EXPECT_EQ(stored("Gametype Mode"), "1");

    // The new game: the status and the pieces.
    EXPECT_EQ(label("lblTurn")->text(), "Attacker");
    EXPECT_EQ(panelText("Labels7"), "Attacker Time");
    EXPECT_EQ(label("lblP1Points")->text(), "Attacker - 0");
    EXPECT_EQ(label("lblP2Points")->text(), "Nemesis - 0");
    for (const char* clock : {"lblP1Time", "lblP2Time", "lblTotalTime"})
        EXPECT_EQ(panelText(clock), "0 Min 0.0 Sec") << clock;
    EXPECT_FALSE(clockRunning());
    EXPECT_EQ(picture(61), kPlayer1Man);
    EXPECT_EQ(picture(98), kPlayer1Man);
    EXPECT_EQ(picture(1), kPlayer2Man);
    EXPECT_EQ(picture(38), kPlayer2Man);
    EXPECT_EQ(picture(0), kNoImage);
    EXPECT_EQ(picture(50), kNoImage);
    EXPECT_EQ(square(61)->accessibleName(), "Square 61, column 2, row 7, Attacker man");
    EXPECT_FALSE(w->computer().searching());
}

TEST_F(CheckersWindow, StoredSettingsChooseTheOptions) {
    struct Case {
        int speed, gametype, force, cheat, abp;
        const char* speedOption;
        const char* storedSpeed;
    };
    const Case cases[] = {
        {1000, 2, 0, 1, 1, "optSlow", "1000"},
        {100, 1, -1, 0, 2, "optFast", "100"},
        {750, 1, -1, 0, 0, "optNormal", "500"}, // an unknown speed becomes Normal
    };
    for (const Case& c : cases) {
        CheckersSettings s;
        s.MoveSpeed = c.speed;
        s.GametypeMode = c.gametype;
        s.ForceMove = c.force;
        s.CheatMode = c.cheat;
        s.AlphaBetaPruning = c.abp;
        ASSERT_TRUE(SaveCheckersSettings(s));
        ASSERT_TRUE(platform::writeMachineValue(SettingsKeyPath, "Move Speed", QString::number(c.speed)));
        open();
        EXPECT_TRUE(radio(c.speedOption)->isChecked()) << c.speed;
        EXPECT_EQ(stored("Move Speed"), c.storedSpeed);
        EXPECT_EQ(radio("Option2")->isChecked(), c.gametype == 2);
        EXPECT_EQ(button("picReverse")->isEnabled(), c.gametype == 2);
        EXPECT_EQ(check("CheckForce")->isChecked(), c.force == -1);
        EXPECT_EQ(check("CheckCheat")->checkState(), c.cheat == 1 ? Qt::Checked : Qt::Unchecked);
        EXPECT_EQ(check("CheckABP")->checkState(), c.abp == 1   ? Qt::Checked
                                                   : c.abp == 2 ? Qt::PartiallyChecked
                                                                : Qt::Unchecked);
        w.reset();
    }
}

TEST_F(CheckersWindow, OptionsAndCheckBoxesStoreTheirSettings) {
    open();
    QTest::mouseClick(radio("optFast"), Qt::LeftButton);
    test_support::runPosted();
    EXPECT_EQ(stored("Move Speed"), "100");
    QTest::mouseClick(radio("optSlow"), Qt::LeftButton);
    test_support::runPosted();
    EXPECT_EQ(w->settings().MoveSpeed, 1000);
    QTest::mouseClick(radio("Option2"), Qt::LeftButton);
    test_support::runPosted();
    EXPECT_EQ(stored("Gametype Mode"), "2");
    EXPECT_TRUE(button("picReverse")->isEnabled());
    check("CheckForce")->setChecked(false);
    EXPECT_EQ(stored("Force Move"), "0");
    EXPECT_FALSE(w->ruleOptions().forceMove);
    check("CheckCheat")->setChecked(true);
    EXPECT_EQ(stored("Cheat"), "1");
    EXPECT_TRUE(w->ruleOptions().cheatMode);
    check("CheckABP")->setChecked(true);
    EXPECT_EQ(stored("Alpha Beta Pruning Mode"), "1");
    // A new game reads the settings back, and they are what the controls set.
    w->lblNew_Click();
    EXPECT_EQ(w->settings().MoveSpeed, 1000);
    EXPECT_EQ(w->settings().CheatMode, 1);
}

// The settings file is written whole each time. The load writes it once with every value it set when the file
// does not hold them (a first start, a value brought into range) and not at all when it does; an option writes
// it once with every value. What it holds is what key-by-key writes left there, line for line (a save adds a new key
// where it comes, so the lines may stand in another order).
namespace {

std::vector<std::string> sortedLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    std::sort(lines.begin(), lines.end());
    return lines;
}

} // namespace

TEST_F(CheckersWindow, OpeningWritesTheSettingsFileOnceAtMostAndEachOptionOnce) {
    const fs::path file = (platform::settingsFolder() + "/machine.ini").toStdString();
    struct Case {
        const char* name;
        const char* storedSpeed; // nothing for a first start
        int openWrites;
    };
    const Case cases[] = {{"first start", nullptr, 1}, {"stored settings", "100", 0}, {"speed out of range", "750", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(QString::fromStdString(file.string()));
        if (c.storedSpeed) {
            storeQuickSettings(2);
            ASSERT_TRUE(platform::writeMachineValue(SettingsKeyPath, "Move Speed", c.storedSpeed));
        }
        testsupport::FileWrites writes(file);
        ASSERT_TRUE(writes.watching());
        open();
        EXPECT_EQ(writes.take(), c.openWrites);

        // The file holds every value of the settings the window now holds, and nothing else.
        std::string written;
        ASSERT_TRUE(platform::readWholeFile(file, written));
        QFile::remove(QString::fromStdString(file.string()));
        for (const auto& [name, value] : SettingsToValues(w->settings()))
            ASSERT_TRUE(platform::writeMachineValue(SettingsKeyPath, QString::fromStdString(name),
                                                    QString::fromStdString(value)));
        std::string keyByKey;
        ASSERT_TRUE(platform::readWholeFile(file, keyByKey));
        EXPECT_EQ(sortedLines(written), sortedLines(keyByKey));
        writes.take();

        QTest::mouseClick(radio("optSlow"), Qt::LeftButton);
        test_support::runPosted();
        EXPECT_EQ(writes.take(), 1);
        EXPECT_EQ(stored("Move Speed"), "1000");
        check("CheckCheat")->setChecked(true);
        EXPECT_EQ(writes.take(), 1);
        EXPECT_EQ(LoadCheckersSettings(), w->settings());
        w.reset();
    }
}

// Another copy of the program changes settings while this window is open: an option clicked here writes its own
// value and keeps the other copy's values; a new game reads them.
TEST_F(CheckersWindow, AnOptionKeepsWhatAnotherCopyWroteMeanwhile) {
    storeQuickSettings(2);
    open();
    ASSERT_TRUE(platform::writeMachineValues(SettingsKeyPath, {{"Name 1", "Other"}, {"MaxDepth", "7"}}));
    QTest::mouseClick(radio("optSlow"), Qt::LeftButton);
    test_support::runPosted();
    check("CheckCheat")->setChecked(true);
    EXPECT_EQ(stored("Move Speed"), "1000");
    EXPECT_EQ(stored("Cheat"), "1");
    EXPECT_EQ(stored("Name 1"), "Other");
    EXPECT_EQ(stored("MaxDepth"), "7");
    w->lblNew_Click();
    EXPECT_EQ(w->settings().Name1, "Other");
    EXPECT_EQ(w->settings().MaxDepth, 7);
    EXPECT_EQ(w->settings().MoveSpeed, 1000);
}

// Names an older version (or a hand) wrote into the settings file are shown as a name is kept now: one line of
// printable characters without blanks at its ends, the default name when nothing of it is left. The file keeps them
// as they were, after a new game and an option change too.
TEST_F(CheckersWindow, StoredNamesAreShownAsOneTrimmedLine) {
    const struct {
        const char* what;
        QString stored1, stored2;
        QString name1, name2;
    } cases[] = {
        {"line breaks, tabs, controls and blanks at the ends", "  Ann\nLee ", "\u00a0Bo\tb\u0007\u2029", "Ann Lee",
         "Bo b"},
        {"blank names", "   ", "\u200b\u3000", "Attacker", "Nemesis"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        storeQuickSettings(2);
        ASSERT_TRUE(platform::writeMachineValues(SettingsKeyPath, {{"Name 1", c.stored1}, {"Name 2", c.stored2}}));
        open();
        const auto expectNames = [&](const char* when) {
            SCOPED_TRACE(when);
            EXPECT_EQ(label("lblTurn")->text(), c.name1);
            EXPECT_EQ(panelText("Labels7"), c.name1 + " Time");
            EXPECT_EQ(panelText("Labels8"), c.name2 + " Time");
            EXPECT_EQ(label("lblP2Points")->text(), c.name2 + " - 0");
            EXPECT_TRUE(heard(90).endsWith(", " + c.name1 + " man")) << heard(90).toStdString();
            EXPECT_EQ(stored("Name 1"), c.stored1.toStdString());
            EXPECT_EQ(stored("Name 2"), c.stored2.toStdString());
        };
        expectNames("opened");
        w->lblNew_Click();
        QTest::mouseClick(radio("optSlow"), Qt::LeftButton);
        test_support::runPosted();
        ASSERT_EQ(stored("Move Speed"), "1000");
        expectNames("after a new game and an option change");
        w.reset();
    }
}

TEST_F(CheckersWindow, SettingsTheFileCannotTakeAreReportedOnceAndTheFileKept) {
    // A settings file with a damaged line: the store never rewrites it.
    const QString path = platform::settingsFolder() + "/machine.ini";
    QDir().mkpath(platform::settingsFolder());
    const QByteArray damaged("[Software]\nx=1\n\x01\x02 damaged\n");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(damaged);
    }
    open(); // the first start stores the defaults, and cannot
    QTest::mouseClick(radio("optFast"), Qt::LeftButton);
    test_support::runPosted();
    QTest::mouseClick(radio("Option2"), Qt::LeftButton);
    test_support::runPosted();
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_TRUE(messages()[0].contains("could not be saved"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), damaged);
}

// Another copy keeping the settings file locked past the usual wait: the window opens with the stored settings, and
// the player is told once that they are not kept because another copy holds the file, not that it is damaged.
TEST_F(CheckersWindow, SettingsAnotherCopyKeepsLockedAreReportedAsSuchOnce) {
    storeQuickSettings(2);
    const std::string path = (platform::settingsFolder() + "/machine.ini").toStdString();
    std::string before;
    ASSERT_TRUE(platform::readWholeFile(path, before));
    const test_support::OtherCopyLock other(path);
    ASSERT_TRUE(other.held());
    open();
    EXPECT_EQ(w->settings().MaxDepth, 2);
    QTest::mouseClick(radio("optSlow"), Qt::LeftButton);
    test_support::runPosted();
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_TRUE(messages()[0].contains("Another copy")) << messages()[0].toStdString();
    EXPECT_FALSE(messages()[0].contains("damaged")) << messages()[0].toStdString();
    std::string after;
    ASSERT_TRUE(platform::readWholeFile(path, after));
    EXPECT_EQ(after, before);
}

// ---- move input

TEST_F(CheckersWindow, ClickSelectsMovesAndDeselects) {
    storeQuickSettings(2);
    open();
    click(61);
    EXPECT_TRUE(selected());
    EXPECT_EQ(picture(61), kSelectionMark);
    click(61); // clicked again: deselected
    EXPECT_FALSE(selected());
    EXPECT_EQ(picture(61), kPlayer1Man);

    click(50); // an empty square selects nothing
    click(1);  // nor does the opponent's piece
    EXPECT_FALSE(selected());

    click(61);
    click(41); // refused: the selection stays
    EXPECT_TRUE(selected());
    EXPECT_EQ(picture(61), kSelectionMark);
    EXPECT_TRUE(clockRunning());
    EXPECT_TRUE(clockRunning());
    click(52);
    EXPECT_FALSE(selected());
    EXPECT_EQ(picture(61), kNoImage);
    EXPECT_EQ(picture(52), kPlayer1Man);
    EXPECT_EQ(w->game().currentPlayer, 2);
    EXPECT_EQ(label("lblTurn")->text(), "Nemesis");
    EXPECT_EQ(panelText("lblTurns"), "1");
    EXPECT_FALSE(w->computer().searching()); // two players: nobody computes
}

TEST_F(CheckersWindow, ForceTakingSelectsOnlyPiecesThatCanMove) {
    storeQuickSettings(2);
    open();
    // Player 1's man on 45 can take 34; the man on 98 could step, the one on 90 is blocked by 81 and 72.
    setPosition(PiecesOnSquares({45, 98, 90}, {}, {34, 81, 72, 5}, {}), 1);
    click(98);
    EXPECT_FALSE(selected());
    click(90);
    EXPECT_FALSE(selected());
    click(45);
    EXPECT_TRUE(selected());
    click(45);

    // Without compulsory capture any own piece is selected, and the blocked one's moves are all refused.
    check("CheckForce")->setChecked(false);
    click(90);
    EXPECT_TRUE(selected());
    click(81);
    click(72);
    EXPECT_TRUE(selected());
    EXPECT_EQ(w->game().currentPlayer, 1);
}

TEST_F(CheckersWindow, CaptureSeriesKeepsThePieceSelected) {
    storeQuickSettings(2);
    open();
    setPosition(PiecesOnSquares({74, 98}, {}, {63, 41, 5}, {}), 1);
    click(74);
    click(63); // naming the piece to be taken
    EXPECT_TRUE(w->game().capturePending);
    EXPECT_TRUE(selected());
    EXPECT_EQ(marked(), 52);
    EXPECT_EQ(picture(52), kSelectionMark);
    EXPECT_EQ(picture(63), kNoImage);
    EXPECT_EQ(w->game().currentPlayer, 1);
    click(52); // with Force Taking the series cannot be ended early
    EXPECT_TRUE(w->game().capturePending);
    click(30);
    EXPECT_FALSE(selected());
    EXPECT_EQ(picture(30), kPlayer1Man);
    EXPECT_EQ(picture(41), kNoImage);
    EXPECT_EQ(w->game().currentPlayer, 2);
    EXPECT_EQ(label("lblP1Points")->text(), "Attacker - 19"); // the pieces player 2 no longer has
}

TEST_F(CheckersWindow, EndingASeriesCrownsOnTheFarRowAndPassesTheTurnToTheComputer) {
    CheckersSettings s;
    s.MaxDepth = 2;
    s.MoveSpeed = 100;
    s.ForceMove = 0;
    ASSERT_TRUE(SaveCheckersSettings(s));
    open();
    // The man on 25 takes 14 onto row 1 and could take 12 next; the player ends the series there instead.
    setPosition(PiecesOnSquares({25}, {}, {14, 12, 98}, {}), 1);
    click(25);
    click(3);
    ASSERT_TRUE(w->game().capturePending);
    EXPECT_FALSE(w->game().pieces[1].isKing());
    click(3);
    EXPECT_FALSE(w->game().capturePending);
    EXPECT_TRUE(w->game().pieces[1].isKing());
    EXPECT_EQ(picture(3), kPlayer1King);
    EXPECT_EQ(w->game().currentPlayer, 2);
    EXPECT_TRUE(w->computer().searching());
    ASSERT_TRUE(waitForSearch());
    showWholeMove();
    EXPECT_EQ(w->game().currentPlayer, 1);
}

TEST_F(CheckersWindow, HoverTextNamesTheSquareAndItsPiece) {
    open();
    w->Shape1_MouseMove(1);
    EXPECT_EQ(statusText(), "Index = 1     X = 2     Y = 1     Nemesis Single Piece");
    w->Shape1_MouseMove(50);
    EXPECT_EQ(statusText(), "Index = 50     X = 1     Y = 6");
    QTest::mouseMove(w.get(), QPoint(5, 5));
    EXPECT_EQ(statusText(), "");

    w->Option2_Click();
    w->lblReverse_Click();
    w->Shape1_MouseMove(1);
    EXPECT_EQ(statusText(), "Index = 98     X = 9     Y = 10     Attacker Single Piece");
    // The turned board: piece 1 (square 61) is drawn on box 38.
    EXPECT_EQ(picture(38), kPlayer1Man);
    EXPECT_EQ(picture(61), kPlayer2Man);
    // A click on box 38 selects the piece on square 61.
    click(38);
    EXPECT_EQ(marked(), 38); // the piece on square 61

    w->game().pieces[21].King = -1;
    w->Shape1_MouseMove(99);
    EXPECT_EQ(statusText(), "Index = 0     X = 1     Y = 1");
    w->Shape1_MouseMove(98);
    EXPECT_EQ(statusText(), "Index = 1     X = 2     Y = 1     Nemesis Double Piece");
}

TEST_F(CheckersWindow, CheatModeMovesAnyPieceAnywhereAndKeepsTheTurn) {
    storeQuickSettings(2);
    open();
    check("CheckCheat")->setChecked(true);
    click(1); // the opponent's piece
    ASSERT_TRUE(selected());
    click(72); // onto player 1's piece: it is removed
    EXPECT_EQ(picture(72), kPlayer2Man);
    EXPECT_EQ(picture(1), kNoImage);
    EXPECT_EQ(w->game().currentPlayer, 1);
    EXPECT_EQ(w->game().turnCount, 0);
    EXPECT_EQ(label("lblP2Points")->text(), "Nemesis - 1");
}

// ---- the clocks

TEST_F(CheckersWindow, ClocksRunForTheSideToMoveOnceAMoveWasAsked) {
    storeQuickSettings(2);
    open();
    w->Timer1_Timer();
    EXPECT_EQ(panelText("lblP1Time"), "0 Min 0.0 Sec");
    click(61);
    click(41); // refused, but a move was asked for
    for (int i = 0; i < 600; ++i)
        w->Timer1_Timer();
    EXPECT_EQ(panelText("lblP1Time"), "1 Min 0.0 Sec");
    EXPECT_EQ(panelText("lblTotalTime"), "1 Min 0.0 Sec");
    click(52);
    for (int i = 0; i < 15; ++i)
        w->Timer1_Timer();
    EXPECT_EQ(panelText("lblP2Time"), "0 Min 1.5 Sec");
    EXPECT_EQ(panelText("lblTotalTime"), "1 Min 1.5 Sec");

    // In the one-player game no clock moves while side 2 is to move. The option is selected without its handler,
    // which would start the computer's move.
    {
        const QSignalBlocker quiet(radio("Option1"));
        radio("Option1")->setChecked(true);
        test_support::runPosted();
    }
    const QString before = panelText("lblP2Time");
    const bool searching = w->computer().searching();
    w->Timer1_Timer();
    EXPECT_EQ(panelText("lblP2Time"), before);
    EXPECT_EQ(panelText("lblTotalTime"), "1 Min 1.5 Sec");
    EXPECT_FALSE(searching);
    // A new game stops the clocks.
    w->lblNew_Click();
    EXPECT_FALSE(clockRunning());
    EXPECT_EQ(panelText("lblP1Time"), "0 Min 0.0 Sec");
}

// ---- the computer

TEST_F(CheckersWindow, ComputerThinksOnItsThreadAndShowsItIsBusy) {
    storeQuickSettings();
    open();
    click(61);
    click(52);
    ASSERT_EQ(w->game().currentPlayer, 2);
    ASSERT_TRUE(w->computer().searching());
    EXPECT_EQ(w->cursor().shape(), Qt::WaitCursor);
    EXPECT_FALSE(button("picSkip")->isEnabled());
    EXPECT_EQ(statusText(), "Generating moves...");
    EXPECT_FALSE(w->CheckersComputerMove(2)); // refused while it thinks
    click(1);                                 // the board takes no click meanwhile
    EXPECT_FALSE(selected());

    ASSERT_TRUE(waitForSearch());
    // The piece to move shows the mark during the pause before its move.
    ASSERT_EQ(w->computer().step(), ComputerTurn::Step::PlayMove);
    EXPECT_TRUE(button("picSkip")->isEnabled());
    EXPECT_EQ(statusText(), "");
    EXPECT_EQ(w->cursor().shape(), Qt::WaitCursor);
    int marked = 0;
    for (int i = 0; i < 100; ++i)
        marked += picture(i) == kSelectionMark;
    EXPECT_EQ(marked, 1);
    now = 4260; // 3.26 seconds after the search started
    showWholeMove();
    EXPECT_EQ(w->game().currentPlayer, 1);
    EXPECT_EQ(w->game().turnCount, 2);
    EXPECT_TRUE(statusText().startsWith("Nemesis moved from square ")) << statusText().toStdString();
    EXPECT_TRUE(statusText().endsWith(". Attacker to move.")) << statusText().toStdString();
    EXPECT_EQ(panelText("lblP2Time"), "0 Min 3.3 Sec");
    EXPECT_EQ(w->cursor().shape(), Qt::ArrowCursor);
    EXPECT_NE(panelText("lblMMatrixSize"), "0");
    EXPECT_EQ(panelText("lblPlyDepth"), "2");
    EXPECT_EQ(CountPlayerPieces(w->game().pieces, 2), 20);
    // The board shows what the rules hold.
    for (int i = 0; i < 100; ++i) {
        const SquareInfo s = GetSquareInfo(w->game().pieces, i);
        EXPECT_EQ(picture(i), s.Occupied ? imageFor(s.Owner, s.King) : kNoImage) << i;
    }
}

TEST_F(CheckersWindow, ComputerCaptureSeriesIsShownJumpByJump) {
    storeQuickSettings();
    open();
    // Player 2's man on 23 takes 34 and then 56, landing on 67.
    setPosition(PiecesOnSquares({34, 56, 90}, {}, {23}, {}), 2);
    ASSERT_TRUE(w->CheckersComputerMove(2));
    ASSERT_TRUE(waitForSearch());
    // The piece that moves reads as selected while it shows the mark, and so does each landing square in turn.
    EXPECT_EQ(picture(23), kSelectionMark);
    EXPECT_EQ(heard(23), "Square 23, column 4, row 3, Nemesis man, selected");
    EXPECT_TRUE(heardSelected(23));
    w->tmrStep_Timer(); // the first jump
    EXPECT_EQ(picture(23), kNoImage);
    EXPECT_EQ(picture(34), kNoImage);
    EXPECT_EQ(picture(45), kSelectionMark);
    EXPECT_EQ(picture(56), kPlayer1Man);
    EXPECT_EQ(heard(23), "Square 23, column 4, row 3");
    EXPECT_EQ(heard(34), "Square 34, column 5, row 4");
    EXPECT_EQ(heard(45), "Square 45, column 6, row 5, Nemesis man, selected");
    EXPECT_EQ(heardSelectedCount(), 1);
    ASSERT_TRUE(w->computer().showing());
    w->tmrStep_Timer(); // the second jump
    EXPECT_EQ(picture(45), kNoImage);
    EXPECT_EQ(picture(56), kNoImage);
    EXPECT_EQ(picture(67), kSelectionMark);
    EXPECT_TRUE(heardSelected(67));
    EXPECT_FALSE(heardSelected(45));
    ASSERT_TRUE(w->computer().showing());
    w->tmrStep_Timer(); // the piece stands on its square
    EXPECT_FALSE(w->computer().showing());
    EXPECT_EQ(picture(67), kPlayer2Man);
    EXPECT_EQ(heard(67), "Square 67, column 8, row 7, Nemesis man");
    EXPECT_EQ(heardSelectedCount(), 0);
    EXPECT_EQ(w->game().currentPlayer, 1);
    EXPECT_EQ(label("lblP2Points")->text(), "Nemesis - 19");
    // The status says the move and who is to move, and a reader hears it as the status bar's name.
    const QString said =
        "Nemesis moved from square 23 to square 45, then to square 67, taking 2 pieces. Attacker to move.";
    EXPECT_EQ(statusText(), said);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(child<QStatusBar>(w.get(), "StatusBar1"))->text(QAccessible::Name),
              said);
    // Undo puts back both pieces taken and the one that took them.
    w->lblUndo_Click();
    EXPECT_EQ(picture(23), kPlayer2Man);
    EXPECT_EQ(picture(34), kPlayer1Man);
    EXPECT_EQ(picture(56), kPlayer1Man);
    EXPECT_EQ(picture(67), kNoImage);
}

TEST_F(CheckersWindow, TurningTheBoardFinishesAMoveBeingShown) {
    storeQuickSettings(2);
    open();
    setPosition(PiecesOnSquares({34, 56, 90}, {}, {23}, {}), 2);
    ASSERT_TRUE(w->CheckersComputerMove(2));
    ASSERT_TRUE(waitForSearch());
    w->tmrStep_Timer(); // the first jump is on the board
    ASSERT_TRUE(w->computer().showing());
    w->lblReverse_Click();
    EXPECT_FALSE(w->computer().showing());
    EXPECT_TRUE(session.boardReversed);
    EXPECT_EQ(w->game().currentPlayer, 1);
    for (int i = 0; i < 100; ++i) {
        const SquareInfo s = GetSquareInfo(w->game().pieces, 99 - i);
        EXPECT_EQ(picture(i), s.Occupied ? imageFor(s.Owner, s.King) : kNoImage) << i;
    }
    EXPECT_EQ(picture(99 - 67), kPlayer2Man);
    EXPECT_EQ(w->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(CheckersWindow, GameEndsAreAnnouncedAndANewGameStarts) {
    storeQuickSettings(2);
    open();
    // Two players: player 1 takes player 2's last piece.
    setPosition(PiecesOnSquares({45}, {}, {34}, {}), 1);
    click(45);
    click(23);
    EXPECT_EQ(messages(), (std::vector<QString>{"Attacker wins!"}));
    EXPECT_EQ(w->game().pieces, StartingPieces());
    EXPECT_EQ(panelText("lblTurns"), "0");

    // Player 2 has no move left after player 1's move.
    setPosition(PiecesOnSquares({90, 92, 70, 72}, {}, {81}, {}), 1);
    click(72);
    click(63);
    EXPECT_EQ(messages().back(), "Attacker wins!");
    EXPECT_EQ(w->game().pieces, StartingPieces());

    // One player: the computer takes player 1's last piece.
    w->Option1_Click();
    radio("Option1")->setChecked(true);
    test_support::runPosted();
    setPosition(PiecesOnSquares({45}, {}, {34}, {}), 2);
    ASSERT_TRUE(w->CheckersComputerMove(2));
    ASSERT_TRUE(waitForSearch());
    showWholeMove();
    EXPECT_EQ(messages().back(), "Had enough yet?");
    EXPECT_EQ(w->game().pieces, StartingPieces());

    // The computer has no move: the other side wins at once, and no search starts.
    setPosition(PiecesOnSquares({90, 92}, {}, {81}, {}), 2);
    EXPECT_FALSE(w->CheckersComputerMove(2));
    EXPECT_FALSE(w->computer().searching());
    EXPECT_EQ(messages().back(), "Attacker wins!");
    EXPECT_EQ(w->game().pieces, StartingPieces());
    EXPECT_FALSE(w->computer().showing());
    EXPECT_EQ(w->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(messages().size(), 4u);
}

TEST_F(CheckersWindow, SearchStoppedByItsNodeLimitSaysSoAndStillMoves) {
    storeQuickSettings();
    ASSERT_TRUE(platform::writeMachineValue(SettingsKeyPath, "MaxDepth", "6"));
    open();
    w->computer().nodeLimit = 500;
    w->lblSkip_Click();
    ASSERT_TRUE(waitForSearch());
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_TRUE(messages()[0].startsWith("Out of memory")) << messages()[0].toStdString();
    EXPECT_EQ(prompts.script.asked[0].title, "ERR_7");
    EXPECT_EQ(stored("Memory Limit"), "500");
    showWholeMove();
    EXPECT_EQ(w->game().currentPlayer, 1);
    EXPECT_EQ(w->game().turnCount, 1);
}

TEST_F(CheckersWindow, ANewBoardDropsTheRunningSearch) {
    storeQuickSettings();
    open();
    click(61);
    click(52);
    ASSERT_TRUE(w->computer().searching());
    QSignalSpy spy(w.get(), &frmCheckersMain::searchFinished);
    w->lblNew_Click();
    EXPECT_FALSE(w->computer().searching());
    EXPECT_TRUE(button("picSkip")->isEnabled());
    EXPECT_EQ(w->cursor().shape(), Qt::ArrowCursor);
    ASSERT_TRUE(spy.wait(120000));
    EXPECT_FALSE(w->computer().showing());
    EXPECT_EQ(w->game().pieces, StartingPieces());
    EXPECT_EQ(w->game().currentPlayer, 1);

    // Undo while the computer thinks: it thinks again about the board the undo put back.
    click(61);
    click(52);
    ASSERT_TRUE(w->computer().searching());
    w->lblUndo_Click();
    EXPECT_EQ(w->game().pieces, StartingPieces());
    EXPECT_EQ(w->game().currentPlayer, 2);
    EXPECT_TRUE(w->computer().searching());
    ASSERT_TRUE(waitForSearch());
    showWholeMove();
    EXPECT_EQ(w->game().currentPlayer, 1);
    EXPECT_EQ(CountPlayerPieces(w->game().pieces, 1), 20);
    EXPECT_EQ(w->game().pieces[1].Square, 61); // the undone move stays undone
}

TEST_F(CheckersWindow, ClosingTheWindowStopsItsSearch) {
    storeQuickSettings();
    ASSERT_TRUE(platform::writeMachineValue(SettingsKeyPath, "MaxDepth", "9"));
    open();
    ASSERT_TRUE(w->CheckersComputerMove(1));
    w.reset(); // cancels and collects the worker; nothing reaches the destroyed window
    QCoreApplication::processEvents();
}

TEST_F(CheckersWindow, SkipGoLetsTheComputerPlayAtOnce) {
    storeQuickSettings();
    open();
    QTest::mouseClick(button("picSkip"), Qt::LeftButton);
    EXPECT_EQ(w->game().currentPlayer, 2);
    EXPECT_EQ(label("lblTurn")->text(), "Nemesis");
    ASSERT_TRUE(w->computer().searching());
    ASSERT_TRUE(waitForSearch());
    showWholeMove();
    EXPECT_EQ(w->game().currentPlayer, 1);

    // With two players Skip Go only passes the turn, both ways.
    QTest::mouseClick(radio("Option2"), Qt::LeftButton);
    test_support::runPosted();
    w->lblSkip_Click();
    EXPECT_EQ(w->game().currentPlayer, 2);
    EXPECT_FALSE(w->computer().searching());
    w->lblSkip_Click();
    EXPECT_EQ(w->game().currentPlayer, 1);

    // Choosing "1 Player" while side 2 is to move hands that move to the computer.
    w->lblSkip_Click();
    QTest::mouseClick(radio("Option1"), Qt::LeftButton);
    test_support::runPosted();
    EXPECT_EQ(stored("Gametype Mode"), "1");
    ASSERT_TRUE(w->computer().searching());
    ASSERT_TRUE(waitForSearch());
    showWholeMove();
    EXPECT_EQ(w->game().currentPlayer, 1);
}

TEST_F(CheckersWindow, AutoDebugPressedTwiceOnlyClearsTheFlag) {
    storeQuickSettings();
    open();
    w->lblAutoDebug_Click();
    EXPECT_TRUE(session.autoDebug);
    ASSERT_TRUE(w->computer().searching());
    w->lblAutoDebug_Click();
    EXPECT_FALSE(session.autoDebug);
    EXPECT_TRUE(w->computer().searching()); // the search started by the first press runs on
    ASSERT_TRUE(waitForSearch());
    showWholeMove();
    // Player 1's move was played; with one player the computer now answers for side 2.
    EXPECT_EQ(w->game().turnCount, 1);
    ASSERT_TRUE(w->computer().searching());
    ASSERT_TRUE(waitForSearch());
    showWholeMove();
    EXPECT_EQ(w->game().currentPlayer, 1);
    EXPECT_FALSE(w->computer().searching());
}

TEST_F(CheckersWindow, AutoDebugPlaysOneMoveAfterTheOther) {
    storeQuickSettings();
    open();
    w->lblAutoDebug_Click();
    for (int move = 1; move <= 4; ++move) {
        ASSERT_TRUE(w->computer().searching()) << move;
        ASSERT_TRUE(waitForSearch());
        showWholeMove();
        EXPECT_EQ(w->game().turnCount, move);
    }
    // Once it is off, the computer still answers for side 2 and then leaves the board to player 1.
    w->lblAutoDebug_Click();
    for (int moves = 0; w->computer().searching() && moves < 2; ++moves) {
        ASSERT_TRUE(waitForSearch());
        showWholeMove();
    }
    EXPECT_FALSE(w->computer().searching());
    EXPECT_EQ(w->game().currentPlayer, 1);
}

// While the computer plays both sides there is no turn of a person to pass: Skip Go is not offered, and pressed
// anyway it leaves the move in progress alone. Once the computer leaves side 1 to the player, it is offered again.
TEST_F(CheckersWindow, SkipGoIsNotOfferedWhileTheComputerPlaysBothSides) {
    storeQuickSettings();
    open();
    EXPECT_TRUE(button("picSkip")->isEnabled());
    w->lblAutoDebug_Click();
    for (int move = 1; move <= 3; ++move) {
        SCOPED_TRACE(move);
        ASSERT_TRUE(w->computer().searching());
        EXPECT_FALSE(button("picSkip")->isEnabled());
        ASSERT_TRUE(waitForSearch());
        ASSERT_TRUE(w->computer().showing());
        EXPECT_FALSE(button("picSkip")->isEnabled()); // nor while its move is shown
        w->lblSkip_Click();
        showWholeMove();
        EXPECT_EQ(w->game().turnCount, move);
    }
    EXPECT_TRUE(messages().empty()) << messages().front().toStdString();

    w->lblAutoDebug_Click();
    for (int moves = 0; w->computer().busy() && moves < 2; ++moves) {
        ASSERT_TRUE(waitForSearch());
        showWholeMove();
    }
    ASSERT_EQ(w->game().currentPlayer, 1);
    EXPECT_TRUE(button("picSkip")->isEnabled());
    EXPECT_TRUE(messages().empty()) << messages().front().toStdString();
}

// A command given while the computer plays both sides, as it thinks or while its move is shown, leaves it playing
// on: no message, and move after move on the board the command left.
TEST_F(CheckersWindow, CommandsWhileTheComputerPlaysBothSidesKeepItPlaying) {
    const fs::path sideOne = temp("side1.brd"), sideTwo = temp("side2.brd");
    BoardFile board;
    board.pieces = StartingPieces();
    board.currentPlayer = 1;
    ASSERT_TRUE(SaveBoardFile(sideOne, board));
    board.currentPlayer = 2;
    ASSERT_TRUE(SaveBoardFile(sideTwo, board));
    auto load = [this](const fs::path& file) {
        dialogAnswer = QString::fromStdString(file.string());
        w->lblLoad_Click();
    };

    enum class When { Thinking, Showing };
    const struct {
        const char* command;
        When when;
        std::function<void()> give;
    } cases[] = {
        {"Undo", When::Thinking, [this] { w->lblUndo_Click(); }},
        {"Undo", When::Showing, [this] { w->lblUndo_Click(); }},
        {"New", When::Thinking, [this] { w->lblNew_Click(); }},
        {"New", When::Showing, [this] { w->lblNew_Click(); }},
        {"Load Board, player 1 to move", When::Thinking, [&] { load(sideOne); }},
        {"Load Board, player 1 to move", When::Showing, [&] { load(sideOne); }},
        {"Load Board, player 2 to move", When::Showing, [&] { load(sideTwo); }},
        {"Save Board", When::Showing,
         [this] {
             dialogAnswer = QString::fromStdString(temp("saved.brd").string());
             w->lblSave_Click();
         }},
        {"Reverse Board", When::Showing, [this] { w->lblReverse_Click(); }},
        {"Name Players", When::Thinking, [this] { w->lblChgName_Click(); }},
        {"1 Player", When::Showing, [this] { radio("Option1")->click(); }},
        {"Fast", When::Showing, [this] { radio("optFast")->click(); }},
        {"Force Taking off", When::Thinking, [this] { check("CheckForce")->click(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.command << (c.when == When::Thinking ? " as it thinks" : " as it shows"));
        w.reset();
        session = {};
        prompts.script.asked.clear();
        storeQuickSettings();
        open();
        w->lblAutoDebug_Click();
        ASSERT_TRUE(w->computer().searching());
        if (c.when == When::Showing) {
            ASSERT_TRUE(waitForSearch());
            ASSERT_TRUE(w->computer().showing());
        }
        c.give();
        test_support::runPosted();
        const int before = w->game().turnCount;
        for (int move = 1; move <= 3; ++move) {
            if (!w->computer().busy()) {
                ADD_FAILURE() << "the computer stopped playing before move " << move;
                break;
            }
            ASSERT_TRUE(waitForSearch());
            showWholeMove();
        }
        EXPECT_EQ(w->game().turnCount, before + 3);
        EXPECT_TRUE(messages().empty()) << messages().front().toStdString();
    }
}

// ---- commands

TEST_F(CheckersWindow, AutoSwitchTurnsTheBoardAfterAPause) {
    storeQuickSettings(2);
    open();
    check("CheckAutoSwitch")->setChecked(true);
    click(61);
    click(52);
    EXPECT_EQ(w->computer().step(), ComputerTurn::Step::TurnBoard);
    EXPECT_FALSE(session.boardReversed);
    click(38); // the board takes no click while it is about to turn
    EXPECT_FALSE(selected());
    w->tmrStep_Timer();
    EXPECT_TRUE(session.boardReversed);
    EXPECT_EQ(picture(99 - 52), kPlayer1Man);
    // Player 2 now plays from the bottom of the board.
    click(99 - 30);
    EXPECT_EQ(marked(), 99 - 30);
    click(99 - 41);
    EXPECT_EQ(w->game().currentPlayer, 1);
    w->tmrStep_Timer();
    EXPECT_FALSE(session.boardReversed);
}

// Both names are asked before either is kept: Cancel at either question leaves both as they were, in the window and
// in the settings file, also once the next option change writes the settings and after a restart. A name takes the
// rule of a name (one line of printable characters, trimmed) and is kept whole as UTF-8; a blank one is asked again.
TEST_F(CheckersWindow, NamePlayersKeepsBothNamesOrNeither) {
    const QString blank = "The name is blank. Type a name.";
    const struct {
        const char* what;
        std::vector<std::optional<QString>> typed;
        QString name1, name2;
        std::size_t blanks; // answers asked again
    } cases[] = {
        {"both named", {QString("Ann"), QString("Bob")}, "Ann", "Bob", 0},
        {"Cancel at the first", {std::nullopt}, "Attacker", "Nemesis", 0},
        {"Cancel at the second", {QString("Alice"), std::nullopt}, "Attacker", "Nemesis", 0},
        {"Cancel when the second is asked again",
         {QString("Alice"), QString("  "), std::nullopt},
         "Attacker",
         "Nemesis",
         1},
        {"blank answers, asked again for each player",
         {QString(), QString("\u00a0\u00a0\u00a0"), QString("Ann"), QString(" \t\u3000"), QString("Bob")},
         "Ann",
         "Bob",
         3},
        {"trimmed, one line", {QString("  Ann\tLee "), QString("Bo\r\nb")}, "Ann Lee", "Bo b", 0},
        {"Cyrillic kept as it is",
         {QString("  \u0416\u0430\u043d\u043d\u0430  "), QString("\u0416\u0430\u043d\u043d\u0430 Z")},
         "\u0416\u0430\u043d\u043d\u0430",
         "\u0416\u0430\u043d\u043d\u0430 Z",
         0},
        {"a control character left out", {QString("A\u0007nn"), QString("Bob")}, "Ann", "Bob", 0},
        {"a bracket, and a long name kept whole",
         {QString("Bob][Evil"), QString(40, 'W')},
         "Bob][Evil",
         QString(40, 'W'),
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(platform::settingsFolder() + "/machine.ini");
        open();
        prompts.script.asked.clear();
        prompts.script.inputs.assign(c.typed.begin(), c.typed.end());
        w->lblChgName_Click();
        EXPECT_TRUE(prompts.script.inputs.empty());
        std::size_t blanks = 0;
        for (const auto& a : prompts.script.asked) {
            if (a.isInput) {
                const bool second = a.title == "Player 2";
                EXPECT_EQ(a.title, second ? "Player 2" : "Player 1");
                EXPECT_EQ(a.text, second ? "Enter Player 2 Name" : "Enter Player 1 Name");
            } else {
                EXPECT_EQ(a.text, blank);
                ++blanks;
            }
        }
        EXPECT_EQ(blanks, c.blanks);
        const auto expectNames = [&](const char* when) {
            SCOPED_TRACE(when);
            EXPECT_EQ(label("lblTurn")->text(), c.name1);
            EXPECT_EQ(panelText("Labels8"), c.name2 + " Time");
            EXPECT_EQ(stored("Name 1"), c.name1.toStdString());
            EXPECT_EQ(stored("Name 2"), c.name2.toStdString());
        };
        expectNames("at once");
        QTest::mouseClick(radio("optFast"), Qt::LeftButton);
        test_support::runPosted();
        ASSERT_EQ(stored("Move Speed"), "100");
        expectNames("after an option change");
        w.reset();
        open();
        expectNames("after a restart");
        w.reset();
    }
}

// What each box accepts is the table's (limit_box_test.cpp); here the window's part: Enter or the lost focus
// commits, the setting is stored, a refusal is said and the stored value shown again, the unit comes and goes.
TEST_F(CheckersWindow, SearchLimitBoxesCheckWhatIsTyped) {
    open();
    struct Case {
        const char* typed;
        const char* shown;
        int depth;
        const char* message;
    };
    const Case depthCases[] = {
        {"2.5", "2", 2, nullptr},
        {"7", "7", 7, nullptr},
        {"1", "7", 7, "The maximum ply depth must be greater than 1"},
        {"deep", "7", 7, "The Maximum Ply Depth must be numeric!"},
        {"500", "64", 64, nullptr},
    };
    for (const Case& c : depthCases) {
        prompts.script.asked.clear();
        clickBox(box("txtDepth"));
        box("txtDepth")->setText(c.typed);
        QTest::keyClick(box("txtDepth"), Qt::Key_Return);
        EXPECT_EQ(box("txtDepth")->text(), c.shown) << c.typed;
        EXPECT_EQ(w->settings().MaxDepth, c.depth) << c.typed;
        EXPECT_EQ(stored("MaxDepth"), std::to_string(c.depth)) << c.typed;
        if (c.message)
            EXPECT_EQ(messages(), (std::vector<QString>{c.message})) << c.typed;
        else
            EXPECT_TRUE(messages().empty()) << c.typed;
    }
    box("txtThreshold")->setText("letters");
    leaveBox(box("txtThreshold"));
    EXPECT_EQ(messages().back(), "The Array Upper Bound Error Margin must be numeric");
    EXPECT_EQ(box("txtThreshold")->text(), "40");
    box("txtThreshold")->setText("55");
    leaveBox(box("txtThreshold"));
    EXPECT_EQ(stored("Pruning Threshold"), "55");

    clickBox(box("txtMaxTime"));
    EXPECT_EQ(box("txtMaxTime")->text(), "0");
    box("txtMaxTime")->setText("10");
    QTest::keyClick(box("txtMaxTime"), Qt::Key_Return); // Enter does not commit this box
    EXPECT_EQ(w->settings().MaxThoughtTime, 0);
    leaveBox(box("txtMaxTime"));
    EXPECT_EQ(box("txtMaxTime")->text(), "10 Sec");
    EXPECT_EQ(stored("Max Thought Time"), "10");
    clickBox(box("txtMaxTime"));
    box("txtMaxTime")->setText("soon");
    leaveBox(box("txtMaxTime"));
    EXPECT_EQ(messages().back(), "The Array Upper Bound Error Margin must be numeric");
    EXPECT_EQ(box("txtMaxTime")->text(), "10 Sec");
    // Losing the focus without an edit leaves the value as it is.
    leaveBox(box("txtMaxTime"));
    EXPECT_EQ(box("txtMaxTime")->text(), "10 Sec");
    EXPECT_EQ(w->settings().MaxThoughtTime, 10);
}

// ---- board files

TEST_F(CheckersWindow, SaveBoardWritesTheFileAndAsksBeforeOverwriting) {
    open();
    const fs::path file = temp("start.brd");
    dialogAnswer = QString::fromStdString(file.string());
    QTest::mouseClick(button("picSave"), Qt::LeftButton);
    EXPECT_EQ(dialogs, (std::vector<frmCheckersMain::FileDialog>{frmCheckersMain::FileDialog::Save}));
    std::string bytes;
    ASSERT_TRUE(platform::readWholeFile(file, bytes));
    ASSERT_EQ(bytes.size(), BoardFileSize);
    const std::optional<BoardFile> board = DecodeBoardFile(bytes);
    ASSERT_TRUE(board);
    EXPECT_EQ(board->pieces, StartingPieces());
    EXPECT_EQ(board->currentPlayer, 1);
    EXPECT_TRUE(board->onePlayer);
    EXPECT_EQ(bytes.substr(724), std::string(4, '\xFF'));

    // Saving over it: No leaves the file as it was, Yes writes the new board.
    storeQuickSettings(2);
    w->Option2_Click();
    radio("Option2")->setChecked(true);
    test_support::runPosted();
    click(61);
    click(52);
    prompts.script.answers = {platform::kNo};
    w->lblSave_Click();
    EXPECT_EQ(messages().back(), "start.brd already exists, overwrite?");
    std::string again;
    ASSERT_TRUE(platform::readWholeFile(file, again));
    EXPECT_EQ(again, bytes);
    prompts.script.answers = {platform::kYes};
    w->lblSave_Click();
    ASSERT_TRUE(platform::readWholeFile(file, again));
    EXPECT_EQ(DecodeBoardFile(again)->currentPlayer, 2);
    EXPECT_FALSE(DecodeBoardFile(again)->onePlayer);

    // A link in the place chosen is something there, also one that leads nowhere: asked about as a file is, and
    // No leaves it as it was.
    const fs::path link = temp("gone.brd");
    fs::create_symlink(temp("nowhere.brd"), link);
    dialogAnswer = QString::fromStdString(link.string());
    prompts.script.answers = {platform::kNo};
    w->lblSave_Click();
    EXPECT_EQ(messages().back(), "gone.brd already exists, overwrite?");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_FALSE(fs::exists(temp("nowhere.brd")));

    // A cancelled dialog ends the command quietly.
    const std::size_t asked = prompts.script.asked.size();
    dialogAnswer.clear();
    w->lblSave_Click();
    EXPECT_EQ(prompts.script.asked.size(), asked);
}

TEST_F(CheckersWindow, LoadBoardReplacesTheGameAndRefusesABadFile) {
    storeQuickSettings();
    open();
    // A two-player board with player 2 to move and a king.
    BoardFile board;
    board.pieces = PiecesOnSquares({61, 63}, {12}, {34}, {98});
    board.currentPlayer = 2;
    board.onePlayer = false;
    const fs::path file = temp("two.brd");
    ASSERT_TRUE(SaveBoardFile(file, board));

    // Before any move no question is asked.
    dialogAnswer = QString::fromStdString(file.string());
    w->lblLoad_Click();
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(w->game().pieces, board.pieces);
    EXPECT_EQ(w->game().currentPlayer, 2);
    EXPECT_TRUE(radio("Option2")->isChecked());
    EXPECT_TRUE(button("picReverse")->isEnabled());
    EXPECT_EQ(stored("Gametype Mode"), "2");
    EXPECT_TRUE(clockRunning());
    EXPECT_EQ(picture(12), kPlayer1King);
    EXPECT_EQ(picture(98), kPlayer2King);
    EXPECT_EQ(picture(65), kNoImage);
    EXPECT_EQ(label("lblTurn")->text(), "Nemesis");
    EXPECT_FALSE(w->computer().searching());

    // A damaged file: a clear message, and the game stays as it was.
    const fs::path bad = temp("bad.brd");
    std::string damaged = EncodeBoardFile(board);
    damaged[12] = 99; // piece 1's square no longer matches its column and row
    ASSERT_TRUE(platform::writeFileAtomically(bad, damaged));
    dialogAnswer = QString::fromStdString(bad.string());
    prompts.script.answers = {platform::kYes};
    w->lblLoad_Click();
    ASSERT_EQ(messages().size(), 2u);
    EXPECT_EQ(messages()[0], "Erase current game?");
    EXPECT_TRUE(messages()[1].startsWith("Error: Unable to load bad.brd\nThe board file is damaged"))
        << messages()[1].toStdString();
    EXPECT_EQ(w->game().pieces, board.pieces);

    const fs::path shortFile = temp("short.brd");
    ASSERT_TRUE(platform::writeFileAtomically(shortFile, damaged.substr(0, 100)));
    dialogAnswer = QString::fromStdString(shortFile.string());
    w->lblLoad_Click();
    EXPECT_TRUE(messages().back().startsWith("Error: Unable to load short.brd"));
    EXPECT_EQ(w->game().pieces, board.pieces);

    // A missing file, a No, a cancelled dialog: nothing changes.
    dialogAnswer = QString::fromStdString(temp("gone.brd").string());
    w->lblLoad_Click();
    EXPECT_EQ(messages().back(), "gone.brd does not exist");
    const std::size_t dialogsBefore = dialogs.size();
    prompts.script.answers = {platform::kNo};
    w->lblLoad_Click();
    EXPECT_EQ(dialogs.size(), dialogsBefore);
    dialogAnswer.clear();
    w->lblLoad_Click();
    EXPECT_EQ(w->game().pieces, board.pieces);

    // A one-player board with side 2 to move: the computer plays at once.
    board.onePlayer = true;
    board.pieces = PiecesOnSquares({45, 90}, {}, {34}, {});
    ASSERT_TRUE(SaveBoardFile(file, board));
    dialogAnswer = QString::fromStdString(file.string());
    w->lblLoad_Click();
    EXPECT_TRUE(radio("Option1")->isChecked());
    EXPECT_FALSE(button("picReverse")->isEnabled());
    ASSERT_TRUE(w->computer().searching());
    ASSERT_TRUE(waitForSearch());
    showWholeMove();
    EXPECT_EQ(w->game().pieces[21].Square, 56); // it took the man on 45
    EXPECT_EQ(w->game().currentPlayer, 1);
}

// On a new user's machine the data folder does not exist yet. Save Board opens there with an empty name field, a
// name typed without the ending gets it, and Load Board reads that file back through its own dialog.
TEST_F(CheckersWindow, BoardSavedThroughTheDialogsLoadsBack) {
    QTemporaryDir home;
    const fs::path data = fs::path(home.path().toStdString()) / "new" / "quorrel";
    test_support::ScopedDataRoot root(data);
    frmCheckersMain plain(session, rng); // with the window's own file dialogs
    plain.show();
    const std::size_t asked = prompts.script.asked.size();

    test_support::SeenFileDialog seen;
    test_support::answerFileDialog([&] { plain.lblSave_Click(); }, "myboard", seen);
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.folder.toStdString(), data.string());
    EXPECT_EQ(seen.nameField, QString());
    EXPECT_TRUE(fs::is_regular_file(data / "myboard.brd"));

    seen = {};
    test_support::answerFileDialog([&] { plain.lblLoad_Click(); }, "myboard.brd", seen);
    EXPECT_EQ(seen.folder.toStdString(), data.string());
    EXPECT_TRUE(child<QTimer>(&plain, "Timer1")->isActive()); // a loaded board starts the clocks
    EXPECT_EQ(plain.game().pieces, StartingPieces());
    EXPECT_EQ(prompts.script.asked.size(), asked);
}

TEST_F(CheckersWindow, UndoAndReverseRedrawTheBoard) {
    storeQuickSettings(2);
    open();
    click(61);
    click(52);
    w->lblUndo_Click();
    EXPECT_EQ(picture(61), kPlayer1Man);
    EXPECT_EQ(picture(52), kNoImage);
    EXPECT_EQ(w->game().currentPlayer, 2); // the turn stays where it is

    // Undo in the middle of a capture series ends it and drops the selection.
    setPosition(PiecesOnSquares({74, 98}, {}, {63, 41, 5}, {}), 1);
    click(74);
    click(52);
    ASSERT_TRUE(w->game().capturePending);
    w->lblUndo_Click();
    EXPECT_FALSE(w->game().capturePending);
    EXPECT_FALSE(selected());
    EXPECT_EQ(picture(74), kPlayer1Man);
    EXPECT_EQ(picture(63), kPlayer2Man);

    QTest::mouseClick(button("picReverse"), Qt::LeftButton);
    EXPECT_TRUE(session.boardReversed);
    EXPECT_EQ(picture(99 - 74), kPlayer1Man);
    EXPECT_EQ(picture(74), kNoImage);
    w->lblReverse_Click();
    EXPECT_EQ(picture(74), kPlayer1Man);
}

TEST_F(CheckersWindow, HelpTextsFollowThePointer) {
    open();
    QTest::mouseMove(check("CheckABP"));
    // Hidden controls get no pointer; their texts are read through the same filter.
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), QPointF(2, 2), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(box("txtDepth"), &move);
    EXPECT_EQ(statusText(), "Click to change maximum ply depth");
    QCoreApplication::sendEvent(label("lblP2Time"), &move);
    EXPECT_EQ(statusText(), "Displays time taken for Nemesis this game");
}

// The count's press is its own: a reader's press sends no mouse event.
TEST_F(CheckersWindow, TheMoveCountExplainsItselfOnAClickAndOnAReadersPress) {
    const std::pair<const char*, std::function<void(QLabel*)>> ways[] = {
        {"click", [](QLabel* l) { QTest::mouseClick(l, Qt::LeftButton); }},
        {"press",
         [](QLabel* l) {
             QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(l);
             ASSERT_TRUE(iface && iface->actionInterface());
             ASSERT_TRUE(iface->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
             test_support::MouseEventCount mouse;
             iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
             test_support::runPosted();
             EXPECT_EQ(mouse.events, 0);
         }},
    };
    for (const auto& [way, act] : ways) {
        SCOPED_TRACE(way);
        open();
        child(w.get(), "Frame6")->show(); // the statistics panel the window keeps hidden
        QLabel* count = label("lblMMatrixSize");
        EXPECT_EQ(QAccessible::queryAccessibleInterface(count)->text(QAccessible::Name), "Current Moves, 0");
        act(count);
        EXPECT_EQ(statusText(), "Displays the amount of moves the AI engine has generated so far");
        w.reset();
    }
}

// ---- the end of a game on the board as it stands

// The side to move without a piece or without a move loses, on a board opened as after a move: the message names
// the winner (against the computer, a player without pieces hears "Had enough yet?") and a new game starts in the
// file's game type, without the computer searching a lost board.
TEST_F(CheckersWindow, ABoardOpenedWhereTheSideToMoveHasLostEndsTheGame) {
    const struct {
        const char* name;
        PieceList pieces;
        int side;
        bool onePlayer;
        const char* said; // nothing: the game goes on
    } cases[] = {
        {"two players, player 1's men blocked", PiecesOnSquares({92}, {}, {81, 83, 70, 74}, {}), 1, false,
         "Nemesis wins!"},
        {"two players, player 2's men blocked", PiecesOnSquares({18, 16, 29, 25}, {}, {7}, {}), 2, false,
         "Attacker wins!"},
        {"one player, the player's king blocked", PiecesOnSquares({81}, {90}, {70, 72, 63}, {}), 1, true,
         "Nemesis wins!"},
        {"one player, the computer's king blocked", PiecesOnSquares({29, 27, 36}, {}, {18}, {9}), 2, true,
         "Attacker wins!"},
        {"one player, the computer's men blocked", PiecesOnSquares({18, 16, 29, 25}, {}, {7}, {}), 2, true,
         "Attacker wins!"},
        {"one player, the player without pieces", PiecesOnSquares({}, {}, {34}, {}), 1, true, "Had enough yet?"},
        {"two players, player 1 without pieces", PiecesOnSquares({}, {}, {34}, {}), 1, false, "Nemesis wins!"},
        {"one player, the computer without pieces", PiecesOnSquares({}, {90}, {}, {}), 2, true, "Attacker wins!"},
        {"two players, player 2 without pieces, player 1 to move", PiecesOnSquares({61}, {}, {}, {}), 1, false,
         "Attacker wins!"},
        {"two players, the blocked side not to move", PiecesOnSquares({92}, {}, {81, 83, 70, 74}, {}), 2, false,
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        storeQuickSettings(c.onePlayer ? 2 : 1); // the file's game type is not the one the window opens with
        open();
        prompts.script.asked.clear();
        loadBoard(c.pieces, c.side, c.onePlayer);
        EXPECT_TRUE(radio(c.onePlayer ? "Option1" : "Option2")->isChecked());
        EXPECT_FALSE(w->computer().searching());
        if (!c.said) {
            EXPECT_TRUE(messages().empty());
            EXPECT_EQ(w->game().pieces, c.pieces);
            EXPECT_EQ(w->game().currentPlayer, c.side);
        } else {
            EXPECT_EQ(messages(), (std::vector<QString>{c.said}));
            EXPECT_EQ(w->game().pieces, StartingPieces());
            EXPECT_EQ(w->game().currentPlayer, 1);
            EXPECT_FALSE(clockRunning());
        }
        w.reset();
    }
}

// Every hand-over of the turn checks the side it reaches: after the computer's move, after a player ends a capture
// series, and after Skip Go, in both game types.
TEST_F(CheckersWindow, AHandOverToASideWithoutAMoveEndsTheGame) {
    // The computer must take the man on 45; then the player's man on 90 is blocked by 81 and 72.
    storeQuickSettings(1);
    open();
    setPosition(PiecesOnSquares({90, 45}, {}, {81, 72, 34}, {}), 2);
    ASSERT_TRUE(w->CheckersComputerMove(2));
    ASSERT_TRUE(waitForSearch());
    QString announced;
    prompts.script.whileOpen = [&](const platform::ScriptedPrompts::Asked&) { announced = statusText(); };
    showWholeMove();
    prompts.script.whileOpen = nullptr;
    EXPECT_EQ(messages(), (std::vector<QString>{"Nemesis wins!"}));
    EXPECT_EQ(w->game().pieces, StartingPieces());
    // The move that ended the game is told while the end is announced; the new game has no last move.
    EXPECT_EQ(announced.toStdString(), "Nemesis moved from square 34 to square 56, taking 1 piece.");
    EXPECT_EQ(statusText().toStdString(), "");
    w.reset();

    // Without Force Taking a player ends a series by clicking the capturing piece: 74 takes 63 onto 52 and stops,
    // and player 2's man on 43 is left blocked.
    for (const int gametype : {2, 1}) {
        SCOPED_TRACE(gametype == 2 ? "series, two players" : "series, one player");
        storeQuickSettings(gametype);
        ASSERT_TRUE(platform::writeMachineValue(SettingsKeyPath, "Force Move", "0"));
        open();
        prompts.script.asked.clear();
        setPosition(PiecesOnSquares({74, 54, 61, 65}, {}, {63, 43}, {}), 1);
        click(74);
        click(52);
        ASSERT_TRUE(w->game().capturePending);
        click(52);
        EXPECT_EQ(messages(), (std::vector<QString>{"Attacker wins!"}));
        EXPECT_EQ(w->game().pieces, StartingPieces());
        EXPECT_FALSE(w->computer().searching());
        w.reset();
    }

    // Skip Go passes the turn to a side that cannot move.
    for (const int gametype : {2, 1}) {
        SCOPED_TRACE(gametype == 2 ? "skip, two players" : "skip, one player");
        storeQuickSettings(gametype);
        open();
        prompts.script.asked.clear();
        setPosition(PiecesOnSquares({18, 16, 29, 25}, {}, {7}, {}), 1);
        w->lblSkip_Click();
        EXPECT_EQ(messages(), (std::vector<QString>{"Attacker wins!"}));
        EXPECT_EQ(w->game().pieces, StartingPieces());
        EXPECT_FALSE(w->computer().searching());
        w.reset();
    }
}

// The status tells only what is true now. The computer's move, with who is to move after it, stays until anything
// else changes the game: then it goes, and a board replaced whole takes the square text of the old one with it too.
// Turning the board changes nothing it says. The end of a game by a player's move is announced without it.
TEST_F(CheckersWindow, TheStatusTellsOnlyWhatIsTrueNow) {
    enum class Then { New, PlayersMove, SkipGo, Undo, LoadBoard, NamePlayers, ReverseBoard, PlayerEndsTheGame };
    const struct {
        const char* what;
        Then then;
        bool moveStays;
    } cases[] = {
        {"New", Then::New, false},
        {"a player's move", Then::PlayersMove, false},
        {"Skip Go", Then::SkipGo, false},
        {"Undo", Then::Undo, false},
        {"Load Board", Then::LoadBoard, false},
        {"Name Players", Then::NamePlayers, false},
        {"Reverse Board", Then::ReverseBoard, true},
        {"a player's move that ends the game", Then::PlayerEndsTheGame, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        session = {}; // the board as the last window left it is turned no more
        storeQuickSettings(2);
        open();
        setPosition(StartingPieces(), 2);
        ASSERT_TRUE(w->CheckersComputerMove(2));
        ASSERT_TRUE(waitForSearch());
        showWholeMove();
        const QString told = statusText();
        ASSERT_TRUE(told.startsWith("Nemesis moved from square ")) << told.toStdString();
        ASSERT_TRUE(told.endsWith(". Attacker to move.")) << told.toStdString();
        prompts.script.asked.clear();
        prompts.script.answers = {platform::kYes};
        QString announced = "<no message>";
        switch (c.then) {
        case Then::New:
            w->lblNew_Click();
            break;
        case Then::PlayersMove:
            click(61);
            click(52);
            ASSERT_EQ(w->game().currentPlayer, 2);
            break;
        case Then::SkipGo:
            w->lblSkip_Click();
            ASSERT_EQ(w->game().currentPlayer, 2);
            break;
        case Then::Undo:
            w->lblUndo_Click();
            break;
        case Then::LoadBoard:
            loadBoard(StartingPieces(), 1, false);
            break;
        case Then::NamePlayers:
            prompts.script.inputs = {QString("Ann"), QString("Bob")};
            w->lblChgName_Click();
            ASSERT_EQ(label("lblP1Points")->text(), "Ann - 0");
            break;
        case Then::ReverseBoard:
            w->lblReverse_Click();
            break;
        case Then::PlayerEndsTheGame:
            // Player 1's man on 45 takes player 2's last piece.
            setPosition(PiecesOnSquares({45}, {}, {34}, {}), 1);
            prompts.script.whileOpen = [&](const platform::ScriptedPrompts::Asked&) { announced = statusText(); };
            click(45);
            click(23);
            prompts.script.whileOpen = nullptr;
            EXPECT_EQ(messages(), (std::vector<QString>{"Attacker wins!"}));
            EXPECT_EQ(announced.toStdString(), "");
            break;
        }
        EXPECT_EQ(statusText().toStdString(), c.moveStays ? told.toStdString() : "");
        // A reader's status-bar command reads the same.
        EXPECT_EQ(
            QAccessible::queryAccessibleInterface(child<QStatusBar>(w.get(), "StatusBar1"))->text(QAccessible::Name),
            statusText());
        w.reset();
    }

    // A square's text tells what stands on the square under the mouse: a new board takes it away, New included.
    session = {};
    storeQuickSettings(2);
    open();
    setPosition(PiecesOnSquares({45}, {}, {34, 1}, {}), 1);
    w->Shape1_MouseMove(45);
    ASSERT_EQ(statusText(), "Index = 45     X = 6     Y = 5     Attacker Single Piece");
    w->lblNew_Click();
    EXPECT_EQ(statusText().toStdString(), "");
    w->Shape1_MouseMove(52);
    ASSERT_EQ(statusText(), "Index = 52     X = 3     Y = 6");
    loadBoard(PiecesOnSquares({52}, {}, {1}, {}), 1, false);
    EXPECT_EQ(statusText().toStdString(), "");
}

// Undo puts the pieces back and leaves the turn where it is, so the side to move may find itself on a board where it
// has no move: the game ends then as after any move, whichever side it is and whoever plays it.
TEST_F(CheckersWindow, AnUndoThatLeavesTheSideToMoveWithoutAMoveEndsTheGame) {
    const struct {
        const char* what;
        int gametype; // 2: two players, 1: against the computer
        PieceList pieces;
        int side;
        int from, to; // the move taken back; it freed the other side's pieces
        const char* said;
    } cases[] = {
        {"two players, player 2 blocked again", 2, PiecesOnSquares({18, 16, 29, 25}, {}, {7}, {}), 1, 25, 14,
         "Attacker wins!"},
        {"two players, player 1 blocked again", 2, PiecesOnSquares({92}, {}, {81, 83, 70, 74}, {}), 2, 74, 85,
         "Nemesis wins!"},
        {"against the computer, the computer blocked again", 1, PiecesOnSquares({18, 16, 29, 25}, {}, {7}, {}), 1, 25,
         14, "Attacker wins!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        storeQuickSettings(c.gametype);
        open();
        setPosition(c.pieces, c.side);
        prompts.script.asked.clear();
        click(c.from);
        click(c.to);
        ASSERT_EQ(w->game().currentPlayer, 3 - c.side);
        ASSERT_TRUE(messages().empty());
        w->lblUndo_Click();
        EXPECT_EQ(messages(), (std::vector<QString>{c.said}));
        EXPECT_EQ(w->game().pieces, StartingPieces());
        EXPECT_EQ(w->game().currentPlayer, 1);
        EXPECT_FALSE(w->computer().searching());
        w.reset();
    }
}

// ---- what a screen reader hears

// Each square names its number, column and row (as the status bar gives them on a hover) and its piece. Only the
// dark squares, where pieces stand, are buttons; a light square is text that neither offers a press nor takes a
// click.
TEST_F(CheckersWindow, SquaresNameTheirColumnAndRowAndOnlyDarkOnesAreButtons) {
    storeQuickSettings(2);
    open();
    std::set<QString> names;
    for (int i = 0; i < 100; ++i) {
        SCOPED_TRACE(i);
        const int x = i % 10 + 1, y = i / 10 + 1;
        QAccessibleInterface* iface = reader(i);
        const QString name = iface->text(QAccessible::Name);
        names.insert(name);
        if ((x + y) % 2 == 0) {
            EXPECT_EQ(iface->role(), QAccessible::StaticText);
            EXPECT_EQ(name, QString("Light square, column %1, row %2").arg(x).arg(y));
            EXPECT_FALSE(offersPress(iface));
            EXPECT_FALSE(iface->state().selectable);
        } else {
            EXPECT_EQ(iface->role(), QAccessible::Button);
            EXPECT_TRUE(name.startsWith(QString("Square %1, column %2, row %3").arg(i).arg(x).arg(y)))
                << name.toStdString();
            EXPECT_TRUE(offersPress(iface));
            EXPECT_TRUE(iface->state().selectable);
        }
    }
    EXPECT_EQ(names.size(), 100u) << "two squares read alike";
    EXPECT_EQ(heard(61), "Square 61, column 2, row 7, Attacker man");
    EXPECT_EQ(heard(1), "Square 1, column 2, row 1, Nemesis man");
    EXPECT_EQ(heard(50), "Square 50, column 1, row 6");

    // A light square takes no click, nor a reader's press asked anyway: the piece picked stays picked, no move is
    // asked for and the clocks do not start.
    click(61);
    click(60);
    reader(60)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    test_support::runPosted();
    EXPECT_EQ(marked(), 61);
    EXPECT_FALSE(clockRunning());

    // On the turned board each box reads the square it shows.
    w->lblReverse_Click();
    EXPECT_EQ(heard(38), "Square 61, column 2, row 7, Attacker man, selected");
    EXPECT_EQ(heard(39), "Light square, column 1, row 7");
    EXPECT_EQ(heard(99), "Light square, column 1, row 1");
}

// A piece picked by a click, by a reader's press or by Space on the square the board's cursor stands on reads as
// selected (its state, and its name says so) until it is let go or moved, for both sides' men and kings.
TEST_F(CheckersWindow, APickedPieceReadsSelectedUntilLetGoOrMoved) {
    const struct {
        const char* name;
        PieceList pieces;
        int side;
        int from, to;
        const char* piece;
    } pieces[] = {
        {"player 1's man", PiecesOnSquares({61}, {}, {5}, {}), 1, 61, 52, "Attacker man"},
        {"player 1's king", PiecesOnSquares({}, {61}, {5}, {}), 1, 61, 83, "Attacker king"},
        {"player 2's man", PiecesOnSquares({98}, {}, {34}, {}), 2, 34, 43, "Nemesis man"},
        {"player 2's king", PiecesOnSquares({98}, {}, {}, {34}), 2, 34, 23, "Nemesis king"},
    };
    // The reader's press and the key name their square to the window, as the click does, and send no mouse event.
    const auto noMouse = [](const std::function<void(int)>& press) {
        return [press](int index) {
            test_support::MouseEventCount mouse;
            press(index);
            EXPECT_EQ(mouse.events, 0) << index;
        };
    };
    const std::pair<const char*, std::function<void(int)>> ways[] = {
        {"click", [this](int index) { click(index); }},
        {"reader's press", noMouse([this](int index) { readerPress(index); })},
        {"Space", noMouse([this](int index) { keyPress(index); })},
    };
    storeQuickSettings(2);
    open();
    for (const auto& [way, pick] : ways)
        for (const auto& c : pieces) {
            SCOPED_TRACE(std::string(way) + ", " + c.name);
            setPosition(c.pieces, c.side);
            const QString square = heard(c.from);
            ASSERT_TRUE(square.endsWith(c.piece)) << square.toStdString();
            pick(c.from);
            EXPECT_TRUE(heardSelected(c.from));
            EXPECT_EQ(heard(c.from), square + ", selected");
            EXPECT_EQ(heardSelectedCount(), 1);
            pick(c.from); // let go
            EXPECT_FALSE(heardSelected(c.from));
            EXPECT_EQ(heard(c.from), square);
            pick(c.from);
            pick(c.to); // moved
            EXPECT_EQ(heardSelectedCount(), 0);
            EXPECT_FALSE(heard(c.from).contains(c.piece)) << heard(c.from).toStdString();
            EXPECT_TRUE(heard(c.to).endsWith(c.piece)) << heard(c.to).toStdString();
        }
}

// The events a reader hears while it lives, by the object each is about: "<object name> <event>" a line.
class HeardEvents {
public:
    const std::vector<test_support::ReaderEvents::Event>& events() const { return recording_.events; }
    void clear() { recording_.events.clear(); }
    int count(const QObject* object) const {
        int n = 0;
        for (const auto& e : recording_.events)
            n += e.object == object;
        return n;
    }
    QStringList lines() const {
        QStringList out;
        for (const auto& e : recording_.events)
            out << e.objectName + " " + eventName(e.type);
        return out;
    }

private:
    static QString eventName(QAccessible::Event type) {
        switch (type) {
        case QAccessible::NameChanged:
            return "name";
        case QAccessible::StateChanged:
            return "state";
        case QAccessible::DescriptionChanged:
            return "description";
        case QAccessible::Focus:
            return "focus";
        default:
            return qAccessibleEventString(type);
        }
    }
    test_support::ReaderEvents recording_;
};

// A reader hears what changed and nothing else: picking a piece is its square alone, a move the squares it changed,
// and a second of the clock nothing while the clocks are hidden, and only the clocks that run once they show.
TEST_F(CheckersWindow, AReaderHearsOnlyWhatChanged) {
    storeQuickSettings(1);
    open();
    QApplication::setActiveWindow(w.get());
    test_support::runPosted();
    HeardEvents events;
    // The squares a reader heard of, and whether anything came from a control a reader cannot see.
    auto squaresHeard = [&] {
        std::set<QString> heard;
        for (const auto& e : events.events()) {
            if (e.objectName.startsWith("Shape1_"))
                heard.insert(e.objectName);
            auto* widget = qobject_cast<QWidget*>(e.object.data());
            EXPECT_TRUE(!widget || widget->isVisible()) << e.objectName.toStdString() << " is hidden";
        }
        return heard;
    };
    std::array<int, 100> before{};
    auto remember = [&] {
        for (int i = 0; i < 100; ++i)
            before[static_cast<std::size_t>(i)] = picture(i);
    };
    auto changed = [&] {
        std::set<QString> squares;
        for (int i = 0; i < 100; ++i)
            if (picture(i) != before[static_cast<std::size_t>(i)])
                squares.insert(QString("Shape1_%1").arg(i));
        return squares;
    };

    // The board has the focus, its cursor on the square clicked: the reader hears it come there first.
    click(61);
    EXPECT_EQ(events.lines(), (QStringList{"Shape1_61 focus", "Shape1_61 state", "Shape1_61 name"}));
    events.clear();

    click(52); // the move, and the computer starts thinking
    EXPECT_EQ(squaresHeard(), (std::set<QString>{"Shape1_52", "Shape1_61"}));
    EXPECT_EQ(events.count(square(52)), 2); // the focus come to it, and its name
    EXPECT_EQ(events.count(square(61)), 2); // its name and its selection
    EXPECT_LE(events.events().size(), 10u) << events.lines().join(", ").toStdString();
    events.clear();

    // The computer's reply: the square it marks, and the squares its move changes.
    remember();
    ASSERT_TRUE(waitForSearch());
    showWholeMove();
    const std::set<QString> moved = changed();
    EXPECT_EQ(moved.size(), 2u);
    EXPECT_EQ(squaresHeard(), moved);
    EXPECT_LE(events.events().size(), 14u) << events.lines().join(", ").toStdString();
    events.clear();

    // A second of the clock with the clocks hidden, as the window keeps them.
    for (int tick = 0; tick < 10; ++tick)
        w->Timer1_Timer();
    EXPECT_EQ(events.lines(), QStringList());
    EXPECT_EQ(panelText("lblP1Time"), "0 Min 1.0 Sec");
    // Shown, the clocks read what they hold, and tick for the side to move and the game.
    child(w.get(), "Frame5")->show();
    EXPECT_EQ(label("lblP1Time")->text(), "0 Min 1.0 Sec");
    events.clear();
    for (int tick = 0; tick < 10; ++tick)
        w->Timer1_Timer();
    EXPECT_EQ(events.count(label("lblP1Time")), 10);
    EXPECT_EQ(events.count(label("lblTotalTime")), 10);
    EXPECT_EQ(events.events().size(), 20u) << events.lines().join(", ").toStdString();
    EXPECT_EQ(label("lblTotalTime")->text(), "0 Min 2.0 Sec");
}

// What a reader hears at once, as the notification the window tells: the square picked, by its name with the
// selection (its own name change is not spoken), the square moved to, and the computer's reply with the side to
// move, as the status shows it; a square renamed that has not the focus is not told.
TEST_F(CheckersWindow, AReaderIsToldThePickTheMoveAndTheComputersReply) {
    storeQuickSettings(1);
    open();
    QApplication::setActiveWindow(w.get());
    test_support::runPosted();
    test_support::ReaderEvents told;
    auto notices = [&] {
        test_support::runPosted();
        QStringList out;
        for (const auto& e : told.of(QAccessible::ObjectShow))
            if (e.objectName == "readerNotice")
                out << e.name;
        told.events.clear();
        return out;
    };
    click(61);
    EXPECT_EQ(notices(), QStringList{heard(61) + "."});
    EXPECT_TRUE(heard(61).endsWith(", selected")) << heard(61).toStdString();
    click(52);
    const QStringList moved = notices();
    ASSERT_EQ(moved.size(), 1);
    EXPECT_TRUE(moved[0].startsWith(heard(52) + ".")) << moved[0].toStdString();
    EXPECT_FALSE(moved[0].contains("Square 61")) << "told the square left, which has not the focus";
    ASSERT_TRUE(waitForSearch());
    showWholeMove();
    const QString reply = notices().join(' ');
    EXPECT_TRUE(reply.contains(QRegularExpression("moved from square \\d+ to square \\d+"))) << reply.toStdString();
    EXPECT_TRUE(reply.contains(statusText())) << "the status shows: " << statusText().toStdString();
}

} // namespace

// The window closed while one of its boxes or file dialogs is open (another game chosen meanwhile): when it returns,
// nothing of the window is touched.
TEST_F(CheckersWindow, ClosedWhileABoxOrDialogIsOpenIsNotTouchedAgain) {
    enum class Box { Name1, Name2, SaveDialog, Overwrite, LoadDialog, RefusedFile, DepthMessage };
    const struct {
        Box box;
        const char* name;
        const char* text; // of the box the window closes under; none for a file dialog
    } cases[] = {{Box::Name1, "first name", "Enter Player 1 Name"},
                 {Box::Name2, "second name", "Enter Player 2 Name"},
                 {Box::SaveDialog, "save dialog", nullptr},
                 {Box::Overwrite, "overwrite question", "already exists"},
                 {Box::LoadDialog, "load dialog", nullptr},
                 {Box::RefusedFile, "refused board file", "Unable to load"},
                 {Box::DepthMessage, "ply depth message", "Maximum Ply Depth"}};
    const fs::path existing = temp("there.brd");
    ASSERT_TRUE(platform::writeFileAtomically(existing, "not a board"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        dialogAnswer = QString::fromStdString(existing.string());
        if (!c.text)
            w->chooseFile = [this](frmCheckersMain::FileDialog) {
                const QString answer = dialogAnswer; // read before the window, and this function with it, go
                w.reset();
                return answer;
            };
        prompts.script.asked.clear();
        prompts.script.inputs = {QString("Ann"), QString("Bob")};
        prompts.script.whileOpen = [&](const platform::ScriptedPrompts::Asked& a) {
            if (c.text && a.text.contains(c.text))
                w.reset();
        };
        switch (c.box) {
        case Box::Name1:
        case Box::Name2:
            w->lblChgName_Click();
            break;
        case Box::SaveDialog:
        case Box::Overwrite:
            w->lblSave_Click();
            break;
        case Box::LoadDialog:
        case Box::RefusedFile:
            w->lblLoad_Click();
            break;
        case Box::DepthMessage:
            clickBox(box("txtDepth"));
            box("txtDepth")->setText("deep");
            leaveBox(box("txtDepth"));
            break;
        }
        prompts.script.whileOpen = nullptr;
        EXPECT_EQ(w, nullptr);
    }
}
