// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/game_windows.h"
#include "shell/access/keyboard_focus.h"
#include "shell/access/pressable.h"
#include "shell/button_strip.h"
#include "shell/frm_background.h"
#include "shell/frm_main.h"
#include "shell/game_table.h"
#include "shell/help_window.h"
#include "shell/launcher_art.h"
#include "shell/picture_button.h"

#include "platform/atomic_file.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"
#include "tests/support/child.h"
#include "tests/support/placeholder_window.h"
#include "tests/support/reader.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QKeyEvent>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

using namespace shell;
using test_support::child;

namespace {

// The program's table of games, each row opening a placeholder instead of the game's window.
std::vector<GameInfo> placeholderRows() {
    std::vector<GameInfo> rows = app::games();
    for (GameInfo& r : rows)
        r.open = [name = r.windowName, caption = r.windowCaption](GameHost&) {
            return test_support::placeholderWindow(name, caption);
        };
    return rows;
}

// The strip places no row takes, around those the rows take: the page before the first and after the last, and on
// each of those pages the button before the first and after the last.
std::vector<std::pair<int, int>> placesOfNoGame(const std::vector<GameInfo>& rows) {
    std::set<std::pair<int, int>> taken;
    int lastPage = 0, lastButton = 0;
    for (const GameInfo& r : rows) {
        taken.insert({r.page, r.button});
        lastPage = std::max(lastPage, r.page);
        lastButton = std::max(lastButton, r.button);
    }
    std::vector<std::pair<int, int>> places;
    for (int page = 0; page <= lastPage + 1; ++page)
        for (int button = 0; button <= lastButton + 1; ++button)
            if (!taken.contains({page, button}))
                places.push_back({page, button});
    return places;
}

// The codes no row takes, from -1 to one past the highest, but 0 (no game, the background window).
std::vector<GameCode> codesOfNoGame(const std::vector<GameInfo>& rows) {
    std::set<int> taken{0};
    int last = 0;
    for (const GameInfo& r : rows) {
        taken.insert(r.code);
        last = std::max(last, int{r.code});
    }
    std::vector<GameCode> codes;
    for (int code = -1; code <= last + 1; ++code)
        if (!taken.contains(code))
            codes.push_back(static_cast<GameCode>(code));
    return codes;
}

// The program's row whose menu item is `menuName`.
GameInfo rowOf(const char* menuName) {
    for (const GameInfo& r : app::games())
        if (r.menuName == menuName)
            return r;
    ADD_FAILURE() << "no row has the menu item " << menuName;
    return GameInfo{};
}

class LauncherTest : public testing::Test {
protected:
    // The shared readers are installed before the launcher is built, as the program installs them.
    LauncherTest()
        : readers((shell::installSharedReaders(), true)), modes(800, 600, 24), launcher(modes, placeholderRows()) {}
    void SetUp() override { launcher.startUp(); }
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != &launcher && w->isVisible())
                w->close();
    }

    QStringList openChildren() const {
        QStringList names;
        for (QMdiSubWindow* s : mdi->subWindowList())
            if (s->widget() && !s->isHidden())
                names << s->widget()->objectName();
        return names;
    }
    bool stripVisible() const { return !strip->parentWidget()->isHidden(); }
    void trigger(const char* menuName) {
        auto* a = child<QAction>(&launcher, menuName);
        ASSERT_NE(a, nullptr);
        a->trigger();
        QApplication::processEvents();
    }

    bool readers;
    platform::FakeDisplayModes modes;
    frmMain launcher;
    QMdiArea* mdi = child<QMdiArea>(&launcher, "mdi");
    ButtonStrip* strip = child<ButtonStrip>(&launcher, "asxStrip");
};

} // namespace

// Every row of the program's table is found by its strip place and by its code; every place and code around
// them that no row takes finds nothing.
TEST(GameTable, EachRowIsFoundByItsPlaceAndCodeAndNothingElseIs) {
    const std::vector<GameInfo> rows = app::games();
    const GameTable table(rows);
    ASSERT_EQ(table.games().size(), rows.size());
    for (const GameInfo& r : rows) {
        SCOPED_TRACE(r.caption.toStdString());
        const GameInfo* found = table.find(r.page, r.button);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->code, r.code);
        EXPECT_EQ(found->windowName, r.windowName);
        EXPECT_EQ(table.find(r.code), found);
    }
    for (auto [page, button] : placesOfNoGame(rows))
        EXPECT_EQ(table.find(page, button), nullptr) << page << "." << button;
    for (GameCode code : codesOfNoGame(rows))
        EXPECT_EQ(table.find(code), nullptr) << code;
}

TEST(GameTable, UnloadListsNameEachGamesWindowsInOrder) {
    const std::vector<GameInfo> rows = app::games();
    const GameTable table(rows);
    EXPECT_EQ(table.windowsOf(0), (std::vector<QString>{"frmBackGround"}));
    for (const GameInfo& r : rows) {
        std::vector<QString> windows{r.windowName};
        windows.insert(windows.end(), r.extraWindows.begin(), r.extraWindows.end());
        EXPECT_EQ(table.windowsOf(r.code), windows) << r.caption.toStdString();
    }
    for (GameCode none : codesOfNoGame(rows))
        EXPECT_TRUE(table.windowsOf(none).empty()) << none;
}

