// SPDX-License-Identifier: GPL-3.0-or-later
#include "frm_main.h"

#include "button_strip.h"
#include "frm_about.h"
#include "frm_background.h"
#include "help_window.h"
#include "launcher_art.h"
#include "picture_button.h"
#include "picture_kit.h"

#include "shell/access/keyboard_focus.h"

#include "platform/prompts.h"
#include "platform/settings_store.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>

frmMain::frmMain(platform::DisplayModes& modes, std::vector<shell::GameInfo> games, QWidget* parent)
    : QMainWindow(parent), mdi_(new QMdiArea(this)), strip_(new ButtonStrip), display_(modes),
      games_(std::move(games)) {
    setObjectName("frmMain");
    mdi_->setObjectName("mdi");
    setWindowTitle("Quorrel");
    setWindowIcon(shell::programIcon());
    mdi_->setBackground(palette().brush(QPalette::Dark));
    setCentralWidget(mdi_);
    buildStrip();
    buildMenus();
    // F1 opens the help at the current topic in every window of the program.
    qApp->installEventFilter(this);
}

frmMain::~frmMain() {
    // A way out that passed no close event (the event loop ended from elsewhere) still switches the display back.
    display_.restore();
    qApp->removeEventFilter(this);
}

void frmMain::setSendHiScore(std::function<void(QWidget*)> show) {
    sendHiScore_ = std::move(show);
}

void frmMain::buildStrip() {
    // 1575 twips wide, docked at the left for the window's full height.
    auto* dock = new QDockWidget(this);
    dock->setObjectName("asxStripDock");
    dock->setTitleBarWidget(new QWidget(dock));
    dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    dock->setWidget(strip_);
    strip_->setFixedWidth(105);
    addDockWidget(Qt::LeftDockWidgetArea, dock);
    for (const shell::StripPage& p : shell::stripPages())
        strip_->addPage(p.caption, p.tooltip);
    for (const shell::StripButton& b : games_.stripButtons()) {
        // Each icon is drawn when its page first opens.
        if (b.game) {
            const shell::GameInfo& g = *b.game;
            strip_->addButton(b.page, b.caption, b.tooltip, g.iconSize, [&g] {
                return QPixmap::fromImage(g.drawIcon ? shell::kit::stripIcon(g.iconSize, g.drawIcon)
                                                     : shell::kit::stripIcon(g.iconSize, [](QPainter&, QSizeF) {}));
            });
        } else if (b.action == shell::StripAction::Contents) {
            strip_->addButton(b.page, b.caption, b.tooltip, QSize(35, 35),
                              [] { return QPixmap::fromImage(shell::contentsIcon()); });
        } else {
            strip_->addButton(b.page, b.caption, b.tooltip, QSize(34, 34),
                              [] { return QPixmap::fromImage(shell::sendHiscoreIcon()); });
        }
    }
    strip_->setCurrentPage(1);
    // A press that reaches the strip past a modal box (a reader's) is ignored, as the mouse cannot reach it.
    connect(strip_, &ButtonStrip::buttonEvent, this, [this](int page, int button) {
        if (!blocked())
            LaunchGame(page, button);
    });
}

void frmMain::buildMenus() {
    // A menu for each strip page, holding the items of its buttons; the Help page's ends with About.
    const std::span<const shell::StripPage> pages = shell::stripPages();
    for (int page = 1; page <= static_cast<int>(pages.size()); ++page) {
        const shell::StripPage& p = pages[static_cast<std::size_t>(page - 1)];
        QMenu* menu = menuBar()->addMenu(p.menuCaption);
        menu->setObjectName(p.menuName);
        // A choice closes the menu however it was made. A click closes it before the item acts, but an item a
        // screen reader presses only acts: its menu would stay open, holding the keys, and its title on the bar
        // would keep reading as focused.
        connect(menu, &QMenu::triggered, menu, &QMenu::hide);
        for (const shell::StripButton& b : games_.stripButtons()) {
            if (b.page != page)
                continue;
            if (b.action == shell::StripAction::SendHiscore)
                menu->addSeparator()->setObjectName("mnuLine");
            QAction* a = menu->addAction(b.menuCaption);
            a->setObjectName(b.menuName);
            // An item a reader presses past a modal box is ignored, as the mouse cannot reach it. The item acts from
            // the event loop, as a pressed button does: a box it opens (a game's question, the send dialog) does not
            // hold a reader's press action until the box is closed.
            connect(
                a, &QAction::triggered, this,
                [this, name = b.menuName] {
                    if (!blocked())
                        menuItem(name);
                },
                Qt::QueuedConnection);
        }
        if (page == static_cast<int>(pages.size())) {
            menu->addSeparator()->setObjectName("mnuLine2");
            QAction* about = menu->addAction("About");
            about->setObjectName("mnuAbout");
            connect(
                about, &QAction::triggered, this,
                [this] {
                    if (blocked())
                        return;
                    inBox([this] {
                        shell::frmAbout box(this);
                        box.exec();
                    });
                },
                Qt::QueuedConnection);
        }
    }
}

