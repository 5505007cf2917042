// SPDX-License-Identifier: GPL-3.0-or-later
// Every window the program opens without a network, as a screen reader meets it: the launcher with each game in
// it, the help window and every dialog. The walk goes through Qt's accessibility interfaces and checks that each
// window or dialog is announced as one with its name, that every control a player operates has a name, that every
// label with text lets a reader hear that text, that every drop-down list is labelled by its caption and that
// every option and check box reads as one.

#include "app/game_windows.h"
#include "games/blackjack/blackjack_score_table.h"
#include "games/blackjack/frm_bj_insur.h"
#include "games/blackjack/frm_bj_main.h"
#include "games/box_puzzle/frm_box.h"
#include "games/checkers/frm_checkers_main.h"
#include "games/chess/frm_chess3_offline.h"
#include "games/dice_game/dice_game_score_table.h"
#include "games/dice_game/frm_quintet_main.h"
#include "games/falling_blocks/falling_blocks_score_table.h"
#include "games/falling_blocks/frm_tumble.h"
#include "games/falling_blocks/frm_tumble_2player.h"
#include "games/falling_blocks/frm_tumble_input_time.h"
#include "games/gravity_blocks/frm_gravity_game_over.h"
#include "games/gravity_blocks/frm_gravity_new_game.h"
#include "games/gravity_blocks/frm_gravity_puzzle.h"
#include "games/maze_chase/frm_gobble.h"
#include "games/maze_chase/maze_chase_score_table.h"
#include "games/picture_puzzle/frm_pic_puzzle.h"
#include "games/pyramid/frm_pyramid.h"
#include "games/solitaire/frm_solitaire_main.h"
#include "games/solitaire/solitaire_score_table.h"
#include "games/stick_game/frm_stick_game.h"
#include "games/worm/frm_vermes.h"
#include "games/worm/frm_vermes_game_config.h"
#include "games/worm/worm_score_table.h"
#include "scores/frm_new_hiscore.h"
#include "scores/frm_send_hiscore.h"
#include "scores/hiscore_table.h"
#include "scores/mail/mail_password_keeper.h"
#include "scores/mail/mail_settings_dialog.h"
#include "shell/frm_about.h"
#include "shell/frm_main.h"
#include "shell/game_table.h"
#include "shell/help_window.h"
#include "shell/reader_caption.h"

#include "platform/display_modes.h"
#include "platform/prompts.h"
#include "tests/support/child.h"
#include "tests/support/program_launcher.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTextDocument>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace {

// Gaps the walk knows of, each with why it stands. Matched by the window's object name and the object's object
// name or class name.
struct KnownGap {
    const char* window;
    const char* object;
    const char* reason;
};
// A vector, so the table may become empty.
const std::vector<KnownGap> kKnownGaps = {};

const KnownGap* knownGap(const QString& window, const QObject* object) {
    if (!object)
        return nullptr;
    for (const KnownGap& g : kKnownGaps)
        if (window == g.window &&
            (object->objectName() == g.object || QLatin1String(object->metaObject()->className()) == g.object))
            return &g;
    return nullptr;
}

// Text as a reader says it: markup turned to plain text, mnemonic marks dropped, white space folded.
QString spoken(QString text, bool markup) {
    if (markup) {
        QTextDocument doc;
        doc.setHtml(text);
        text = doc.toPlainText();
    }
    text.replace("&&", QString(QChar(0xE000)));
    text.remove('&');
    text.replace(QChar(0xE000), "&");
    return text.simplified();
}

QString describe(QAccessibleInterface* iface) {
    QObject* o = iface->object();
    const QString name = o ? o->objectName() : QString();
    const QString cls = o ? QString(o->metaObject()->className()) : QString("(no object)");
    return QString("%1 \"%2\" (role %3)").arg(cls, name).arg(static_cast<int>(iface->role()));
}

// A message box is announced as an alert, the window role readers give a message.
bool isWindowRole(QAccessible::Role role) {
    return role == QAccessible::Window || role == QAccessible::Dialog || role == QAccessible::AlertMessage;
}

// The roles of controls a player operates or reads a choice from: each needs a name.
bool needsName(QAccessible::Role role) {
    switch (role) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::List:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::MenuItem:
        return true;
    default:
        return false;
    }
}

