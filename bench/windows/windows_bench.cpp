// SPDX-License-Identifier: GPL-3.0-or-later
// What each window costs, measured side by side in one run: the time from the menu action to the window shown,
// the resident memory with it open, its wakeups a second while it waits, the memory it keeps per open over many
// opens and closes, and for the games that run the CPU time they and the X server take while played. The floor is
// an empty Qt window (its time from its program's start to its first picture on the screen, the median of five
// starts, as is the launcher's); an empty window opened in the launcher is measured too, for comparison.
//
// Run without arguments, it starts itself once per window ("--probe <name>") and prints a Markdown table. A probe
// opens its window, says so on standard output, and then only waits for commands on standard input, so that what
// the runner counts from /proc while the window waits is the window's own doing:
//   grow <n>   open and close the window n times (after a few unmeasured ones) and report what the heap and the
//              resident memory kept, a open
//   time <n>   open and close the window n times, each followed by an empty window, and report both medians
//   play <s>   (the games that run) start a game and report the CPU time it and the X server took a second
//              while it played, over s seconds or until the game ended
// The probes talk to the X server as the program does (shell::prepareWindowSystem); with --shared-memory they
// leave Qt's default, for comparison.
// Run it under a session bus and an X server, as a desktop has: bench/windows/run.sh <build-folder>.

#include "app/game_windows.h"
#include "games/blackjack/frm_bj_main.h"
#include "games/box_puzzle/frm_box.h"
#include "games/checkers/frm_checkers_main.h"
#include "games/chess/frm_chess3_offline.h"
#include "games/dice_game/frm_quintet_main.h"
#include "games/falling_blocks/frm_tumble.h"
#include "games/gravity_blocks/frm_gravity_puzzle.h"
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

#include "platform/display_modes.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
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

// The CPU time a process has used (user and system, all threads), in milliseconds; -1 when it cannot be read.
double cpuMs(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    std::getline(in, stat);
    // The fields after the command's name in parentheses: state is the third, utime the 14th, stime the 15th.
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i)
        if (i >= 14)
            ticks += std::atof(field.c_str());
    return ticks * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The X server of $DISPLAY when it is an Xvfb this machine runs (as run.sh starts it), or -1.
pid_t xServerPid() {
    const char* display = std::getenv("DISPLAY");
    if (!display)
        return -1;
    pid_t found = -1;
    if (DIR* d = opendir("/proc")) {
        while (dirent* e = readdir(d)) {
            const pid_t pid = std::atoi(e->d_name);
            if (pid <= 0)
                continue;
            std::ifstream in("/proc/" + std::string(e->d_name) + "/cmdline");
            std::vector<std::string> args;
            for (std::string a; std::getline(in, a, '\0');)
                args.push_back(a);
            if (!args.empty() && args[0].size() >= 4 && args[0].compare(args[0].size() - 4, 4, "Xvfb") == 0 &&
                std::find(args.begin(), args.end(), display) != args.end())
                found = pid;
        }
        closedir(d);
    }
    return found;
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
    const char* name;     // the probe's argument
    const char* label;    // the table's row
    const char* menuName; // the launcher's menu item, or nullptr for the floors and the launcher
    bool runs;            // plays by itself once open: measured, but no wakeup target
};

const Target kTargets[] = {
    {"empty-main", "empty Qt window (the floor)", nullptr, false},
    {"launcher", "launcher", nullptr, false},
    {"empty-child", "empty window in the launcher", nullptr, false},
    {"gobble", "Gobble", "mnuGobble", true},
    {"tumble", "Tumble", "mnuTumble", true},
    {"worm", "Worm", "mnuWorm", true},
    {"solitaire", "Solitaire", "mnuSolitaire", false},
    {"quintet", "Quintet", "mnuQuintet", false},
    {"pyramid", "Pyramid", "mnuPyramid", false},
    {"blackjack", "Black Jack", "mnuBlackJack", false},
    {"box", "Box", "mnuBox", false},
    {"picpuzzle", "PicPuzzle", "mnuPicPuzzle", false},
    {"gravity", "Gravity Blocks", "mnuGravity", false},
    {"chess", "Chess", "mnuChess", false},
    {"checkers", "Checkers", "mnuCheckers", false},
    {"stick", "Stick", "mnuStick", false},
};

const Target* findTarget(const std::string& name) {
    for (const Target& t : kTargets)
        if (name == t.name)
            return &t;
    return nullptr;
}

