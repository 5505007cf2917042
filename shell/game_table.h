// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The launcher's table of games: the strip's five pages, each with its menu on the menu bar, the games' rows (which
// each game's folder describes and app/ collects) and the Help page's two buttons, and which windows the launcher
// closes for the running game. Pages and buttons count from 1.

#include "game_info.h"

#include <QSize>
#include <QString>

#include <span>
#include <vector>

namespace shell {

constexpr int kLauncherHelpContext = 1001;

struct StripPage {
    QString caption;
    QString tooltip;
    // The page's menu on the menu bar, which holds the items of the page's buttons.
    QString menuName;
    QString menuCaption;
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
    const GameInfo* game; // the game it starts; none for the Help page's buttons
};

// The five strip pages in order; the menu bar holds their menus in the same order.
std::span<const StripPage> stripPages();

class GameTable {
public:
    explicit GameTable(std::vector<GameInfo> games);
    // The strip buttons point into the rows: a table stays where it was made.
    GameTable(const GameTable&) = delete;
    GameTable& operator=(const GameTable&) = delete;

    // The game rows, in strip order.
    const std::vector<GameInfo>& games() const { return games_; }
    // Every strip button (the game rows, then the Help page's two) in strip order.
    const std::vector<StripButton>& stripButtons() const { return buttons_; }

    // The game a strip page and button start, if any.
    const GameInfo* find(int page, int button) const;
    const GameInfo* find(GameCode code) const;

    // The object names of the windows the launcher closes for the running game, in closing order: the background
    // window for 0, a game's main window and then the windows that belong to it, and none for a code that names
    // no game.
    std::vector<QString> windowsOf(GameCode code) const;

private:
    std::vector<GameInfo> games_;
    std::vector<StripButton> buttons_;
};

// The shared face holder, closed after every game's windows.
inline const char* kFaceHolderName = "PictureForm";

} // namespace shell
