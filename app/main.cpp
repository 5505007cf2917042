// SPDX-License-Identifier: GPL-3.0-or-later
// Starts the launcher with its table of games.

#include "app/game_windows.h"
#include "scores/frm_send_hiscore.h"
#include "shell/access/pressable.h"
#include "shell/box_owner.h"
#include "shell/frm_main.h"
#include "shell/signal_quit.h"
#include "shell/window_system.h"

#include "platform/display_modes.h"
#include "platform/prompts.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace {

// The command line: --help and --version answer at once, without a display; a mistyped option or a stray argument
// is refused before any window opens. Qt's own options (one or two leading dashes) are let through: QApplication
// takes them itself.
const char* const kUsage =
    "Usage: quorrel [options]\n"
    "Starts the Quorrel game collection.\n"
    "\n"
    "Options:\n"
    "  -h, --help                  Show this help and exit.\n"
    "  -v, --version               Show the version and exit.\n"
    "\n"
    "Qt options (with one dash or two; Qt's other options are taken too):\n"
    "  -platform <name>            The window system: wayland or xcb (X11), as QT_QPA_PLATFORM says.\n"
    "  -display <display>          The X display to show the windows on (X11).\n"
    "  -style <style>              The look of the dialogs' controls, such as Fusion or Windows.\n"
    "\n"
    "Files:\n"
    "  $XDG_DATA_HOME/quorrel      Scores and saved games (~/.local/share/quorrel when unset).\n"
    "  $XDG_CONFIG_HOME/quorrel    Settings (~/.config/quorrel when unset).\n";

// Qt's options that take a value, and those that stand alone.
constexpr std::string_view kQtValueOptions[] = {
    "-platform",     "-platformpluginpath", "-platformtheme", "-plugin", "-qwindowgeometry",
    "-qwindowtitle", "-qwindowicon",        "-session",       "-style",  "-stylesheet",
    "-display",      "-geometry",           "-title",         "-icon",   "-name",
    "-visual"};
constexpr std::string_view kQtFlags[] = {"-reverse", "-widgetcount", "-testability", "-nograb", "-dograb"};
constexpr std::string_view kQtJoinedOptions[] = {"-style=", "-stylesheet=", "-qmljsdebugger="};

template <std::size_t N> bool listed(std::string_view arg, const std::string_view (&names)[N]) {
    for (std::string_view name : names)
        if (arg == name)
            return true;
    return false;
}

// The exit status when the command line is answered or refused here; nothing when the launcher is to start.
std::optional<int> answerCommandLine(int argc, char** argv) {
    enum class Answer { None, Help, Version } answer = Answer::None;
    auto refuse = [](const std::string& problem) {
        std::fprintf(stderr, "quorrel: %s\n\n%s", problem.c_str(), kUsage);
        return 2;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            if (answer == Answer::None)
                answer = Answer::Help;
            continue;
        }
        if (arg == "-v" || arg == "--version") {
            if (answer == Answer::None)
                answer = Answer::Version;
            continue;
        }
        if (arg.size() < 2 || arg[0] != '-')
            return refuse("unexpected argument '" + std::string(arg) + "'");
        // Qt reads "--style" as "-style".
        const std::string_view qt = arg.starts_with("--") ? arg.substr(1) : arg;
        if (listed(qt, kQtValueOptions)) {
            if (++i == argc)
                return refuse("option '" + std::string(arg) + "' needs a value");
            continue;
        }
        bool joined = false;
        for (std::string_view prefix : kQtJoinedOptions)
            joined = joined || qt.starts_with(prefix);
        if (!joined && !listed(qt, kQtFlags))
            return refuse("unknown option '" + std::string(arg) + "'");
    }
    switch (answer) {
    case Answer::Help:
        std::fputs(kUsage, stdout);
        return 0;
    case Answer::Version:
        std::printf("quorrel %s\n", QUORREL_VERSION);
        return 0;
    case Answer::None:
        break;
    }
    return std::nullopt;
}

