// SPDX-License-Identifier: GPL-3.0-or-later
// What each window costs, measured side by side in one run: the time from the menu action to the window shown,
// the resident memory with it open, its wakeups a second while it waits, the memory it keeps per open over many
// opens and closes, and for the games that move the CPU time they and the X server take while played and the
// pixels the X server draws for them, with the pictures sent through the connection (as the program does) and
// through shared memory. The floor is an empty Qt window (its time from its program's start to its first picture
// on the screen, the median of five starts, as is the launcher's); an empty window opened in the launcher is
// measured too, for comparison.
//
// Run without arguments, it starts itself once per window ("--probe <name>") and prints two Markdown tables. A
// probe opens its window, says so on standard output, and then only waits for commands on standard input, so that
// what the runner counts from /proc while the window waits is the window's own doing:
//   grow <n>   open and close the window n times (after a few unmeasured ones) and report what the heap and the
//              resident memory kept, a open
//   time <n>   open and close the window n times, each followed by an empty window, and report both medians
//   play <s>   (the games that move) start a game and let it settle, say "playing" and the process of the X server
//              it is drawn on (the peer of its connection, never another server the machine runs), then report the
//              CPU time it and that server took a second while it played, over s seconds or until the game ended
// The runner counts the pixels drawn on the screen between "playing" and the report (X DAMAGE on the root window).
// The probes talk to the X server as the program does (shell::prepareWindowSystem); with --shared-memory they
// leave Qt's default, which the table of play measures for every game that moves either way.
// The windows are those of the table of games (app::games()), each game by its menu item, so a game added is measured
// with the others; the games that move are played as kMoving says, and the run names those it does not play. A
// figure that cannot be (below zero) fails the run.
// Run it under a session bus and an X server, as a desktop has: bench/windows/run.sh <build-folder>.

#include "app/game_windows.h"
#include "damage_counter.h"
#include "games/blackjack/frm_bj_main.h"
#include "games/box_puzzle/frm_box.h"
#include "games/checkers/frm_checkers_main.h"
#include "games/chess/frm_chess3_offline.h"
#include "games/dice_game/frm_quintet_main.h"
#include "games/gravity_blocks/frm_gravity_puzzle.h"
#include "games/gravity_blocks/gravity_blocks_art.h"
#include "games/maze_chase/frm_gobble.h"
#include "games/picture_puzzle/frm_pic_puzzle.h"
#include "games/pyramid/frm_pyramid.h"
#include "games/solitaire/frm_solitaire_main.h"
#include "games/stick_game/frm_stick_game.h"
#include "games/worm/frm_vermes.h"
#include "shell/box_owner.h"
#include "shell/frm_main.h"
#include "shell/game_table.h"
#include "shell/picture_button.h"
#include "shell/window_system.h"
#include "tests/support/paint_watch.h"

#include "platform/display_modes.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSocketNotifier>
#include <QTimer>

#include <malloc.h>
#include <poll.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// ---- what is read from /proc

long statusValue(const std::string& path, const char* field) {
    std::ifstream in(path);
    std::string line;
    const std::size_t n = std::strlen(field);
    while (std::getline(in, line))
        if (line.compare(0, n, field) == 0 && line.size() > n && line[n] == ':')
            return std::atol(line.c_str() + n + 1);
    return -1;
}

// The voluntary context switches of one thread: each is a wakeup after a sleep.
long voluntarySwitches(pid_t pid, pid_t thread) {
    return statusValue("/proc/" + std::to_string(pid) + "/task/" + std::to_string(thread) + "/status",
                       "voluntary_ctxt_switches");
}

// The voluntary context switches of every thread of a process.
long voluntarySwitches(pid_t pid) {
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    long sum = 0;
    if (DIR* d = opendir(tasks.c_str())) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.')
                sum += std::max(0L, statusValue(tasks + "/" + e->d_name + "/status", "voluntary_ctxt_switches"));
        closedir(d);
    }
    return sum;
}

long residentKiB(pid_t pid) {
    return statusValue("/proc/" + std::to_string(pid) + "/status", "VmRSS");
}

// The CPU time a process has used (user and system, all threads), in milliseconds; not a number when it cannot be
// read (no such process, or none any more).
double cpuMs(pid_t pid) {
    if (pid <= 0)
        return NAN;
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    std::getline(in, stat);
    // The fields after the command's name in parentheses: state is the third, utime the 14th, stime the 15th.
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos)
        return NAN;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i)
        if (i >= 14)
            ticks += std::atof(field.c_str());
    return ticks * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double ownCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The bytes the allocator has handed out and not taken back.
long long heapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return static_cast<long long>(m.uordblks + m.hblkhd);
}

// ---- the probe: one window in its own process

