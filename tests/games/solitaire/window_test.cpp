// SPDX-License-Identifier: GPL-3.0-or-later
// The solitaire window driven through its mouse events, buttons and timer handlers on the offscreen platform,
// with the score table and the clock replaced.

#include "games/solitaire/frm_solitaire_main.h"
#include "games/solitaire/solitaire_art.h"

#include "scores/hiscore_table.h"
#include "shell/access/board_cursor.h"
#include "shell/picture_button.h"

#include "platform/program_folder.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"
#include "platform/wave_player.h"
#include "tests/support/child.h"
#include "tests/support/close_during_box.h"
#include "tests/support/event_loop.h"
#include "tests/support/held_outline.h"
#include "tests/support/mouse_events.h"
#include "tests/support/reader.h"
#include "tests/support/recording_sound.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>

namespace sol = solitaire;
using test_support::child;

namespace {

constexpr std::uint8_t card(int suit, int value) {
    return static_cast<std::uint8_t>(suit * 13 + value);
}

// The hidden start-up window: a window of its own, found among the application's windows by its name.
sol::frmSolitaireSplash* splashWindow() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == "frmSolitaireSplash")
            return qobject_cast<sol::frmSolitaireSplash*>(window);
    return nullptr;
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

class SolitaireWindow : public testing::Test {
protected:
    SolitaireWindow() {
        qputenv("USER", "tester");
        for (const char* key : {"Front", "Deck", "BG", "PlaySounds", "OrdinaryMove", "GoalMove"})
            EXPECT_TRUE(platform::deleteSetting("OrvoSol", "tester", key));
        test_support::RecordingSound::install(&sounds);
    }
    ~SolitaireWindow() override {
        delete w.data();
        platform::WavePlayer::instance().setBackend(nullptr);
    }

