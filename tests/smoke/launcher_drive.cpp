// SPDX-License-Identifier: GPL-3.0-or-later
// The launcher on a real window system, driven from inside: it is built as the program builds it (the table of
// games, the owner of the boxes, the platform's display modes) and checks one thing, then ends with 0 when it held
// and 1 with the reason when it did not. Any box asked is recorded and answered with its first button, and fails
// the run: none of the checks expects one.
//   launcher_drive walk <platform>   every game opened through its menu item, each painted on the screen
//   launcher_drive keys <platform>   the falling-blocks game opened; prints "ready" once the compositor has given
//                                    the launcher's window the keyboard, then waits for a player's F2, '.' and
//                                    Right (pressed and released) to reach the game
//   launcher_drive no-question <platform>
//                                    on a screen of a size the launcher asks about, the start asks nothing and
//                                    the display offers no switch
// <platform> is the Qt platform the run must be on ("wayland", "xcb"): a run that Qt put elsewhere fails.

#include "app/game_windows.h"
#include "games/falling_blocks/falling_blocks_info.h"
#include "games/falling_blocks/frm_tumble.h"
#include "games/falling_blocks/tumble_board_view.h"
#include "shell/box_owner.h"
#include "shell/display_switch.h"
#include "shell/frm_main.h"
#include "shell/game_table.h"
#include "shell/window_system.h"
#include "tests/support/paint_watch.h"

#include "platform/display_modes.h"
#include "platform/prompts.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

namespace {

// How long a window may take to appear, or the player's keys to arrive, before the run fails.
constexpr int kWindowDeadlineMs = 15000;
constexpr int kKeysDeadlineMs = 30000;

[[noreturn]] void fail(const QString& why) {
    std::printf("FAIL: %s\n", qPrintable(why));
    std::fflush(stdout);
    std::_Exit(1);
}

void say(const QString& what) {
    std::printf("%s\n", qPrintable(what));
    std::fflush(stdout);
}

// Fails the run unless it is deleted before `ms` have passed; `why` says what was missing.
class Deadline : public QObject {
public:
    Deadline(int ms, std::function<QString()> why, QObject* parent) : QObject(parent) {
        QTimer::singleShot(ms, this, [why = std::move(why)] { fail(why()); });
    }
};

// Names the widget every key goes to, so that keys that went elsewhere than the game are told.
class KeyLog : public QObject {
public:
    KeyLog() { qApp->installEventFilter(this); }
    QStringList receivers;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && watched->isWidgetType() && receivers.size() < 20) {
            const auto* key = static_cast<QKeyEvent*>(event);
            receivers << QString("%1 to %2 \"%3\"")
                             .arg(QKeySequence(key->key()).toString(), watched->metaObject()->className(),
                                  watched->objectName());
        }
        return false;
    }
};

class Drive : public QObject {
public:
    Drive(frmMain& launcher, platform::ScriptedPrompts& prompts) : launcher_(launcher), prompts_(prompts) {}

    void checkNoBoxAsked(const QString& when) {
        if (!prompts_.asked.empty())
            fail(QString("a box was asked %1: \"%2\"").arg(when, prompts_.asked.front().text));
    }

    // Opens the game of `row` through its menu item and calls `then` once its window is painted.
    void open(const shell::GameInfo& row, std::function<void()> then) {
        QAction* item = launcher_.findChild<QAction*>(row.menuName);
        if (!item)
            fail("the launcher has no menu item " + row.menuName);
        auto* deadline = new Deadline(
            kWindowDeadlineMs, [&row] { return row.windowCaption + " was not painted"; }, this);
        new test_support::PaintWatch(row.windowName, [this, &row, deadline, then = std::move(then)] {
            delete deadline;
            whenExposed(row, then);
        });
        item->trigger();
    }

    // Goes on once the launcher's window is on the screen. On a loaded machine the compositor may take a moment to
    // show the frame the game's first picture went into; it must within the deadline.
    void whenExposed(const shell::GameInfo& row, std::function<void()> then) {
        auto* deadline = new Deadline(
            kWindowDeadlineMs,
            [&row] { return "the launcher's window is not on the screen with " + row.windowCaption + " open"; }, this);
        auto* poll = new QTimer(this);
        poll->setInterval(20);
        connect(poll, &QTimer::timeout, this, [this, &row, deadline, poll, then = std::move(then)] {
            QWindow* window = launcher_.windowHandle();
            if (!window || !window->isExposed())
                return;
            poll->stop();
            poll->deleteLater();
            delete deadline;
            checkNoBoxAsked("as " + row.windowCaption + " opened");
            say("opened " + row.windowCaption);
            then();
        });
        poll->start();
    }

    void walk(std::size_t next = 0) {
        const std::vector<shell::GameInfo>& rows = launcher_.games().games();
        if (next == rows.size()) {
            say(QString("every game opened (%1)").arg(rows.size()));
            QApplication::exit(0);
            return;
        }
        open(rows[next], [this, next] { walk(next + 1); });
    }

