// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A game as the launcher knows it: where it stands on the strip and in the menus, its help topic, its windows, its
// strip icon and how its main window is made. Each game's folder fills its own row (`<game>_info.cpp`), app/
// collects the rows, and the launcher names no game itself.

#include <QPainter>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

namespace shell {

// The running game as the launcher names it; 0 is none (the background window is shown).
using GameCode = short;

// What a game's windows may ask of the program that shows them. The launcher is the one in the program.
class GameHost {
public:
    virtual ~GameHost() = default;
    // Shows another of the game's windows in the launcher, as the game's main window is shown.
    virtual void showGameWindow(QWidget* window) = 0;
    // Closes the launcher, and the program with it.
    virtual void closeProgram() = 0;
};

struct GameInfo {
    GameCode code;
    int page;            // the strip page, from 1
    int button;          // the button on the page, from 1
    QString caption;     // the strip button's caption
    QString tooltip;     // the strip button's tooltip
    QString menuName;    // the menu item's object name
    QString menuCaption; // the menu item's caption
    int helpContext;     // the help topic the launch sets
    QString windowName;  // the object name of the game's main window
    QString windowCaption;
    // The other windows that belong to the game, closed after its main window when another game starts.
    std::vector<QString> extraWindows = {};
    // Starting it hides the strip (and its menu item hides it too).
    bool hidesStrip = false;
    // The strip icon: its size in pixels and its picture, drawn on the strip's pale tile (see picture_kit.h).
    QSize iconSize{36, 36};
    void (*drawIcon)(QPainter& p, QSizeF size) = nullptr;
    // Makes the game's main window, its object name and caption set; the launcher shows it as an MDI child.
    std::function<QWidget*(GameHost& host)> open = {};
};

} // namespace shell