struct Target {
    std::string name;     // the probe's argument
    std::string label;    // the table's row
    std::string menuName; // the launcher's menu item; empty for the floors and the launcher
    bool runs = false;    // plays by itself once a game is started: no wakeup target
    bool played = false;  // what it costs while played is measured, both ways of sending pictures
    bool opened = true;   // a row of the table of opening, waiting and memory
};

// The games that move, by their menu item, and whether they play by themselves once started: Probe::play plays
// each. The other games wait for a player, and are measured opening, waiting and kept, not played.
const struct {
    const char* menuName;
    bool runs;
} kMoving[] = {{"mnuGobble", true}, {"mnuTumble", true}, {"mnuWorm", true}, {"mnuGravity", false}};

// A game's name on the command line: its menu item without "mnu", in small letters ("mnuPicPuzzle": "picpuzzle").
std::string commandName(const QString& menuName) {
    QString name = menuName;
    if (name.startsWith(QLatin1String("mnu")))
        name.remove(0, 3);
    return name.toLower().toStdString();
}

// The floors and the launcher, then every game of the table of games in strip order, as the program has them, so
// that a game added is measured with the others; Tumble's two-player match after Tumble.
const std::vector<Target>& targets() {
    static const std::vector<Target> all = [] {
        std::vector<Target> t = {
            {"empty-main", "empty Qt window (the floor)", ""},
            {"launcher", "launcher", ""},
            {"empty-child", "empty window in the launcher", ""},
        };
        for (const shell::GameInfo& g : app::games()) {
            Target game{commandName(g.menuName), g.caption.toStdString(), g.menuName.toStdString()};
            for (const auto& m : kMoving)
                if (g.menuName == QLatin1String(m.menuName)) {
                    game.runs = m.runs;
                    game.played = true;
                }
            t.push_back(game);
            // Opened from Tumble's window, as a player does: measured only while played.
            if (game.menuName == "mnuTumble")
                t.push_back({"tumble-match", game.label + ", the two-player match", game.menuName, true, true, false});
        }
        return t;
    }();
    return all;
}

const Target* findTarget(const std::string& name) {
    for (const Target& t : targets())
        if (name == t.name)
            return &t;
    return nullptr;
}

class Probe : public QObject {
public:
    explicit Probe(const Target& target) : target_(target) {}

    // Opens the window once and reports the time it took to show it.
    void start(Clock::time_point processStart) {
        const std::string& name = target_.name;
        if (name == "empty-main") {
            mainWindow_ = std::make_unique<QMainWindow>();
            mainWindow_->setObjectName("EmptyMain");
            mainWindow_->setWindowTitle("Quorrel");
            mainWindow_->setCentralWidget(new QMdiArea);
            new test_support::PaintWatch("EmptyMain", [this, processStart] { shown(msSince(processStart)); });
            mainWindow_->showMaximized();
            return;
        }
        launcher_ = std::make_unique<frmMain>(platform::displayModes(), app::games());
        shell::setBoxOwner(launcher_.get()); // as the program does
        if (name == "launcher") {
            new test_support::PaintWatch("frmMain", [this, processStart] { shown(msSince(processStart)); });
            launcher_->startUp();
            return;
        }
        launcher_->startUp();
        // The games open once the launcher is on the screen.
        new test_support::PaintWatch("frmMain", [this] { open([this](double ms) { shown(ms); }); });
    }

    // Opens and closes the window `count` times after a few unmeasured ones; reports the median time to show it
    // and what the heap and the resident memory kept, a open.
    void grow(int count) {
        if (!opens()) {
            reply("growth - - - -");
            return;
        }
        closeWindow();
        times_.clear();
        // The growth is taken over the second half of the opens: by then the caches a window fills as it shows
        // different cards or pictures (each bounded) have mostly filled, and what still grows is kept for good.
        const int firstHalf = count / 2, secondHalf = count - firstHalf;
        cycle(8, [this, firstHalf, secondHalf] {
            const long long heap0 = heapInUse();
            times_.clear();
            cycle(firstHalf, [this, firstHalf, secondHalf, heap0] {
                const long long heap1 = heapInUse();
                const long rss1 = residentKiB(getpid());
                cycle(secondHalf, [this, firstHalf, secondHalf, heap0, heap1, rss1] {
                    const long long heap2 = heapInUse();
                    const long rss2 = residentKiB(getpid());
                    std::vector<double> t = times_;
                    std::sort(t.begin(), t.end());
                    std::ostringstream out;
                    out << "growth " << static_cast<double>(heap2 - heap1) / secondHalf << ' '
                        << static_cast<double>(rss2 - rss1) * 1024.0 / secondHalf << ' ' << t[t.size() / 2] << ' '
                        << static_cast<double>(heap2 - heap0) / (firstHalf + secondHalf);
                    reply(out.str());
                    open([](double) {}); // back to waiting with the window open
                });
            });
        });
    }