class Walk {
public:
    explicit Walk(QWidget* window)
        : window_(window->objectName().isEmpty() ? QString(window->metaObject()->className()) : window->objectName()) {
        QAccessibleInterface* top = QAccessible::queryAccessibleInterface(window);
        if (!top) {
            problems_ << QString("%1: no accessibility interface").arg(window_);
            return;
        }
        checkWindow(top, "top-level");
        visit(top, 0);
    }
    const QStringList& problems() const { return problems_; }
    // The known gaps this walk met.
    const std::set<const KnownGap*>& excused() const { return excused_; }
    int visited() const { return static_cast<int>(seen_.size()); }

private:
    void problem(QAccessibleInterface* iface, const QString& what) {
        if (const KnownGap* gap = knownGap(window_, iface->object())) {
            excused_.insert(gap);
            return;
        }
        problems_ << QString("%1: %2: %3").arg(window_, describe(iface), what);
    }

    void checkWindow(QAccessibleInterface* iface, const char* kind) {
        if (!isWindowRole(iface->role()))
            problem(iface, QString("%1 is not announced as a window or dialog").arg(kind));
        if (iface->text(QAccessible::Name).trimmed().isEmpty())
            problem(iface, QString("%1 has no name").arg(kind));
    }

    void visit(QAccessibleInterface* iface, int depth) {
        if (!iface || depth > 60 || !seen_.insert(iface).second)
            return;
        const QAccessible::Role role = iface->role();
        if (needsName(role) && iface->text(QAccessible::Name).trimmed().isEmpty())
            problem(iface, "has no name");
        if (qobject_cast<QMdiSubWindow*>(iface->object()))
            checkWindow(iface, "game window");
        // On Linux a reader names a drop-down list by the label related to it, not by its own name.
        if (role == QAccessible::ComboBox) {
            QStringList labels;
            for (const auto& [label, relation] : iface->relations(QAccessible::Label))
                if (!label->text(QAccessible::Name).trimmed().isEmpty())
                    labels << label->text(QAccessible::Name);
            if (labels.isEmpty())
                problem(iface, "is a drop-down list that no caption labels");
        }
        // Every option reads as the kind of control it is.
        if (qobject_cast<QRadioButton*>(iface->object()) && role != QAccessible::RadioButton)
            problem(iface, "is an option button that does not read as one");
        if (qobject_cast<QCheckBox*>(iface->object()) && role != QAccessible::CheckBox)
            problem(iface, "is a check box that does not read as one");
        if (auto* label = qobject_cast<QLabel*>(iface->object())) {
            const bool markup = label->textFormat() == Qt::RichText ||
                                (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
            const QString shown = spoken(label->text(), markup);
            if (!shown.isEmpty() && !spoken(iface->text(QAccessible::Name), false).contains(shown) &&
                !spoken(iface->text(QAccessible::Value), false).contains(shown))
                problem(iface,
                        QString("shows \"%1\" but a reader hears \"%2\"").arg(shown, iface->text(QAccessible::Name)));
        }
        for (int i = 0; i < iface->childCount(); ++i)
            visit(iface->child(i), depth + 1);
    }

    QString window_;
    QStringList problems_;
    std::set<QAccessibleInterface*> seen_;
    std::set<const KnownGap*> excused_;
};

// Walks a window and expects no problem; the number of known gaps it met.
std::size_t expectReadable(QWidget* window) {
    if (!window) {
        ADD_FAILURE() << "no window";
        return 0;
    }
    QApplication::processEvents();
    const Walk walk(window);
    EXPECT_GT(walk.visited(), 1) << window->objectName().toStdString();
    EXPECT_TRUE(walk.problems().isEmpty()) << walk.problems().join("\n").toStdString();
    return walk.excused().size();
}

// Walks the modal box that `open` shows while it is up, then dismisses it (closes it, unless told otherwise).
void expectModalReadable(
    const std::function<void()>& open,
    const std::function<void(QWidget*)>& dismiss = [](QWidget* box) { box->close(); }) {
    bool walked = false;
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box || walked)
            return;
        walked = true;
        poll.stop();
        expectReadable(box);
        dismiss(box);
    });
    poll.start();
    open();
    poll.stop();
    EXPECT_TRUE(walked);
}

