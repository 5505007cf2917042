// SPDX-License-Identifier: GPL-3.0-or-later
// The chess window on the offscreen platform: options and commands, the board under the mouse, the computer's
// moves from the timer (on a worker thread), board files through scripted dialogs, and the board picture.

#include "chess_fixture.h"

#include "games/chess/chess_ai.h"
#include "games/chess/chess_board_view.h"
#include "games/chess/frm_chess3_offline.h"

#include "shell/access/board_cursor.h"
#include "shell/picture_button.h"

#include "platform/prompts.h"

#include "tests/support/child.h"
#include "tests/support/event_loop.h"
#include "tests/support/file_dialog_answer.h"
#include "tests/support/mouse_events.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <memory>
#include <string_view>

using namespace chess;
using chess_test::mirrored;
using test_support::child;

namespace {

class ChessWindowTest : public testing::Test {
protected:
    ChessWindowTest() {
        w = std::make_unique<frmChess3Offline>();
        w->seedSource = [] { return 5; };
        w->chooseFile = [this](frmChess3Offline::FileDialog which) {
            dialogs.push_back(which);
            return nextFile;
        };
        w->show();
    }
    // The window's parts, found by name.
    const platform::GameTimer* timer() const { return child<platform::GameTimer>(w.get(), "Timer1"); }
    ChessBoardView* board() const { return child<ChessBoardView>(w.get(), "picFrontBuffer"); }
    QString status() const { return child<QLabel>(w.get(), "lblStatus")->text(); }
    // The status as its lines, and as a screen reader's status-bar command reads it (the label's accessible name).
    std::vector<std::string> statusLines() const {
        std::vector<std::string> lines;
        for (const QString& line : status().split('\n'))
            lines.push_back(line.toStdString());
        return lines;
    }
    QString statusHeard() const {
        return QAccessible::queryAccessibleInterface(child<QLabel>(w.get(), "lblStatus"))->text(QAccessible::Name);
    }
    QRadioButton* option(const char* name) const { return child<QRadioButton>(w.get(), name); }
    // The computer's level `level`, 0 (Very Easy) to 3.
    QRadioButton* levelOption(int level) const {
        static const char* const names[] = {"optWoodPusher", "optMarkI", "optMarkII", "optMarkIII"};
        return option(names[level]);
    }
    // The computer thinks while the board shows the busy pointer.
    bool thinking() const { return board()->cursor().shape() == Qt::BusyCursor; }
    void press(int x, int y) { w->picFrontBuffer_MouseDown(Qt::LeftButton, x * 48 + 10, y * 48 + 10); }
    void move(int x1, int y1, int x2, int y2) {
        press(x1, y1);
        press(x2, y2);
    }
    QString file(const char* name) const { return dir.filePath(name); }
    void writeFile(const QString& path, const std::string& text) {
        std::ofstream(path.toStdString(), std::ios::binary) << text;
    }
    std::string niText(const std::string& mode, const std::string& side, const Board& b) {
        std::string t = mode + "\r\n" + side + "\r\n";
        for (int x = 0; x < 8; ++x)
            for (int y = 0; y < 8; ++y)
                t += std::to_string(b(x, y)) + "\r\n";
        return t;
    }

