// SPDX-License-Identifier: GPL-3.0-or-later
// The gravity blocks window and its two dialogs, driven through the board's mouse and keys and the move timer's
// handler on the offscreen platform.

#include "games/gravity_blocks/frm_gravity_game_over.h"
#include "games/gravity_blocks/frm_gravity_new_game.h"
#include "games/gravity_blocks/frm_gravity_puzzle.h"
#include "games/gravity_blocks/gravity_blocks_art.h"
#include "games/gravity_blocks/gravity_board_view.h"
#include "shell/access/board_cursor.h"

#include "platform/program_folder.h"
#include "platform/wave_player.h"
#include "tests/support/child.h"
#include "tests/support/event_loop.h"
#include "tests/support/mouse_events.h"
#include "tests/support/reader.h"
#include "tests/support/recording_sound.h"
#include "tests/support/repaints.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace gb = gravity_blocks;
using test_support::child;

namespace {

// The board as the engine has it, drawn the way the board draws it.
QImage expectedCanvas(const gb::GravityEngine& e) {
    gb::GravityBoardView view;
    view.resetCanvas(e.boardWidth(), e.boardHeight());
    view.apply(e.paintAll());
    return view.canvas();
}

class GravityWindowTest : public testing::Test {
protected:
    GravityWindowTest() : rng(5), w(rng) {
        test_support::RecordingSound::install(&sounds);
        w.askNewGame = [this](const gb::Settings& current) {
            asked.push_back(current);
            return answer;
        };
        w.showGameOver = [this](const gb::GameSummary& s) { summaries.push_back(s); };
        w.show();
    }
    ~GravityWindowTest() override { platform::WavePlayer::instance().setBackend(nullptr); }

    // A click at the centre of a cell, with its press and release on the board.
    void click(int col, int row, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(board, button, Qt::NoModifier, QPoint(1 + col * 50 + 25, 1 + row * 50 + 25));
    }
    void pressF2() { QTest::keyClick(board, Qt::Key_F2); }
    // Fires the move timer until the move is over; answers how many times it fired.
    int playToTheEnd() {
        int fired = 0;
        while (tmrMove->isActive() && fired < 1000) {
            w.tmrMove_Timer();
            ++fired;
        }
        EXPECT_FALSE(tmrMove->isActive());
        return fired;
    }

    platform::Random rng;
    gb::frmGravityPuzzle w;
    gb::GravityBoardView* board = child<gb::GravityBoardView>(&w, "picBoard");
    // A move plays while its timer runs; clicks and F2 are refused meanwhile.
    const QTimer* tmrMove = child<QTimer>(&w, "tmrMove");
    std::vector<std::filesystem::path> sounds;
    std::vector<gb::Settings> asked;
    std::optional<gb::Settings> answer;
    std::vector<gb::GameSummary> summaries;
};

} // namespace

TEST_F(GravityWindowTest, OpensWithTheDefaultGameOnAPlacedBoard) {
    EXPECT_EQ(w.objectName(), "frmGravityPuzzle");
    EXPECT_EQ(w.windowTitle(), "Gravity Puzzle");
    EXPECT_EQ(w.engine().settings(), gb::kDefaultSettings);
    EXPECT_FALSE(w.engine().gameIsOver());
    EXPECT_FALSE(tmrMove->isActive());
    EXPECT_EQ(board->size(), QSize(750, 500));
    EXPECT_EQ(board->canvas().size(), QSize(748, 498));
    const QSize screen = w.screen()->geometry().size();
    const gb::BoardPlacement place = gb::placeBoard(750, 500, screen.width(), screen.height());
    EXPECT_EQ(board->pos(), QPoint(place.left, place.top));
    EXPECT_EQ(board->canvas(), expectedCanvas(w.engine()));
    EXPECT_EQ(w.focusWidget(), board); // the key-taking control
    EXPECT_FALSE(board->accessibleName().isEmpty());
}

