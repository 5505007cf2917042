// SPDX-License-Identifier: GPL-3.0-or-later
// Every box the program opens, as a screen reader speaks it when it opens: the text a sighted player reads in it at
// once is heard at once.
//
// What Orca 43, the screen reader Debian 12 ships, speaks as a box's window becomes active is taken here from its
// rules (its speech generator's formats for an alert and a dialog): the box's title and role; then the box's labels
// that show and are tied to nothing (no relation: not a control's caption, not captioned), each of one word or more
// in an alert (a message box) but of three words or more in a dialog, a label saying the title or its parent's name
// left out; the box's description after them, or in their place where there are none; then the control that has the
// focus, by its caption or name, and its description. A label that is the caption of another control the keys reach
// is heard when that control takes the focus, and a frame's title as the focus enters the frame: neither need be
// heard as the box opens.

#include "games/blackjack/blackjack_score_table.h"
#include "games/blackjack/frm_bj_insur.h"
#include "games/dice_game/dice_game_score_table.h"
#include "games/falling_blocks/falling_blocks_score_table.h"
#include "games/falling_blocks/frm_tumble_input_time.h"
#include "games/gravity_blocks/frm_gravity_game_over.h"
#include "games/gravity_blocks/frm_gravity_new_game.h"
#include "games/maze_chase/maze_chase_score_table.h"
#include "games/solitaire/solitaire_score_table.h"
#include "games/worm/frm_vermes.h"
#include "games/worm/worm_score_table.h"
#include "scores/frm_new_hiscore.h"
#include "scores/frm_send_hiscore.h"
#include "scores/hiscore_table.h"
#include "scores/mail/mail_password_keeper.h"
#include "scores/mail/mail_settings_dialog.h"
#include "shell/frm_about.h"
#include "shell/game_file_dialog.h"

#include "platform/program_folder.h"
#include "platform/prompts.h"
#include "tests/support/program_launcher.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

QString spoken(const QString& text) {
    return text.simplified();
}

int words(const QString& text) {
    return static_cast<int>(text.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts).size());
}

// A node's caption where a label is related to it as one, else its own name.
QString captionOrName(QAccessibleInterface* node) {
    QStringList captions;
    for (const auto& [label, relation] : node->relations(QAccessible::Label))
        captions << label->text(QAccessible::Name);
    return captions.isEmpty() ? node->text(QAccessible::Name) : captions.join(' ');
}

// The labels under `node` a reader speaks with the box: shown, tied to nothing, long enough, and not the title.
void freeLabels(QAccessibleInterface* node, const QString& title, int fewestWords, QStringList& out) {
    for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface* child = node->child(i);
        if (!child || child->state().invisible)
            continue;
        switch (child->role()) {
        case QAccessible::ComboBox:
        case QAccessible::List:
        case QAccessible::PopupMenu:
        case QAccessible::MenuBar:
        case QAccessible::Table:
        case QAccessible::Tree:
            continue; // a reader leaves what lies inside these to them
        default:
            break;
        }
        const QString name = spoken(child->text(QAccessible::Name));
        if (child->role() == QAccessible::StaticText && child->relations().isEmpty() && !name.isEmpty() &&
            name != spoken(title) && name != spoken(node->text(QAccessible::Name)) && words(name) >= fewestWords &&
            !spoken(title).contains(name) && !out.contains(name))
            out << name;
        freeLabels(child, title, fewestWords, out);
    }
}

// What a reader speaks as `box` opens (see the top of this file).
QString heardAsItOpens(QWidget* box) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(box);
    const QString title = iface->text(QAccessible::Name);
    QStringList heard{captionOrName(iface)};
    freeLabels(iface, title, iface->role() == QAccessible::AlertMessage ? 1 : 3, heard);
    heard << spoken(iface->text(QAccessible::Description));
    QWidget* focus = QApplication::focusWidget();
    if (focus && box->isAncestorOf(focus)) {
        QAccessibleInterface* control = QAccessible::queryAccessibleInterface(focus);
        heard << spoken(captionOrName(control)) << spoken(control->text(QAccessible::Description));
    }
    return heard.join(' ');
}

