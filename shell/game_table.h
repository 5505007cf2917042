// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The launcher's table of games: which strip page and button (and which menu item) starts which game, its code,
// its help topic, and the windows that belong to it. Pages and buttons count from 1.

#include <QString>

#include <optional>
#include <span>
#include <vector>

namespace shell {

// The running game as the launcher names it; 0 is none (the background window is shown).
using GameCode = short;

namespace game {
constexpr GameCode None = 0, Gobble = 1, Tumble = 2, Worm = 3, Solitaire = 4, Pyramid = 6, Quintet = 7, BlackJack = 8,
                   Box = 9, PicPuzzle = 11, Gravity = 12, Chess = 13, Checkers = 14, Stick = 16;
}

constexpr int kLauncherHelpContext = 1001;

struct StripPage {
    QString caption;
    QString tooltip;
};

struct GameRow {
    int page;
    int button;
    QString caption;     // the strip button's caption
    QString tooltip;     // the strip button's tooltip
    QString menuName;    // the menu item's object name
    QString menuCaption; // the menu item's caption
    GameCode code;
    int helpContext;    // the help topic the launch sets
    QString windowName; // the object name of the game's main window
    QString windowCaption;
};

// What a strip button does: start a game, or one of the Help page's two actions.
enum class StripAction { Game, Contents, SendHiscore };

struct StripButton {
    int page;
    int button;
    QString caption;
    QString tooltip;
    QString menuName;
    QString menuCaption;
    StripAction action;
};

// The five strip pages in order.
std::span<const StripPage> stripPages();
// The thirteen game rows in strip order.
std::span<const GameRow> gameRows();
// Every strip button (the game rows and the Help page's two) in strip order.
const std::vector<StripButton>& stripButtons();

// The game row a strip page and button start, if any.
const GameRow* findGameRow(int page, int button);
const GameRow* findGameRow(GameCode code);

// The object names of the windows the launcher closes for the running game, in closing order. Codes that name no
// game (5, 10, 15 and anything outside 0 to 16) have none.
std::vector<QString> windowsOfGame(GameCode code);

// The shared face holder, closed after every game's windows.
inline const char* kFaceHolderName = "PictureForm";

} // namespace shell