TEST_F(GravityWindowTest, AMovePlaysFromTheTimerAndRefusesClicksAndF2MeanWhile) {
    w.startBoard(4, 2, 2, 4, {1, 2, 0, 2, 0, 2, 1, 2}); // "BC", "AC", "AC", "BC"
    const QImage before = board->canvas();
    click(0, 1);
    ASSERT_TRUE(tmrMove->isActive());
    EXPECT_EQ(tmrMove->interval(), 50);
    // The engine is already at the move's end; the board still shows the start.
    EXPECT_EQ(board->canvas(), before);
    const QImage atEnd = expectedCanvas(w.engine());
    const std::vector<gb::BlockInfo> blocks = w.engine().blocks();

    // A click, the right button, and F2 are all refused while the move plays.
    click(1, 0);
    click(1, 3, Qt::RightButton);
    pressF2();
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(w.engine().removedBlocks().count(), 2);

    // Five fade frames, each 50 ms; the first shows the lightened tile, the last the plain empty grey.
    const QPoint centreOfClicked(26, 50 + 26);
    for (int f = 0; f < 5; ++f) {
        EXPECT_EQ(tmrMove->interval(), 50) << f;
        w.tmrMove_Timer();
        EXPECT_EQ(board->canvas().pixelColor(centreOfClicked), gb::fadeFrames().pixelColor(f * 50 + 26, 0 * 50 + 26))
            << f;
    }
    EXPECT_EQ(board->canvas().pixelColor(centreOfClicked), gb::kEmptyGrey);
    // Three falling passes of 100 ms; the drop sound sounds as the second one starts, where the block lands.
    EXPECT_EQ(tmrMove->interval(), 100);
    EXPECT_TRUE(sounds.empty());
    w.tmrMove_Timer();
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].filename(), "drop.wav");
    EXPECT_EQ(tmrMove->interval(), 100);
    w.tmrMove_Timer();
    w.tmrMove_Timer();
    EXPECT_FALSE(tmrMove->isActive());
    EXPECT_EQ(sounds.size(), 1u);
    EXPECT_EQ(board->canvas(), atEnd);
    EXPECT_EQ(w.engine().blocks().size(), blocks.size());
    EXPECT_TRUE(summaries.empty());
    // A stray timer call after the move does nothing.
    w.tmrMove_Timer();
    EXPECT_EQ(board->canvas(), atEnd);
}