TEST_F(LauncherTest, StartsWithTheBackgroundAndPageOne) {
    EXPECT_EQ(launcher.currentGame(), 0);
    EXPECT_EQ(launcher.helpContext(), kLauncherHelpContext);
    EXPECT_EQ(openChildren(), QStringList{"frmBackGround"});
    EXPECT_EQ(strip->currentPage(), 1);
    for (int page = 1; page <= 5; ++page)
        EXPECT_EQ(strip->pageCurrentButton(page), 0);
    EXPECT_EQ(launcher.windowTitle(), "Quorrel");
    // Icons are drawn when their page first opens: nothing for the closed pages at start.
    EXPECT_FALSE(strip->button(1, 1)->icon().isNull());
    EXPECT_TRUE(strip->button(3, 1)->icon().isNull());
    EXPECT_EQ(strip->button(3, 1)->iconSize(), QSize(36, 36));
    EXPECT_EQ(strip->button(2, 1)->iconSize(), QSize(30, 33));
    strip->setCurrentPage(3);
    EXPECT_FALSE(strip->button(3, 1)->icon().isNull());
}

// The menu bar holds a menu for each strip page, in the strip's order and under the classic form's names, and each
// menu the items of its page's buttons in the strip's order, separators aside; the Help menu ends with About.
TEST_F(LauncherTest, EachStripPageHasItsMenuHoldingItsButtonsItems) {
    const struct {
        const char* name;
        const char* caption;
    } menus[] = {{"ActionGame", "Action"},
                 {"CardGame", " Cards"},
                 {"mnuPuzzleGame", "Puzzle"},
                 {"ChessGame", "Chess"},
                 {"Help", "Help"}};
    const QList<QAction*> titles = launcher.menuBar()->actions();
    ASSERT_EQ(titles.size(), std::ssize(menus));
    ASSERT_EQ(shell::stripPages().size(), std::size(menus));
    for (int page = 1; page <= std::ssize(menus); ++page) {
        const auto& m = menus[page - 1];
        SCOPED_TRACE(m.name);
        QMenu* menu = titles[page - 1]->menu();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->objectName(), m.name);
        EXPECT_EQ(titles[page - 1]->text(), m.caption);
        std::vector<std::string> items, buttons;
        for (QAction* a : menu->actions())
            if (!a->isSeparator())
                items.push_back(a->objectName().toStdString());
        for (const StripButton& b : launcher.games().stripButtons())
            if (b.page == page)
                buttons.push_back(b.menuName.toStdString());
        if (page == std::ssize(menus))
            buttons.push_back("mnuAbout");
        EXPECT_EQ(items, buttons);
    }
}

TEST_F(LauncherTest, EachStripButtonOpensItsGameAndClosesThePrevious) {
    for (const GameInfo& r : launcher.games().games()) {
        strip->parentWidget()->show();
        strip->setCurrentPage(r.page);
        strip->button(r.page, r.button)->click();
        QApplication::processEvents();
        EXPECT_EQ(launcher.currentGame(), r.code);
        EXPECT_EQ(launcher.helpContext(), r.helpContext);
        EXPECT_EQ(openChildren(), QStringList{r.windowName}) << r.caption.toStdString();
        EXPECT_EQ(stripVisible(), !r.hidesStrip);
        ASSERT_NE(launcher.findWindow(r.windowName), nullptr);
        EXPECT_EQ(launcher.findWindow(r.windowName)->windowTitle(), r.windowCaption);
    }
}

TEST_F(LauncherTest, StartingTheRunningGameAgainOpensItAfresh) {
    trigger("mnuChess");
    QPointer<QWidget> first = launcher.findWindow("frmChess3Offline");
    trigger("mnuChess");
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(openChildren(), QStringList{"frmChess3Offline"});
}

TEST_F(LauncherTest, GravityHidesTheStripUntilAnotherMenuItemShowsIt) {
    ASSERT_TRUE(rowOf("mnuGravity").hidesStrip);
    trigger("mnuGravity");
    EXPECT_FALSE(stripVisible());
    trigger("mnuGravity"); // restarts, strip stays hidden
    EXPECT_FALSE(stripVisible());
    EXPECT_EQ(openChildren(), QStringList{"frmGravityPuzzle"});
    const GameInfo checkers = rowOf("mnuCheckers");
    trigger("mnuCheckers");
    EXPECT_TRUE(stripVisible());
    EXPECT_EQ(strip->currentPage(), checkers.page);
    EXPECT_EQ(strip->pageCurrentButton(checkers.page), checkers.button);
    EXPECT_EQ(launcher.currentGame(), checkers.code);
}