    // Opens and closes the window `count` times, each followed by an empty window, so both are timed under the
    // same load of the machine; reports both medians.
    void time(int count) {
        if (!opens()) {
            reply("times - -");
            return;
        }
        closeWindow();
        times_.clear();
        floorTimes_.clear();
        QTimer::singleShot(0, this, [this, count] {
            cycle(
                count,
                [this] {
                    std::ostringstream out;
                    out << "times " << median(times_) << ' ' << median(floorTimes_);
                    reply(out.str());
                    open([](double) {});
                },
                true);
        });
    }

    // Starts a game as a player would and lets it settle, says "playing", then takes the CPU time this process
    // and the X server used a second, over `seconds` or until a box (the game's end) opens. Gobble: its 1 key,
    // then its READY blink (four and a half seconds) and half a second of play. Tumble and the worm: their New
    // button and a second (the worm, which nobody steers, reaches the wall in under two: a tenth of a second). The
    // match: Tumble's "2 Players" option, 300 seconds given as the match's length, its New button and a second.
    // Gravity Blocks: a click on the board every tenth of a second from the start, each on the next cell of a
    // sweep over the board, so that one move follows another; the clicks in between fall on a moving board or on
    // a block without neighbours of its colour and do nothing.
    void play(int seconds) {
        QWidget* window = launcher_ ? launcher_->findChild<QWidget*>(windowName()) : nullptr;
        if (!window) {
            reply("played - - -");
            return;
        }
        const std::string& name = target_.name;
        const std::string& menu = target_.menuName;
        if (name == "tumble-match") {
            startMatch(window, seconds);
        } else if (menu == "mnuGobble") {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_1, Qt::NoModifier, QStringLiteral("1"));
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_1, Qt::NoModifier, QStringLiteral("1"));
            QApplication::sendEvent(window, &press);
            QApplication::sendEvent(window, &release);
            measureAfter(5000, seconds);
        } else if (menu == "mnuGravity") {
            auto* board = window->findChild<QWidget*>("picBoard");
            if (!board) {
                reply("played - - -");
                return;
            }
            auto* clicks = new QTimer(this);
            clicks->start(100);
            connect(clicks, &QTimer::timeout, this, [board, next = 0]() mutable {
                // The middle of each cell in turn, row by row, then again from the first (the board has a
                // one-pixel frame).
                const QSize cell = gravity_blocks::blankCell().size();
                const int columns = std::max(1, (board->width() - 2) / cell.width());
                const int rows = std::max(1, (board->height() - 2) / cell.height());
                const int i = next++ % (columns * rows);
                const QPointF at(1 + cell.width() * (i % columns) + cell.width() / 2,
                                 1 + cell.height() * (i / columns) + cell.height() / 2);
                QMouseEvent release(QEvent::MouseButtonRelease, at, board->mapToGlobal(at), Qt::LeftButton,
                                    Qt::NoButton, Qt::NoModifier);
                QApplication::sendEvent(board, &release);
            });
            measureAfter(1000, seconds);
        } else if (menu == "mnuTumble" || menu == "mnuWorm") {
            auto* start = window->findChild<shell::PictureButton*>(menu == "mnuTumble" ? "cmdNewGame" : "lblVermesNew");
            if (!start) {
                reply("played - - -");
                return;
            }
            emit start->clicked();
            measureAfter(menu == "mnuWorm" ? 100 : 1000, seconds);
        } else {
            reply("played - - -"); // no way to play it is written here
        }
    }