TEST_F(GravityWindowTest, EachStepOfAMoveRepaintsOnlyTheCellsItDrew) {
    // A full board of 15 x 10 in a checkerboard of A and B, where no click finds a group, but for two C at the
    // bottom left: the move fades them, lets columns 0 and 1 fall a cell and closes nothing up.
    std::vector<int> types;
    for (int row = 0; row < 10; ++row)
        for (int col = 0; col < 15; ++col)
            types.push_back(row == 9 && col < 2 ? 2 : (row + col) % 2);
    w.startBoard(3, 2, 15, 10, types);
    // The window as large as the board's place asks: all of the board is on the screen.
    w.resize(w.size().expandedTo(QSize(board->geometry().right() + 1, board->geometry().bottom() + 1)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    test_support::runPosted();
    test_support::PaintRecorder recorder(board);
    click(0, 9);
    // The click brings the keyboard's cursor to the cell: its mark moves before the move's steps begin.
    test_support::runPosted();
    // The two columns' cells, drawn one pixel in from the board's edge.
    const QRegion leftColumns = QRegion(1, 1, 100, 500) & board->rect();
    QRegion wholeMove;
    // Five fades and the falls; the calls after the move's end do nothing.
    for (int step = 0; step < 20; ++step) {
        SCOPED_TRACE(step);
        recorder.painted = QRegion();
        w.tmrMove_Timer();
        test_support::runPosted();
        wholeMove += recorder.painted;
        EXPECT_EQ(recorder.painted - leftColumns, QRegion());
        ASSERT_TRUE(test_support::showsAFullRepaint(board));
    }
    EXPECT_EQ(wholeMove, leftColumns);
}

TEST_F(GravityWindowTest, ClicksThatFindNoGroupDoNothing) {
    w.startBoard(4, 3, 3, 2, {0, 0, 1, 2, 0, 1}); // "AAB", "CAB", minimum 3
    const QImage before = board->canvas();
    click(2, 0); // a group of two under a minimum of three
    click(0, 1); // a lone block
    // Pressed on a group of three, released beyond the board's drawing area.
    QTest::mousePress(board, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QTest::mouseRelease(board, Qt::LeftButton, Qt::NoModifier, QPoint(149 + 5, 10));
    QTest::mouseRelease(board, Qt::LeftButton, Qt::NoModifier, QPoint(-3, 10));
    EXPECT_FALSE(tmrMove->isActive());
    EXPECT_EQ(board->canvas(), before);
    for (const gb::BlockInfo& b : w.engine().blocks()) {
        EXPECT_TRUE(b.Alive);
        EXPECT_FALSE(b.Marked);
    }
}

TEST_F(GravityWindowTest, TheRightButtonPlaysAndAnEmptyCellDoesNothing) {
    w.startBoard(4, 2, 3, 2, {0, 1, 2, 0, 3, 2}); // "ABC", "ADC"
    click(0, 1, Qt::RightButton);
    ASSERT_TRUE(tmrMove->isActive());
    playToTheEnd();
    EXPECT_EQ(w.engine().removedBlocks().count(), 2);
    const QImage after = board->canvas();
    // The closed-up board: "BC.", "DC."; the emptied right column does nothing when clicked.
    click(2, 1);
    EXPECT_FALSE(tmrMove->isActive());
    EXPECT_EQ(board->canvas(), after);
}

TEST_F(GravityWindowTest, TheLastGroupEndsTheGameWithItsSummaryAndOnlyF2IsLeft) {
    w.startBoard(4, 2, 3, 2, {0, 0, 1, 2, 3, 2}); // "AAB", "CDC"
    click(0, 0);
    playToTheEnd();
    ASSERT_EQ(summaries.size(), 1u);
    EXPECT_EQ(summaries[0].totalBlocks, 6);
    EXPECT_EQ(summaries[0].blocksRemoved, 2);
    EXPECT_EQ(summaries[0].blocksLeft, 4);
    EXPECT_EQ(summaries[0].minBlocksToClick, 2);
    EXPECT_EQ(summaries[0].numBlockTypes, 4);
    EXPECT_TRUE(w.engine().gameIsOver());
    const QImage finished = board->canvas();
    for (int col = 0; col < 3; ++col)
        click(col, 1);
    EXPECT_FALSE(tmrMove->isActive());
    EXPECT_EQ(board->canvas(), finished);
    EXPECT_EQ(summaries.size(), 1u);

    // F2 still opens the dialog; its OK starts the chosen game at once.
    answer = gb::Settings{5, 3, 12, 8};
    pressF2();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], (gb::Settings{4, 2, 3, 2}));
    EXPECT_FALSE(w.engine().gameIsOver());
    EXPECT_EQ(w.engine().settings(), *answer);
    EXPECT_EQ(board->size(), QSize(600, 400));
    EXPECT_EQ(board->canvas(), expectedCanvas(w.engine()));
}

// The board's cells as a screen reader finds them: the board's accessible children, nothing else.
std::vector<QAccessibleInterface*> readerCells(QWidget* board) {
    std::vector<QAccessibleInterface*> cells;
    if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(board))
        for (int i = 0; i < iface->childCount(); ++i)
            cells.push_back(iface->child(i));
    return cells;
}

QStringList readerNames(QWidget* board) {
    QStringList names;
    for (QAccessibleInterface* cell : readerCells(board))
        names << (cell ? cell->text(QAccessible::Name) : QString("(none)"));
    return names;
}

using test_support::readerPresses;