bool takesTab(const QWidget* w) {
    return w && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

// The text `box` shows as it opens in its labels and frames (see the top of this file).
QStringList shownText(QWidget* box) {
    QStringList shown;
    for (QLabel* label : box->findChildren<QLabel*>()) {
        if (!label->isVisibleTo(box) || label->text().isEmpty())
            continue;
        const QWidget* captioned = label->buddy();
        if (captioned && takesTab(captioned) && captioned->isVisibleTo(box) && !captioned->hasFocus())
            continue;
        QString text = label->text();
        if (label->textFormat() == Qt::RichText ||
            (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()))) {
            QTextDocument doc;
            doc.setHtml(text);
            text = doc.toPlainText();
        }
        if (captioned) // a caption's & marks its shortcut key: it shows as the letter underlined
            text.replace("&&", QString(QChar(0xE000))).remove('&').replace(QChar(0xE000), "&");
        shown << spoken(text);
    }
    for (QGroupBox* frame : box->findChildren<QGroupBox*>()) {
        if (!frame->isVisibleTo(box) || frame->title().isEmpty())
            continue;
        bool holdsAStop = false;
        for (QWidget* w : frame->findChildren<QWidget*>())
            holdsAStop = holdsAStop || (takesTab(w) && w->isVisibleTo(box));
        if (!holdsAStop)
            shown << spoken(QString(frame->title()).remove('&'));
    }
    return shown;
}

// Runs `look` on the box `open` opens, as soon as it has become the active window (or, should it never, after a
// hundred turns of its event loop), then closes it.
void whenItOpens(const std::function<void()>& open, const std::function<void(QWidget*)>& look) {
    bool looked = false;
    int turns = 0;
    const auto lookAt = [&](QWidget* box) {
        looked = true;
        look(box);
        if (auto* dialog = qobject_cast<QDialog*>(box))
            dialog->done(QDialog::Rejected);
        else
            box->close();
    };
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (box && !looked && (QApplication::activeWindow() == box || ++turns > 100))
            lookAt(box);
    });
    poll.start();
    open();
    poll.stop();
    if (!looked) { // a box that does not keep the game from going on
        QApplication::processEvents();
        QWidget* box = QApplication::activeWindow();
        ASSERT_NE(qobject_cast<QDialog*>(box), nullptr) << "no box opened";
        lookAt(box);
    }
}

// A keyring that knows no password and takes none.
class NoVault : public scores::PasswordVault {
public:
    void read(std::function<void(bool, const QString&)> done) override { done(false, {}); }
    void write(const QString&, std::function<void(bool)> done) override { done(false); }
    void remove(std::function<void(bool)> done) override { done(true); }
};

template <typename Box, typename... Made> std::function<void(QWidget*)> shown(Made... made) {
    return [made...](QWidget* owner) {
        Box box(made..., owner);
        box.exec();
    };
}

std::function<void(QWidget*)> table(const scores::ScoreTableInfo& info) {
    return [&info](QWidget* owner) {
        scores::HiscoreTable box(info, scores::defaultEntries(info), owner);
        box.exec();
    };
}

std::function<void(QWidget*)> message(QString text, int style, QString title) {
    return [text, style, title](QWidget* owner) { platform::QtPrompts().message(owner, text, style, title); };
}

class BoxOpens : public test_support::ProgramLauncher {};

} // namespace