// The exit status when no window can be opened.
constexpr int kNoDisplayStatus = 1;

bool variableSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// Whether the command line holds a Qt option (with one dash or two) with its value; the line was checked already.
bool hasQtOption(int argc, char** argv, std::string_view option) {
    for (int i = 1; i + 1 < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.substr(arg.starts_with("--") ? 1 : 0) == option)
            return true;
    }
    return false;
}

// Without a window system chosen (QT_QPA_PLATFORM, -platform) Qt opens the X display DISPLAY names, or the
// Wayland display WAYLAND_DISPLAY names, or, in a Wayland session, the compositor's default socket. With none of
// them there is nothing to open: the program says so instead of letting Qt abort.
bool displayFound(int argc, char** argv) {
    if (variableSet("QT_QPA_PLATFORM") || hasQtOption(argc, argv, "-platform"))
        return true; // chosen explicitly: offscreen needs no display, and Qt reports what it cannot open
    if (variableSet("DISPLAY") || variableSet("WAYLAND_DISPLAY") || hasQtOption(argc, argv, "-display"))
        return true;
    const char* session = std::getenv("XDG_SESSION_TYPE");
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code ec;
    return session != nullptr && std::string_view(session) == "wayland" && runtime != nullptr && *runtime != '\0' &&
           std::filesystem::exists(std::filesystem::path(runtime) / "wayland-0", ec);
}

// While the application object is made, Qt ends the program with a fatal message (and a core dump) when it cannot
// open the window system it chose: a display that does not answer, a plugin that cannot start. The player is told
// plainly instead, after Qt's own warnings that say what failed, and the program ends with a status.
QtMessageHandler qtHandler = nullptr;

void onStartMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type != QtFatalMsg) {
        qtHandler(type, context, text);
        return;
    }
    std::fprintf(stderr,
                 "quorrel: no display could be opened (DISPLAY=%s, WAYLAND_DISPLAY=%s, QT_QPA_PLATFORM=%s): "
                 "the messages above say why.\n",
                 variableSet("DISPLAY") ? std::getenv("DISPLAY") : "(not set)",
                 variableSet("WAYLAND_DISPLAY") ? std::getenv("WAYLAND_DISPLAY") : "(not set)",
                 variableSet("QT_QPA_PLATFORM") ? std::getenv("QT_QPA_PLATFORM") : "(not set)");
    std::fflush(stderr);
    std::_Exit(kNoDisplayStatus);
}

} // namespace

int main(int argc, char** argv) {
    if (const std::optional<int> status = answerCommandLine(argc, argv))
        return *status;
    if (!displayFound(argc, argv)) {
        std::fputs("quorrel: no display found: neither DISPLAY nor WAYLAND_DISPLAY is set. Start Quorrel in a "
                   "graphical session, or name a display with -display or a window system with -platform.\n",
                   stderr);
        return kNoDisplayStatus;
    }
    shell::prepareWindowSystem();
    qtHandler = qInstallMessageHandler(onStartMessage);
    QApplication app(argc, argv);
    qInstallMessageHandler(qtHandler);
    QApplication::setApplicationName("Quorrel");
    QApplication::setApplicationVersion(QUORREL_VERSION);
    QApplication::setOrganizationName("quorrel");
    QApplication::setDesktopFileName("org.quorrel.Quorrel");
    // Before the first window: a reader active from the start meets every control through its own reader.
    shell::installSharedReaders();

    frmMain launcher(platform::displayModes(), app::games());
    // The games show their boxes over the launcher, and a box a game opens while the player is in another program
    // or another copy of this one waits until he is back.
    shell::setBoxOwner(&launcher);
    platform::setBeforeBox(shell::waitUntilInFront);
    launcher.setSendHiScore([](QWidget* owner) {
        scores::frmSendHiScore dialog(owner);
        dialog.exec();
    });
    shell::closeOnTerminationSignals(&launcher);
    if (!launcher.startUp())
        return 0;
    return app.exec();
}