// The cells are buttons named by their block, place and group, row by row from the top, each where it is drawn.
TEST_F(GravityWindowTest, TheBoardsCellsAreNamedButtonsForAReader) {
    w.startBoard(6, 3, 3, 2, {0, 0, 1, 5, 0, 4}); // "AAB", "FAE", minimum 3
    EXPECT_EQ(
        readerNames(board),
        QStringList({"Yellow circle, row 1 column 1, group of 3", "Yellow circle, row 1 column 2, group of 3",
                     "Cyan diamond, row 1 column 3, group of 1, too small",
                     "White cross, row 2 column 1, group of 1, too small", "Yellow circle, row 2 column 2, group of 3",
                     "Pink star, row 2 column 3, group of 1, too small"}));
    QAccessibleInterface* boardIface = QAccessible::queryAccessibleInterface(board);
    const std::vector<QAccessibleInterface*> cells = readerCells(board);
    for (int i = 0; i < 6; ++i) {
        QAccessibleInterface* cell = cells[static_cast<std::size_t>(i)];
        EXPECT_EQ(cell->role(), QAccessible::Button);
        EXPECT_EQ(cell->parent(), boardIface);
        EXPECT_EQ(boardIface->indexOfChild(cell), i);
        EXPECT_EQ(cell->rect(), QRect(board->mapToGlobal(QPoint(1 + (i % 3) * 50, 1 + (i / 3) * 50)), QSize(50, 50)));
        EXPECT_EQ(boardIface->childAt(cell->rect().center().x(), cell->rect().center().y()), cell);
    }
    EXPECT_EQ(readerCells(board), cells) << "the same cells each time";
    w.startBoard(4, 2, 2, 2, {2, 3, 3, 3});
    EXPECT_EQ(
        readerNames(board),
        QStringList({"Green triangle, row 1 column 1, group of 1, too small", "Blue square, row 1 column 2, group of 3",
                     "Blue square, row 2 column 1, group of 3", "Blue square, row 2 column 2, group of 3"}));
}

// A board of another size: the cells it no longer has are gone for a reader (a reader is told they were removed,
// and what it still holds of them is invalid, unnamed, shown nowhere and inert), the cells it gains are announced,
// and a cell that comes back is its place again.
TEST_F(GravityWindowTest, CellsThatGoAreGoneForAReaderAndCellsThatComeAreAnnounced) {
    w.startBoard(4, 2, 3, 2, {0, 0, 1, 2, 3, 2});
    const std::vector<QAccessibleInterface*> cells = readerCells(board);
    ASSERT_EQ(cells.size(), 6u);
    test_support::ReaderEvents told;
    w.startBoard(4, 2, 2, 2, {3, 3, 3, 3}); // the third column goes
    EXPECT_EQ(told.of(QAccessible::ObjectDestroyed).size(), 2u) << told.list();
    EXPECT_EQ(told.of(QAccessible::ObjectCreated).size(), 0u) << told.list();
    EXPECT_EQ(readerCells(board).size(), 4u);
    for (QAccessibleInterface* gone : {cells[2], cells[5]}) {
        EXPECT_FALSE(gone->isValid());
        EXPECT_EQ(gone->text(QAccessible::Name), "");
        EXPECT_TRUE(gone->state().invisible);
        EXPECT_EQ(gone->rect(), QRect());
        EXPECT_FALSE(test_support::offersAction(gone, QAccessibleActionInterface::pressAction()));
        test_support::askAction(gone, QAccessibleActionInterface::pressAction());
        test_support::runPosted();
        EXPECT_FALSE(tmrMove->isActive()) << "a cell that is gone was pressed";
    }

    told.events.clear();
    w.startBoard(4, 2, 3, 3, {0, 0, 1, 2, 3, 2, 1, 1, 0}); // the third column comes back, and a third row
    EXPECT_EQ(told.of(QAccessible::ObjectCreated).size(), 5u) << told.list();
    EXPECT_EQ(told.of(QAccessible::ObjectDestroyed).size(), 0u) << told.list();
    EXPECT_TRUE(cells[2]->isValid());
    EXPECT_EQ(cells[2]->text(QAccessible::Name), "Cyan diamond, row 1 column 3, group of 1, too small");
    EXPECT_EQ(readerCells(board)[2], cells[2]);
}