private:
    bool opens() const { return !target_.menuName.empty() || target_.name == "empty-child"; }

    // After `settleMs`, counts the CPU time of this process and of the X server over `seconds` or until a box
    // opens, and reports both a second. "playing" names the X server's process, the one this probe draws on.
    void measureAfter(int settleMs, int seconds) {
        QTimer::singleShot(settleMs, this, [this, seconds] {
            const pid_t server = xServerPid();
            reply("playing " + std::to_string(server));
            const double own0 = ownCpuMs(), server0 = cpuMs(server);
            const Clock::time_point t0 = Clock::now();
            auto* poll = new QTimer(this);
            poll->start(100);
            connect(poll, &QTimer::timeout, this, [=, this] {
                const double played = msSince(t0) / 1000.0;
                if (played < seconds && !QApplication::activeModalWidget())
                    return;
                poll->stop();
                poll->deleteLater();
                std::ostringstream out;
                out << "played " << played << ' ' << (ownCpuMs() - own0) / played << ' '
                    << (cpuMs(server) - server0) / played;
                reply(out.str());
            });
        });
    }

    // Tumble's "2 Players" option: the launcher opens the match, which asks its length in a box of its own event
    // loop; a poll answers it, then presses the match's New button.
    void startMatch(QWidget* tumble, int seconds) {
        auto* option = tumble->findChild<QRadioButton*>("opt2Player");
        if (!option) {
            reply("played - - -");
            return;
        }
        auto* poll = new QTimer(this);
        poll->start(50);
        connect(poll, &QTimer::timeout, this, [this, poll, seconds] {
            if (QWidget* box = QApplication::activeModalWidget()) {
                auto* text = box->findChild<QLineEdit*>("txtLeftTime");
                auto* ok = box->findChild<QPushButton*>("cmdCertain");
                if (text && ok) {
                    text->setText(QStringLiteral("300"));
                    ok->click();
                }
                return;
            }
            QWidget* match = launcher_->findChild<QWidget*>(QStringLiteral("frmTumble_2Player"));
            auto* newGame = match ? match->findChild<shell::PictureButton*>("cmdNewGame") : nullptr;
            if (!newGame)
                return;
            poll->stop();
            poll->deleteLater();
            emit newGame->clicked();
            measureAfter(1000, seconds);
        });
        option->setChecked(true);
    }

    void shown(double ms) {
        std::ostringstream out;
        out << "shown " << ms;
        reply(out.str());
    }

    void reply(const std::string& line) { std::cout << line << std::endl; }

    QString windowName() const {
        if (target_.menuName.empty())
            return QStringLiteral("EmptyWindow");
        for (const shell::GameInfo& r : launcher_->games().games())
            if (r.menuName == QString::fromStdString(target_.menuName))
                return r.windowName;
        return {};
    }

    // The menu action (or, for the floor, the launcher's showing of an empty window), timed to the window shown.
    void open(std::function<void(double)> done, bool empty = false) {
        const bool game = !target_.menuName.empty() && !empty;
        const Clock::time_point t0 = Clock::now();
        new test_support::PaintWatch(game ? windowName() : QStringLiteral("EmptyWindow"),
                                     [t0, done = std::move(done)] { done(msSince(t0)); });
        if (game) {
            QAction* item = launcher_->findChild<QAction*>(QString::fromStdString(target_.menuName));
            if (!item) {
                std::cerr << "the launcher has no menu item " << target_.menuName << std::endl;
                std::quick_exit(2);
            }
            item->trigger();
        } else {
            auto* blank = new QWidget;
            blank->setObjectName("EmptyWindow");
            emptyFrame_ = launcher_->showChild(blank);
        }
    }

    void closeWindow(bool empty = false) {
        if (!target_.menuName.empty() && !empty)
            launcher_->UnloadCurrentGame();
        else if (emptyFrame_)
            emptyFrame_->close();
    }

    // Opens and closes the window `left` times, one step an event-loop pass, so deferred deletions happen as in
    // use; then calls `done`. With `alongside`, an empty window is opened and closed after each, for its time.
    void cycle(int left, std::function<void()> done, bool alongside = false) {
        if (left == 0) {
            // Two more passes let the last window's deferred deletions run.
            QTimer::singleShot(0, this, [this, done] { QTimer::singleShot(0, this, done); });
            return;
        }
        open([this, left, done, alongside](double ms) {
            times_.push_back(ms);
            closeWindow();
            QTimer::singleShot(0, this, [this, left, done, alongside] {
                if (!alongside) {
                    cycle(left - 1, done);
                    return;
                }
                open(
                    [this, left, done](double emptyMs) {
                        floorTimes_.push_back(emptyMs);
                        closeWindow(true);
                        QTimer::singleShot(0, this, [this, left, done] { cycle(left - 1, done, true); });
                    },
                    true);
            });
        });
    }

    static double median(std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? NAN : v[v.size() / 2];
    }

    const Target& target_;
    std::unique_ptr<QMainWindow> mainWindow_;
    std::unique_ptr<frmMain> launcher_;
    QPointer<QMdiSubWindow> emptyFrame_;
    std::vector<double> times_;
    std::vector<double> floorTimes_;
};

int runProbe(const Target& target, bool sharedMemory, int argc, char** argv) {
    if (!sharedMemory)
        shell::prepareWindowSystem();
    const char* startText = std::getenv("QUORREL_BENCH_START_NS");
    const Clock::time_point processStart =
        startText ? Clock::time_point(std::chrono::nanoseconds(std::atoll(startText))) : Clock::now();
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quorrel");
    QApplication::setOrganizationName("quorrel");
    Probe probe(target);
    QSocketNotifier commands(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&commands, &QSocketNotifier::activated, &probe, [&] {
        std::string line;
        if (!std::getline(std::cin, line)) {
            commands.setEnabled(false);
            QApplication::quit();
            return;
        }
        std::istringstream in(line);
        std::string command;
        int count = 0;
        in >> command >> count;
        if (command == "grow")
            probe.grow(std::max(count, 1));
        else if (command == "time")
            probe.time(std::max(count, 1));
        else if (command == "play")
            probe.play(std::max(count, 1));
        else
            QApplication::quit();
    });
    probe.start(processStart);
    const int code = app.exec();
    std::quick_exit(code); // the measurement is done; the windows need no tidy close
}