    platform::ScopedPrompts prompts;
    QTemporaryDir dir;
    QString nextFile;
    std::vector<frmChess3Offline::FileDialog> dialogs;
    std::unique_ptr<frmChess3Offline> w;
};

TEST_F(ChessWindowTest, FreshWindow) {
    EXPECT_EQ(w->objectName(), "frmChess3Offline");
    EXPECT_EQ(w->windowTitle(), "Chess");
    EXPECT_EQ(status(), "No Game Currently in Session");
    EXPECT_TRUE(option("optPvsP")->isChecked());
    EXPECT_TRUE(option("optPvsP")->isEnabled());
    EXPECT_TRUE(option("optPvsC")->isEnabled());
    EXPECT_TRUE(levelOption(0)->isChecked());
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(levelOption(i)->isEnabled());
    EXPECT_EQ(levelOption(3)->text(), "Difficulty ");
    EXPECT_FALSE(timer()->enabled()) << "no timer runs while nobody waits for the computer";
    const std::pair<const char*, const char*> buttons[] = {{"picNew", "New"},         {"picLoadGame", "Load Game"},
                                                           {"picEdit", "Edit Board"}, {"picSave", "Save"},
                                                           {"picGiveUp", "Give Up"},  {"picMode", "Mode"}};
    for (const auto& [name, caption] : buttons) {
        auto* button = child<shell::PictureButton>(w.get(), name);
        ASSERT_NE(button, nullptr) << name;
        EXPECT_EQ(button->caption(), caption);
        EXPECT_EQ(button->accessibleName(), caption);
    }
    EXPECT_EQ(board()->size(), QSize(388, 388));

    w->picFrontBuffer_MouseMove(0, 0);
    EXPECT_EQ(status(), "Rookwell Mark III\n\nEmpty at A:1");
}

TEST_F(ChessWindowTest, NewAgainstTheComputerLocksTheOptions) {
    option("optPvsC")->click();
    test_support::runPosted();
    EXPECT_TRUE(levelOption(2)->isEnabled());
    levelOption(2)->click();
    test_support::runPosted();
    w->lblNew_Click();
    EXPECT_EQ(w->game().AILevel, 2);
    EXPECT_EQ(w->game().GameMode, kModePC);
    EXPECT_EQ(w->game().ChessBoard, Board::startPosition());
    EXPECT_EQ(w->game().PlayerTurn, kWhiteTurn);
    EXPECT_FALSE(option("optPvsP")->isEnabled());
    EXPECT_TRUE(option("optPvsC")->isEnabled());
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(levelOption(i)->isEnabled());
    EXPECT_TRUE(timer()->enabled());
    // A click on Player Vs Player disables the levels again and changes nothing else.
    option("optPvsP")->setEnabled(true);
    option("optPvsP")->click();
    test_support::runPosted();
    EXPECT_EQ(w->game().GameMode, kModePC);
}

TEST_F(ChessWindowTest, ComputerAnswersWhiteOnTheTimer) {
    option("optPvsC")->click();
    test_support::runPosted();
    levelOption(3)->click();
    test_support::runPosted();
    w->lblNew_Click();
    // White to move: the timer does not ask the computer.
    w->Timer1_Timer();
    EXPECT_FALSE(thinking());
    move(4, 6, 4, 4);
    EXPECT_EQ(w->game().PlayerTurn, kBlackTurn);
    w->Timer1_Timer();
    EXPECT_TRUE(thinking());
    EXPECT_EQ(board()->cursor().shape(), Qt::BusyCursor);
    // A second tick while it thinks starts nothing.
    w->Timer1_Timer();
    w->finishComputerMove();
    EXPECT_FALSE(thinking());
    EXPECT_EQ(w->game().PlayerTurn, kWhiteTurn);
    EXPECT_EQ(std::count(w->game().MoveLog.begin(), w->game().MoveLog.end(), '\n'), 2);
    EXPECT_EQ(board()->board(), w->game().ChessBoard);
}

TEST_F(ChessWindowTest, MediumShowsThatItThinks) {
    option("optPvsC")->click();
    test_support::runPosted();
    levelOption(2)->click();
    test_support::runPosted();
    w->lblNew_Click();
    move(0, 6, 0, 5);
    w->Timer1_Timer();
    EXPECT_EQ(status(), "Rookwell thinking...");
    // A mouse move while it thinks does not hide that it thinks.
    w->picFrontBuffer_MouseMove(0, 0);
    EXPECT_EQ(status(), "Rookwell thinking...");
    w->finishComputerMove();
    EXPECT_EQ(w->game().PlayerTurn, kWhiteTurn);
    // Once it has chosen, the status says whose move it is and what it played.
    EXPECT_TRUE(status().startsWith("Offline Playing CPU Mode\nWaiting for White\nCPU moved "))
        << status().toStdString();
}

TEST_F(ChessWindowTest, AMoveForAChangedPositionIsNotMade) {
    option("optPvsC")->click();
    test_support::runPosted();
    w->lblNew_Click();
    move(4, 6, 4, 4);
    w->Timer1_Timer();
    ASSERT_TRUE(thinking());
    // New cancels the search.
    w->lblNew_Click();
    EXPECT_FALSE(thinking());
    w->finishComputerMove();
    EXPECT_EQ(w->game().ChessBoard, Board::startPosition());

    // Black moved by hand while the computer thought: its move is dropped.
    move(4, 6, 4, 4);
    w->Timer1_Timer();
    ASSERT_TRUE(thinking());
    move(3, 1, 3, 3);
    w->finishComputerMove();
    EXPECT_EQ(w->game().PlayerTurn, kWhiteTurn);
    EXPECT_EQ(w->game().ChessBoard(3, 3), 6);
}

TEST_F(ChessWindowTest, MouseOnTheBoard) {
    w->lblNew_Click();
    w->picFrontBuffer_MouseDown(Qt::RightButton, 4 * 48, 6 * 48);
    EXPECT_FALSE(w->game().PieceSelected);
    w->picFrontBuffer_MouseDown(Qt::LeftButton, 4 * 48, 6 * 48);
    EXPECT_TRUE(w->game().PieceSelected);
    w->picFrontBuffer_MouseMove(4 * 48, 4 * 48);
    EXPECT_EQ(status(), "Offline Two Player Mode\nWaiting for White\nPawn at E:7 To E:5 (Empty)\n~Move Legal~");
    EXPECT_EQ(board()->toolTip(), "[Legal] Pawn at E:7 To E:5 (Empty)");
    w->picFrontBuffer_MouseDown(Qt::LeftButton, 4 * 48, 4 * 48);
    EXPECT_EQ(w->game().ChessBoard(4, 4), 16);
    EXPECT_EQ(board()->board(), w->game().ChessBoard);
}

TEST_F(ChessWindowTest, EndOfGameQuestion) {
    w->lblNew_Click();
    Board b;
    b(4, 0) = kKing;
    b(4, 7) = kRook + kWhite;
    b(7, 7) = kKing + kWhite;
    w->game().ChessBoard = b;
    prompts.script.answers = {platform::kNo};
    move(4, 7, 4, 0);
    ASSERT_EQ(prompts.script.asked.size(), 1u);
    EXPECT_EQ(prompts.script.asked[0].text, "White Win. Black Lose. Play again?");
    EXPECT_EQ(prompts.script.asked[0].title, "Tarq Rookwell Mark III");
    EXPECT_EQ(prompts.script.asked[0].style, platform::kYesNo | platform::kQuestion);
    EXPECT_EQ(w->game().PlayerTurn, kNoGame);
    EXPECT_EQ(w->game().GameMode, "");
    // The options stay as New left them.
    EXPECT_FALSE(option("optPvsC")->isEnabled());

    w->lblNew_Click();
    w->game().ChessBoard = b;
    prompts.script.answers = {platform::kYes};
    move(4, 7, 4, 0);
    EXPECT_EQ(w->game().ChessBoard, Board::startPosition());
    EXPECT_EQ(w->game().GameMode, kModePP);
}

TEST_F(ChessWindowTest, GiveUpTable) {
    struct Case {
        const char* mode;
        int turn;
        bool asks;
        bool pvpSelected;
        bool levelsEnabled;
    };
    for (const Case& c : {Case{kModePP, kBlackTurn, true, true, false}, Case{kModePP, kWhiteTurn, true, false, true},
                          Case{kModePC, kWhiteTurn, true, false, true}, Case{kModePC, kBlackTurn, true, false, true},
                          Case{kModeEdit, kWhiteTurn, false, false, false}}) {
        SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.turn));
        (std::string(c.mode) == kModePC ? option("optPvsC") : option("optPvsP"))->click();
        test_support::runPosted();
        w->lblNew_Click();
        w->game().GameMode = c.mode;
        w->game().PlayerTurn = c.turn;
        prompts.script.asked.clear();
        prompts.script.answers = {platform::kNo};
        w->lblGiveUp_Click();
        EXPECT_EQ(prompts.script.asked.size(), c.asks ? 1u : 0u);
        EXPECT_EQ(w->game().GameMode, c.mode) << "No changes nothing";
        if (!c.asks)
            continue;
        prompts.script.answers = {platform::kYes};
        w->lblGiveUp_Click();
        EXPECT_EQ(w->game().GameMode, "");
        EXPECT_EQ(w->game().PlayerTurn, kNoGame);
        EXPECT_EQ(w->game().ChessBoard, Board{});
        EXPECT_TRUE(option("optPvsP")->isEnabled());
        EXPECT_TRUE(option("optPvsC")->isEnabled());
        if (std::string(c.mode) == kModePP) {
            EXPECT_EQ(option("optPvsP")->isChecked(), c.pvpSelected);
        }
        EXPECT_EQ(levelOption(0)->isEnabled(), c.levelsEnabled);
    }
}

TEST_F(ChessWindowTest, SaveThenLoadAndEdit) {
    w->lblNew_Click();
    nextFile = file("game.Nif");
    w->lblSave_Click();
    std::string saved;
    {
        std::ifstream in(nextFile.toStdString(), std::ios::binary);
        saved.assign(std::istreambuf_iterator<char>(in), {});
    }
    EXPECT_TRUE(saved.starts_with("OfflinePP\r\n1\r\n1\r\n6\r\n0\r\n0\r\n0\r\n0\r\n16\r\n11\r\n"));

    // While a game is on, neither command opens its dialog.
    dialogs.clear();
    w->lblLoadGame_Click();
    w->lblEdit_Click();
    EXPECT_TRUE(dialogs.empty());

    // Edit Board takes the position in "EditMode".
    w->game().ClearChessGame();
    w->lblEdit_Click();
    EXPECT_EQ(w->game().GameMode, kModeEdit);
    EXPECT_EQ(w->game().ChessBoard, Board::startPosition());
    EXPECT_FALSE(timer()->enabled());
    w->picFrontBuffer_MouseMove(0, 0);
    EXPECT_TRUE(status().startsWith("Board Editing Mode\n"));

    // Load Game of a game against the computer with white to move: the computer moves for white at once.
    w->game().ClearChessGame();
    nextFile = file("white.nif");
    writeFile(nextFile, niText("OfflinePC", "1", Board::startPosition()));
    w->lblLoadGame_Click();
    EXPECT_EQ(w->game().GameMode, kModePC);
    ASSERT_TRUE(thinking());
    w->finishComputerMove();
    EXPECT_EQ(w->game().PlayerTurn, kBlackTurn);
    EXPECT_TRUE(timer()->enabled());
    EXPECT_TRUE(prompts.script.asked.empty());
}

TEST_F(ChessWindowTest, LoadedModesComputerBothSidesAndMovesWithoutRules) {
    // "OfflineCC": the computer plays both sides, one move per tick.
    w->game().ClearChessGame();
    nextFile = file("cc.Nif");
    writeFile(nextFile, niText("OfflineCC", "0", Board::startPosition()));
    w->lblLoadGame_Click();
    w->finishComputerMove();
    EXPECT_EQ(w->game().PlayerTurn, kWhiteTurn);
    for (int tick = 0; tick < 4; ++tick) {
        const int before = w->game().PlayerTurn;
        w->Timer1_Timer();
        w->finishComputerMove();
        EXPECT_NE(w->game().PlayerTurn, before) << tick;
    }
    w->picFrontBuffer_MouseMove(0, 0);
    EXPECT_TRUE(status().startsWith("CPU vs CPU Mode\n"));

    // "EditGame": a move by hand onto the own side is made, and the computer does not play.
    w->game().ClearChessGame();
    nextFile = file("free.Nif");
    writeFile(nextFile, niText("EditGame", "1", Board::startPosition()));
    w->lblLoadGame_Click();
    w->finishComputerMove();
    EXPECT_FALSE(timer()->enabled());
    w->game().PlayerTurn = kWhiteTurn;
    move(0, 7, 0, 6);
    EXPECT_EQ(w->game().ChessBoard(0, 6), kRook + kWhite);
    EXPECT_EQ(w->game().PlayerTurn, kBlackTurn);
}