    void keys() {
        const shell::GameInfo* row = launcher_.games().find(falling_blocks::kGameCode);
        open(*row, [this, row] {
            auto* game = qobject_cast<falling_blocks::frmTumble*>(launcher_.findWindow(row->windowName));
            if (!game)
                fail("the falling-blocks window was not found");
            watchKeys(*game);
            new Deadline(
                kKeysDeadlineMs,
                [this] {
                    if (QGuiApplication::focusWindow() != launcher_.windowHandle())
                        return QString("the compositor did not give the launcher's window the keyboard");
                    return "the keys did not all reach the game; keys pressed: " +
                           (log_.receivers.isEmpty() ? QString("none") : log_.receivers.join(", "));
                },
                this);
            // Keys go to the window the compositor gave the keyboard: the player types once it has it.
            if (QGuiApplication::focusWindow() == launcher_.windowHandle()) {
                say("ready");
                return;
            }
            connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* window) {
                if (window == launcher_.windowHandle() && !ready_) {
                    ready_ = true;
                    say("ready");
                }
            });
        });
    }

private:
    struct State {
        bool running;
        int speed;
        int x; // the falling piece's leftmost column
        bool rightHeld;
    };
    static State state(const falling_blocks::frmTumble& game) {
        const auto& blocks = game.game().board().piece().blocks;
        const int x = std::min_element(blocks.begin(), blocks.end(), [](auto a, auto b) { return a.x < b.x; })->x;
        return {game.game().running(), game.game().gSpeedLevel(), x, game.game().keyRight()};
    }

    // Checks each key as the game's handler takes it: F2 starts a game, '.' raises the speed one level, Right
    // moves the piece one column and its release ends the hold. Done when all four were seen.
    void watchKeys(falling_blocks::frmTumble& game) {
        auto* board = game.findChild<falling_blocks::TumbleBoardView*>("TumbleBoard");
        if (!board)
            fail("the falling-blocks board was not found");
        board->onKeyDown = [this, &game, down = board->onKeyDown](QKeyEvent* e) {
            const State before = state(game);
            down(e);
            const State after = state(game);
            if (e->isAutoRepeat())
                return;
            if (e->key() == Qt::Key_F2) {
                if (!after.running)
                    fail("F2 reached the game and no game started");
                seen("F2 started a game");
            } else if (e->key() == Qt::Key_Period) {
                if (after.speed != before.speed + 1)
                    fail(QString("'.' reached the game and the speed went from %1 to %2")
                             .arg(before.speed)
                             .arg(after.speed));
                seen("'.' raised the speed");
            } else if (e->key() == Qt::Key_Right && before.running) {
                if (after.x != before.x + 1)
                    fail(QString("Right reached the game and the piece went from column %1 to %2")
                             .arg(before.x)
                             .arg(after.x));
                seen("Right moved the piece");
            }
        };
        board->onKeyUp = [this, &game, up = board->onKeyUp](QKeyEvent* e) {
            up(e);
            if (!e->isAutoRepeat() && e->key() == Qt::Key_Right && seen_.contains("Right moved the piece")) {
                if (state(game).rightHeld)
                    fail("Right was released and the game still holds it");
                seen("releasing Right ended the hold");
            }
        };
    }

    void seen(const QString& what) {
        if (seen_.contains(what))
            return;
        seen_ << what;
        say(what);
        if (seen_.size() == 4) {
            checkNoBoxAsked("while the keys were played");
            say("the keys reached the falling-blocks game");
            QApplication::exit(0);
        }
    }

    frmMain& launcher_;
    platform::ScriptedPrompts& prompts_;
    KeyLog log_;
    QStringList seen_;
    bool ready_ = false;
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s walk|keys|no-question <platform>\n", argv[0]);
        return 2;
    }
    const std::string what = argv[1];
    const QString platform = QString::fromLocal8Bit(argv[2]);

    shell::prepareWindowSystem();
    QApplication app(argc, argv);
    if (QGuiApplication::platformName() != platform)
        fail(QString("Qt runs on \"%1\", not \"%2\"").arg(QGuiApplication::platformName(), platform));

    platform::ScopedPrompts prompts;
    frmMain launcher(platform::displayModes(), app::games());
    shell::setBoxOwner(&launcher);

    if (what == "no-question") {
        const platform::ScreenSize size = platform::displayModes().screenSize();
        if (!shell::DisplaySwitch::shouldAsk(size.width, size.height))
            fail(QString("the screen is %1 x %2, a size the launcher does not ask about: the check would prove "
                         "nothing")
                     .arg(size.width)
                     .arg(size.height));
        launcher.startUp();
        Drive(launcher, prompts.script).checkNoBoxAsked("at start");
        if (platform::displayModes().available())
            fail("the display offers the switch");
        say(QString("on a %1 x %2 screen the launcher started and asked nothing").arg(size.width).arg(size.height));
        return 0;
    }

    Drive drive(launcher, prompts.script);
    if (!launcher.startUp())
        fail("the launcher closed while it started");
    drive.checkNoBoxAsked("at start");
    if (what == "walk")
        drive.walk();
    else if (what == "keys")
        drive.keys();
    else
        fail(QString::fromStdString("unknown check " + what));
    return app.exec();
}