// ---- the runner: one probe after the other, then the table

struct Row {
    const Target* target = nullptr;
    double firstOpenMs = NAN;
    double medianOpenMs = NAN;
    double emptyAlongsideMs = NAN;
    long residentKiB = -1;
    double wakeupsPerSecond = NAN;
    long wakeups = 0;       // counted over
    double idleSeconds = 0; // this long
    double mainWakeupsPerSecond = NAN;
    double heapPerOpen = NAN;
    double heapPerOpenAll = NAN;
    double residentPerOpen = NAN;
    std::string error;
};

// A game played one way of sending pictures, each figure a second.
struct Played {
    double seconds = NAN;  // played for
    double cpuMs = NAN;    // the program's CPU time
    double serverMs = NAN; // the X server's
    double pixels = NAN;   // drawn on the screen
    pid_t server = -1;     // the X server's process, as the probe found it
    std::string error;
};

struct PlayRow {
    const Target* target = nullptr;
    Played connection;   // as the program sends its pictures
    Played sharedMemory; // as Qt does by default
};

class Child {
public:
    Child(const char* self, const Target& target, bool sharedMemory) {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0)
            std::exit(2);
        const auto startNs =
            std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], STDIN_FILENO);
            dup2(out[1], STDOUT_FILENO);
            close(in[1]);
            close(out[0]);
            setenv("QUORREL_BENCH_START_NS", std::to_string(startNs).c_str(), 1);
            if (sharedMemory)
                execl(self, self, "--probe", target.name.c_str(), "--shared-memory", static_cast<char*>(nullptr));
            else
                execl(self, self, "--probe", target.name.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        toChild_ = in[1];
        fromChild_ = out[0];
    }
    ~Child() {
        close(toChild_);
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
        close(fromChild_);
    }
    pid_t pid() const { return pid_; }
    void send(const std::string& line) {
        const std::string l = line + "\n";
        if (write(toChild_, l.data(), l.size()) < 0)
            std::perror("write");
    }
    // The next line the probe writes, or nothing after `timeoutMs`; meanwhile the damage reports are read.
    std::optional<std::string> line(int timeoutMs, DamageCounter* damage = nullptr) {
        const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            if (const auto nl = buffer_.find('\n'); nl != std::string::npos) {
                std::string l = buffer_.substr(0, nl);
                buffer_.erase(0, nl + 1);
                return l;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            pollfd fds[2] = {{fromChild_, POLLIN, 0}, {damage ? damage->fd() : -1, POLLIN, 0}};
            if (left <= 0 || poll(fds, 2, static_cast<int>(left)) <= 0)
                return std::nullopt;
            if (fds[1].revents)
                damage->read();
            if (!fds[0].revents)
                continue;
            char chunk[512];
            const ssize_t n = read(fromChild_, chunk, sizeof chunk);
            if (n <= 0)
                return std::nullopt;
            buffer_.append(chunk, static_cast<std::size_t>(n));
        }
    }

private:
    pid_t pid_ = -1;
    int toChild_ = -1, fromChild_ = -1;
    std::string buffer_;
};

constexpr int kPlaySeconds = 5;

// Lets the start settle (the start-up tick of solitaire's deal, a first repaint), then counts the wakeups while
// the window waits.
void countWaiting(const Child& child, int idleSeconds, Row& row) {
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const long s0 = voluntarySwitches(child.pid());
    const long m0 = voluntarySwitches(child.pid(), child.pid());
    const Clock::time_point t0 = Clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(idleSeconds));
    const long s1 = voluntarySwitches(child.pid());
    const long m1 = voluntarySwitches(child.pid(), child.pid());
    const double seconds = msSince(t0) / 1000.0;
    row.wakeupsPerSecond = static_cast<double>(s1 - s0) / seconds;
    row.wakeups = s1 - s0;
    row.idleSeconds = seconds;
    row.mainWakeupsPerSecond = static_cast<double>(m1 - m0) / seconds;
}

