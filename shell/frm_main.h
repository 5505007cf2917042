// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The launcher window: an MDI frame with the games' menus and, docked at its left, the button strip. It starts one
// game at a time, closing the windows of the game before, keeps the help topic of the running game, offers the
// 800 x 600 display at start and switches it back when it closes.

#include "display_switch.h"
#include "game_table.h"

#include <QMainWindow>

#include <functional>
#include <map>
#include <memory>

class ButtonStrip;
class GameFrame;
class QMdiArea;
class QMdiSubWindow;

namespace shell {
class HelpWindow;
}

class frmMain : public QMainWindow, public shell::GameHost {
    Q_OBJECT
public:
    // `games` are the rows of the table of games (app/ collects them from the games' folders).
    frmMain(platform::DisplayModes& modes, std::vector<shell::GameInfo> games, QWidget* parent = nullptr);
    ~frmMain() override;

    const shell::GameTable& games() const { return games_; }
    // The score submission dialog, shown modally by the Help page's second button.
    void setSendHiScore(std::function<void(QWidget* owner)> show);

    // The start-up sequence: display offer, help at the launcher's topic, background window. False when the
    // launcher was closed while one of its start-up boxes was open: the program then ends.
    bool startUp();

    // The strip's button event.
    void LaunchGame(int page, int button);
    // Closes the windows of the game named by gCurrentGame, then the face holder.
    void UnloadCurrentGame();
    // A menu item: shows or hides the strip, opens the item's page and makes its button current.
    void menuItem(const QString& menuName);

    // Shows a window as a maximised MDI child without border; it is destroyed when closed.
    QMdiSubWindow* showChild(QWidget* window);
    // What a game's windows ask of the launcher: another window of the game shown, the program closed.
    void showGameWindow(QWidget* window) override { showChild(window); }
    void closeProgram() override { close(); }
    // The open window with this object name (MDI child or top-level), if any.
    QWidget* findWindow(const QString& name) const;

    shell::GameCode currentGame() const { return gCurrentGame; }
    int helpContext() const { return helpContext_; }
    // Opens the help at the current topic.
    void showHelp();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A game's frame takes Tab on through the launcher's controls.
    friend class GameFrame;

    void buildMenus();
    void buildStrip();
    // F10: the menu bar opened at its first menu, with the focus on the bar as Alt gives it.
    void openMenuBarByKeys();
    void openGame(const shell::GameInfo& game);
    void closeWindowNamed(const QString& name);

    QMdiArea* mdi_;
    ButtonStrip* strip_;
    shell::DisplaySwitch display_;
    shell::HelpWindow* help_ = nullptr;
    shell::GameTable games_;
    std::function<void(QWidget*)> sendHiScore_;
    shell::GameCode gCurrentGame = 0;
    int helpContext_ = shell::kLauncherHelpContext;
    bool leaving_ = false;
    // Counts the games opened: a game chosen while another one's window is still being made (its box open)
    // replaces it.
    int opening_ = 0;
    // A game's frame hidden with the focus in it keeps it (GameFrame): from the event loop, where no window shown
    // since has taken it, the launcher's next control takes it.
    void focusLeftBehind();
    bool focusCheckPosted_ = false;
    // Boxes of the launcher open now (About, Send HiScore, the questions at start): its menus and strip do not
    // answer meanwhile, also to what the accessibility interface presses past the modal box.
    int boxesOpen_ = 0;
    void inBox(const std::function<void()>& show);
    // True while a box blocks the launcher: one of its own, or any modal box, a game's included. A mouse and the keys
    // cannot reach the menus and the strip then, so the presses that reach them (a reader's) are ignored.
    bool blocked() const;
};