TEST_F(LauncherTest, ButtonEventsThatNameNoGameDoNothing) {
    trigger("mnuBox");
    std::set<std::pair<int, int>> helpButtons;
    for (const StripButton& b : launcher.games().stripButtons())
        if (b.action != StripAction::Game)
            helpButtons.insert({b.page, b.button});
    for (auto [p, b] : placesOfNoGame(app::games())) {
        if (helpButtons.contains({p, b}))
            continue;
        launcher.LaunchGame(p, b);
        EXPECT_EQ(launcher.currentGame(), rowOf("mnuBox").code) << p << "." << b;
        EXPECT_EQ(openChildren(), QStringList{"frmBox"});
    }
}

TEST_F(LauncherTest, UnloadClosesOnlyTheListedWindowsAndTheFaceHolder) {
    trigger("mnuWorm");
    // A blackjack window left over from elsewhere is not the worm's: it stays.
    auto* stray = new QWidget;
    stray->setObjectName("frmBJMain");
    launcher.showChild(stray);
    PictureForm::face(Face::Up);
    ASSERT_TRUE(PictureForm::loaded());
    launcher.UnloadCurrentGame();
    QApplication::processEvents();
    EXPECT_EQ(openChildren(), QStringList{"frmBJMain"});
    EXPECT_FALSE(PictureForm::loaded());
    EXPECT_EQ(launcher.currentGame(), rowOf("mnuWorm").code); // unloading does not change the running game's code
}

TEST_F(LauncherTest, F1OpensHelpAtTheRunningGamesTopicAndContentsAt1001) {
    trigger("mnuStick");
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(launcher.findWindow("frmStickGame"), &f1);
    QPointer<HelpWindow> help = qobject_cast<HelpWindow*>(launcher.findWindow("frmHelp"));
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->topic(), rowOf("mnuStick").helpContext);
    EXPECT_TRUE(help->isVisible());

    trigger("mnuContents");
    QApplication::processEvents(); // the posted F1
    EXPECT_EQ(help->topic(), 1001);
    EXPECT_EQ(launcher.currentGame(), rowOf("mnuStick").code); // the game keeps running
    EXPECT_EQ(openChildren(), QStringList{"frmStickGame"});
    QApplication::sendEvent(launcher.findWindow("frmStickGame"), &f1);
    EXPECT_EQ(help->topic(), 1001);
}

TEST_F(LauncherTest, SendHiscoreShowsTheDialogAndKeepsTheGame) {
    int shown = 0;
    launcher.setSendHiScore([&](QWidget*) { ++shown; });
    trigger("mnuTumble");
    trigger("mnuSendHiscore");
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(launcher.currentGame(), rowOf("mnuTumble").code);
    EXPECT_EQ(strip->currentPage(), 5);
}

// The interface a reader finds for a menu's title on the bar, or for an item in a menu: the child named by its text.
QAccessibleInterface* readerItem(QWidget* owner, const QString& text) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(owner);
    for (int i = 0; iface && i < iface->childCount(); ++i)
        if (QAccessibleInterface* item = iface->child(i); item && item->text(QAccessible::Name) == text)
            return item;
    ADD_FAILURE() << "no item \"" << text.toStdString() << "\"";
    return nullptr;
}

// A menu a reader opens by its title's action, and an item the reader presses in it: the item acts and its menu
// closes, as after a click, so neither the title nor the item reads as focused afterwards and no menu holds the
// keys. About shows its box only once its menu is closed.
TEST_F(LauncherTest, AMenuItemPressedByAReaderActsAndClosesItsMenu) {
    const struct {
        const char* menu;
        const char* item;
        GameCode game; // the game running afterwards
    } cases[] = {
        {"ActionGame", "mnuTumble", 2}, {"CardGame", "mnuSolitaire", 4}, {"mnuPuzzleGame", "mnuBox", 9},
        {"ChessGame", "mnuChess", 13},  {"Help", "mnuContents", 13},     {"Help", "mnuAbout", 13},
    };
    QMenuBar* bar = launcher.menuBar();
    QApplication::setActiveWindow(&launcher);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        auto* menu = child<QMenu>(&launcher, c.menu);
        auto* action = child<QAction>(&launcher, c.item);
        ASSERT_TRUE(menu && action);
        QAccessibleInterface* title = readerItem(bar, menu->menuAction()->text());
        ASSERT_NE(title, nullptr);
        title->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
        QApplication::processEvents();
        ASSERT_TRUE(menu->isVisible());

        bool menuShownUnderTheBox = true;
        QTimer watch; // closes About's box as soon as it shows
        watch.setInterval(0);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (QWidget* box = QApplication::activeModalWidget()) {
                menuShownUnderTheBox = menu->isVisible();
                box->close();
            }
        });
        watch.start();
        QAccessibleInterface* item = readerItem(menu, action->text());
        ASSERT_NE(item, nullptr);
        item->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // The item acts from the event loop, and Contents' F1 it posts there comes on the next pass.
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_FALSE(menu->isVisible());
        EXPECT_FALSE(title->state().focused);
        EXPECT_FALSE(item->state().focused);
        EXPECT_EQ(bar->activeAction(), nullptr);
        EXPECT_EQ(launcher.currentGame(), c.game);
        if (std::string(c.item) == "mnuAbout") {
            EXPECT_FALSE(menuShownUnderTheBox);
        }
    }
}