// A reader's press of a cell, and Space on the cell the board's cursor stands on, do what a click on it does, as a
// board clicked by the mouse beside them shows, through the whole move and the game's end; emptied cells read as
// empty. Neither the reader's press nor the key sends a mouse event: each names its cell to the window.
TEST_F(GravityWindowTest, ReaderPressesAndKeysDoWhatClicksDo) {
    platform::Random mouseRng(5), keyedRng(5);
    gb::frmGravityPuzzle mouse(mouseRng), keyed(keyedRng);
    std::vector<gb::GameSummary> mouseSummaries, keyedSummaries;
    mouse.showGameOver = [&](const gb::GameSummary& s) { mouseSummaries.push_back(s); };
    keyed.showGameOver = [&](const gb::GameSummary& s) { keyedSummaries.push_back(s); };
    mouse.show();
    keyed.show();
    auto* mouseBoard = child<gb::GravityBoardView>(&mouse, "picBoard");
    auto* keyedBoard = child<gb::GravityBoardView>(&keyed, "picBoard");
    const std::vector<int> types = {0, 0, 1, 2, 0, 1, 2, 2, 1}; // "AAB", "CAB", "CCB"
    w.startBoard(4, 2, 3, 3, types);
    mouse.startBoard(4, 2, 3, 3, types);
    keyed.startBoard(4, 2, 3, 3, types);
    const auto toTheEnd = [](gb::frmGravityPuzzle& window) {
        while (child<QTimer>(&window, "tmrMove")->isActive())
            window.tmrMove_Timer();
    };
    for (const auto& [col, row] : {std::pair{2, 2}, std::pair{2, 2}, std::pair{0, 0}, std::pair{0, 2}}) {
        SCOPED_TRACE(std::to_string(col) + "," + std::to_string(row));
        {
            test_support::MouseEventCount mouseEvents;
            readerPresses(readerCells(board)[static_cast<std::size_t>(row * 3 + col)]);
            QApplication::setActiveWindow(&keyed);
            keyedBoard->setFocus(Qt::TabFocusReason);
            shell::BoardCursor::of(keyedBoard)->moveTo({col, row, 0});
            QTest::keyClick(keyedBoard, Qt::Key_Space);
            EXPECT_EQ(mouseEvents.events, 0);
        }
        QTest::mouseClick(mouseBoard, Qt::LeftButton, Qt::NoModifier, QPoint(1 + col * 50 + 25, 1 + row * 50 + 25));
        EXPECT_EQ(tmrMove->isActive(), child<QTimer>(&mouse, "tmrMove")->isActive());
        EXPECT_EQ(child<QTimer>(&keyed, "tmrMove")->isActive(), child<QTimer>(&mouse, "tmrMove")->isActive());
        playToTheEnd();
        toTheEnd(mouse);
        toTheEnd(keyed);
        EXPECT_EQ(board->canvas(), mouseBoard->canvas());
        EXPECT_EQ(keyedBoard->canvas(), mouseBoard->canvas());
        EXPECT_EQ(w.engine().removedBlocks().count(), mouse.engine().removedBlocks().count());
        EXPECT_EQ(keyed.engine().removedBlocks().count(), mouse.engine().removedBlocks().count());
        EXPECT_EQ(summaries.size(), mouseSummaries.size());
        EXPECT_EQ(keyedSummaries.size(), mouseSummaries.size());
    }
    EXPECT_EQ(w.engine().removedBlocks().count(), 9);
    EXPECT_EQ(summaries.size(), 1u);
    EXPECT_EQ(readerNames(board).filter("Empty, ").size(), 9);
}

// Pressing every cell, also while a move plays and after the game is over, is safe; a press still queued when the
// window goes does nothing.
TEST_F(GravityWindowTest, ReaderPressesOfEveryCellAreSafe) {
    w.startBoard(4, 2, 3, 2, {0, 0, 1, 2, 3, 2}); // "AAB", "CDC": one group, whose removal ends the game
    for (int round = 0; round < 2; ++round) {
        for (QAccessibleInterface* cell : readerCells(board))
            readerPresses(cell);
        playToTheEnd();
    }
    EXPECT_EQ(summaries.size(), 1u);
    EXPECT_EQ(w.engine().removedBlocks().count(), 2);

    auto other = std::make_unique<gb::frmGravityPuzzle>(rng);
    other->showGameOver = [](const gb::GameSummary&) { ADD_FAILURE() << "no summary for a window that is gone"; };
    other->startBoard(4, 2, 2, 2, {3, 3, 3, 3});
    readerCells(child<gb::GravityBoardView>(other.get(), "picBoard"))
        .front()
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    other.reset();
    test_support::runPosted();
}