    void open() {
        w = new sol::frmSolitaireMain;
        w->clock = [this] { return now; };
        w->showScoreTable = [this](std::optional<scores::NewScore> score) {
            tables.push_back(score.has_value());
            if (score)
                scoresShown.push_back(score->score);
        };
        w->random.seed(11);
        w->show();
    }
    // Empties every pile of a fresh unshuffled deck with every card face up, for laying out a position.
    sol::Table& clearTable() {
        sol::Table& t = w->tableForTest();
        t.deck = sol::buildDeck();
        for (auto& c : t.deck)
            c.state = sol::kShowFace;
        for (auto& p : t.tableau)
            p.cards.clear();
        for (auto& g : t.goal)
            g.cards.clear();
        t.stock.cards.clear();
        t.waste.cards.clear();
        return t;
    }
    void send(QEvent::Type type, QPoint at, Qt::MouseButtons held) {
        QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    void drag(QPoint from, QPoint to) {
        send(QEvent::MouseButtonPress, from, Qt::LeftButton);
        send(QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
        send(QEvent::MouseMove, to, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, to, Qt::NoButton);
    }
    void click(QPoint at) { drag(at, at); }
    // The table's cursor on `place`, the table having the focus.
    void cursorOn(const sol::Place& place) {
        QApplication::setActiveWindow(w);
        w->setFocus(Qt::TabFocusReason);
        shell::BoardCursor::of(w)->moveTo({static_cast<int>(place.kind), place.pile, place.card});
    }
    // The cursor brought to the place named `name`, as a reader hears it, and Space pressed there.
    void keyPresses(const QString& name) {
        for (const sol::Place& p : w->readerPlaces())
            if (w->placeText(p) == name) {
                cursorOn(p);
                QTest::keyClick(w, Qt::Key_Space);
                return;
            }
        ADD_FAILURE() << "no place named " << name.toStdString();
    }
    // The text of the status bar's panel 1 to 3.
    QString status(int n) const { return child<QLabel>(w, QString("Panel%1").arg(n))->text(); }
    // The table as the window paints it, without the controls on it and the lifted stack.
    QImage table() const {
        QImage img(w->size(), QImage::Format_ARGB32_Premultiplied);
        w->render(&img, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        return img;
    }

    std::uint32_t now = 5000;
    QPointer<sol::frmSolitaireMain> w;
    std::vector<bool> tables;
    std::vector<std::int32_t> scoresShown;
    std::vector<std::string> sounds;
};

} // namespace

TEST_F(SolitaireWindow, OpensInDrawOneWithTheUnshuffledDealThenTheStartUpTickShuffles) {
    open();
    EXPECT_EQ(w->objectName(), "frmSolitaireMain");
    EXPECT_EQ(w->windowTitle(), "Solitaire");
    EXPECT_EQ(w->size(), QSize(800, 517)); // the table keeps the size the window opens with
    EXPECT_EQ(w->table().score, 1000);
    EXPECT_TRUE(child<QRadioButton>(w, "optOne")->isChecked());
    EXPECT_EQ(w->table().drawCount, 1);
    EXPECT_FALSE(child(w, "cmdUndo")->isEnabled());
    EXPECT_EQ(status(3), "Current Score: 1000");
    for (const auto& [n, width] : {std::pair{1, 220}, {2, 800 - 440}, {3, 220}})
        EXPECT_EQ(child(w, QString("Panel%1").arg(n))->width(), width) << n;
    // The load deals the deck in suit order; the start-up window waits hidden with its timer.
    EXPECT_EQ(w->table().deck[1].value, 1);
    EXPECT_EQ(w->table().deck[52].suit, 3);
    QPointer<sol::frmSolitaireSplash> splash = splashWindow();
    ASSERT_NE(splash, nullptr);
    EXPECT_FALSE(splash->isVisible());
    EXPECT_TRUE(splash->tmrEffect().isActive());
    EXPECT_FALSE(child<QTimer>(w, "tmrUpdateTime")->isActive());

    now = 9000;
    w->tmrEffect_Timer();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(splash.isNull());
    EXPECT_TRUE(child<QTimer>(w, "tmrUpdateTime")->isActive());
    EXPECT_EQ(w->table().gameStartTick, 9000u);
    EXPECT_NE(w->table().deck, sol::buildDeck()) << "the first game is shuffled";
    now = 9000 + 61000;
    w->tmrUpdateTime_Timer();
    EXPECT_EQ(status(2), "Elapsed Time: 1 m 1 s ");
}

// The clock shows whole seconds, so a waiting table wakes it once a second: each tick sets the shown time and
// waits until the elapsed time reaches its next whole second, however late or early the tick came.
TEST_F(SolitaireWindow, TheClockWakesOnlyAtEachWholeSecondOfTheGame) {
    open();
    now = 7000;
    w->tmrEffect_Timer();
    const QTimer& clockTimer = *child<QTimer>(w, "tmrUpdateTime");
    EXPECT_EQ(status(2), "Elapsed Time: 0 s ");
    EXPECT_TRUE(clockTimer.isActive());
    EXPECT_TRUE(clockTimer.isSingleShot());
    EXPECT_EQ(clockTimer.interval(), 1000);

    struct Tick {
        std::uint32_t at; // ms after the deal
        const char* shown;
        int nextWait;
    };
    const Tick ticks[] = {
        {1000, "Elapsed Time: 1 s ", 1000},     {2003, "Elapsed Time: 2 s ", 997},
        {2999, "Elapsed Time: 2 s ", 1},        {3000, "Elapsed Time: 3 s ", 1000},
        {61250, "Elapsed Time: 1 m 1 s ", 750}, {3600000, "Elapsed Time: 1 h 0 m 0 s ", 1000},
    };
    for (const Tick& t : ticks) {
        now = 7000 + t.at;
        w->tmrUpdateTime_Timer();
        EXPECT_EQ(status(2), t.shown) << t.at;
        EXPECT_TRUE(clockTimer.isActive()) << t.at;
        EXPECT_EQ(clockTimer.interval(), t.nextWait) << t.at;
    }

    // A new game starts the count again from its own deal.
    now = 50500;
    QTest::mouseClick(child(w, "cmdNewGame"), Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_EQ(status(2), "Elapsed Time: 0 s ");
    EXPECT_EQ(clockTimer.interval(), 1000);
}

TEST_F(SolitaireWindow, PlaysWithTheMouseCostsLongMovesAndUndoesOnce) {
    open();
    // On the screen, so that what the window paints arrives as it would; the first deal comes before.
    w->tmrEffect_Timer();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    sol::Table& t = clearTable();
    t.tableau[0].cards = {card(0, 13)};
    t.tableau[1].cards = {card(3, 12)};
    t.stock.cards = {card(2, 1)};
    w->tableChanged();
    // The stock's card to the waste, then the waste card to its foundation (the fourth, hearts... suit 2).
    click({40, 60});
    EXPECT_EQ(t.waste.top(), card(2, 1));
    drag({110, 50}, {110 + 375, 50});
    EXPECT_EQ(t.goal[2].top(), card(2, 1));
    EXPECT_EQ(sounds, std::vector<std::string>{"Snd2.wav"});
    EXPECT_TRUE(child(w, "cmdUndo")->isEnabled());
    const int afterLongMove = t.score;
    EXPECT_TRUE(afterLongMove == 998 || afterLongMove == 999) << afterLongMove;
    EXPECT_EQ(status(3), QString("Current Score: %1").arg(afterLongMove));
    // The red queen onto the black king: a short move costs nothing.
    drag({185, 200}, {130, 214});
    EXPECT_EQ(t.tableau[0].cards, (std::vector<std::uint8_t>{card(0, 13), card(3, 12)}));
    EXPECT_EQ(t.score, afterLongMove);
    EXPECT_EQ(sounds.back(), "Snd1.wav");
    // Laying the queen back on its own pile is a move, but a silent one.
    const std::size_t heard = sounds.size();
    drag({110, 230}, {112, 232});
    EXPECT_EQ(sounds.size(), heard);
    EXPECT_TRUE(t.undoAvailable);
    EXPECT_EQ(t.undoFrom, 1);
    // A card dropped nowhere flies back in 25 paints, each on the screen at once.
    send(QEvent::MouseButtonPress, {110, 230}, Qt::LeftButton);
    send(QEvent::MouseMove, {700, 400}, Qt::LeftButton);
    PaintCounter painted(w);
    send(QEvent::MouseButtonRelease, {700, 400}, Qt::NoButton);
    EXPECT_EQ(painted.paints, 25);
    EXPECT_EQ(t.tableau[0].count(), 2);
    // Undo of the lay-back takes the queen off and puts it back unchanged; the button goes off.
    QTest::mouseClick(child(w, "cmdUndo"), Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_EQ(t.tableau[0].cards, (std::vector<std::uint8_t>{card(0, 13), card(3, 12)}));
    EXPECT_FALSE(child(w, "cmdUndo")->isEnabled());
    EXPECT_EQ(t.score, afterLongMove);
    // The queen back to the empty pile is no move (only a king may go there): it flies back.
    drag({110, 230}, {185, 200});
    EXPECT_EQ(t.tableau[1].count(), 0);
    EXPECT_FALSE(child(w, "cmdUndo")->isEnabled());
}

TEST_F(SolitaireWindow, TheLastCardOnAFoundationHandsOverTheScoreAndDealsAgain) {
    open();
    sol::Table& t = clearTable();
    for (int k = 0; k < 4; ++k)
        for (int v = 1; v <= 13; ++v)
            if (!(k == 3 && v == 13))
                t.goal[k].cards.push_back(card(k, v));
    t.tableau[6].cards = {card(3, 13)};
    t.score = 990;
    w->tableChanged();
    drag({560, 200}, {560, 60}); // 140 pixels up: a long move
    ASSERT_EQ(tables, std::vector<bool>{true});
    EXPECT_EQ(scoresShown, std::vector<std::int32_t>{990});
    // The win sound plays (sounds off or not); the cost of the winning move comes off the score meanwhile, and
    // the table takes no presses until the sound has ended.
    EXPECT_EQ(sounds, (std::vector<std::string>{"Snd2.wav", "SndWin.wav"}));
    EXPECT_TRUE(child<QTimer>(w, "tmrWin")->isActive());
    EXPECT_GT(child<QTimer>(w, "tmrWin")->interval(), 500);
    EXPECT_LT(w->table().score, 990);
    EXPECT_GE(w->table().score, 988);
    const int carried = w->table().score;
    drag({360, 60}, {360, 300});
    EXPECT_EQ(w->table().goal[0].count(), 13);
    EXPECT_EQ(tables.size(), 1u);
    // Then a new shuffled game with the score carried over.
    w->tmrWin_Timer();
    for (const auto& g : w->table().goal)
        EXPECT_EQ(g.count(), 0);
    EXPECT_EQ(w->table().stock.count(), 24);
    EXPECT_FALSE(child(w, "cmdUndo")->isEnabled());
    EXPECT_EQ(w->table().score, carried);
}

TEST_F(SolitaireWindow, SoundsOffSilenceTheMovesButNotTheWin) {
    EXPECT_TRUE(platform::saveSetting("OrvoSol", "tester", "PlaySounds", "0"));
    open();
    sol::Table& t = clearTable();
    for (int k = 0; k < 4; ++k)
        for (int v = 1; v <= 13; ++v)
            if (!(k == 0 && v == 13))
                t.goal[k].cards.push_back(card(k, v));
    t.tableau[0].cards = {card(0, 13)};
    w->tableChanged();
    drag({110, 170}, {335, 40});
    EXPECT_EQ(sounds, std::vector<std::string>{"SndWin.wav"});
}

TEST_F(SolitaireWindow, NewGameHiScoreAndTheDrawModes) {
    open();
    w->tmrEffect_Timer();
    sol::Table& t = w->tableForTest();
    t.score = 950;
    now = 20000;
    QTest::mouseClick(child(w, "cmdNewGame"), Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_EQ(t.score, 1000);
    EXPECT_EQ(status(3), "Current Score: 1000");
    w->tmrUpdateTime_Timer();
    EXPECT_EQ(status(2), "Elapsed Time: 0 s ");
    EXPECT_FALSE(child(w, "cmdUndo")->isEnabled());

    QTest::mouseClick(child(w, "cmdHiscore"), Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_EQ(tables, std::vector<bool>{false});

    // Draw three in the middle of a game: the waste becomes a fan, every card stays where it was.
    click({40, 60});
    click({40, 60});
    const auto waste = t.waste.cards;
    QTest::mouseClick(child<QRadioButton>(w, "optThree"), Qt::LeftButton, {}, QPoint(5, 8));
    test_support::runPosted();
    EXPECT_EQ(t.drawCount, 3);
    EXPECT_FALSE(child<QRadioButton>(w, "optOne")->isChecked());
    EXPECT_EQ(t.waste.cards, waste);
    EXPECT_EQ(t.wasteFirstShown(), 1);
    click({40, 60});
    EXPECT_EQ(t.waste.count(), 5);
    EXPECT_EQ(t.wasteFirstShown(), 3);
}

TEST_F(SolitaireWindow, PaintsPlaceholdersMarkersAndSlices) {
    open();
    sol::Table& t = clearTable();
    t.waste.cards.assign(24, card(0, 5));
    w->tableChanged();
    const QImage b = table();
    auto same = [&](QPoint at, const QPixmap& pm, QPoint inPm) {
        return b.pixel(at) == pm.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied).pixel(inPm);
    };
    EXPECT_TRUE(same({25 + 32, 30 + 20}, sol::art::emptyMarker(0), {32, 20})); // empty stock
    EXPECT_TRUE(same({100 + 32, 30 + 52}, sol::art::face(0, 5), {32, 52}));    // draw one: the top card
    EXPECT_TRUE(same({98, 60}, sol::art::frontEdge(0), {1, 30}));              // two slices, at 97 and 94
    EXPECT_TRUE(same({95, 60}, sol::art::frontEdge(0), {1, 30}));
    EXPECT_NE(b.pixel(92, 60), b.pixel(95, 60));
    // An empty tableau column shows the tiled background down to the table's bottom; an empty foundation its
    // placeholder over it.
    const QImage tile(
        QString::fromStdString(platform::ProgramFolder::locate("\\background\\solitaire\\BG\\BG1.jpg").string()));
    ASSERT_FALSE(tile.isNull());
    EXPECT_EQ(b.pixel(130, 510), tile.pixel(130 % tile.width(), 510 % tile.height()));
    EXPECT_EQ(b.pixel(175 + 63, 300), tile.pixel((175 + 63) % tile.width(), 300 % tile.height()));
    EXPECT_NE(b.pixel(475 + 32, 30 + 1), tile.pixel((475 + 32) % tile.width(), 31 % tile.height()));
}

TEST_F(SolitaireWindow, SettingsAreReadAndBroughtIntoRange) {
    // The goal-move sound number is stored alongside; there are two sounds, so only 0 and 1 hold.
    struct Row {
        const char *front, *deck, *bg, *goalMove;
        sol::Settings expected;
    } rows[] = {{nullptr, nullptr, nullptr, nullptr, {0, 0, 0, 1, 0, 1}},
                {"0", "2", "3", "0", {0, 2, 3, 1, 0, 0}},
                {"5", "-1", "9", "2", {0, 0, 0, 1, 0, 0}},
                {"0", "3", "2", "1", {0, 3, 2, 1, 0, 1}},
                // Values that do not convert keep what the previous load had.
                {"junk", "x", " 1 ", "?", {0, 3, 1, 1, 0, 1}},
                {"junk", "3.5", " 1 ", "-1", {0, 0, 1, 1, 0, 0}}};
    for (const Row& r : rows) {
        for (auto [key, value] :
             {std::pair{"Front", r.front}, {"Deck", r.deck}, {"BG", r.bg}, {"GoalMove", r.goalMove}}) {
            if (value) {
                EXPECT_TRUE(platform::saveSetting("OrvoSol", "tester", key, value));
            } else {
                EXPECT_TRUE(platform::deleteSetting("OrvoSol", "tester", key));
            }
        }
        open();
        EXPECT_EQ(w->settings().front, r.expected.front);
        EXPECT_EQ(w->settings().back, r.expected.back);
        EXPECT_EQ(w->settings().background, r.expected.background);
        EXPECT_EQ(w->settings().goalMove, r.expected.goalMove);
        delete w.data();
    }
    // Without a user name the section is "$Default$".
    qputenv("USER", "");
    qputenv("LOGNAME", " ");
    EXPECT_TRUE(platform::saveSetting("OrvoSol", "$Default$", "Deck", "2"));
    open();
    EXPECT_TRUE(platform::deleteSetting("OrvoSol", "$Default$", "Deck"));
    EXPECT_EQ(w->settings().back, 2);
}

TEST_F(SolitaireWindow, AMissingBackgroundIsSkippedAndADamagedOneReported) {
    QTemporaryDir dir;
    const std::filesystem::path root = dir.path().toStdString();
    std::filesystem::create_directories(root / "res/background/solitaire/BG");
    const auto oldResources = platform::ProgramFolder::resourceRoot();
    const auto oldData = platform::ProgramFolder::dataRoot();
    platform::ProgramFolder::setRoots(root / "res", root / "data");
    platform::ScopedPrompts prompts;
    open();
    EXPECT_TRUE(prompts.script.asked.empty());
    const QRgb plain = table().pixel(10, 300);
    delete w.data();
    std::ofstream(root / "res/background/solitaire/BG/BG1.jpg") << "not a picture";
    open();
    ASSERT_EQ(prompts.script.asked.size(), 1u);
    EXPECT_TRUE(prompts.script.asked[0].text.startsWith("Error: Unable to load "));
    EXPECT_TRUE(prompts.script.asked[0].text.endsWith("BG1.jpg!!!"));
    EXPECT_EQ(table().pixel(10, 300), plain);
    platform::ProgramFolder::setRoots(oldResources, oldData);
}

TEST(SolitaireBackgrounds, TheCommittedPicturesAreWhatTheGeneratorMakes) {
    for (int n = 1; n <= sol::art::kBackgrounds; ++n) {
        const auto path = platform::ProgramFolder::locate("\\background\\solitaire\\" + sol::backgroundFileName(n - 1));
        const QImage stored(QString::fromStdString(path.string()));
        ASSERT_FALSE(stored.isNull()) << n;
        const QImage made = sol::art::background(n);
        ASSERT_EQ(stored.size(), made.size());
        // JPEG is lossy: compare the average difference per channel.
        double diff = 0;
        for (int y = 0; y < made.height(); ++y)
            for (int x = 0; x < made.width(); ++x) {
                const QRgb a = stored.pixel(x, y), b = made.pixel(x, y);
                diff += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
            }
        EXPECT_LT(diff / (3.0 * made.width() * made.height()), 3.0) << n;
        // Tileable: the left and right edges, and the top and bottom, meet without a seam.
        double seam = 0;
        for (int i = 0; i < made.height(); ++i)
            seam += std::abs(qGreen(made.pixel(0, i)) - qGreen(made.pixel(made.width() - 1, i))) +
                    std::abs(qGreen(made.pixel(i, 0)) - qGreen(made.pixel(i, made.height() - 1)));
        EXPECT_LT(seam / (2.0 * made.height()), 6.0) << n;
    }
}

TEST_F(SolitaireWindow, MovingOverTheButtonPanelBringsBackTheNormalFaces) {
    open();
    auto* newGame = child<shell::PictureButton>(w, "cmdNewGame");
    auto* hiscore = child<shell::PictureButton>(w, "cmdHiscore");
    QMouseEvent over(QEvent::MouseMove, QPointF(10, 10), QPointF(newGame->mapToGlobal(QPoint(10, 10))), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(newGame, &over);
    QApplication::sendEvent(hiscore, &over);
    EXPECT_EQ(newGame->face(), shell::Face::Up);
    QWidget* panel = child(w, "picSolitaireTemp");
    QMouseEvent away(QEvent::MouseMove, QPointF(2, 2), QPointF(panel->mapToGlobal(QPoint(2, 2))), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(panel, &away);
    EXPECT_EQ(newGame->face(), shell::Face::Normal);
    EXPECT_EQ(hiscore->face(), shell::Face::Normal);
    for (const char* name : {"cmdNewGame", "cmdUndo", "cmdHiscore", "optOne", "optThree"})
        EXPECT_FALSE(child(w, name)->accessibleName().isEmpty()) << name;
}

// The window closed while its score table is open (another game chosen meanwhile): when the table returns, nothing
// of the window is touched: no win sound, no new deal.
TEST_F(SolitaireWindow, ClosingTheWindowWhileItsScoreTableIsOpenLeavesItAlone) {
    for (const bool win : {true, false}) {
        SCOPED_TRACE(win ? "table at a win" : "HiScore button's table");
        open();
        sounds.clear();
        w->showScoreTable = [this](std::optional<scores::NewScore>) { testsupport::closeNow(w); };
        if (win) {
            sol::Table& t = clearTable();
            for (int k = 0; k < 4; ++k)
                for (int v = 1; v <= 13; ++v)
                    if (!(k == 3 && v == 13))
                        t.goal[k].cards.push_back(card(k, v));
            t.tableau[6].cards = {card(3, 13)};
            w->tableChanged();
            drag({560, 200}, {560, 60});
        } else {
            QTest::mouseClick(child(w, "cmdHiscore"), Qt::LeftButton, {}, QPoint(20, 10));
        }
        EXPECT_FALSE(w);
        EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "SndWin.wav"), 0);
    }
}

// A lifted card passes over every control on the table (the "Card Number" box, the button panel, the status bar):
// at the card's place the topmost child is the widget the lifted stack is drawn in, and the card's face shows there.
TEST_F(SolitaireWindow, ADraggedCardIsDrawnAboveTheControlsOnTheTable) {
    open();
    sol::Table& t = clearTable();
    t.tableau[0].cards = {card(0, 13), card(3, 12)};
    w->tableChanged();
    EXPECT_FALSE(child(w, "dragLayer")->isVisible());
    const QPoint grab(110, 230); // on the queen, the pile's top card
    send(QEvent::MouseButtonPress, grab, Qt::LeftButton);
    ASSERT_TRUE(w->table().dragging);
    const struct {
        const char* over;
        QPoint to;
    } places[] = {{"fraCardNumber", {500, 440}}, {"picSolitaireTemp", {300, 450}}, {"Status", {150, 505}}};
    for (const auto& p : places) {
        SCOPED_TRACE(p.over);
        QWidget* control = child(w, p.over);
        const QPoint target = control->geometry().center();
        send(QEvent::MouseMove, grab + (target - grab), Qt::LeftButton);
        const QPoint cardCentre(w->table().dragX + sol::kCardWidth / 2, w->table().dragY + sol::kCardHeight / 2);
        ASSERT_TRUE(control->geometry().contains(cardCentre));
        EXPECT_EQ(w->childAt(cardCentre), child(w, "dragLayer"));
        // The card's face, not the control, is what shows there.
        const QImage face =
            sol::art::cardPicture(w->table().deck[w->table().dragCards[0]], w->settings().front, w->settings().back)
                .toImage();
        const QImage shown = w->grab().toImage();
        const QPoint inCard(5, sol::kCardHeight / 2);
        EXPECT_EQ(shown.pixel(QPoint(w->table().dragX, w->table().dragY) + inCard), face.pixel(inCard));
        EXPECT_NE(face.pixel(inCard), control->grab().toImage().pixel(5, 5));
    }
    send(QEvent::MouseButtonRelease, grab, Qt::NoButton);
    EXPECT_FALSE(child(w, "dragLayer")->isVisible());
}

namespace {

// The table's places as a screen reader finds them among the window's accessible children: by their names.
std::vector<QAccessibleInterface*> readerPlaces(QWidget* window) {
    static const QRegularExpression place("^(Stock|Waste|(Clubs|Spades|Hearts|Diamonds) foundation|Tableau pile \\d)");
    std::vector<QAccessibleInterface*> places;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(window);
    for (int i = 0; iface && i < iface->childCount(); ++i)
        if (QAccessibleInterface* c = iface->child(i); c && place.match(c->text(QAccessible::Name)).hasMatch())
            places.push_back(c);
    return places;
}

QStringList readerNames(QWidget* window) {
    QStringList names;
    for (QAccessibleInterface* p : readerPlaces(window))
        names << p->text(QAccessible::Name);
    return names;
}

// The place a reader hears named `name`; fails the test when there is none.
QAccessibleInterface* readerPlace(QWidget* window, const QString& name) {
    for (QAccessibleInterface* p : readerPlaces(window))
        if (p->text(QAccessible::Name) == name)
            return p;
    ADD_FAILURE() << "no place named " << name.toStdString() << " among\n"
                  << readerNames(window).join("\n").toStdString();
    return nullptr;
}

// Presses the place a reader hears named `name`, through its press action, and lets the press run.
void readerPresses(QWidget* window, const QString& name) {
    test_support::readerPresses(readerPlace(window, name));
}

} // namespace

// The places read as buttons named by what lies there, after the window's controls: stock, waste, the four
// foundations by suit, and each tableau pile with a button for every face-up card under its top card.
TEST_F(SolitaireWindow, TheTablesPlacesAreNamedButtonsForAReader) {
    open();
    sol::Table& t = clearTable();
    t.stock.cards = {card(1, 5), card(1, 6)};
    t.waste.cards = {card(2, 7)};
    t.goal[3].cards = {card(3, 1), card(3, 2)};
    t.tableau[0].cards = {card(0, 1), card(0, 2), card(1, 12), card(2, 11), card(0, 10)};
    t.deck[card(0, 1)].state = sol::kFaceDown;
    t.deck[card(0, 2)].state = sol::kFaceDown;
    t.tableau[2].cards = {card(2, 4)};
    t.deck[card(2, 4)].state = sol::kFaceDown;
    t.tableau[4].cards = {card(0, 13)};
    w->tableChanged();
    EXPECT_EQ(
        readerNames(w),
        QStringList({"Stock, 2 cards", "Waste, Seven of Hearts", "Clubs foundation, empty", "Spades foundation, empty",
                     "Hearts foundation, empty", "Diamonds foundation, Two of Diamonds",
                     "Tableau pile 1, Ten of Clubs, 2 face down", "Tableau pile 1, Queen of Spades and 2 cards on it",
                     "Tableau pile 1, Jack of Hearts and 1 card on it", "Tableau pile 2, empty",
                     "Tableau pile 3, top card face down, 1 face down", "Tableau pile 4, empty",
                     "Tableau pile 5, King of Clubs", "Tableau pile 6, empty", "Tableau pile 7, empty"}));
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(w);
    for (QAccessibleInterface* p : readerPlaces(w)) {
        EXPECT_EQ(p->role(), QAccessible::Button);
        EXPECT_EQ(p->parent(), window);
        EXPECT_EQ(window->child(window->indexOfChild(p)), p);
        EXPECT_EQ(window->childAt(p->rect().center().x(), p->rect().center().y()), p)
            << p->text(QAccessible::Name).toStdString();
    }
    EXPECT_EQ(readerPlaces(w), readerPlaces(w)) << "the same places each time";
    // The window's own controls are still there for the reader.
    bool newGame = false;
    for (int i = 0; i < window->childCount(); ++i)
        newGame = newGame || window->child(i)->object() == child(w, "cmdNewGame")->parent();
    EXPECT_TRUE(newGame);
}

// A game played by reader presses alone, and one played by the keys alone, does at each step what the mouse does
// with the same clicks and drags on a third window: the stock dealt, the waste's ace to its foundation, a queen
// onto a king, a face-down card turned, and a king with the card on it to an empty pile; held cards are announced
// on the window. Neither the reader's presses nor the keys send the table a mouse event: each names its place.
TEST_F(SolitaireWindow, AReaderAndTheKeysPlayAsTheMouseDoes) {
    open();
    QPointer<sol::frmSolitaireMain> reader = w;
    open();
    QPointer<sol::frmSolitaireMain> keyed = w;
    open();
    QPointer<sol::frmSolitaireMain> mouse = w;
    const auto layOut = [&](sol::frmSolitaireMain* window) {
        w = window;
        sol::Table& t = clearTable();
        t.tableau[0].cards = {card(0, 13)};
        t.tableau[1].cards = {card(1, 4), card(3, 12)};
        t.deck[card(1, 4)].state = sol::kFaceDown;
        t.stock.cards = {card(2, 1)};
        w->tableChanged();
    };
    layOut(reader);
    layOut(keyed);
    layOut(mouse);
    const auto same = [&](const char* step) {
        SCOPED_TRACE(step);
        for (sol::frmSolitaireMain* played : {reader.data(), keyed.data()}) {
            SCOPED_TRACE(played == reader ? "by a reader" : "by the keys");
            const sol::Table& a = played->table();
            const sol::Table& b = mouse->table();
            for (int i = 0; i < 7; ++i)
                EXPECT_EQ(a.tableau[i].cards, b.tableau[i].cards) << i;
            for (int k = 0; k < 4; ++k)
                EXPECT_EQ(a.goal[k].cards, b.goal[k].cards) << k;
            EXPECT_EQ(a.stock.cards, b.stock.cards);
            EXPECT_EQ(a.waste.cards, b.waste.cards);
            EXPECT_EQ(a.deck, b.deck);
            EXPECT_EQ(a.score, b.score);
            EXPECT_EQ(a.undoAvailable, b.undoAvailable);
            EXPECT_EQ(a.dragging, b.dragging);
        }
    };
    test_support::MouseEventCount mouseEvents;
    int mouseEventsSent = 0;
    // A press by the reader, and the same press by the keys: no mouse event between.
    const auto readerPresses = [&](QWidget* window, const QString& name) {
        ::readerPresses(window, name);
        w = keyed;
        keyPresses(name);
        EXPECT_EQ(mouseEvents.events, mouseEventsSent) << name.toStdString();
    };
    const auto mouseDrag = [&](QPoint from, QPoint to) {
        w = mouse;
        drag(from, to);
        mouseEventsSent = mouseEvents.events;
    };

    readerPresses(reader, "Stock, 1 card");
    mouseDrag({56, 81}, {56, 81});
    same("stock");
    readerPresses(reader, "Waste, Ace of Hearts");
    EXPECT_TRUE(reader->table().dragging);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(reader)->text(QAccessible::Description), "Holding Ace of Hearts");
    readerPresses(reader, "Hearts foundation, empty");
    mouseDrag({131, 81}, {475 + 31, 30 + 51});
    same("ace to its foundation");
    EXPECT_EQ(reader->table().goal[2].top(), card(2, 1));
    readerPresses(reader, "Tableau pile 2, Queen of Diamonds, 1 face down");
    readerPresses(reader, "Tableau pile 1, King of Clubs");
    mouseDrag({175 + 31, 164 + 14 + 51}, {100 + 31, 164 + 14 + 51});
    same("queen onto the king");
    readerPresses(reader, "Tableau pile 2, top card face down, 1 face down");
    mouseDrag({175 + 31, 164 + 51}, {175 + 31, 164 + 51});
    same("card turned");
    EXPECT_EQ(readerNames(reader)[8], "Tableau pile 2, Four of Spades");
    readerPresses(reader, "Tableau pile 1, King of Clubs and 1 card on it");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(reader)->text(QAccessible::Description),
              "Holding King of Clubs and 1 card on it");
    readerPresses(reader, "Tableau pile 3, empty");
    mouseDrag({100 + 31, 164 + 6}, {250 + 31, 164 + 6});
    same("king and queen to the empty pile");
    EXPECT_EQ(reader->table().tableau[2].cards, (std::vector<std::uint8_t>{card(0, 13), card(3, 12)}));
    // A card lifted and pressed again where it came from goes back, as a click on it does.
    readerPresses(reader, "Tableau pile 2, Four of Spades");
    readerPresses(reader, "Tableau pile 2, empty");
    mouseDrag({175 + 31, 164 + 51}, {175 + 31, 164 + 51});
    same("card put back");
    EXPECT_EQ(reader->table().tableau[1].cards, std::vector<std::uint8_t>{card(1, 4)});
    EXPECT_EQ(QAccessible::queryAccessibleInterface(reader)->text(QAccessible::Description),
              QAccessible::queryAccessibleInterface(mouse)->text(QAccessible::Description));
    delete reader.data();
    delete keyed.data();
    w = mouse;
}

// A stack a key or a reader's press lifts is held where it lay, outlined as a drag outlines a held card: with the
// cursor moved on, the table differs from the table the mouse's lift shows (the drag's picture, before the mouse
// moves) by that outline around the whole stack held, and nothing else; Space on the stock puts the stack back.
// Each kind of place a press lifts from, the waste in both draw modes.
TEST_F(SolitaireWindow, AStackAKeyHoldsIsOutlinedWhereItLiesAndOneTheMouseCarriesIsNot) {
    using Kind = sol::Place::Kind;
    const struct Case {
        const char* what;
        int drawCount;
        sol::Place place;
        int cards;
    } cases[] = {
        {"the waste's top card", 1, {Kind::Waste, 0, 0}, 1},
        {"the top card of the waste's fan", 3, {Kind::Waste, 0, 0}, 1},
        {"a pile's top card", 1, {Kind::Tableau, 1, 0}, 1},
        {"a card with two on it", 1, {Kind::Tableau, 1, 1}, 3},
        {"a foundation's card", 1, {Kind::Foundation, 0, 0}, 1},
    };
    open();
    const sol::Place stock{Kind::Stock, 0, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sol::Table& t = clearTable();
        t.setDrawCount(c.drawCount);
        t.stock.cards = {card(1, 9)};
        t.waste.cards = {card(1, 4), card(1, 5), card(2, 7)};
        t.tableau[1].cards = {card(0, 13), card(3, 12), card(0, 11)};
        t.goal[0].cards = {card(0, 1)};
        t.undoAvailable = false;
        w->tableChanged();
        const auto [x, y] = t.cornerOf(c.place);
        const QRect stack(x, y, sol::kCardWidth, sol::kCardHeight + sol::kFanStep * (c.cards - 1));

        // The mouse's press lifts the stack into its drag, where it lay.
        cursorOn(stock);
        const QImage nothingHeld = w->grab().toImage();
        const QPoint grab = stack.topLeft() + QPoint(20, 7);
        send(QEvent::MouseButtonPress, grab, Qt::LeftButton);
        ASSERT_EQ(static_cast<int>(t.dragCards.size()), c.cards);
        cursorOn(stock);
        const QImage carried = w->grab().toImage();
        send(QEvent::MouseButtonRelease, grab, Qt::NoButton);
        ASSERT_FALSE(t.dragging);
        t.undoAvailable = false;
        w->tableChanged();

        // Space holds it; the cursor goes on to the stock.
        cursorOn(c.place);
        QTest::keyClick(w, Qt::Key_Space);
        ASSERT_EQ(static_cast<int>(t.dragCards.size()), c.cards);
        cursorOn(stock);
        const QImage held = w->grab().toImage();
        EXPECT_FALSE(held == carried) << "the held stack is not shown";
        EXPECT_TRUE(held == test_support::withHeldOutline(carried, stack)) << "shown otherwise than outlined";
        QTest::keyClick(w, Qt::Key_Space);
        EXPECT_FALSE(t.dragging);
        EXPECT_EQ(t.stock.count(), 1) << "the stock dealt while a stack was held";
        EXPECT_TRUE(w->grab().toImage() == nothingHeld);
    }
}

// A press of the mouse while a key holds cards puts them back where they lay, and the mouse plays on as it plays:
// its click deals from the stock, its drag moves a king.
TEST_F(SolitaireWindow, TheMouseTakesOverFromCardsAKeyHolds) {
    open();
    sol::Table& t = clearTable();
    t.tableau[0].cards = {card(0, 13)};
    t.stock.cards = {card(2, 1)};
    w->tableChanged();
    cursorOn({sol::Place::Kind::Tableau, 0, 0});
    QTest::keyClick(w, Qt::Key_Space);
    ASSERT_TRUE(t.dragging);
    click({40, 60});
    EXPECT_FALSE(t.dragging);
    EXPECT_EQ(t.tableau[0].cards, std::vector<std::uint8_t>{card(0, 13)});
    EXPECT_EQ(t.waste.cards, std::vector<std::uint8_t>{card(2, 1)});
    EXPECT_FALSE(child(w, "dragLayer")->isVisible());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(w)->text(QAccessible::Description), "");
    drag({130, 200}, {280, 200});
    EXPECT_EQ(t.tableau[2].cards, std::vector<std::uint8_t>{card(0, 13)});
}

// A place that goes from the table is gone for a reader: a reader is told it was removed, and the place it still
// holds is invalid, unnamed, shown nowhere and inert; a place that comes is announced. A king with two cards on it
// moved to an empty pile and brought back by Undo: the pile it leaves loses the places of its cards under the top,
// the pile it comes to gains them, and the other way round.
TEST_F(SolitaireWindow, APlaceThatGoesIsGoneForAReaderAndOneThatComesIsAnnounced) {
    open();
    sol::Table& t = clearTable();
    t.tableau[3].cards = {card(0, 13), card(3, 12), card(0, 11)};
    t.stock.cards = {card(2, 1)};
    w->tableChanged();
    const QStringList fourth = {"Tableau pile 4, King of Clubs and 2 cards on it",
                                "Tableau pile 4, Queen of Diamonds and 1 card on it"};
    const QStringList first = {"Tableau pile 1, King of Clubs and 2 cards on it",
                               "Tableau pile 1, Queen of Diamonds and 1 card on it"};
    test_support::ReaderEvents told;
    const auto move = [&](const QStringList& from, const QStringList& to, const std::function<void()>& act) {
        std::vector<QAccessibleInterface*> leaving;
        for (const QString& name : from)
            leaving.push_back(readerPlace(w, name));
        told.events.clear();
        act();
        EXPECT_EQ(told.of(QAccessible::ObjectDestroyed).size(), 2u) << told.list();
        EXPECT_EQ(told.of(QAccessible::ObjectCreated).size(), 2u) << told.list();
        for (const QString& name : to)
            EXPECT_TRUE(readerNames(w).contains(name)) << name.toStdString();
        const QStringList table = readerNames(w);
        for (QAccessibleInterface* gone : leaving) {
            ASSERT_NE(gone, nullptr);
            EXPECT_FALSE(gone->isValid());
            EXPECT_EQ(gone->text(QAccessible::Name), "");
            EXPECT_TRUE(gone->state().invisible);
            EXPECT_EQ(gone->parent(), nullptr);
            EXPECT_FALSE(test_support::offersAction(gone, QAccessibleActionInterface::pressAction()));
            EXPECT_EQ(QAccessible::queryAccessibleInterface(w)->indexOfChild(gone), -1);
            test_support::askAction(gone, QAccessibleActionInterface::pressAction());
            test_support::runPosted();
            EXPECT_EQ(readerNames(w), table) << "a place that is gone acted";
            EXPECT_FALSE(w->table().dragging);
        }
    };
    move(fourth, first, [&] {
        readerPresses(w, fourth[0]);
        readerPresses(w, "Tableau pile 1, empty");
    });
    move(first, fourth, [&] { test_support::readerPresses(child(w, "cmdUndo")); });
    EXPECT_EQ(readerNames(w).filter("Tableau pile 4, ").size(), 3) << readerNames(w).join("\n").toStdString();
}

// The winning card carried by presses hands the score over as the mouse's drag does.
TEST_F(SolitaireWindow, AReaderWinsAsTheMouseDoes) {
    open();
    sol::Table& t = clearTable();
    for (int k = 0; k < 4; ++k)
        for (int v = 1; v <= 13; ++v)
            if (!(k == 3 && v == 13))
                t.goal[k].cards.push_back(card(k, v));
    t.tableau[6].cards = {card(3, 13)};
    w->tableChanged();
    readerPresses(w, "Tableau pile 7, King of Diamonds");
    readerPresses(w, "Diamonds foundation, Queen of Diamonds");
    EXPECT_EQ(tables, std::vector<bool>{true});
    EXPECT_EQ(scoresShown, std::vector<std::int32_t>{1000});
}

// Pressing every place in turn, twice over, in both draw modes is safe and opens nothing; a press still queued
// when the window closes does nothing.
TEST_F(SolitaireWindow, ReaderPressesOfEveryPlaceAreSafe) {
    platform::ScopedPrompts prompts;
    open();
    w->tmrEffect_Timer();
    for (const char* mode : {"optOne", "optThree"}) {
        child<QRadioButton>(w, mode)->click();
        test_support::runPosted();
        for (int round = 0; round < 2; ++round)
            for (int i = 0; i < static_cast<int>(readerPlaces(w).size()); ++i) {
                QAccessibleInterface* p = readerPlaces(w)[static_cast<std::size_t>(i)];
                p->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
                test_support::runPosted();
            }
    }
    EXPECT_TRUE(prompts.script.asked.empty());
    EXPECT_TRUE(tables.empty());
    int cardsOnTable =
        w->table().stock.count() + w->table().waste.count() + static_cast<int>(w->table().dragCards.size());
    for (const auto& p : w->table().tableau)
        cardsOnTable += p.count();
    for (const auto& g : w->table().goal)
        cardsOnTable += g.count();
    EXPECT_EQ(cardsOnTable, 52);

    readerPlaces(w).front()->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    delete w.data();
    test_support::runPosted();
}