// While a box of the launcher is open its menu bar and strip do not answer: mouse and keys cannot reach them past
// the modal box, and what the accessibility interface presses is ignored too.
TEST_F(LauncherTest, MenusAndStripAreIgnoredWhileALauncherBoxIsOpen) {
    trigger("mnuBox");
    int sendShown = 0;
    // Presses every kind of launcher command, as an accessibility client would while the box is open.
    auto pressEverything = [&] {
        trigger("mnuTumble");
        trigger("mnuSendHiscore");
        trigger("mnuChess");
        for (QToolButton* b : strip->findChildren<QToolButton*>("stripButton"))
            b->click();
        QApplication::processEvents();
        EXPECT_EQ(launcher.currentGame(), rowOf("mnuBox").code);
        EXPECT_EQ(openChildren(), QStringList{"frmBox"});
        EXPECT_EQ(sendShown, 1);
    };
    launcher.setSendHiScore([&](QWidget*) {
        ++sendShown;
        pressEverything();
    });
    trigger("mnuSendHiscore");
    EXPECT_EQ(sendShown, 1);

    // About runs its own event loop: the presses come from inside it, once its box shows, then it is closed.
    QTimer inAbout;
    inAbout.setInterval(0);
    QObject::connect(&inAbout, &QTimer::timeout, [&] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            inAbout.stop();
            pressEverything();
            box->close();
        }
    });
    inAbout.start();
    trigger("mnuAbout");
    EXPECT_EQ(sendShown, 1);

    // Once the boxes are closed the menus answer again.
    trigger("mnuTumble");
    EXPECT_EQ(launcher.currentGame(), rowOf("mnuTumble").code);
}

// A game's box (a question, a name asked, a file dialog) blocks the launcher as its own boxes do: a mouse and the
// keys cannot reach the menu bar or the strip past it, so what a reader presses there is ignored too. A menu's title
// does not open its menu, and neither an item nor a strip button acts, whether the box belongs to the game's window or
// to the launcher; once the box is closed they answer again.
TEST_F(LauncherTest, MenusAndStripAreIgnoredWhileAGamesBoxIsOpen) {
    QMenuBar* bar = launcher.menuBar();
    QApplication::setActiveWindow(&launcher);
    int sendShown = 0;
    launcher.setSendHiScore([&](QWidget*) { ++sendShown; });
    for (const bool ownedByTheGame : {true, false}) {
        SCOPED_TRACE(ownedByTheGame ? "the game's box" : "a box over the launcher");
        trigger("mnuBox");
        ASSERT_EQ(openChildren(), QStringList{"frmBox"});
        QWidget* game = child<QWidget>(&launcher, "frmBox");
        // Made on the heap: without the guard, the game's window, and its box with it, would be closed under it.
        QPointer<QDialog> box = new QDialog(ownedByTheGame ? game : static_cast<QWidget*>(&launcher));
        bool boxOverBox = false;
        QTimer::singleShot(0, [&] {
            for (const char* name : {"ActionGame", "CardGame", "mnuPuzzleGame", "ChessGame", "Help"}) {
                auto* menu = child<QMenu>(&launcher, name);
                QAccessibleInterface* title = readerItem(bar, menu->menuAction()->text());
                ASSERT_NE(title, nullptr);
                title->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
                QApplication::processEvents();
                EXPECT_FALSE(menu->isVisible()) << name;
            }
            // Another box would stand over this one: close it whenever it comes, and note that it came.
            QTimer watch;
            watch.setInterval(0);
            QObject::connect(&watch, &QTimer::timeout, [&] {
                if (QWidget* top = QApplication::activeModalWidget(); top && top != box) {
                    boxOverBox = true;
                    top->close();
                }
            });
            watch.start();
            for (const auto& [menuName, item] : {std::pair{"ActionGame", "mnuTumble"},
                                                 {"ChessGame", "mnuChess"},
                                                 {"Help", "mnuContents"},
                                                 {"Help", "mnuSendHiscore"},
                                                 {"Help", "mnuAbout"}}) {
                auto* menu = child<QMenu>(&launcher, menuName);
                QAccessibleInterface* iface = readerItem(menu, child<QAction>(&launcher, item)->text());
                ASSERT_NE(iface, nullptr);
                iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
                QApplication::processEvents();
            }
            for (QToolButton* b : strip->findChildren<QToolButton*>("stripButton"))
                b->click();
            QApplication::processEvents();
            watch.stop();
            if (box)
                box->close();
        });
        box->exec();
        ASSERT_FALSE(box.isNull());
        delete box.data();
        EXPECT_FALSE(boxOverBox);
        EXPECT_EQ(sendShown, 0);
        EXPECT_EQ(launcher.currentGame(), rowOf("mnuBox").code);
        EXPECT_EQ(openChildren(), QStringList{"frmBox"});
        EXPECT_EQ(launcher.helpContext(), rowOf("mnuBox").helpContext);
        for (QWidget* w : QApplication::topLevelWidgets())
            EXPECT_FALSE(qobject_cast<HelpWindow*>(w) && w->isVisible());
    }
    // Once the box is closed the menus answer again.
    auto* action = child<QMenu>(&launcher, "ActionGame");
    QAccessibleInterface* title = readerItem(bar, action->menuAction()->text());
    title->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
    QApplication::processEvents();
    EXPECT_TRUE(action->isVisible());
    readerItem(action, child<QAction>(&launcher, "mnuTumble")->text())
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    QApplication::processEvents();
    EXPECT_EQ(launcher.currentGame(), rowOf("mnuTumble").code);
}