TEST_F(ChessWindowTest, MovingOverThePanelRestoresTheButtonFaces) {
    auto* save = child<shell::PictureButton>(w.get(), "picSave");
    QMouseEvent over(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(save, &over);
    EXPECT_EQ(save->face(), shell::Face::Up);
    QMouseEvent panel(QEvent::MouseMove, QPointF(2, 2), QPointF(2, 2), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(child(w.get(), "imgOption"), &panel);
    EXPECT_EQ(save->face(), shell::Face::Normal);
}

TEST_F(ChessWindowTest, RefusedFilesChangeNothing) {
    w->game().ClearChessGame();
    w->game().ChessBoard(2, 2) = kQueen;
    const ChessGame before = w->game();
    const auto unchanged = [&] {
        EXPECT_EQ(w->game().ChessBoard, before.ChessBoard);
        EXPECT_EQ(w->game().GameMode, before.GameMode);
        EXPECT_EQ(w->game().PlayerTurn, before.PlayerTurn);
        EXPECT_FALSE(thinking());
    };

    // Cancelled and the bare pattern: quietly nothing.
    for (QString name : {QString(), QString("*.Nif")}) {
        nextFile = name;
        w->lblLoadGame_Click();
        w->lblEdit_Click();
    }
    EXPECT_TRUE(prompts.script.asked.empty());
    unchanged();

    // A name without the ending is refused by both commands with a message that says why.
    nextFile = file("game.txt");
    writeFile(nextFile, niText("OfflinePP", "1", Board::startPosition()));
    w->lblLoadGame_Click();
    w->lblEdit_Click();
    ASSERT_EQ(prompts.script.asked.size(), 2u);
    for (const platform::ScriptedPrompts::Asked& asked : prompts.script.asked) {
        EXPECT_EQ(asked.title, "Rookwell NiFile Algorithm");
        EXPECT_TRUE(asked.text.contains("game.txt") && asked.text.contains("\".Nif\"")) << asked.text.toStdString();
    }
    unchanged();
    prompts.script.asked.clear();

    // A short file, a missing file and a square out of range: one clear message each, nothing read.
    nextFile = file("short.Nif");
    writeFile(nextFile, "OfflinePC\r\n1\r\n1\r\n6\r\n0\r\n0\r\n0\r\n0\r\n16\r\n11\r\n");
    w->lblLoadGame_Click();
    ASSERT_EQ(prompts.script.asked.size(), 1u);
    EXPECT_EQ(prompts.script.asked[0].title, "Rookwell NiFile Algorithm");
    EXPECT_EQ(prompts.script.asked[0].style, platform::kOkOnly | platform::kInformation);
    EXPECT_TRUE(prompts.script.asked[0].text.contains("10 lines"));
    unchanged();

    nextFile = file("missing.Nif");
    w->lblEdit_Click();
    ASSERT_EQ(prompts.script.asked.size(), 2u);
    EXPECT_EQ(prompts.script.asked[1].style, platform::kOkOnly | platform::kCritical);
    unchanged();

    Board odd = Board::startPosition();
    odd(0, 0) = 200;
    nextFile = file("odd.NIF");
    std::string text = niText("EditGame", "0", odd);
    text.replace(text.find("200"), 3, "300");
    writeFile(nextFile, text);
    w->lblLoadGame_Click();
    EXPECT_EQ(prompts.script.asked.size(), 3u);
    unchanged();

    // A save that cannot be written says so and leaves the game alone.
    nextFile = dir.path();
    w->lblSave_Click();
    ASSERT_EQ(prompts.script.asked.size(), 4u);
    EXPECT_EQ(prompts.script.asked[3].title, "Rookwell NiFile Algorithm");
    unchanged();
}

// On a new user's machine the data folder does not exist yet. Save opens there with an empty name field, a name
// typed without the ending gets it, and Load Game reads that file back through its own dialog.
TEST_F(ChessWindowTest, BoardSavedThroughTheDialogsLoadsBack) {
    QTemporaryDir home;
    const std::filesystem::path data = std::filesystem::path(home.path().toStdString()) / "new" / "quorrel";
    test_support::ScopedDataRoot root(data);
    frmChess3Offline plain; // with the window's own file dialogs
    plain.seedSource = [] { return 5; };
    plain.lblNew_Click();

    test_support::SeenFileDialog seen;
    test_support::answerFileDialog([&] { plain.lblSave_Click(); }, "myboard", seen);
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.folder.toStdString(), data.string());
    EXPECT_EQ(seen.nameField, QString());
    EXPECT_TRUE(std::filesystem::is_regular_file(data / "myboard.Nif"));

    plain.game().ClearChessGame();
    seen = {};
    test_support::answerFileDialog([&] { plain.lblLoadGame_Click(); }, "myboard.Nif", seen);
    EXPECT_EQ(seen.folder.toStdString(), data.string());
    EXPECT_EQ(plain.game().GameMode, kModePP);
    plain.finishComputerMove();
    EXPECT_TRUE(prompts.script.asked.empty());
}

// The board's squares as a screen reader finds them: the board's accessible children, nothing else.
std::vector<QAccessibleInterface*> readerSquares(QWidget* board) {
    std::vector<QAccessibleInterface*> squares;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(board);
    if (!iface)
        return squares;
    for (int i = 0; i < iface->childCount(); ++i)
        squares.push_back(iface->child(i));
    return squares;
}

// The square a reader hears named `name` (its name up to the first comma), or nothing.
QAccessibleInterface* readerSquare(QWidget* board, const QString& name) {
    for (QAccessibleInterface* square : readerSquares(board))
        if (square && square->text(QAccessible::Name).section(',', 0, 0) == name)
            return square;
    return nullptr;
}

void readerPresses(QAccessibleInterface* square) {
    ASSERT_NE(square, nullptr);
    QAccessibleActionInterface* actions = square->actionInterface();
    ASSERT_NE(actions, nullptr);
    ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
    test_support::runPosted();
}

// The 64 squares are buttons named by what stands on them, row by row from the top (the row labelled 1), each
// with its place on the screen; the board finds the square under a point.
TEST_F(ChessWindowTest, TheBoardsSquaresAreNamedButtonsForAReader) {
    w->lblNew_Click();
    w->game().ChessBoard(3, 5) = kKnight; // a black knight on D6, which white's pawns on C7 and E7 can take
    w->DrawChessBoard();
    const std::vector<QAccessibleInterface*> squares = readerSquares(board());
    ASSERT_EQ(squares.size(), 64u);
    struct Case {
        int x, y;
        const char* name;
    };
    for (const Case& c : {Case{0, 0, "Black rook on A1"}, Case{4, 0, "Black king on E1"},
                          Case{6, 7, "White knight on G8"}, Case{4, 4, "Empty square E5"},
                          Case{3, 5, "Black knight on D6, can be taken"}, Case{7, 6, "White pawn on H7"}}) {
        QAccessibleInterface* square = squares[static_cast<std::size_t>(c.y * 8 + c.x)];
        ASSERT_NE(square, nullptr);
        EXPECT_EQ(square->text(QAccessible::Name), c.name);
        EXPECT_EQ(square->role(), QAccessible::Button);
        EXPECT_EQ(square->parent(), QAccessible::queryAccessibleInterface(board()));
        EXPECT_EQ(square->rect(), QRect(board()->mapToGlobal(QPoint(c.x * 48, c.y * 48)), QSize(48, 48)));
        EXPECT_EQ(QAccessible::queryAccessibleInterface(board())->childAt(square->rect().center().x(),
                                                                          square->rect().center().y()),
                  square);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(board())->indexOfChild(square), c.y * 8 + c.x);
    }
    EXPECT_EQ(readerSquares(board()), squares) << "the same squares each time";
}