// Each box reads as a box, an alert or a dialog, and what a reader speaks as it opens holds all the text a sighted
// player reads in it then: the text of its labels and frames, and what it draws in its pictures.
TEST_F(BoxOpens, EveryBoxIsHeardWithItsTextAsItOpens) {
    scores::MailPasswordKeeper keeper{std::make_unique<NoVault>()};
    const gravity_blocks::GameSummary played{150, 120, 30, 2, 4};
    const gravity_blocks::GameSummary cleared{150, 150, 0, 2, 4};
    const struct {
        const char* what;
        std::function<void(QWidget*)> open;
        QAccessible::Role role;
        QStringList drawn = {};   // what the box draws in its pictures
        QStringList excused = {}; // what it shows that a reader does not hear, each for a reason given
    } boxes[] = {
        {"a message", message("You can't pick up sticks from different rows.", platform::kOkOnly, "Splinto - Error"),
         QAccessible::AlertMessage},
        {"a question of a few words",
         message("Black Win. White Lose. Play again?", platform::kYesNo | platform::kQuestion, "Chess"),
         QAccessible::AlertMessage},
        {"a question of one word", message("Quit?", platform::kYesNo | platform::kQuestion, "Quorrel"),
         QAccessible::AlertMessage},
        {"a message of two lines",
         message("This will save the screen just as you see it to file(Save.sav),\n"
                 "     and you can open it when you want to play it again.\n",
                 platform::kOkCancel, "Save to File"),
         QAccessible::AlertMessage},
        {"a file named with what is wrong",
         message("The score file /home/ann/.local/share/quorrel/Tumble.dat is damaged. It has been left as it is.",
                 platform::kOkOnly | platform::kExclamation, "Tumble"),
         QAccessible::AlertMessage},
        {"the input box",
         [](QWidget* owner) { platform::QtPrompts().input(owner, "What is the name of Player 1 ?", "Quintet", "Ann"); },
         QAccessible::Dialog},
        {"the mail password", [](QWidget* owner) { (void)scores::askMailPassword(owner); }, QAccessible::Dialog},
        {"the name box for a high score", [](QWidget* owner) { (void)scores::frmNewHiscore::ask(owner); },
         QAccessible::Dialog},
        {"Tumble's score table", table(falling_blocks::kScoreTable), QAccessible::Dialog},
        {"Worm's score table", table(worm::kScoreTable), QAccessible::Dialog},
        {"Solitaire's score table", table(solitaire::kScoreTable), QAccessible::Dialog},
        {"Gobble's score table", table(maze_chase::kScoreTable), QAccessible::Dialog},
        {"Quintet's score table", table(dice_game::kScoreTable), QAccessible::Dialog},
        {"Black Jack's score table", table(blackjack::kScoreTable), QAccessible::Dialog},
        {"About", shown<shell::frmAbout>(), QAccessible::Dialog},
        {"Send HiScore",
         [&keeper](QWidget* owner) {
             scores::frmSendHiScore box(owner, &keeper);
             box.exec();
         },
         QAccessible::Dialog,
         {"Send HiScore", "Mail the best score of each game, with your country.", "Select Hiscore which will be sent"}},
        {"Mail Settings",
         [&keeper](QWidget* owner) {
             scores::MailSettingsDialog box(keeper, owner);
             box.exec();
         },
         QAccessible::Dialog},
        {"Gravity Blocks' new game", shown<gravity_blocks::frmGravityNewGame>(gravity_blocks::kDefaultSettings),
         QAccessible::Dialog},
        {"Gravity Blocks' game over", shown<gravity_blocks::frmGravityGameOver>(played), QAccessible::Dialog},
        {"Gravity Blocks' game over, the board cleared", shown<gravity_blocks::frmGravityGameOver>(cleared),
         QAccessible::Dialog},
        {"the worm's settings",
         [this](QWidget*) {
             launcher.LaunchGame(1, 3);
             qobject_cast<worm::frmVermes*>(launcher.findWindow("frmVermes"))->lblVermesOption_Click();
         },
         QAccessible::Dialog},
        {"Tumble's time box", shown<falling_blocks::frmTumbleInputTime>(), QAccessible::Dialog},
        {"the insurance question", shown<blackjack::frmBJInsur>(), QAccessible::Dialog},
        // Qt's own file box, where the desktop has none: Qt ties no caption to its list of folders.
        {"a game's file box",
         [](QWidget* owner) {
             shell::chooseGameFile(owner, platform::ProgramFolder::dataRoot(),
                                   {shell::GameFileDialog::Kind::Open, "open", "Save (*.sav)", ".sav", "Save.sav"});
         },
         QAccessible::Dialog,
         {},
         {"Look in:"}},
    };
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.what);
        whenItOpens([&] { b.open(&launcher); },
                    [&](QWidget* box) {
                        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(box);
                        EXPECT_EQ(iface->role(), b.role);
                        const QString heard = heardAsItOpens(box);
                        QStringList unheard;
                        for (const QString& text : shownText(box) + b.drawn)
                            if (!heard.contains(text) && !b.excused.contains(text))
                                unheard << text;
                        EXPECT_TRUE(unheard.isEmpty()) << "a reader hears \"" << heard.toStdString() << "\", not \""
                                                       << unheard.join("\", \"").toStdString() << "\"";
                    });
    }
}