// A strip button a reader presses acts only where a click could reach it: on the open page of a shown strip. The
// buttons of the pages that are closed, and every button while a game hides the strip, do nothing; the open page's
// button starts its game.
TEST_F(LauncherTest, AReaderPressesOnlyTheStripButtonsThatShow) {
    const auto readerPress = [](QToolButton* b) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(b);
        ASSERT_TRUE(iface && iface->actionInterface());
        iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QApplication::processEvents();
    };
    int events = 0;
    QObject::connect(strip, &ButtonStrip::buttonEvent, [&] { ++events; });
    const GameInfo box = rowOf("mnuBox"), gravity = rowOf("mnuGravity");
    for (const GameInfo& running : {box, gravity}) {
        SCOPED_TRACE(running.caption.toStdString());
        trigger(running.menuName.toUtf8().constData());
        ASSERT_EQ(stripVisible(), !running.hidesStrip);
        events = 0;
        for (int page = 1; page <= strip->pageCount(); ++page)
            for (int b = 1; b <= strip->buttonCount(page); ++b)
                if (running.hidesStrip || page != strip->currentPage())
                    readerPress(strip->button(page, b));
        EXPECT_EQ(events, 0);
        EXPECT_EQ(launcher.currentGame(), running.code);
        EXPECT_EQ(openChildren(), QStringList{running.windowName});
    }
    // The strip shown again with the box puzzle's page open: its buttons answer.
    trigger("mnuBox");
    const GameInfo pictures = rowOf("mnuPicPuzzle");
    ASSERT_EQ(pictures.page, strip->currentPage());
    readerPress(strip->button(pictures.page, pictures.button));
    EXPECT_EQ(launcher.currentGame(), pictures.code);
}

// F10 opens the menu bar at its first menu, from the strip and from the game's window alike, with the focus on the
// bar as Alt gives it: Left and Right open the next menu along the bar with its title current, not its first item,
// and the focus kept on the bar (a screen reader reads each title, never the control the focus came from); Down goes
// into the menu. One Escape leaves the bar with the focus where it was. F10 with a modifier, or in a box of the
// launcher, opens nothing.
TEST_F(LauncherTest, F10OpensTheFirstMenuAndEscapeLeavesTheMenuBar) {
    QApplication::setActiveWindow(&launcher);
    trigger("mnuTumble");
    auto* first = child<QMenu>(&launcher, "ActionGame");
    QWidget* game = launcher.findWindow("frmTumble");
    QMenuBar* bar = launcher.menuBar();
    ASSERT_TRUE(first && game);
    const QList<QAction*> titles = bar->actions();
    ASSERT_GE(titles.size(), 3);
    ASSERT_EQ(titles.front(), first->menuAction());
    for (QWidget* from : {static_cast<QWidget*>(strip->pageHeader(3)), game}) {
        SCOPED_TRACE(from->objectName().toStdString());
        from->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(from->hasFocus());
        QTest::keyClick(from, Qt::Key_F10);
        EXPECT_EQ(QApplication::activePopupWidget(), first);
        EXPECT_EQ(bar->activeAction(), titles[0]);
        EXPECT_TRUE(bar->hasFocus());
        const struct {
            Qt::Key key;
            int title;
        } steps[] = {{Qt::Key_Right, 1},
                     {Qt::Key_Right, 2},
                     {Qt::Key_Left, 1},
                     {Qt::Key_Left, 0},
                     {Qt::Key_Left, static_cast<int>(titles.size()) - 1},
                     {Qt::Key_Right, 0},
                     {Qt::Key_Right, 1}};
        for (const auto& step : steps) {
            SCOPED_TRACE(testing::Message() << "to title " << step.title);
            QTest::keyClick(QApplication::activePopupWidget(), step.key);
            EXPECT_EQ(bar->activeAction(), titles[step.title]);
            EXPECT_EQ(QApplication::activePopupWidget(), titles[step.title]->menu());
            EXPECT_EQ(titles[step.title]->menu()->activeAction(), nullptr) << "the menu's first item is current";
            EXPECT_TRUE(bar->hasFocus());
        }
        QMenu* open = titles[1]->menu();
        QTest::keyClick(open, Qt::Key_Down);
        EXPECT_EQ(open->activeAction(), open->actions().constFirst());
        QTest::keyClick(open, Qt::Key_Escape);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(bar->activeAction(), nullptr);
        EXPECT_TRUE(from->hasFocus());
    }
    for (const Qt::KeyboardModifier modifier : {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier}) {
        QTest::keyClick(game, Qt::Key_F10, modifier);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << modifier;
    }
    // About opens from the event loop: F10 is pressed in it, and it is closed, whenever it comes.
    QWidget* openedInBox = nullptr;
    bool boxSeen = false;
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            QTest::keyClick(box, Qt::Key_F10);
            openedInBox = QApplication::activePopupWidget();
            boxSeen = true;
            box->close();
        }
    });
    watch.start();
    trigger("mnuAbout");
    for (int i = 0; i < 100 && !boxSeen; ++i)
        QApplication::processEvents();
    watch.stop();
    EXPECT_TRUE(boxSeen);
    EXPECT_EQ(openedInBox, nullptr);
}