// A reader plays by pressing squares, and the keys by Space on the square the board's cursor stands on; each press
// does what a click of the mouse on that square does: the same selection, moves, log, turn and status, step by
// step, in a window played by the mouse beside them. Neither the reader's press nor the key sends a mouse event:
// each names its square to the window.
TEST_F(ChessWindowTest, ReaderPressesAndKeysDoWhatClicksDo) {
    frmChess3Offline mouse;
    mouse.show();
    frmChess3Offline keyed;
    keyed.show();
    auto* mouseBoard = child<ChessBoardView>(&mouse, "picFrontBuffer");
    auto* keyedBoard = child<ChessBoardView>(&keyed, "picFrontBuffer");
    w->lblNew_Click();
    mouse.lblNew_Click();
    keyed.lblNew_Click();
    const std::pair<int, int> presses[] = {{4, 6}, {4, 6}, {4, 6}, {4, 4}, {3, 1}, {3, 3}, {4, 4},
                                           {3, 3}, {0, 0}, {2, 0}, {6, 3}, {5, 5}, {0, 0}};
    for (const auto& [x, y] : presses) {
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
        {
            test_support::MouseEventCount mouseEvents;
            readerPresses(readerSquares(board())[static_cast<std::size_t>(y * 8 + x)]);
            QApplication::setActiveWindow(&keyed);
            keyedBoard->setFocus(Qt::TabFocusReason);
            shell::BoardCursor::of(keyedBoard)->moveTo({x, y, 0});
            QTest::keyClick(keyedBoard, Qt::Key_Space);
            EXPECT_EQ(mouseEvents.events, 0);
        }
        const QPoint at(x * 48 + 24, y * 48 + 24);
        QMouseEvent over(QEvent::MouseMove, at, mouseBoard->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(mouseBoard, &over);
        QTest::mouseClick(mouseBoard, Qt::LeftButton, {}, at);
        for (frmChess3Offline* played : {w.get(), &keyed}) {
            SCOPED_TRACE(played == &keyed ? "by the keys" : "by a reader");
            EXPECT_EQ(played->game().ChessBoard, mouse.game().ChessBoard);
            EXPECT_EQ(played->game().PieceSelected, mouse.game().PieceSelected);
            EXPECT_EQ(played->game().PlayerTurn, mouse.game().PlayerTurn);
            EXPECT_EQ(played->game().MoveLog, mouse.game().MoveLog);
            EXPECT_EQ(child<QLabel>(played, "lblStatus")->text().toStdString(),
                      child<QLabel>(&mouse, "lblStatus")->text().toStdString());
        }
    }
    EXPECT_EQ(w->game().ChessBoard(3, 3), kPawn + kWhite) << "white's pawn took on D4";
}

// A move by reader alone: the piece picked up reads as selected, the square it goes to takes it.
TEST_F(ChessWindowTest, ReaderOnlyMove) {
    w->lblNew_Click();
    readerPresses(readerSquare(board(), "White knight on G8"));
    QAccessibleInterface* knight = readerSquare(board(), "White knight on G8");
    ASSERT_NE(knight, nullptr);
    EXPECT_EQ(knight->text(QAccessible::Name), "White knight on G8, selected");
    EXPECT_TRUE(knight->state().selected);
    readerPresses(readerSquare(board(), "Empty square F6"));
    EXPECT_EQ(w->game().ChessBoard(5, 5), kKnight + kWhite);
    EXPECT_EQ(w->game().PlayerTurn, kBlackTurn);
    EXPECT_EQ(status(), "Offline Two Player Mode\nWaiting for Black\nWhite moved Knight G:8 to F:6\nKnight at F:6");
    EXPECT_EQ(readerSquare(board(), "White knight on F6")->text(QAccessible::Name), "White knight on F6");
    EXPECT_FALSE(knight->state().selected);
    EXPECT_EQ(knight->text(QAccessible::Name), "Empty square G8");
}

// Pressing every square, with and without a game, in any order is safe; a press still queued when the window
// closes does nothing.
TEST_F(ChessWindowTest, ReaderPressesOfEverySquareAreSafe) {
    prompts.script.answers = {};
    for (int round = 0; round < 2; ++round) {
        for (QAccessibleInterface* square : readerSquares(board()))
            readerPresses(square);
        w->lblNew_Click();
    }
    EXPECT_TRUE(prompts.script.asked.empty());
    QAccessibleInterface* last = readerSquares(board()).back();
    last->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    w.reset();
    test_support::runPosted();
    w = std::make_unique<frmChess3Offline>();
}

TEST_F(ChessWindowTest, BoardPictureTints) {
    // White's rook attacks black's knight; black's pawn attacks nothing. The rook is selected.
    w->game().ChessBoard = Board{};
    w->game().ChessBoard(0, 0) = kKnight;
    w->game().ChessBoard(0, 7) = kRook + kWhite;
    w->game().ChessBoard(5, 2) = kPawn;
    w->game().PlayerTurn = kWhiteTurn;
    press(0, 7);
    const QImage img = board()->grab().toImage();
    const auto corner = [&](int x, int y) { return img.pixelColor(x * 48 + 1, y * 48 + 1); };
    const QColor attacked = corner(0, 0), selected = corner(0, 7), plain = corner(5, 2), empty = corner(2, 0);
    EXPECT_GT(attacked.red(), attacked.green() + 60) << "red under the attacked knight";
    EXPECT_GT(selected.green(), selected.red()) << "green over the selected rook";
    EXPECT_EQ(empty, img.pixelColor(4 * 48 + 1, 0 * 48 + 1)) << "empty squares of one colour are never tinted";
    EXPECT_EQ(plain, img.pixelColor(3 * 48 + 1, 2 * 48 + 1)) << "an unattacked piece's square keeps its colour";
}

} // namespace

// The window closed while one of its boxes or file dialogs is open (another game chosen meanwhile): when it returns,
// nothing of the window is touched.
TEST_F(ChessWindowTest, ClosedWhileABoxOrDialogIsOpenIsNotTouchedAgain) {
    enum class Box { GameOver, ComputersTurnOver, GiveUp, SaveDialog, SaveError, LoadDialog, EditDialog, RefusedFile };
    const struct {
        Box box;
        const char* name;
    } cases[] = {{Box::GameOver, "end of game question"},
                 {Box::ComputersTurnOver, "end of game question on the computer's turn"},
                 {Box::GiveUp, "give up question"},
                 {Box::SaveDialog, "save dialog"},
                 {Box::SaveError, "save error"},
                 {Box::LoadDialog, "load game dialog"},
                 {Box::EditDialog, "edit board dialog"},
                 {Box::RefusedFile, "refused board file"}};
    writeFile(file("blocker"), "a file where a folder would be");
    writeFile(file("bad.Nif"), "not a board\r\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        w = std::make_unique<frmChess3Offline>();
        w->seedSource = [] { return 5; };
        const bool dialogCloses = c.box == Box::SaveDialog || c.box == Box::LoadDialog || c.box == Box::EditDialog;
        w->chooseFile = [&](frmChess3Offline::FileDialog) {
            // Read before the window goes: this function goes with it.
            const QString answer = c.box == Box::SaveError ? file("blocker") + "/game.Nif" : file("bad.Nif");
            if (dialogCloses)
                w.reset();
            return answer;
        };
        w->show();
        prompts.script.asked.clear();
        prompts.script.whileOpen = [this](const platform::ScriptedPrompts::Asked&) { w.reset(); };
        switch (c.box) {
        case Box::GameOver: {
            w->lblNew_Click();
            Board b;
            b(4, 0) = kKing;
            b(4, 7) = kRook + kWhite;
            b(7, 7) = kKing + kWhite;
            w->game().ChessBoard = b;
            move(4, 7, 4, 0);
            break;
        }
        case Box::ComputersTurnOver: {
            // The timer finds the computer's side without a king: the end is asked from the timer's tick.
            Board b;
            b(7, 7) = kKing + kWhite;
            w->game().GameMode = kModePC;
            w->game().ChessBoard = b;
            w->game().PlayerTurn = kBlackTurn;
            w->Timer1_Timer();
            break;
        }
        case Box::GiveUp:
            w->lblNew_Click();
            w->lblGiveUp_Click();
            break;
        case Box::SaveDialog:
        case Box::SaveError:
            w->lblNew_Click();
            w->lblSave_Click();
            break;
        case Box::LoadDialog:
        case Box::RefusedFile:
            w->lblLoadGame_Click();
            break;
        case Box::EditDialog:
            w->lblEdit_Click();
            break;
        }
        prompts.script.whileOpen = nullptr;
        EXPECT_EQ(w, nullptr);
        EXPECT_EQ(prompts.script.asked.size(), dialogCloses ? 0u : 1u);
    }
    w = std::make_unique<frmChess3Offline>();
}