bool frmMain::startUp() {
    // Fill the screen also where no window manager acts on the maximise request.
    if (QScreen* s = screen())
        setGeometry(s->availableGeometry());
    showMaximized();
    inBox([this] { display_.offerAtStart(this); });
    // The launcher may have been closed while the question was open.
    if (leaving_)
        return false;
    helpContext_ = shell::kLauncherHelpContext;
    gCurrentGame = 0;
    showChild(new shell::frmBackGround);
    // A damaged settings file is left as it is, and the games fall back to their defaults; the player hears of it
    // once here rather than find options and best scores gone without a word.
    for (const QString& file : platform::damagedSettingsFiles()) {
        inBox([&] {
            platform::prompts().message(this,
                                        QString("The settings file %1 is damaged. The games use their default settings "
                                                "and leave the file as it is: settings and best scores kept there are "
                                                "not saved until it is mended or removed.")
                                            .arg(file),
                                        platform::kOkOnly | platform::kExclamation, windowTitle());
        });
        if (leaving_)
            return false;
    }
    return true;
}

void frmMain::inBox(const std::function<void()>& show) {
    ++boxesOpen_;
    show();
    --boxesOpen_;
}

bool frmMain::blocked() const {
    return boxesOpen_ > 0 || QApplication::activeModalWidget() != nullptr;
}

bool frmMain::event(QEvent* event) {
    // While a modal box blocks the launcher its menus' titles are unavailable: a reader's "show menu" would otherwise
    // open a menu behind the box, which would hold the keys the box waits for. The items themselves check blocked().
    if (event->type() == QEvent::WindowBlocked || event->type() == QEvent::WindowUnblocked) {
        const bool open = event->type() == QEvent::WindowUnblocked;
        for (QAction* title : menuBar()->actions())
            title->setEnabled(open);
    }
    return QMainWindow::event(event);
}

void frmMain::menuItem(const QString& menuName) {
    if (boxesOpen_ > 0)
        return;
    for (const shell::StripButton& b : games_.stripButtons()) {
        if (b.menuName != menuName)
            continue;
        strip_->parentWidget()->setVisible(!b.game || !b.game->hidesStrip);
        strip_->setCurrentPage(b.page);
        strip_->setPageCurrentButton(b.page, b.button);
        return;
    }
}

void frmMain::LaunchGame(int page, int button) {
    if (boxesOpen_ > 0)
        return;
    if (const shell::GameInfo* game = games_.find(page, button)) {
        openGame(*game);
    } else if (page == 5 && button == 1) {
        helpContext_ = shell::kLauncherHelpContext;
        // As a press of F1 would: the help opens once the current event is done.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : this;
        QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier));
    } else if (page == 5 && button == 2) {
        if (sendHiScore_)
            inBox([this] { sendHiScore_(nullptr); });
    }
}

void frmMain::openGame(const shell::GameInfo& game) {
    UnloadCurrentGame();
    gCurrentGame = game.code;
    helpContext_ = game.helpContext;
    if (game.hidesStrip)
        strip_->parentWidget()->hide();
    const int opening = ++opening_;
    QWidget* window = game.open ? game.open(*this) : nullptr;
    // A window that asks something while it is made may see another game chosen, or the launcher closed, meanwhile.
    if (opening != opening_ || leaving_) {
        delete window;
        return;
    }
    if (window)
        showChild(window);
}