// Space, Enter and the numeric pad's Enter on a page's header open its page, and on a game's button start its
// game, once; the strip's control that has the focus reads as focused and carries the mark.
TEST_F(LauncherTest, SpaceAndEnterOnTheStripOpenItsPagesAndStartItsGames) {
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int page, button;
        GameCode game;
    } cases[] = {
        {Qt::Key_Space, Qt::NoModifier, 2, 3, 6},
        {Qt::Key_Return, Qt::NoModifier, 4, 1, 13},
        {Qt::Key_Enter, Qt::KeypadModifier, 3, 2, 11},
    };
    QApplication::setActiveWindow(&launcher);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        QWidget* header = strip->pageHeader(c.page);
        header->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(header->hasFocus());
        EXPECT_TRUE(QAccessible::queryAccessibleInterface(header)->state().focused);
        ASSERT_NE(shell::focusMark(), nullptr);
        EXPECT_TRUE(shell::focusMark()->isVisible());
        QTest::keyClick(header, c.key, c.modifiers);
        EXPECT_EQ(strip->currentPage(), c.page);

        QWidget* button = strip->button(c.page, c.button);
        button->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(button->hasFocus());
        QTest::keyClick(button, c.key, c.modifiers);
        QApplication::processEvents();
        EXPECT_EQ(launcher.currentGame(), c.game);
        EXPECT_EQ(openChildren(), QStringList{launcher.games().find(c.game)->windowName});
    }
}

// A click on a page's header gives it the focus, as a click gives a Qt button the focus (without the mark, which a
// click never shows), and a reader's press does the same, so that a reader following the focus speaks the header
// just pressed.
TEST_F(LauncherTest, AClickOrAReadersPressOnTheStripGivesItTheFocus) {
    // The readers the program installs as it starts, before its window: the interfaces Qt made meanwhile give way.
    shell::installSharedReaders();
    for (int page = 1; page <= 3; ++page)
        QAccessible::deleteAccessibleInterface(
            QAccessible::uniqueId(QAccessible::queryAccessibleInterface(strip->pageHeader(page))));
    QApplication::setActiveWindow(&launcher);
    for (const bool byReader : {false, true}) {
        SCOPED_TRACE(byReader ? "a reader's press" : "a click");
        strip->pageHeader(1)->setFocus(Qt::TabFocusReason);
        QWidget* header = strip->pageHeader(byReader ? 3 : 2);
        if (byReader)
            test_support::readerPresses(header);
        else
            QTest::mouseClick(header, Qt::LeftButton, {}, header->rect().center());
        EXPECT_EQ(strip->currentPage(), byReader ? 3 : 2);
        EXPECT_TRUE(header->hasFocus());
        if (!byReader) {
            EXPECT_FALSE(shell::focusMark() && shell::focusMark()->isVisible());
        }
    }
}

// Tab runs down the strip as it shows (a page's header, the page's buttons when it is open, the next page's
// header), then into the game's window, and from its last control round to the strip again; Shift+Tab goes back
// the same way.
TEST(LauncherKeyboard, TabRunsDownTheStripThenIntoTheGameAndRound) {
    platform::ScopedPrompts prompts;
    std::vector<GameInfo> rows = placeholderRows();
    for (GameInfo& r : rows)
        if (r.windowName == "frmTumble")
            r.open = [](GameHost&) {
                QWidget* w = test_support::placeholderWindow("frmTumble", "Tumble");
                w->layout()->addWidget(new QPushButton("First", w));
                w->layout()->addWidget(new QPushButton("Second", w));
                return w;
            };
    platform::FakeDisplayModes modes(800, 600, 24);
    frmMain launcher(modes, rows);
    launcher.startUp();
    QApplication::setActiveWindow(&launcher);
    launcher.menuItem("mnuTumble");
    QApplication::processEvents();
    auto* strip = child<ButtonStrip>(&launcher, "asxStrip");
    QWidget* game = launcher.findWindow("frmTumble");
    ASSERT_TRUE(strip && game);
    const QList<QPushButton*> inGame = game->findChildren<QPushButton*>();
    ASSERT_EQ(inGame.size(), 2);

    for (const int page : {1, 3}) {
        SCOPED_TRACE(page);
        strip->setCurrentPage(page);
        std::vector<QWidget*> order;
        for (int p = 1; p <= strip->pageCount(); ++p) {
            order.push_back(strip->pageHeader(p));
            for (int b = 1; p == page && b <= strip->buttonCount(p); ++b)
                order.push_back(strip->button(p, b));
        }
        order.insert(order.end(), inGame.begin(), inGame.end());
        order.push_back(order.front());

        order.front()->setFocus(Qt::TabFocusReason);
        for (std::size_t i = 1; i < order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), order[i]) << "Tab " << i;
        }
        for (std::size_t i = order.size() - 1; i-- > 0;) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
            EXPECT_EQ(QApplication::focusWidget(), order[i]) << "Shift+Tab to " << i;
        }
    }
}