Row measure(const char* self, const Target& target, int opens, int timings, int idleSeconds, bool sharedMemory) {
    Row row;
    row.target = &target;
    Child child(self, target, sharedMemory);
    const auto first = child.line(60000);
    if (!first || first->rfind("shown ", 0) != 0) {
        row.error = "not shown";
        return row;
    }
    row.firstOpenMs = std::atof(first->c_str() + 6);
    // A program's start varies more from run to run than an open inside a running launcher: the floor and the
    // launcher are started four more times, each alone, and their median is taken.
    if (target.menuName.empty() && target.name != "empty-child") {
        std::vector<double> starts{row.firstOpenMs};
        for (int i = 0; i < 4; ++i) {
            Child again(self, target, sharedMemory);
            if (const auto shown = again.line(60000); shown && shown->rfind("shown ", 0) == 0)
                starts.push_back(std::atof(shown->c_str() + 6));
        }
        std::sort(starts.begin(), starts.end());
        row.firstOpenMs = starts[starts.size() / 2];
    }
    countWaiting(child, idleSeconds, row);
    row.residentKiB = residentKiB(child.pid());
    child.send("grow " + std::to_string(opens));
    if (const auto g = child.line(600000); g && g->rfind("growth ", 0) == 0) {
        std::istringstream in(g->substr(7));
        std::string heap, rss, median, heapAll;
        in >> heap >> rss >> median >> heapAll;
        if (heap != "-") {
            row.heapPerOpen = std::atof(heap.c_str());
            row.residentPerOpen = std::atof(rss.c_str());
            row.heapPerOpenAll = std::atof(heapAll.c_str());
        }
    } else {
        row.error = "no growth reported";
    }
    child.send("time " + std::to_string(timings));
    if (const auto t = child.line(600000); t && t->rfind("times ", 0) == 0) {
        std::istringstream in(t->substr(6));
        std::string game, empty;
        in >> game >> empty;
        if (game != "-") {
            row.medianOpenMs = std::atof(game.c_str());
            row.emptyAlongsideMs = std::atof(empty.c_str());
        }
    } else {
        row.error = "no times reported";
    }
    return row;
}

// Opens the window in a probe of its own, plays it (see Probe::play) and counts what the program and the X server
// did meanwhile, and the pixels drawn on the screen.
Played measurePlay(const char* self, const Target& target, bool sharedMemory) {
    Played p;
    Child child(self, target, sharedMemory);
    if (const auto first = child.line(60000); !first || first->rfind("shown ", 0) != 0) {
        p.error = "not shown";
        return p;
    }
    DamageCounter damage;
    if (!damage.ok()) {
        p.error = "no X DAMAGE";
        return p;
    }
    child.send("play " + std::to_string(kPlaySeconds));
    std::optional<std::string> line = child.line(60000, &damage);
    if (line && line->rfind("playing ", 0) == 0) {
        p.server = std::atoi(line->c_str() + 8);
        damage.start();
        line = child.line(60000, &damage);
    }
    const long long pixels = damage.stop();
    if (!line || line->rfind("played ", 0) != 0) {
        p.error = "no play reported";
        return p;
    }
    std::istringstream in(line->substr(7));
    std::string played, own, server;
    in >> played >> own >> server;
    if (played == "-") {
        p.error = "not played";
        return p;
    }
    p.seconds = std::atof(played.c_str());
    p.cpuMs = std::atof(own.c_str());
    p.serverMs = p.server > 0 ? std::atof(server.c_str()) : NAN;
    p.pixels = static_cast<double>(pixels) / p.seconds;
    if (p.server <= 0)
        p.error = "the X server's process is not known";
    return p;
}

// The wakeups of a window waiting, in a probe of its own.
Row measureWaiting(const char* self, const Target& target, int idleSeconds, bool sharedMemory) {
    Row row;
    row.target = &target;
    Child child(self, target, sharedMemory);
    if (const auto first = child.line(60000); !first || first->rfind("shown ", 0) != 0) {
        row.error = "not shown";
        return row;
    }
    countWaiting(child, idleSeconds, row);
    return row;
}

std::string fixed(double v, int decimals) {
    if (std::isnan(v))
        return "-";
    std::ostringstream out;
    out.setf(std::ios::fixed);
    out.precision(decimals);
    out << v;
    return out.str();
}

bool selected(const Target& t, const std::vector<std::string>& only) {
    return only.empty() || std::find(only.begin(), only.end(), t.name) != only.end();
}