void frmMain::focusLeftBehind() {
    if (focusCheckPosted_)
        return;
    focusCheckPosted_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            focusCheckPosted_ = false;
            if (leaving_ || !isVisible())
                return;
            // No window took the focus a hidden frame kept: the launcher's next control does.
            if (QWidget* held = focusWidget(); !held || !held->isVisible())
                focusNextPrevChild(true);
        },
        Qt::QueuedConnection);
}

void frmMain::UnloadCurrentGame() {
    for (const QString& name : games_.windowsOf(gCurrentGame))
        closeWindowNamed(name);
    shell::PictureForm::unload();
}

namespace {

// Where the focus goes in a window the launcher shows: the control it was given while it was made, else the window
// itself where it takes the focus, else the first control in it that Tab reaches; none in a window without one
// (the background picture).
// Outside `besides`, where one is given.
QWidget* firstStop(QWidget* window, const QWidget* besides = nullptr) {
    const auto stop = [window, besides](QWidget* w) {
        return w && (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(window) && w->isEnabled() &&
               !(besides && besides->isAncestorOf(w));
    };
    if (QWidget* given = window->focusWidget(); given && given != window && stop(given))
        return given;
    if (window->focusPolicy() & Qt::TabFocus)
        return window;
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain())
        if (window->isAncestorOf(w) && stop(w))
            return w;
    return nullptr;
}

} // namespace

// The frame of a window shown in the launcher. Tab goes on through the whole launcher window, from the window's
// last control to the strip and from the strip into the window, where a frame of Qt's own keeps it going round the
// window alone.
class GameFrame : public QMdiSubWindow {
public:
    GameFrame(frmMain& launcher, QWidget* area) : QMdiSubWindow(area, Qt::FramelessWindowHint), launcher_(launcher) {
        // The frame is no control of its own: Tab goes from the strip straight to the window's first control, and
        // a click on a part of the window that takes no focus leaves the focus where it was (on the game's board,
        // or the control a reader heard last), as a click on such a part of any window does.
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    bool focusNextPrevChild(bool next) override {
        // A frame being hidden with the focus in it keeps the focus until the event loop: a window shown in its
        // place meanwhile (another game's, the game's other window, the frame itself shown maximised again) takes
        // it from there, and otherwise the launcher's next control does. Moved on at once, it would pass through a
        // control a reader is told of; to another window in the area, the area would show that one in its place.
        if (!isVisible()) {
            launcher_.focusLeftBehind();
            return true;
        }
        // A control of the window that went grey or hidden with the focus: the focus goes where play goes on in the
        // window, if it says where, rather than to the next control, which may start the game over or leave it.
        if (shell::holdFocusForPlay(widget()))
            return true;
        return launcher_.focusNextPrevChild(next);
    }
    void closeEvent(QCloseEvent* event) override {
        // Hidden before its window closes: the window closed inside a hidden frame moves the focus nowhere.
        const bool shown = isVisible();
        hide();
        QMdiSubWindow::closeEvent(event);
        if (!event->isAccepted() && shown)
            show();
    }

private:
    frmMain& launcher_;
};

QMdiSubWindow* frmMain::showChild(QWidget* window) {
    window->setAttribute(Qt::WA_DeleteOnClose);
    // Made as the area makes its own frames: in the area, then given the window.
    auto* sub = new GameFrame(*this, mdi_->viewport());
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWidget(window);
    mdi_->addSubWindow(sub);
    sub->setObjectName(window->objectName() + "Frame");
    // Shown maximised, the frame is hidden for a moment: the focus Qt gives the window as it shows stays there
    // meanwhile, rather than pass on to the next control and come back (GameFrame).
    sub->showMaximized();
    // Then on the window's first stop of Tab (the window itself where it takes the keys). A window without one (the
    // background picture) takes none: where Qt would give the focus to its frame (now, or as the launcher becomes
    // active), the launcher's first control takes it.
    if (QWidget* stop = firstStop(window)) {
        stop->setFocus();
    } else if (QWidget* first = firstStop(this, sub)) {
        sub->setFocusProxy(first);
        if (QWidget* held = focusWidget(); !held || held == sub || sub->isAncestorOf(held))
            first->setFocus();
    }
    return sub;
}

QWidget* frmMain::findWindow(const QString& name) const {
    for (QMdiSubWindow* sub : mdi_->subWindowList())
        if (sub->widget() && sub->widget()->objectName() == name)
            return sub->widget();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w != this)
            return w;
    return nullptr;
}