TEST_F(LauncherTest, ClosingTheLauncherClosesEveryOtherWindow) {
    trigger("mnuPyramid");
    QPointer<QWidget> loose = new QWidget;
    loose->setObjectName("frmBJInsur");
    loose->setAttribute(Qt::WA_DeleteOnClose);
    loose->show();
    launcher.close();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(loose.isNull());
    EXPECT_TRUE(openChildren().isEmpty());
}

// Closed, or ended without a close event (the event loop stopped from elsewhere): the display is switched back
// once either way.
TEST(LauncherStart, ClosingRestoresTheSwitchedDisplay) {
    for (const bool closed : {true, false}) {
        platform::ScopedPrompts prompts;
        prompts.script.answers = {platform::kYes};
        platform::FakeDisplayModes modes(1024, 768, 32);
        modes.accepted = {{800, 600, 24}, {1024, 768, 0}};
        {
            frmMain launcher(modes, placeholderRows());
            launcher.startUp();
            EXPECT_EQ(modes.size.width, 800);
            modes.calls.clear();
            if (closed)
                launcher.close();
        }
        EXPECT_EQ(modes.size, (platform::ScreenSize{1024, 768})) << closed;
        EXPECT_EQ(modes.depth, 24);
        EXPECT_EQ(modes.calls.size(), 1u) << closed;
    }
}

// A damaged settings file is reported once at start and left as it is; sound files start without a word.
TEST(LauncherStart, ReportsADamagedSettingsFileOnceAndLeavesIt) {
    QDir().mkpath(platform::settingsFolder());
    const QString path = platform::settingsFolder() + "/settings.ini";
    std::string old;
    const bool had = platform::readWholeFile(path.toStdString(), old);
    const std::string damaged = "[Gobble]\nGobbleHighscore\\Score=4500\n\x01\x02 not a line of settings\n";
    for (const bool isDamaged : {true, false}) {
        SCOPED_TRACE(isDamaged ? "damaged" : "sound");
        ASSERT_TRUE(platform::writeFileAtomically(path.toStdString(),
                                                  isDamaged ? damaged : "[Gobble]\nGobbleHighscore\\Score=4500\n"));
        platform::ScopedPrompts prompts;
        platform::FakeDisplayModes modes(800, 600, 24);
        frmMain launcher(modes, placeholderRows());
        launcher.startUp();
        if (isDamaged) {
            ASSERT_EQ(prompts.script.asked.size(), 1u);
            EXPECT_TRUE(prompts.script.asked[0].text.contains(path)) << prompts.script.asked[0].text.toStdString();
            EXPECT_TRUE(prompts.script.asked[0].text.contains("damaged"));
            EXPECT_EQ(prompts.script.asked[0].title, "Quorrel");
            std::string after;
            ASSERT_TRUE(platform::readWholeFile(path.toStdString(), after));
            EXPECT_EQ(after, damaged);
        } else {
            EXPECT_TRUE(prompts.script.asked.empty());
        }
        launcher.close();
    }
    QFile::remove(path);
    if (had) {
        ASSERT_TRUE(platform::writeFileAtomically(path.toStdString(), old));
    }
}

// The launcher closed while one of its start-up boxes is open: the start-up goes no further and says that the
// program ends.
TEST(LauncherStart, ClosedWhileAStartUpBoxIsOpenGoesNoFurther) {
    QDir().mkpath(platform::settingsFolder());
    const QString path = platform::settingsFolder() + "/settings.ini";
    std::string old;
    const bool had = platform::readWholeFile(path.toStdString(), old);
    for (const bool displayQuestion : {true, false}) {
        SCOPED_TRACE(displayQuestion ? "display question" : "damaged settings message");
        ASSERT_TRUE(platform::writeFileAtomically(
            path.toStdString(), displayQuestion ? "[Gobble]\nGobbleHighscore\\Score=4500\n"
                                                : "[Gobble]\nGobbleHighscore\\Score=4500\n\x01\x02 not a line\n"));
        platform::ScopedPrompts prompts;
        prompts.script.answers = {platform::kNo};
        platform::FakeDisplayModes modes =
            displayQuestion ? platform::FakeDisplayModes(1024, 768, 32) : platform::FakeDisplayModes(800, 600, 24);
        modes.accepted = {{800, 600, 24}, {1024, 768, 0}};
        frmMain launcher(modes, placeholderRows());
        prompts.script.whileOpen = [&](const platform::ScriptedPrompts::Asked&) { launcher.close(); };
        EXPECT_FALSE(launcher.startUp());
        EXPECT_EQ(prompts.script.asked.size(), 1u);
        EXPECT_TRUE(child<QMdiArea>(&launcher, "mdi")->subWindowList().isEmpty()) << "no background window";
    }
    QFile::remove(path);
    if (had) {
        ASSERT_TRUE(platform::writeFileAtomically(path.toStdString(), old));
    }
}

