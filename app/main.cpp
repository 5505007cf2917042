// SPDX-License-Identifier: GPL-3.0-or-later
// Starts the launcher with its table of games.

#include "app/game_windows.h"
#include "scores/frm_send_hiscore.h"
#include "shell/box_owner.h"
#include "shell/frm_main.h"
#include "shell/signal_quit.h"
#include "shell/window_system.h"

#include "platform/display_modes.h"

#include <QApplication>

#include <cstdio>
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

} // namespace

int main(int argc, char** argv) {
    if (const std::optional<int> status = answerCommandLine(argc, argv))
        return *status;
    shell::prepareWindowSystem();
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quorrel");
    QApplication::setApplicationVersion(QUORREL_VERSION);
    QApplication::setOrganizationName("quorrel");
    QApplication::setDesktopFileName("org.quorrel.Quorrel");

    frmMain launcher(platform::displayModes(), app::games());
    // The games show their boxes over the launcher.
    shell::setBoxOwner(&launcher);
    launcher.setSendHiScore([](QWidget* owner) {
        scores::frmSendHiScore dialog(owner);
        dialog.exec();
    });
    shell::closeOnTerminationSignals(&launcher);
    if (!launcher.startUp())
        return 0;
    return app.exec();
}