TEST_F(GravityWindowTest, ClearingTheBoardReportsNothingLeft) {
    w.startBoard(4, 2, 2, 2, {3, 3, 3, 3});
    click(1, 1);
    playToTheEnd();
    ASSERT_EQ(summaries.size(), 1u);
    EXPECT_EQ(summaries[0].blocksLeft, 0);
    EXPECT_EQ(summaries[0].blocksRemoved, 4);
    QImage grey(board->canvas().size(), QImage::Format_RGB32);
    grey.fill(gb::kEmptyGrey);
    EXPECT_EQ(board->canvas(), grey);
}

// A board with no group to remove ends before any click: the summary comes as the board is shown, and clicks do
// nothing. With 5 x 5, six types and a minimum of 4 most new boards are such.
TEST_F(GravityWindowTest, ANewBoardWithoutAGroupShowsItsSummaryAtOnce) {
    w.startBoard(4, 2, 2, 2, {0, 1, 1, 0}); // "AB", "BA"
    ASSERT_EQ(summaries.size(), 1u);
    EXPECT_EQ(summaries[0].totalBlocks, 4);
    EXPECT_EQ(summaries[0].blocksRemoved, 0);
    EXPECT_EQ(summaries[0].blocksLeft, 4);
    EXPECT_TRUE(w.engine().gameIsOver());
    click(0, 0);
    EXPECT_FALSE(tmrMove->isActive());
    EXPECT_EQ(summaries.size(), 1u);

    answer = gb::Settings{6, 4, 5, 5};
    int over = 0;
    for (int game = 0; game < 20; ++game) {
        summaries.clear();
        pressF2();
        const bool isOver = w.engine().gameIsOver();
        EXPECT_EQ(summaries.size(), isOver ? 1u : 0u) << "game " << game;
        if (isOver) {
            EXPECT_EQ(summaries[0].blocksLeft, 25);
        }
        over += isOver;
    }
    EXPECT_GT(over, 0);
}

// A board over from its fill that is made while the window is hidden (as its first game is) reports once the window
// is shown, and only once; a later board that can be played drops a summary not yet shown.
TEST(GravityWindowDialogs, ABoardWithoutAGroupMadeWhileHiddenReportsWhenShown) {
    platform::Random rng(3);
    gb::frmGravityPuzzle w(rng);
    std::vector<gb::GameSummary> summaries;
    w.showGameOver = [&](const gb::GameSummary& s) { summaries.push_back(s); };
    w.startBoard(4, 3, 2, 2, {0, 0, 1, 1});
    EXPECT_TRUE(summaries.empty());
    w.show();
    EXPECT_TRUE(summaries.empty()); // the window shows first
    QCoreApplication::processEvents();
    ASSERT_EQ(summaries.size(), 1u);
    EXPECT_EQ(summaries[0].minBlocksToClick, 3);
    w.hide();
    w.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(summaries.size(), 1u);

    gb::frmGravityPuzzle other(rng);
    other.showGameOver = [&](const gb::GameSummary& s) { summaries.push_back(s); };
    other.startBoard(4, 3, 2, 2, {0, 0, 1, 1});
    other.startBoard(4, 2, 2, 2, {0, 0, 1, 1});
    other.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(summaries.size(), 1u);
}