// A game chosen, or the launcher closed, while another game's window asks something as it is made: the window
// being made is dropped, and only the game chosen last is open.
TEST(LauncherStart, AGameChosenWhileAWindowIsBeingMadeReplacesIt) {
    for (const bool closeLauncher : {false, true}) {
        SCOPED_TRACE(closeLauncher ? "launcher closed" : "another game chosen");
        platform::ScopedPrompts prompts;
        platform::FakeDisplayModes modes(800, 600, 24);
        QPointer<QWidget> made;
        std::vector<GameInfo> rows = placeholderRows();
        for (GameInfo& r : rows)
            if (r.menuName == "mnuTumble")
                r.open = [&](GameHost&) {
                    auto* w = new QWidget;
                    w->setObjectName("frmTumble");
                    made = w;
                    platform::prompts().message(nullptr, "asked while made", platform::kOkOnly, "Tumble");
                    return w;
                };
        frmMain launcher(modes, std::move(rows));
        launcher.startUp();
        prompts.script.whileOpen = [&](const platform::ScriptedPrompts::Asked&) {
            if (closeLauncher)
                launcher.close();
            else
                launcher.menuItem("mnuWorm");
        };
        launcher.menuItem("mnuTumble");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(made);
        QStringList open;
        for (QMdiSubWindow* sub : child<QMdiArea>(&launcher, "mdi")->subWindowList())
            if (sub->widget() && !sub->isHidden())
                open << sub->widget()->objectName();
        EXPECT_EQ(open, closeLauncher ? QStringList() : QStringList{"frmVermes"});
        if (!closeLauncher) {
            EXPECT_EQ(launcher.currentGame(), rowOf("mnuWorm").code);
        }
    }
}

// A menu item a reader presses acts once the reader's call has returned, as a pressed button does: a box the item
// opens (About, Send Hiscore, a question a game asks while its window is made) never holds the reader waiting for
// its answer until the box is closed. Each item acts once.
TEST(LauncherReader, AMenuItemActsOnceTheReadersCallHasReturned) {
    platform::ScopedPrompts prompts;
    platform::FakeDisplayModes modes(800, 600, 24);
    bool inCall = false;
    std::vector<std::string> opened; // what opened, and whether the reader's call was still running
    const auto note = [&](const std::string& what) { opened.push_back(what + (inCall ? " within the call" : "")); };
    std::vector<GameInfo> rows = placeholderRows();
    for (GameInfo& r : rows)
        if (r.menuName == "mnuTumble")
            r.open = [&](GameHost&) {
                note("Tumble");
                platform::prompts().message(nullptr, "asked while made", platform::kOkOnly, "Tumble");
                return test_support::placeholderWindow("frmTumble", "Tumble");
            };
    frmMain launcher(modes, std::move(rows));
    launcher.startUp();
    launcher.setSendHiScore([&](QWidget*) { note("Send"); });
    QTimer watch; // About's box is closed as soon as it shows
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            note("About");
            box->close();
        }
    });
    watch.start();
    for (const auto& [menuName, item, what] : {std::tuple{"ActionGame", "mnuTumble", "Tumble"},
                                               {"Help", "mnuSendHiscore", "Send"},
                                               {"Help", "mnuAbout", "About"}}) {
        SCOPED_TRACE(item);
        opened.clear();
        auto* menu = child<QMenu>(&launcher, menuName);
        auto* action = child<QAction>(&launcher, item);
        ASSERT_TRUE(menu && action);
        readerItem(launcher.menuBar(), menu->menuAction()->text())
            ->actionInterface()
            ->doAction(QAccessibleActionInterface::showMenuAction());
        QApplication::processEvents();
        QAccessibleInterface* iface = readerItem(menu, action->text());
        ASSERT_NE(iface, nullptr);
        inCall = true;
        iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        inCall = false;
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        EXPECT_EQ(opened, std::vector<std::string>{what});
    }
    EXPECT_EQ(launcher.currentGame(), rowOf("mnuTumble").code);
}

// The picture the build drew is the one the program would draw now, and the launcher shows it.
TEST(LauncherBackground, IsThePictureDrawnWhileBuilding) {
    const QImage carried(QStringLiteral(":/quorrel/background.png"));
    ASSERT_FALSE(carried.isNull());
    EXPECT_EQ(carried.convertToFormat(QImage::Format_RGB32), shell::backgroundPicture());
    EXPECT_EQ(shell::launcherBackground(), shell::backgroundPicture());
}