// The table of opening, waiting and memory.
void printOpenTable(const std::vector<Row>& rows, int opens, int timings) {
    const Row* mainFloor = nullptr;
    for (const Row& r : rows)
        if (r.target->name == "empty-main")
            mainFloor = &r;
    std::cout << "| window | shown after, first (ms) | x floor | shown after, median of " << timings
              << " (ms) | empty window in the launcher alongside (ms) | resident open (MiB) | wakeups/s waiting | "
                 "of them main thread | heap kept per open (B) | heap kept per open, all "
              << opens << " (B) | resident kept per open (B) | targets |\n"
              << "|---|--:|--:|--:|--:|--:|--:|--:|--:|--:|--:|---|\n";
    for (const Row& r : rows) {
        const std::string name = r.target->name;
        const bool isFloor = name.rfind("empty-", 0) == 0;
        // The floor is an empty Qt window's time from its program's start to its first picture on the screen;
        // the launcher is taken from its start, a game from its menu action (the first one, as a player meets
        // it). The median of later opens is shown beside an empty window opened in turn in the same launcher.
        const double ratio = mainFloor && !isFloor ? r.firstOpenMs / mainFloor->firstOpenMs : NAN;
        std::vector<std::string> misses;
        if (!isFloor) {
            // A timer that wakes once a second wakes once more than the window's whole seconds when a tick falls
            // at both of its ends; that is the counting's grain, not a second wakeup.
            if (!r.target->runs && static_cast<double>(r.wakeups) > std::floor(r.idleSeconds) + 1.0)
                misses.push_back("wakeups");
            if (ratio > 3.0)
                misses.push_back("open time");
            if (r.heapPerOpen > 1024.0)
                misses.push_back("growth");
            if (!r.error.empty())
                misses.push_back(r.error);
        }
        std::string verdict = name == "empty-main" ? "floor"
                              : isFloor            ? "for comparison"
                              : misses.empty()     ? "met"
                                                   : "missed:";
        for (const std::string& m : misses)
            verdict += " " + m;
        if (r.target->runs && !isFloor)
            verdict += " (plays: no wakeup target)";
        std::cout << "| " << r.target->label << " | " << fixed(r.firstOpenMs, 0) << " | " << fixed(ratio, 2) << " | "
                  << fixed(r.medianOpenMs, 1) << " | " << fixed(r.emptyAlongsideMs, 1) << " | "
                  << fixed(r.residentKiB < 0 ? NAN : r.residentKiB / 1024.0, 1) << " | " << fixed(r.wakeupsPerSecond, 1)
                  << " | " << fixed(r.mainWakeupsPerSecond, 1) << " | " << fixed(r.heapPerOpen, 0) << " | "
                  << fixed(r.heapPerOpenAll, 0) << " | " << fixed(r.residentPerOpen, 0) << " | " << verdict << " |\n";
    }
}

// The table of the games played, the pictures sent through the connection and through shared memory side by side,
// and the waiting solitaire's wakeups both ways: what the choice between the two ways weighs.
void printPlayTable(const std::vector<PlayRow>& rows, const Row* solitaire[2], const std::vector<std::string>& still) {
    std::cout
        << "\n| played | pixels drawn a second | CPU (ms/s) | X server CPU (ms/s) | together (ms/s) | pixels drawn "
           "a second, shared memory | CPU, shared memory (ms/s) | X server CPU, shared memory (ms/s) | "
           "together, shared memory (ms/s) | notes |\n"
        << "|---|--:|--:|--:|--:|--:|--:|--:|--:|---|\n";
    auto figures = [](const Played& p) {
        return fixed(p.pixels, 0) + " | " + fixed(p.cpuMs, 1) + " | " + fixed(p.serverMs, 1) + " | " +
               fixed(p.cpuMs + p.serverMs, 1);
    };
    for (const PlayRow& r : rows) {
        std::string notes;
        for (const auto& [way, p] : {std::pair{"", &r.connection}, std::pair{", shared memory", &r.sharedMemory}}) {
            if (!p->error.empty())
                notes += std::string(notes.empty() ? "" : "; ") + p->error + way;
            else if (p->seconds < kPlaySeconds - 0.5)
                notes += std::string(notes.empty() ? "" : "; ") + "its game ended after " + fixed(p->seconds, 1) +
                         " s" + way;
        }
        std::cout << "| " << r.target->label << " | " << figures(r.connection) << " | " << figures(r.sharedMemory)
                  << " | " << notes << " |\n";
    }
    if (!still.empty()) {
        std::cout << "\nNot played, as they wait for a player and no way to play them is written here "
                     "(Probe::play): ";
        for (std::size_t i = 0; i < still.size(); ++i)
            std::cout << (i ? ", " : "") << still[i];
        std::cout << ".\n";
    }
    if (solitaire[0] && solitaire[1])
        std::cout << "\nSolitaire waiting: " << fixed(solitaire[0]->wakeupsPerSecond, 1)
                  << " wakeups a second with the pictures sent through the connection, "
                  << fixed(solitaire[1]->wakeupsPerSecond, 1) << " through shared memory (target: at most 1).\n";
}