TEST_F(GravityWindowTest, CancelledF2KeepsTheGameAndOtherKeysDoNothing) {
    const std::vector<gb::BlockInfo> before = w.engine().blocks();
    const QImage canvas = board->canvas();
    for (Qt::Key k : {Qt::Key_F1, Qt::Key_F3, Qt::Key_Space, Qt::Key_Return})
        QTest::keyClick(board, k);
    EXPECT_TRUE(asked.empty());
    answer.reset();
    pressF2();
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(w.engine().blocks().size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(w.engine().blocks()[i].BlockType, before[i].BlockType);
    EXPECT_EQ(board->canvas(), canvas);
}

TEST_F(GravityWindowTest, WithoutTheSoundFileTheMoveGoesOnSilently) {
    const auto saved = std::make_pair(platform::ProgramFolder::resourceRoot(), platform::ProgramFolder::dataRoot());
    QTemporaryDir empty;
    const std::filesystem::path root = empty.path().toStdString();
    platform::ProgramFolder::setRoots(root / "resources", root / "data");
    w.startBoard(4, 2, 1, 3, {1, 0, 0}); // a block falls two rows onto the floor
    click(0, 2);
    playToTheEnd();
    platform::ProgramFolder::setRoots(saved.first, saved.second);
    EXPECT_TRUE(sounds.empty());
    EXPECT_EQ(board->canvas(), expectedCanvas(w.engine()));
    // With the shipped file the same move is heard.
    w.startBoard(4, 2, 1, 3, {1, 0, 0});
    click(0, 2);
    playToTheEnd();
    EXPECT_EQ(sounds.size(), 1u);
}

// The window's own dialog path: F2 opens the real dialog modally, and its OK starts the chosen game.
TEST(GravityWindowDialogs, F2OpensTheNewGameDialogAndItsOkStartsTheGame) {
    platform::Random rng(9);
    gb::frmGravityPuzzle w(rng);
    w.show();
    bool seen = false;
    QTimer::singleShot(0, [&] {
        gb::frmGravityNewGame* dialog = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<gb::frmGravityNewGame*>(top); d && d->isVisible())
                dialog = d;
        ASSERT_NE(dialog, nullptr);
        seen = true;
        EXPECT_EQ(dialog->windowTitle(), "New game");
        child<QComboBox>(dialog, "cboPuzzleWidth")->setCurrentIndex(0);  // 5
        child<QComboBox>(dialog, "cboPuzzleHeight")->setCurrentIndex(5); // 10
        child<QRadioButton>(dialog, "optNumBlockTypes_2")->click();      // 6
        child<QRadioButton>(dialog, "optMinBlocksToClick_1")->click();   // 3
        QTest::keyClick(dialog, Qt::Key_Return);                         // OK is the default button
    });
    QWidget* board = child(&w, "picBoard");
    QTest::keyClick(board, Qt::Key_F2);
    EXPECT_TRUE(seen);
    EXPECT_EQ(w.engine().settings(), (gb::Settings{6, 3, 5, 10}));
    EXPECT_EQ(board->size(), QSize(250, 500));
}

TEST(GravityWindowDialogs, NewGameDialogShowsTheCurrentGameAndHandsBackTheChoice) {
    gb::frmGravityNewGame d(gb::Settings{5, 3, 12, 8}, nullptr);
    EXPECT_EQ(d.objectName(), "frmGravityNewGame");
    const QComboBox* width = child<QComboBox>(&d, "cboPuzzleWidth");
    const QComboBox* height = child<QComboBox>(&d, "cboPuzzleHeight");
    EXPECT_EQ(width->count(), 11);
    EXPECT_EQ(width->itemText(0), "5");
    EXPECT_EQ(width->itemText(10), "15");
    EXPECT_EQ(height->count(), 6);
    EXPECT_EQ(height->itemText(5), "10");
    EXPECT_EQ(width->currentText(), "12");
    EXPECT_EQ(height->currentText(), "8");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(child<QRadioButton>(&d, QString("optNumBlockTypes_%1").arg(i))->isChecked(), i == 1) << i;
        EXPECT_EQ(child<QRadioButton>(&d, QString("optMinBlocksToClick_%1").arg(i))->isChecked(), i == 1) << i;
    }
    // OK without a change hands back the current game.
    d.cmdOK_Click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.chosen(), (gb::Settings{5, 3, 12, 8}));

    gb::frmGravityNewGame e(gb::Settings{4, 2, 15, 10}, nullptr);
    child<QRadioButton>(&e, "optNumBlockTypes_2")->click();
    child<QRadioButton>(&e, "optMinBlocksToClick_2")->click();
    child<QComboBox>(&e, "cboPuzzleHeight")->setCurrentIndex(0);
    e.cmdCancel_Click();
    EXPECT_EQ(e.result(), QDialog::Rejected);
    e.cmdOK_Click();
    EXPECT_EQ(e.chosen(), (gb::Settings{6, 4, 15, 5}));
}