void frmMain::closeWindowNamed(const QString& name) {
    for (QMdiSubWindow* sub : mdi_->subWindowList())
        if (sub->widget() && sub->widget()->objectName() == name)
            sub->close();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w != this)
            w->close();
}

void frmMain::showHelp() {
    if (!help_) {
        help_ = new shell::HelpWindow;
        help_->setAttribute(Qt::WA_DeleteOnClose);
        connect(help_, &QObject::destroyed, this, [this] { help_ = nullptr; });
    }
    help_->showTopic(helpContext_);
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return QMainWindow::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_F1) {
        showHelp();
        return true;
    }
    // F10 opens the menu bar at its first menu, from the launcher and the game in it, while no box is open.
    if (key->key() == Qt::Key_F10 && key->modifiers() == Qt::NoModifier &&
        static_cast<QWidget*>(watched)->window() == this && boxesOpen_ == 0) {
        openMenuBarByKeys();
        return true;
    }
    auto* menu = qobject_cast<QMenu*>(watched);
    const bool barMenu = menu && menuBar()->actions().contains(menu->menuAction());
    // Left and Right in an open menu go to the next menu along the bar, opened with its title current rather than
    // its first item, so that a screen reader reads the title at each step; Down then goes into the menu.
    if (barMenu && key->modifiers() == Qt::NoModifier && (key->key() == Qt::Key_Left || key->key() == Qt::Key_Right) &&
        (!menu->activeAction() || !menu->activeAction()->menu())) {
        const QList<QAction*> titles = menuBar()->actions();
        const int step = key->key() == Qt::Key_Right ? 1 : -1;
        int at = static_cast<int>(titles.indexOf(menu->menuAction()));
        for (int tries = 0; tries < titles.size(); ++tries) {
            at = (at + step + static_cast<int>(titles.size())) % static_cast<int>(titles.size());
            if (titles[at]->isVisible() && titles[at]->isEnabled())
                break;
        }
        menuBar()->setActiveAction(titles[at]);
        return true;
    }
    // Escape in a menu leaves the menu bar at once, the focus where it was, rather than keep its title highlighted.
    if (key->key() == Qt::Key_Escape) {
        if (barMenu) {
            menu->hide();
            // The bar opened by keys holds the focus until it is left, as Escape on its titles leaves it.
            if (menuBar()->hasFocus()) {
                QKeyEvent leave(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QCoreApplication::sendEvent(menuBar(), &leave);
            }
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmMain::openMenuBarByKeys() {
    // The bar is first put in the state Alt puts it in: it takes the focus and keeps it while Left and Right go
    // along its titles, so a screen reader follows the titles. Opened with setActiveAction alone, it would hand the
    // focus back to the window's control between two menus, and a reader would read that control again at each
    // step. Qt offers no call for this, so the window is given the Alt key's press (as the shortcut check and as a
    // key) and release, which the bar watches. Then the first menu opens, as it always has on F10.
    QKeyEvent altOverride(QEvent::ShortcutOverride, Qt::Key_Alt, Qt::AltModifier);
    QCoreApplication::sendEvent(this, &altOverride);
    QKeyEvent altDown(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    QCoreApplication::sendEvent(this, &altDown);
    QKeyEvent altUp(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    QCoreApplication::sendEvent(this, &altUp);
    menuBar()->setActiveAction(menuBar()->actions().constFirst());
}

void frmMain::closeEvent(QCloseEvent* event) {
    if (!leaving_) {
        leaving_ = true;
        display_.restore();
        // Every other window goes too, shown or hidden, so the program ends.
        for (QMdiSubWindow* sub : mdi_->subWindowList())
            sub->close();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != this && w->objectName().compare("frmMain", Qt::CaseInsensitive) != 0)
                w->close();
    }
    event->accept();
}