namespace {

// Boards of the computer's positions, drawn as eight rows from the top: "rnbqkp" black, "RNBQKP" white, "." empty.
Board boardOf(const std::array<std::string_view, 8>& rows) {
    const std::string_view codes = ".rnbqkp....RNBQKP";
    Board b;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            b(x, y) = static_cast<std::uint8_t>(codes.find(rows[y][x]));
    return b;
}

// Black's king on A:1 is attacked by the rook on A:2, which the rook on A:8 protects; its only move is to B:1.
const Board kLoneKing =
    boardOf({"k.......", "R.......", "........", "........", "........", "........", "........", "R......K"});
// Black has only quiet queen and king steps.
const Board kQuietQueen =
    boardOf({"k.......", "........", "........", "...q....", "........", "........", "........", "......K."});
// Black's king, not in check, beside a knight that the rook protects, the squares next to it covered by the rook
// and the bishop: only the knight can move. (A king in check that only the knight could leave would have lost.)
const Board kKnightOnly =
    boardOf({"......Nk", "........", "........", ".....B..", "........", "n.....R.", "........", "...K...."});
// Black's king in the corner, not in check, every square next to it covered by the queen: no legal move.
const Board kNoLegalMove =
    boardOf({"k.......", "..Q.....", "........", "........", "........", "........", "........", "....K..."});

} // namespace

// The computer plays black against the player at the given level, black to move on `b`.
static void computerToMove(frmChess3Offline& w, int level, const Board& b) {
    w.game().GameMode = kModePC;
    w.game().AILevel = level;
    w.game().ChessBoard = b;
    w.game().PlayerTurn = kBlackTurn;
    w.DrawChessBoard();
}

// One tick of the timer and the think it starts: afterwards the computer has moved, whatever its level.
TEST_F(ChessWindowTest, ComputerMovesAfterOneThinkWhenItsOwnPickIsNotLegal) {
    for (const Board& b : {kLoneKing, kQuietQueen, kKnightOnly})
        for (int level = 0; level < 4; ++level) {
            SCOPED_TRACE(level);
            computerToMove(*w, level, b);
            ASSERT_TRUE(timer()->enabled());
            w->Timer1_Timer();
            ASSERT_TRUE(thinking());
            w->finishComputerMove();
            EXPECT_FALSE(thinking());
            EXPECT_EQ(w->game().PlayerTurn, kWhiteTurn);
            EXPECT_NE(w->game().ChessBoard, b);
            EXPECT_TRUE(prompts.script.asked.empty());
        }
}

// Without a legal move and not in check, the side the computer plays draws the game after one think: the question
// says so, No clears the board and Yes starts a new game in the same mode.
TEST_F(ChessWindowTest, ComputerWithoutALegalMoveDrawsTheGame) {
    for (int level = 0; level < 4; ++level) {
        SCOPED_TRACE(level);
        computerToMove(*w, level, kNoLegalMove);
        prompts.script.asked.clear();
        prompts.script.answers = {level % 2 == 0 ? platform::kNo : platform::kYes};
        w->Timer1_Timer();
        w->finishComputerMove();
        ASSERT_EQ(prompts.script.asked.size(), 1u);
        EXPECT_EQ(prompts.script.asked[0].text, "Drawn game: Black has no legal move. Play again?");
        EXPECT_EQ(prompts.script.asked[0].style, platform::kYesNo | platform::kQuestion);
        if (level % 2 == 0) {
            EXPECT_EQ(w->game().GameMode, "");
            EXPECT_EQ(w->game().PlayerTurn, kNoGame);
            EXPECT_FALSE(timer()->enabled());
        } else {
            EXPECT_EQ(w->game().GameMode, kModePC);
            EXPECT_EQ(w->game().ChessBoard, Board::startPosition());
            EXPECT_EQ(w->game().PlayerTurn, kWhiteTurn);
        }
    }
}

// A side left in check that no move of its own answers has lost, however the position came about: a move by hand,
// the computer's move, the computer's turn for the mated side, a board opened with Load Game or with Edit Board.
// Each for both colours (white mates black on the boards as drawn, black mates white on the boards seen from the
// other side, the computer then playing white in "OfflineCC"), and each with the mated side left without a legal
// move or keeping a pawn that can still move, which answers nothing: the game ends at once all the same, and the
// computer makes no move for the mated side.
TEST_F(ChessWindowTest, CheckThatNoMoveAnswersEndsTheGameAsLost) {
    // Black's king on A:1, white's king on B:3 and queen on H:2, black to move: A:1 to B:1, then H:2 to B:2.
    const Board beforeMate =
        boardOf({"k.......", ".......Q", ".K......", "........", "........", "........", "........", "........"});
    const Move kingStep{0, 0, 1, 0}, queenMate{7, 1, 1, 1};
    // The position after those two moves, black to move.
    const Board mated =
        boardOf({".k......", ".Q......", ".K......", "........", "........", "........", "........", "........"});
    // White to move. The computer's best capture at "Difficulty " takes the knight beside black's king with the
    // rook, which white's king guards; the bishop covers the king's last square.
    const Board computerMates =
        boardOf({"kn......", "..K.....", "........", "..B.....", "........", ".R......", "........", "........"});
    // Black's pawn, where nothing takes it or is taken by it, with a step of its own.
    const auto withPawn = [](Board b) {
        b(7, 2) = kPawn;
        return b;
    };
    enum class Way { Mouse, ComputersMove, ComputerMated, LoadGame, EditBoard };
    const std::pair<Way, const char*> ways[] = {{Way::Mouse, "moves by hand"},
                                                {Way::ComputersMove, "the computer's move"},
                                                {Way::ComputerMated, "the computer's turn for the mated side"},
                                                {Way::LoadGame, "Load Game"},
                                                {Way::EditBoard, "Edit Board"}};
    for (const auto& [way, what] : ways)
        for (const bool pawnLeft : {false, true})
            for (const bool whiteMates : {true, false}) {
                SCOPED_TRACE(std::string(what) + (pawnLeft ? ", a pawn left to move" : ", no legal move") +
                             (whiteMates ? ", white mates" : ", black mates"));
                const auto side = [&](const Board& b) {
                    const Board own = pawnLeft ? withPawn(b) : b;
                    return whiteMates ? own : mirrored(own);
                };
                const int mater = whiteMates ? kWhiteTurn : kBlackTurn;
                const int matedSide = whiteMates ? kBlackTurn : kWhiteTurn;
                w->game().ClearChessGame();
                prompts.script.asked.clear();
                prompts.script.answers = {platform::kNo};
                const Board matedBoard = side(mated);
                const std::string logBefore = w->game().MoveLog;
                switch (way) {
                case Way::Mouse: {
                    w->game().GameMode = kModePP;
                    w->game().ChessBoard = side(beforeMate);
                    w->game().PlayerTurn = matedSide;
                    for (Move m : {kingStep, queenMate}) {
                        if (!whiteMates)
                            m = mirrored(m);
                        move(m.x1, m.y1, m.x2, m.y2);
                    }
                    break;
                }
                case Way::ComputersMove:
                    w->game().GameMode = whiteMates ? kModeCC : kModePC;
                    w->game().AILevel = kDifficult;
                    w->game().ChessBoard = side(computerMates);
                    w->game().PlayerTurn = mater;
                    w->DrawChessBoard();
                    w->Timer1_Timer();
                    w->finishComputerMove();
                    break;
                case Way::ComputerMated:
                    w->game().GameMode = whiteMates ? kModePC : kModeCC;
                    w->game().ChessBoard = matedBoard;
                    w->game().PlayerTurn = matedSide;
                    w->DrawChessBoard();
                    w->Timer1_Timer();
                    w->finishComputerMove();
                    break;
                case Way::LoadGame:
                case Way::EditBoard:
                    nextFile = file("mated.Nif");
                    writeFile(nextFile, niText("OfflinePP", std::to_string(matedSide), matedBoard));
                    if (way == Way::LoadGame) {
                        w->lblLoadGame_Click();
                        w->finishComputerMove();
                    } else {
                        w->lblEdit_Click();
                    }
                    break;
                }
                ASSERT_EQ(prompts.script.asked.size(), 1u);
                EXPECT_EQ(prompts.script.asked[0].text,
                          whiteMates ? "White Win. Black Lose. Play again?" : "Black Win. White Lose. Play again?");
                EXPECT_EQ(w->game().GameMode, "");
                if (way == Way::ComputerMated || way == Way::LoadGame) {
                    EXPECT_EQ(w->game().MoveLog, logBefore) << "no move for a side that has lost";
                }
            }
}