// Calls `done` once a widget named `name` (or one inside it) has been painted and the paint has gone to the
// screen: the call comes from the event loop after the paint's event has been handled.
class PaintWatch : public QObject {
public:
    PaintWatch(QString name, std::function<void()> done) : name_(std::move(name)), done_(std::move(done)) {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!fired_ && (event->type() == QEvent::Paint || event->type() == QEvent::Expose) && inside(watched)) {
            fired_ = true;
            qApp->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                done_();
                deleteLater();
            });
        }
        return false;
    }

private:
    bool inside(QObject* o) const {
        for (; o; o = o->parent())
            if (o->objectName() == name_)
                return true;
        return false;
    }
    QString name_;
    std::function<void()> done_;
    bool fired_ = false;
};

class Probe : public QObject {
public:
    explicit Probe(const Target& target) : target_(target) {}

    // Opens the window once and reports the time it took to show it.
    void start(Clock::time_point processStart) {
        const std::string name = target_.name;
        if (name == "empty-main") {
            mainWindow_ = std::make_unique<QMainWindow>();
            mainWindow_->setObjectName("EmptyMain");
            mainWindow_->setWindowTitle("Quorrel");
            mainWindow_->setCentralWidget(new QMdiArea);
            new PaintWatch("EmptyMain", [this, processStart] { shown(msSince(processStart)); });
            mainWindow_->showMaximized();
            return;
        }
        launcher_ = std::make_unique<frmMain>(platform::displayModes(), app::games());
        shell::setBoxOwner(launcher_.get()); // as the program does
        if (name == "launcher") {
            new PaintWatch("frmMain", [this, processStart] { shown(msSince(processStart)); });
            launcher_->startUp();
            return;
        }
        launcher_->startUp();
        // The games open once the launcher is on the screen.
        new PaintWatch("frmMain", [this] { open([this](double ms) { shown(ms); }); });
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

    // Starts a game as a player would (Gobble's '1', Tumble's and the worm's New), lets it settle for a second
    // (the worm, which nobody steers, reaches the wall in under two: a tenth of a second), then takes the CPU time
    // this process and the X server used a second, over `seconds` or until a box (the game's end) opens.
    void play(int seconds) {
        QWidget* window = launcher_ ? launcher_->findChild<QWidget*>(windowName()) : nullptr;
        if (!window) {
            reply("played - - -");
            return;
        }
        const std::string name = target_.name;
        if (name == "gobble") {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_1, Qt::NoModifier, QStringLiteral("1"));
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_1, Qt::NoModifier, QStringLiteral("1"));
            QApplication::sendEvent(window, &press);
            QApplication::sendEvent(window, &release);
        } else {
            auto* start = window->findChild<shell::PictureButton*>(name == "tumble" ? "cmdNewGame" : "lblVermesNew");
            if (!start) {
                reply("played - - -");
                return;
            }
            emit start->clicked();
        }
        QTimer::singleShot(name == "worm" ? 100 : 1000, this, [this, seconds] {
            const pid_t server = xServerPid();
            const double own0 = ownCpuMs(), server0 = server > 0 ? cpuMs(server) : NAN;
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

private:
    bool opens() const { return target_.menuName || std::string(target_.name) == "empty-child"; }

    void shown(double ms) {
        std::ostringstream out;
        out << "shown " << ms;
        reply(out.str());
    }

    void reply(const std::string& line) { std::cout << line << std::endl; }

    QString windowName() const {
        if (!target_.menuName)
            return QStringLiteral("EmptyWindow");
        for (const shell::GameInfo& r : launcher_->games().games())
            if (r.menuName == QLatin1String(target_.menuName))
                return r.windowName;
        return {};
    }

    // The menu action (or, for the floor, the launcher's showing of an empty window), timed to the window shown.
    void open(std::function<void(double)> done, bool empty = false) {
        const bool game = target_.menuName && !empty;
        const Clock::time_point t0 = Clock::now();
        new PaintWatch(game ? windowName() : QStringLiteral("EmptyWindow"),
                       [t0, done = std::move(done)] { done(msSince(t0)); });
        if (game) {
            launcher_->findChild<QAction*>(QString::fromLatin1(target_.menuName))->trigger();
        } else {
            auto* blank = new QWidget;
            blank->setObjectName("EmptyWindow");
            emptyFrame_ = launcher_->showChild(blank);
        }
    }

    void closeWindow(bool empty = false) {
        if (target_.menuName && !empty)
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
    double playedSeconds = NAN;
    double playCpu = NAN;       // the program's CPU time a second while it plays (ms)
    double playServerCpu = NAN; // the X server's
    std::string error;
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
                execl(self, self, "--probe", target.name, "--shared-memory", static_cast<char*>(nullptr));
            else
                execl(self, self, "--probe", target.name, static_cast<char*>(nullptr));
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
    // The next line the probe writes, or nothing after `timeoutMs`.
    std::optional<std::string> line(int timeoutMs) {
        const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            if (const auto nl = buffer_.find('\n'); nl != std::string::npos) {
                std::string l = buffer_.substr(0, nl);
                buffer_.erase(0, nl + 1);
                return l;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            pollfd fd{fromChild_, POLLIN, 0};
            if (left <= 0 || poll(&fd, 1, static_cast<int>(left)) <= 0)
                return std::nullopt;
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
    if (!target.menuName && std::string(target.name) != "empty-child") {
        std::vector<double> starts{row.firstOpenMs};
        for (int i = 0; i < 4; ++i) {
            Child again(self, target, sharedMemory);
            if (const auto shown = again.line(60000); shown && shown->rfind("shown ", 0) == 0)
                starts.push_back(std::atof(shown->c_str() + 6));
        }
        std::sort(starts.begin(), starts.end());
        row.firstOpenMs = starts[starts.size() / 2];
    }
    // Let the start settle (the start-up tick of solitaire's deal, a first repaint), then count while it waits.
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
    // Last, as a game's end leaves a box open.
    if (target.runs) {
        child.send("play " + std::to_string(kPlaySeconds));
        if (const auto p = child.line(60000); p && p->rfind("played ", 0) == 0) {
            std::istringstream in(p->substr(7));
            std::string played, own, server;
            in >> played >> own >> server;
            if (played != "-") {
                row.playedSeconds = std::atof(played.c_str());
                row.playCpu = std::atof(own.c_str());
                row.playServerCpu = std::atof(server.c_str());
            }
        } else {
            row.error = "no play reported";
        }
    }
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

int runAll(const char* self, int opens, int timings, int idleSeconds, bool sharedMemory,
           const std::vector<std::string>& only) {
    std::vector<Row> rows;
    for (const Target& t : kTargets) {
        const bool floor = std::string(t.name).rfind("empty-", 0) == 0;
        if (!only.empty() && !floor && std::find(only.begin(), only.end(), t.name) == only.end())
            continue;
        std::cerr << "measuring " << t.label << "..." << std::endl;
        rows.push_back(measure(self, t, opens, timings, idleSeconds, sharedMemory));
    }
    const Row* mainFloor = nullptr;
    for (const Row& r : rows)
        if (std::string(r.target->name) == "empty-main")
            mainFloor = &r;
    std::cout << "| window | shown after, first (ms) | x floor | shown after, median of " << timings
              << " (ms) | empty window in the launcher alongside (ms) | resident open (MiB) | wakeups/s waiting | "
                 "of them main thread | CPU playing (ms/s) | X server CPU playing (ms/s) | heap kept per "
                 "open (B) | heap kept per open, all "
              << opens << " (B) | resident kept per open (B) | targets |\n"
              << "|---|--:|--:|--:|--:|--:|--:|--:|--:|--:|--:|--:|--:|---|\n";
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
        if (r.playedSeconds < kPlaySeconds - 0.5)
            verdict += " (its game ended after " + fixed(r.playedSeconds, 1) + " s)";
        std::cout << "| " << r.target->label << " | " << fixed(r.firstOpenMs, 0) << " | " << fixed(ratio, 2) << " | "
                  << fixed(r.medianOpenMs, 1) << " | " << fixed(r.emptyAlongsideMs, 1) << " | "
                  << fixed(r.residentKiB < 0 ? NAN : r.residentKiB / 1024.0, 1) << " | " << fixed(r.wakeupsPerSecond, 1)
                  << " | " << fixed(r.mainWakeupsPerSecond, 1) << " | " << fixed(r.playCpu, 0) << " | "
                  << fixed(r.playServerCpu, 0) << " | " << fixed(r.heapPerOpen, 0) << " | "
                  << fixed(r.heapPerOpenAll, 0) << " | " << fixed(r.residentPerOpen, 0) << " | " << verdict << " |\n";
    }
    return 0;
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