// A keyring that knows no password and takes none.
class NoVault : public scores::PasswordVault {
public:
    void read(std::function<void(bool, const QString&)> done) override { done(false, {}); }
    void write(const QString&, std::function<void(bool)> done) override { done(false); }
    void remove(std::function<void(bool)> done) override { done(true); }
};

// The table of games as the program has it.
class AccessibilityWalk : public test_support::ProgramLauncher {};

} // namespace

TEST(AccessibilityWalkCheck, FindsAFixedNameOverAValueAnUnnamedControlAndAWindowThatIsNone) {
    QDialog dialog;
    dialog.setObjectName("box");
    dialog.setWindowTitle("Box");
    auto* score = new QLabel("1250", &dialog);
    score->setObjectName("lblScore");
    score->setAccessibleName("Score");
    auto* caption = new QLabel("<b>Level</b> 3", &dialog);
    caption->setObjectName("lblLevel");
    (new QPushButton(&dialog))->setObjectName("cmdBlank");
    (new QPushButton("&Shown", &dialog))->setObjectName("cmdShown");
    const Walk boxWalk(&dialog);
    ASSERT_EQ(boxWalk.problems().size(), 2) << boxWalk.problems().join("\n").toStdString();
    EXPECT_TRUE(boxWalk.problems()[0].contains("lblScore") || boxWalk.problems()[1].contains("lblScore"));
    EXPECT_TRUE(boxWalk.problems().join("").contains("cmdBlank"));

    score->setAccessibleName(QString());
    score->setAccessibleDescription("Score");
    EXPECT_TRUE(Walk(&dialog).problems().size() == 1);

    QWidget plain;
    plain.setObjectName("plain");
    plain.setWindowTitle("Plain");
    const Walk plainWalk(&plain);
    ASSERT_EQ(plainWalk.problems().size(), 1);
    EXPECT_TRUE(plainWalk.problems()[0].contains("not announced as a window"));
}

// A drop-down list whose caption is only drawn reads as its value alone; a caption made its buddy for a reader,
// without changing the look, names it.
TEST(AccessibilityWalkCheck, FindsADropDownListWithoutACaptionAndAcceptsOneCaptionedForAReader) {
    QDialog dialog;
    dialog.setObjectName("box");
    dialog.setWindowTitle("Box");
    auto* list = new QComboBox(&dialog);
    list->setObjectName("cmbSize");
    list->setAccessibleName("Size");
    list->view()->setAccessibleName("Size");
    list->addItems({"3", "4"});
    const Walk bare(&dialog);
    ASSERT_EQ(bare.problems().size(), 1) << bare.problems().join("\n").toStdString();
    EXPECT_TRUE(bare.problems()[0].contains("cmbSize"));

    const QImage before = dialog.grab().toImage();
    QLabel* caption = shell::captionForReader(list, "Size");
    EXPECT_EQ(dialog.grab().toImage(), before) << "the caption shows";
    EXPECT_TRUE(Walk(&dialog).problems().isEmpty()) << Walk(&dialog).problems().join("\n").toStdString();
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(list);
    ASSERT_EQ(iface->relations(QAccessible::Label).size(), 1);
    EXPECT_EQ(iface->relations(QAccessible::Label)[0].first->text(QAccessible::Name), "Size");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(caption)->text(QAccessible::Name), "Size");
}

TEST_F(AccessibilityWalk, TheLauncherAndItsHelpWindow) {
    expectReadable(&launcher);
    launcher.showHelp();
    expectReadable(launcher.findWindow("frmHelp"));
}

TEST_F(AccessibilityWalk, EveryGameInTheLauncher) {
    for (const shell::GameInfo& row : launcher.games().games()) {
        SCOPED_TRACE(row.windowName.toStdString());
        launcher.LaunchGame(row.page, row.button);
        QApplication::processEvents();
        ASSERT_NE(launcher.findWindow(row.windowName), nullptr);
        expectReadable(&launcher);
    }
    // The two-player match takes the one-player window's place and opens with its time-limit box, which closes
    // only on a valid entry.
    launcher.LaunchGame(1, 2);
    expectModalReadable(
        [&] {
            launcher.showChild(new falling_blocks::frmTumble_2Player);
            QApplication::processEvents();
        },
        [](QWidget* box) {
            auto* limit = qobject_cast<falling_blocks::frmTumbleInputTime*>(box);
            ASSERT_NE(limit, nullptr);
            test_support::child<QLineEdit>(limit, "txtLeftTime")->setText("60");
            limit->cmdCertain_Click();
        });
    ASSERT_NE(launcher.findWindow("frmTumble_2Player"), nullptr);
    expectReadable(&launcher);
}