TEST(GravityWindowDialogs, SummaryBoxShowsTheCountsOrExcellentForAClearedBoard) {
    gb::frmGravityGameOver box(gb::GameSummary{150, 139, 11, 2, 4}, nullptr);
    EXPECT_EQ(box.objectName(), "frmGravityGameOver");
    EXPECT_EQ(box.windowTitle(), "Gravity Blocks");
    const struct {
        const char* name;
        const char* text;
    } rows[] = {{"lblTotalBlocks", "150"},
                {"lblBlocksRemoved", "139"},
                {"lblBlocksLeft", "11"},
                {"lblMinBlocksToClick", "2"},
                {"lblNumBlockTypes", "4"}};
    for (const auto& row : rows)
        EXPECT_EQ(child<QLabel>(&box, row.name)->text(), row.text) << row.name;
    EXPECT_TRUE(child<QLabel>(&box, "lblBlocksLeft")->alignment() & Qt::AlignRight);
    EXPECT_FALSE(child(&box, "picExcellent")->isVisibleTo(&box));

    gb::frmGravityGameOver cleared(gb::GameSummary{150, 150, 0, 2, 4}, nullptr);
    const QWidget* excellent = child(&cleared, "picExcellent");
    EXPECT_TRUE(excellent->isVisibleTo(&cleared));
    EXPECT_EQ(excellent->geometry(), child(&cleared, "fraSummary")->geometry());
    cleared.cmdOK_Click();
    EXPECT_FALSE(excellent->isVisibleTo(&cleared));
    EXPECT_EQ(cleared.result(), QDialog::Accepted);

    // Esc closes it as OK does.
    gb::frmGravityGameOver esc(gb::GameSummary{25, 20, 5, 3, 5}, nullptr);
    esc.show();
    QTest::keyClick(&esc, Qt::Key_Escape);
    EXPECT_FALSE(esc.isVisible());
}

TEST_F(GravityWindowTest, ClosingTheWindowDuringAMoveDropsTheRestOfIt) {
    w.startBoard(4, 2, 2, 2, {3, 3, 3, 3}); // the move would clear the board and end the game
    click(0, 0);
    ASSERT_TRUE(tmrMove->isActive());
    w.close();
    EXPECT_FALSE(tmrMove->isActive());
    w.tmrMove_Timer();
    EXPECT_TRUE(summaries.empty());
}

// The launcher closes the window through its MDI frame.
TEST(GravityWindowDialogs, ClosingTheMdiFrameClosesTheWindowAndItsMove) {
    QMdiArea area;
    platform::Random rng(2);
    auto* w = new gb::frmGravityPuzzle(rng);
    QMdiSubWindow* sub = area.addSubWindow(w, Qt::FramelessWindowHint);
    std::vector<gb::GameSummary> summaries;
    w->showGameOver = [&](const gb::GameSummary& s) { summaries.push_back(s); };
    area.show();
    sub->showMaximized();
    w->startBoard(4, 2, 2, 2, {3, 3, 3, 3});
    const QTimer* tmrMove = child<QTimer>(w, "tmrMove");
    QTest::mouseClick(child(w, "picBoard"), Qt::LeftButton, Qt::NoModifier, QPoint(26, 26));
    ASSERT_TRUE(tmrMove->isActive());
    sub->close();
    EXPECT_FALSE(tmrMove->isActive());
    EXPECT_TRUE(summaries.empty());
}