// A check that a move can answer ends nothing, however it came about: white's king on H:8 boxed in by its own pawns
// on G:8, G:7 and H:7, checked by black's knight from F:7, which the pawn on G:8 can take. By hand, by the
// computer's move (the knight takes a queen on F:7), opened with Edit Board or Load Game; and the same with the
// colours exchanged. Afterwards the pawn takes the knight by hand.
TEST_F(ChessWindowTest, ACheckThatCanBeAnsweredGoesOn) {
    const Board beforeCheck =
        boardOf({"k.......", "........", "........", "........", "........", "...n....", "......PP", "......PK"});
    const Move check{3, 5, 5, 6}, pawnTakes{6, 7, 5, 6};
    Board checked = beforeCheck;
    checked(5, 6) = kKnight;
    checked(3, 5) = kEmpty;
    Board queenOnF7 = beforeCheck;
    queenOnF7(5, 6) = kQueen + kWhite;
    enum class Way { Mouse, ComputersMove, EditBoard, LoadGame };
    const std::pair<Way, const char*> ways[] = {{Way::Mouse, "by hand"},
                                                {Way::ComputersMove, "the computer's move"},
                                                {Way::EditBoard, "Edit Board"},
                                                {Way::LoadGame, "Load Game"}};
    for (const auto& [way, what] : ways)
        for (const bool blackChecks : {true, false}) {
            SCOPED_TRACE(std::string(what) + (blackChecks ? ", black checks" : ", white checks"));
            const auto side = [&](const Board& b) { return blackChecks ? b : mirrored(b); };
            const auto sideMove = [&](const Move& m) { return blackChecks ? m : mirrored(m); };
            const int checker = blackChecks ? kBlackTurn : kWhiteTurn;
            const int checkedSide = blackChecks ? kWhiteTurn : kBlackTurn;
            w->game().ClearChessGame();
            prompts.script.asked.clear();
            switch (way) {
            case Way::Mouse: {
                w->game().GameMode = kModePP;
                w->game().ChessBoard = side(beforeCheck);
                w->game().PlayerTurn = checker;
                const Move m = sideMove(check);
                move(m.x1, m.y1, m.x2, m.y2);
                break;
            }
            case Way::ComputersMove:
                w->game().GameMode = blackChecks ? kModePC : kModeCC;
                w->game().AILevel = kDifficult;
                w->game().ChessBoard = side(queenOnF7);
                w->game().PlayerTurn = checker;
                w->DrawChessBoard();
                w->Timer1_Timer();
                w->finishComputerMove();
                break;
            case Way::EditBoard:
            case Way::LoadGame:
                nextFile = file("checked.Nif");
                writeFile(nextFile, niText("OfflinePP", std::to_string(checkedSide), side(checked)));
                if (way == Way::EditBoard) {
                    w->lblEdit_Click();
                } else {
                    w->lblLoadGame_Click();
                    w->finishComputerMove();
                }
                break;
            }
            EXPECT_TRUE(prompts.script.asked.empty());
            if (way == Way::LoadGame) {
                // The computer has answered for the side in check, and the game goes on.
                EXPECT_EQ(w->game().GameMode, kModePP);
                EXPECT_EQ(w->game().PlayerTurn, checker);
                continue;
            }
            ASSERT_EQ(w->game().ChessBoard, side(checked));
            ASSERT_EQ(w->game().PlayerTurn, checkedSide);
            const Move answer = sideMove(pawnTakes);
            move(answer.x1, answer.y1, answer.x2, answer.y2);
            EXPECT_EQ(w->game().ChessBoard(answer.x2, answer.y2), blackChecks ? kPawn + kWhite : kPawn);
            EXPECT_EQ(w->game().PlayerTurn, checker);
            EXPECT_TRUE(prompts.script.asked.empty());
        }
}

// The move that leaves the other side without a legal move, or the two kings alone, ends the game at once, whoever
// makes it: the player by the mouse, or the computer (its only legal move takes the queen beside its king).
TEST_F(ChessWindowTest, AMoveThatDrawsEndsTheGameAtOnce) {
    option("optPvsC")->click();
    test_support::runPosted();
    w->lblNew_Click();
    w->game().ChessBoard =
        boardOf({"k.......", "...Q....", "........", "........", "........", "........", "........", "....K..."});
    prompts.script.answers = {platform::kNo};
    move(3, 1, 2, 1);
    EXPECT_FALSE(thinking()) << "the computer is not asked in a drawn position";
    ASSERT_EQ(prompts.script.asked.size(), 1u);
    EXPECT_EQ(prompts.script.asked[0].text, "Drawn game: Black has no legal move. Play again?");
    EXPECT_EQ(w->game().GameMode, "");

    // The computer's only legal move takes the queen beside its king; a knight or bishop far off stays with white.
    const Board queenBesideTheKing =
        boardOf({"k.......", ".Q......", "........", "........", "........", "........", "........", ".......K"});
    Board withKnight = queenBesideTheKing, withBishop = queenBesideTheKing;
    withKnight(7, 4) = kKnight + kWhite;
    withBishop(7, 4) = kBishop + kWhite;
    const std::pair<Board, const char*> boards[] = {
        {queenBesideTheKing, "Drawn game: only the two kings are left. Play again?"},
        {withKnight, "Drawn game: a king and a knight cannot win against a lone king. Play again?"},
        {withBishop, "Drawn game: a king and a bishop cannot win against a lone king. Play again?"}};
    for (const auto& [b, question] : boards)
        for (int level = 0; level < 4; ++level) {
            SCOPED_TRACE(std::string(question) + " " + std::to_string(level));
            computerToMove(*w, level, b);
            prompts.script.asked.clear();
            prompts.script.answers = {platform::kNo};
            w->Timer1_Timer();
            w->finishComputerMove();
            ASSERT_EQ(prompts.script.asked.size(), 1u);
            EXPECT_EQ(prompts.script.asked[0].text, question);
            EXPECT_EQ(w->game().GameMode, "");
        }
}