namespace {
// A score table as a game shows it, with its default entries.
QDialog* table(const scores::ScoreTableInfo& info, QWidget* owner) {
    return new scores::HiscoreTable(info, scores::defaultEntries(info), owner);
}
} // namespace

TEST_F(AccessibilityWalk, EveryDialog) {
    scores::MailPasswordKeeper keeper{std::make_unique<NoVault>()};
    gravity_blocks::GameSummary played{150, 120, 30, 2, 4};
    gravity_blocks::GameSummary cleared{150, 150, 0, 2, 4};
    const std::function<QDialog*(QWidget*)> dialogs[] = {
        [](QWidget* o) { return new shell::frmAbout(o); },
        [](QWidget* o) { return table(falling_blocks::kScoreTable, o); },
        [](QWidget* o) { return table(worm::kScoreTable, o); },
        [](QWidget* o) { return table(solitaire::kScoreTable, o); },
        [](QWidget* o) { return table(maze_chase::kScoreTable, o); },
        [](QWidget* o) { return table(dice_game::kScoreTable, o); },
        [](QWidget* o) { return table(blackjack::kScoreTable, o); },
        [](QWidget* o) { return new scores::frmNewHiscore(o); },
        [&keeper](QWidget* o) { return new scores::frmSendHiScore(o, &keeper); },
        [&keeper](QWidget* o) { return new scores::MailSettingsDialog(keeper, o); },
        [](QWidget* o) { return new gravity_blocks::frmGravityNewGame(gravity_blocks::kDefaultSettings, o); },
        [&played](QWidget* o) { return new gravity_blocks::frmGravityGameOver(played, o); },
        [&cleared](QWidget* o) { return new gravity_blocks::frmGravityGameOver(cleared, o); },
        [](QWidget* o) { return new blackjack::frmBJInsur(o); },
    };
    for (const auto& make : dialogs) {
        std::unique_ptr<QDialog> dialog(make(&launcher));
        dialog->show();
        SCOPED_TRACE(dialog->objectName().toStdString());
        expectReadable(dialog.get());
    }

    // The mail settings with a problem shown: the problem is heard.
    scores::MailSettingsDialog settings(keeper, &launcher);
    settings.show();
    test_support::child<QLineEdit>(&settings, "server")->clear();
    settings.accept();
    ASSERT_FALSE(test_support::child<QLabel>(&settings, "problem")->text().isEmpty());
    expectReadable(&settings);
}

TEST_F(AccessibilityWalk, TheScoreMailDialogWithAStatusAndItsMailSettings) {
    scores::MailPasswordKeeper keeper{std::make_unique<NoVault>()};
    scores::frmSendHiScore dialog(&launcher, &keeper);
    dialog.show();
    dialog.cmdSend_Click(); // no mail settings: the status line tells so
    QApplication::processEvents();
    ASSERT_FALSE(test_support::child<QLabel>(&dialog, "StatusTxt")->text().isEmpty());
    // Once both known gaps of this dialog are mended, their entries go from the table.
    EXPECT_EQ(expectReadable(&dialog), kKnownGaps.size()) << "a known gap is mended: remove it from kKnownGaps";
    expectModalReadable([&] { dialog.openMailSettings(); });
}

TEST_F(AccessibilityWalk, TheWormSettingsOpenFromTheGame) {
    launcher.LaunchGame(1, 3);
    auto* worm = qobject_cast<worm::frmVermes*>(launcher.findWindow("frmVermes"));
    ASSERT_NE(worm, nullptr);
    worm->lblVermesOption_Click();
    expectReadable(test_support::child(&launcher, "frmVermesGameConfig"));
}

TEST_F(AccessibilityWalk, TheMessageAndInputBoxes) {
    platform::QtPrompts boxes;
    expectModalReadable([&] {
        boxes.message(&launcher, "The settings file is damaged.", platform::kOkCancel | platform::kExclamation,
                      "Quorrel");
    });
    expectModalReadable([&] { boxes.input(&launcher, "Your name:", "Quorrel", "Player"); });
    expectModalReadable([&] { scores::askMailPassword(&launcher); });
}