// The figures that cannot be, one line each: a time, a rate of wakeups, a CPU time or a count of pixels below zero.
// Such a figure comes from a counter read from another process than the one measured, or from one that went
// meanwhile: the run did not measure what its tables say, and fails. (Memory kept per open may be below zero: a
// window may give back what an earlier one took.)
std::vector<std::string> impossibleFigures(const std::vector<Row>& rows, const std::vector<PlayRow>& played) {
    std::vector<std::string> faults;
    const auto check = [&](const std::string& where, const char* what, double value) {
        if (value < 0)
            faults.push_back(where + ": " + what + " " + fixed(value, 1));
    };
    for (const Row& r : rows) {
        check(r.target->label, "shown after (ms)", r.firstOpenMs);
        check(r.target->label, "shown after, median (ms)", r.medianOpenMs);
        check(r.target->label, "empty window alongside (ms)", r.emptyAlongsideMs);
        check(r.target->label, "wakeups a second", r.wakeupsPerSecond);
        check(r.target->label, "wakeups a second of the main thread", r.mainWakeupsPerSecond);
    }
    for (const PlayRow& r : played)
        for (const auto& [way, p] : {std::pair{"", &r.connection}, std::pair{", shared memory", &r.sharedMemory}}) {
            const std::string where = r.target->label + way;
            check(where, "played for (s)", p->seconds);
            check(where, "CPU (ms/s)", p->cpuMs);
            check(where, "X server CPU (ms/s)", p->serverMs);
            check(where, "pixels drawn a second", p->pixels);
        }
    return faults;
}

int runAll(const char* self, int opens, int timings, int idleSeconds, bool sharedMemory,
           const std::vector<std::string>& only) {
    std::vector<Row> rows;
    for (const Target& t : targets()) {
        const bool floor = t.name.rfind("empty-", 0) == 0;
        if (!t.opened || (!floor && !selected(t, only)))
            continue;
        std::cerr << "measuring " << t.label << "..." << std::endl;
        rows.push_back(measure(self, t, opens, timings, idleSeconds, sharedMemory));
    }
    std::vector<PlayRow> played;
    std::vector<std::string> still;
    for (const Target& t : targets()) {
        if (!selected(t, only) || t.menuName.empty())
            continue;
        if (!t.played) {
            still.push_back(t.label);
            continue;
        }
        std::cerr << "playing " << t.label << "..." << std::endl;
        PlayRow r;
        r.target = &t;
        r.connection = measurePlay(self, t, false);
        r.sharedMemory = measurePlay(self, t, true);
        std::cerr << "  the X server measured: process " << r.connection.server << ", then " << r.sharedMemory.server
                  << std::endl;
        played.push_back(r);
    }
    // Solitaire's clock is what the choice weighs against the games played: its waiting, both ways, the one this
    // run's table holds and the other measured alone.
    const Row* solitaire[2] = {nullptr, nullptr};
    Row other;
    if (const Target* t = findTarget("solitaire"); t && selected(*t, only)) {
        for (const Row& r : rows)
            if (r.target == t)
                solitaire[sharedMemory ? 1 : 0] = &r;
        std::cerr << "waiting in " << t->label << (sharedMemory ? " through the connection" : " with shared memory")
                  << "..." << std::endl;
        other = measureWaiting(self, *t, idleSeconds, !sharedMemory);
        solitaire[sharedMemory ? 0 : 1] = &other;
    }
    printOpenTable(rows, opens, timings);
    printPlayTable(played, solitaire, still);
    const std::vector<std::string> impossible = impossibleFigures(rows, played);
    if (impossible.empty())
        return 0;
    std::cout << "\nThe run failed: these figures cannot be, so it did not measure what the tables say:\n";
    for (const std::string& f : impossible)
        std::cout << "- " << f << "\n";
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    int opens = 200, timings = 60, idleSeconds = 10;
    bool sharedMemory = false;
    std::vector<std::string> only;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--probe" && i + 1 < argc) {
            const Target* t = findTarget(argv[i + 1]);
            if (!t) {
                std::cerr << "unknown window " << argv[i + 1] << "\n";
                return 2;
            }
            return runProbe(*t, i + 2 < argc && std::string(argv[i + 2]) == "--shared-memory", argc, argv);
        }
        if (a == "--shared-memory")
            sharedMemory = true;
        else if (a == "--opens" && i + 1 < argc)
            opens = std::max(1, std::atoi(argv[++i]));
        else if (a == "--timings" && i + 1 < argc)
            timings = std::max(1, std::atoi(argv[++i]));
        else if (a == "--idle" && i + 1 < argc)
            idleSeconds = std::max(1, std::atoi(argv[++i]));
        else if (findTarget(a))
            only.push_back(a);
        else {
            std::cerr
                << "usage: windows_bench [--opens N] [--timings N] [--idle SECONDS] [--shared-memory] [window...]\n";
            return 2;
        }
    }
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return 2;
    self[n] = '\0';
    return runAll(self, opens, timings, idleSeconds, sharedMemory, only);
}