// A board file that is drawn already ends as drawn as soon as it is opened, with Load Game (the computer does not
// think about it) or with Edit Board, as a lost board does. A board without a side to move is thought about once
// and then left alone.
TEST_F(ChessWindowTest, DrawnBoardFilesEndWhenOpened) {
    // White to move: the queen covers every square of white's king, the pawn is blocked.
    const Board whiteStuck =
        boardOf({"....k...", "........", "........", "........", "........", "p.......", "P....q..", ".......K"});
    const Board kingsAlone =
        boardOf({"........", "...k....", "........", "........", "........", "........", "........", "....K..."});
    const Board kingAndKnight =
        boardOf({"........", "...k....", "........", "......n.", "........", "........", "........", "....K..."});
    const Board kingAndBishop =
        boardOf({"........", "...k....", "........", "......B.", "........", "........", "........", "....K..."});
    struct Case {
        const char* what;
        const char* mode;
        const char* side;
        Board b;
        NiUse use;
        const char* question;
    };
    const Case cases[] = {
        {"two players, white stuck", "OfflinePP", "1", whiteStuck, NiUse::LoadGame,
         "Drawn game: White has no legal move. Play again?"},
        {"against the computer, kings alone", "OfflinePC", "0", kingsAlone, NiUse::LoadGame,
         "Drawn game: only the two kings are left. Play again?"},
        {"edited, white stuck", "OfflinePP", "1", whiteStuck, NiUse::EditBoard,
         "Drawn game: White has no legal move. Play again?"},
        {"edited, kings alone", "OfflinePC", "0", kingsAlone, NiUse::EditBoard,
         "Drawn game: only the two kings are left. Play again?"},
        {"against the computer, king and knight against the king", "OfflinePC", "0", kingAndKnight, NiUse::LoadGame,
         "Drawn game: a king and a knight cannot win against a lone king. Play again?"},
        {"edited, king and bishop against the king", "OfflinePP", "1", kingAndBishop, NiUse::EditBoard,
         "Drawn game: a king and a bishop cannot win against a lone king. Play again?"},
        {"edited, black to move lost and stuck", "OfflinePP", "0",
         boardOf({"k.....R.", "......R.", "........", "........", "........", "........", "........", "....K..."}),
         NiUse::EditBoard, "White Win. Black Lose. Play again?"},
        {"no side to move", "OfflineCC", "-1", Board::startPosition(), NiUse::LoadGame, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        w->game().ClearChessGame();
        prompts.script.asked.clear();
        prompts.script.answers = {platform::kNo};
        nextFile = file("drawn.Nif");
        writeFile(nextFile, niText(c.mode, c.side, c.b));
        if (c.use == NiUse::LoadGame) {
            w->lblLoadGame_Click();
            w->finishComputerMove();
        } else {
            w->lblEdit_Click();
            EXPECT_FALSE(thinking());
        }
        if (!c.question) {
            EXPECT_TRUE(prompts.script.asked.empty());
            EXPECT_EQ(w->game().GameMode, kModeCC);
            EXPECT_FALSE(timer()->enabled()) << "no second think on the same position";
            w->Timer1_Timer();
            EXPECT_FALSE(thinking());
            continue;
        }
        ASSERT_EQ(prompts.script.asked.size(), 1u);
        EXPECT_EQ(prompts.script.asked[0].text, c.question);
        EXPECT_EQ(w->game().GameMode, "");
        EXPECT_EQ(w->game().PlayerTurn, kNoGame);
    }
}

// A side without a legal move that has lost (here: no pieces at all) ends the game after one think.
TEST_F(ChessWindowTest, ComputerWithoutAMoveOnALostBoardEndsTheGame) {
    Board whiteAlone;
    whiteAlone(4, 7) = kKing + kWhite;
    for (int level = 0; level < 4; ++level) {
        SCOPED_TRACE(level);
        computerToMove(*w, level, whiteAlone);
        prompts.script.asked.clear();
        prompts.script.answers = {platform::kNo};
        w->Timer1_Timer();
        w->finishComputerMove();
        ASSERT_EQ(prompts.script.asked.size(), 1u);
        EXPECT_EQ(prompts.script.asked[0].text, "White Win. Black Lose. Play again?");
        EXPECT_EQ(w->game().GameMode, "");
    }
}

// Give Up while the computer thinks: the search stops before the question, No lets it think again at the next
// tick, Yes ends the game.
TEST_F(ChessWindowTest, GiveUpWhileTheComputerThinks) {
    option("optPvsC")->click();
    test_support::runPosted();
    w->lblNew_Click();
    move(4, 6, 4, 4);
    w->Timer1_Timer();
    ASSERT_TRUE(thinking());
    prompts.script.answers = {platform::kNo};
    prompts.script.whileOpen = [this](const platform::ScriptedPrompts::Asked&) { EXPECT_FALSE(thinking()); };
    w->lblGiveUp_Click();
    ASSERT_EQ(prompts.script.asked.size(), 1u);
    EXPECT_EQ(prompts.script.asked[0].text,
              "Player are you sure that you wish to throw in the towel and afford victory to the Enemy CPU?");
    EXPECT_EQ(w->game().PlayerTurn, kBlackTurn);
    EXPECT_TRUE(timer()->enabled());
    w->Timer1_Timer();
    w->finishComputerMove();
    EXPECT_EQ(w->game().PlayerTurn, kWhiteTurn);

    move(3, 6, 3, 4);
    w->Timer1_Timer();
    ASSERT_TRUE(thinking());
    prompts.script.answers = {platform::kYes};
    w->lblGiveUp_Click();
    EXPECT_FALSE(thinking());
    w->finishComputerMove();
    EXPECT_EQ(w->game().GameMode, "");
    EXPECT_EQ(w->game().ChessBoard, Board{});
    EXPECT_TRUE(option("optPvsP")->isEnabled());
    EXPECT_TRUE(levelOption(0)->isEnabled());
    prompts.script.whileOpen = nullptr;
}

// After every move the status says who is to move and what the last move was, without a mouse move: after a move by
// hand, the computer's reply, a board file and in every mode; a new game has no last move.
TEST_F(ChessWindowTest, TheStatusFollowsEveryMove) {
    w->lblNew_Click();
    EXPECT_EQ(status().toStdString(), "Offline Two Player Mode\nWaiting for White\nRook at A:1");
    move(4, 6, 4, 4);
    EXPECT_EQ(status().toStdString(),
              "Offline Two Player Mode\nWaiting for Black\nWhite moved Pawn E:7 to E:5\nPawn at E:5");
    // Picking up a piece keeps the last move in view.
    press(3, 1);
    EXPECT_EQ(status().toStdString(), "Offline Two Player Mode\nWaiting for Black\nWhite moved Pawn E:7 to E:5\n"
                                      "Pawn at D:2 To D:2 (Pawn)");
    press(3, 3);
    EXPECT_EQ(status().toStdString(),
              "Offline Two Player Mode\nWaiting for White\nBlack moved Pawn D:2 to D:4\nPawn at D:4");
    w->lblNew_Click();
    EXPECT_EQ(status().toStdString(), "Offline Two Player Mode\nWaiting for White\nEmpty at D:4");

    // The computer's reply: its only legal move, the king from A:1 to B:1.
    computerToMove(*w, kDifficult, kLoneKing);
    EXPECT_EQ(status().toStdString(), "Offline Playing CPU Mode\nWaiting for CPU\nEmpty at D:4");
    w->Timer1_Timer();
    w->finishComputerMove();
    EXPECT_EQ(status().toStdString(),
              "Offline Playing CPU Mode\nWaiting for White\nCPU moved King A:1 to B:1\nEmpty at D:4");

    // A board file: Load Game says whose move it is at once and the computer's move after it; Edit Board waits for
    // nobody, and says the moves made by hand.
    w->game().ClearChessGame();
    nextFile = file("loaded.Nif");
    writeFile(nextFile, niText("OfflinePC", "1", Board::startPosition()));
    w->lblLoadGame_Click();
    EXPECT_EQ(status().toStdString(), "Offline Playing CPU Mode\nWaiting for White\nEmpty at D:4");
    w->finishComputerMove();
    EXPECT_TRUE(status().startsWith("Offline Playing CPU Mode\nWaiting for CPU\nWhite moved "))
        << status().toStdString();
    w->game().ClearChessGame();
    w->lblEdit_Click();
    EXPECT_EQ(status().toStdString(), "Board Editing Mode\n\nEmpty at D:4");
    move(6, 7, 5, 5);
    EXPECT_EQ(status().toStdString(), "Board Editing Mode\n\nWhite moved Knight G:8 to F:6\nKnight at F:6");
}

// The status tells only what is true now: while the end-of-game question is open, how the game ended (never whose
// move it is); after the answer, the new game or no game, without the old game's last move; after New and Give Up
// the same; a board being edited waits for nobody. However the game ended: a mate by hand, the computer's mating
// move, the computer's turn on a drawn board, a finished board opened with Edit Board or Load Game. A reader hears
// the same text.
TEST_F(ChessWindowTest, TheStatusTellsOnlyWhatIsTrueNow) {
    const Board beforeMate =
        boardOf({"k.......", ".......Q", ".K......", "........", "........", "........", "........", "........"});
    const Board mated =
        boardOf({".k......", ".Q......", ".K......", "........", "........", "........", "........", "........"});
    const Board computerMates =
        boardOf({"kn......", "..K.....", "........", "..B.....", "........", ".R......", "........", "........"});
    enum class Way { Mouse, ComputersMove, ComputerDrawn, EditBoard, LoadGame };
    struct Case {
        const char* what;
        Way way;
        int answer;
        // The first two lines while the question is open, and the start of the third (the last move; empty: none).
        const char* openMode;
        const char* openEnd;
        const char* openLastMove;
        // The first two lines after the answer.
        const char* afterMode;
        const char* afterTurn;
    };
    const Case cases[] = {
        {"a mate by hand, then No", Way::Mouse, platform::kNo, "Offline Two Player Mode", "White Win. Black Lose.",
         "White moved Queen H:2 to B:2", "Rookwell Mark III", ""},
        {"a mate by hand, then Yes", Way::Mouse, platform::kYes, "Offline Two Player Mode", "White Win. Black Lose.",
         "White moved Queen H:2 to B:2", "Offline Two Player Mode", "Waiting for White"},
        {"the computer's mating move", Way::ComputersMove, platform::kNo, "CPU vs CPU Mode", "White Win. Black Lose.",
         "White moved Rook B:6 to B:1, took Knight", "Rookwell Mark III", ""},
        {"the computer's turn on a drawn board, then Yes", Way::ComputerDrawn, platform::kYes,
         "Offline Playing CPU Mode", "Drawn game: Black has no legal move.", "", "Offline Playing CPU Mode",
         "Waiting for White"},
        {"a mated board opened with Edit Board", Way::EditBoard, platform::kNo, "Board Editing Mode",
         "White Win. Black Lose.", "", "Rookwell Mark III", ""},
        {"a mated board opened with Load Game", Way::LoadGame, platform::kNo, "Offline Two Player Mode",
         "White Win. Black Lose.", "", "Rookwell Mark III", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        w->game().ClearChessGame();
        w->DrawChessBoard();
        prompts.script.asked.clear();
        prompts.script.answers = {c.answer};
        std::vector<std::string> open;
        QString shownOpen, heardOpen;
        prompts.script.whileOpen = [&](const platform::ScriptedPrompts::Asked&) {
            open = statusLines();
            shownOpen = status();
            heardOpen = statusHeard();
        };
        switch (c.way) {
        case Way::Mouse:
            w->game().GameMode = kModePP;
            w->game().ChessBoard = beforeMate;
            w->game().PlayerTurn = kBlackTurn;
            move(0, 0, 1, 0);
            move(7, 1, 1, 1);
            break;
        case Way::ComputersMove:
            w->game().GameMode = kModeCC;
            w->game().AILevel = kDifficult;
            w->game().ChessBoard = computerMates;
            w->game().PlayerTurn = kWhiteTurn;
            w->DrawChessBoard();
            w->Timer1_Timer();
            w->finishComputerMove();
            break;
        case Way::ComputerDrawn:
            computerToMove(*w, kDifficult, kNoLegalMove);
            w->Timer1_Timer();
            w->finishComputerMove();
            break;
        case Way::EditBoard:
        case Way::LoadGame:
            nextFile = file("over.Nif");
            writeFile(nextFile, niText("OfflinePP", "0", mated));
            if (c.way == Way::EditBoard)
                w->lblEdit_Click();
            else
                w->lblLoadGame_Click();
            break;
        }
        ASSERT_EQ(prompts.script.asked.size(), 1u);
        ASSERT_GE(open.size(), 3u);
        EXPECT_EQ(open[0], c.openMode);
        EXPECT_EQ(open[1], c.openEnd);
        if (*c.openLastMove) {
            EXPECT_EQ(open[2], c.openLastMove);
        } else {
            EXPECT_EQ(open[2].find("moved"), std::string::npos);
        }
        EXPECT_EQ(heardOpen, shownOpen);
        const std::vector<std::string> after = statusLines();
        ASSERT_EQ(after.size(), 3u) << status().toStdString();
        EXPECT_EQ(after[0], c.afterMode);
        EXPECT_EQ(after[1], c.afterTurn);
        EXPECT_EQ(statusHeard(), status());
    }
    prompts.script.whileOpen = nullptr;

    // New after a move, Give Up (asked while the game is on, so the side to move is still told), Edit Board.
    w->game().ClearChessGame();
    w->lblNew_Click();
    move(4, 6, 4, 4);
    ASSERT_EQ(statusLines()[2], "White moved Pawn E:7 to E:5");
    w->lblNew_Click();
    EXPECT_EQ(statusLines(),
              (std::vector<std::string>{"Offline Two Player Mode", "Waiting for White", "Empty at E:5"}));
    move(4, 6, 4, 4);
    prompts.script.asked.clear();
    prompts.script.answers = {platform::kYes};
    std::vector<std::string> open;
    prompts.script.whileOpen = [&](const platform::ScriptedPrompts::Asked&) { open = statusLines(); };
    w->lblGiveUp_Click();
    prompts.script.whileOpen = nullptr;
    ASSERT_EQ(prompts.script.asked.size(), 1u);
    EXPECT_EQ(open, (std::vector<std::string>{"Offline Two Player Mode", "Waiting for Black",
                                              "White moved Pawn E:7 to E:5", "Pawn at E:5"}));
    EXPECT_EQ(statusLines(), (std::vector<std::string>{"Rookwell Mark III", "", "Empty at E:5"}));
    nextFile = file("edited.Nif");
    writeFile(nextFile, niText("OfflinePC", "0", Board::startPosition()));
    w->lblEdit_Click();
    EXPECT_EQ(statusLines(), (std::vector<std::string>{"Board Editing Mode", "", "Empty at E:5"}));
    move(3, 1, 3, 3);
    EXPECT_EQ(statusLines(),
              (std::vector<std::string>{"Board Editing Mode", "", "Black moved Pawn D:2 to D:4", "Pawn at D:4"}));
}
