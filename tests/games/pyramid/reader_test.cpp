// SPDX-License-Identifier: GPL-3.0-or-later
// The pyramid window played as a screen reader plays it: cards found by their accessible names and pressed
// through their press actions alone, and by the keys, set against the same play made with the mouse in another
// window dealt the same way.

#include "layouts.h"

#include "games/pyramid/frm_pyramid.h"
#include "games/pyramid/pyramid_settings.h"

#include "shell/access/board_cursor.h"

#include "platform/program_folder.h"
#include "platform/prompts.h"
#include "platform/wave_player.h"
#include "tests/support/child.h"
#include "tests/support/event_loop.h"
#include "tests/support/held_outline.h"
#include "tests/support/mouse_events.h"
#include "tests/support/reader.h"
#include "tests/support/recording_sound.h"

#include <QAccessible>
#include <QApplication>
#include <QRadioButton>
#include <QRegion>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <vector>

using namespace pyramid;
using test_support::child;
namespace fs = std::filesystem;

namespace {

// Everything a reader hears of the window: each part's role, name, value and whether it is shown.
void readTree(QAccessibleInterface* iface, QStringList& out, std::set<QAccessibleInterface*>& seen) {
    if (!iface || !seen.insert(iface).second)
        return;
    out << QString("%1 \"%2\" \"%3\"%4")
               .arg(static_cast<int>(iface->role()))
               .arg(iface->text(QAccessible::Name), iface->text(QAccessible::Value))
               .arg(iface->state().invisible ? " invisible" : "");
    for (int i = 0; i < iface->childCount(); ++i)
        readTree(iface->child(i), out, seen);
}

QStringList reading(QWidget* window) {
    QStringList out;
    std::set<QAccessibleInterface*> seen;
    readTree(QAccessible::queryAccessibleInterface(window), out, seen);
    out << "description: " + window->accessibleDescription();
    return out;
}

class PyramidReader : public testing::Test {
protected:
    PyramidReader() {
        test_support::RecordingSound::install(&sounds);
        fs::remove(platform::ProgramFolder::locateForWrite(kSettingsFile));
    }
    ~PyramidReader() override { platform::WavePlayer::instance().setBackend(nullptr); }

    // A window dealt `deck`, taking one card from the stock at a time.
    std::unique_ptr<frmPyramid> open(const std::array<int, 52>& deck) {
        rngs.push_back(std::make_unique<platform::Random>(7));
        auto w = std::make_unique<frmPyramid>([] { return false; }, *rngs.back());
        w->show();
        child<QRadioButton>(w.get(), "optOne")->click();
        test_support::runPosted();
        w->game().arrange(deck);
        w->sync();
        return w;
    }

    // The reader's press on the button whose name begins with `name`, found from the window down.
    static void press(QWidget* window, const QString& name) {
        const std::vector<QAccessibleInterface*> found =
            test_support::Reader(window).all(QAccessible::Button, QRegularExpression::escape(name) + ".*");
        ASSERT_FALSE(found.empty()) << "no button named " << name.toStdString() << "\n"
                                    << reading(window).join("\n").toStdString();
        test_support::readerPresses(found.front());
    }

    // The table's cursor brought to the card whose name begins with `name`, and Space pressed there.
    static void keyPress(QWidget* window, const QString& name) {
        shell::BoardCursor* cursor = shell::BoardCursor::of(window);
        for (CardBox* b : window->findChildren<CardBox*>())
            if (b->accessibleName().startsWith(name))
                if (const std::optional<shell::BoardCursor::Key> key = cursor->keyOf(b)) {
                    QApplication::setActiveWindow(window);
                    window->setFocus(Qt::TabFocusReason);
                    cursor->moveTo(*key);
                    QTest::keyClick(window, Qt::Key_Space);
                    return;
                }
        ADD_FAILURE() << "no card the keys reach named " << name.toStdString();
    }
    static CardBox* box(QWidget* w, const char* name) { return child<CardBox>(w, name); }
    static QPoint centreIn(QWidget* from, QWidget* to) {
        return to->mapTo(to->window(), to->rect().center()) - from->mapTo(from->window(), QPoint(0, 0));
    }
    static void drag(CardBox* from, QWidget* to) {
        QTest::mousePress(from, Qt::LeftButton, {}, from->rect().center());
        QTest::mouseMove(from, centreIn(from, to));
        QTest::mouseRelease(from, Qt::LeftButton, {}, centreIn(from, to));
    }
    static void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }

    platform::ScopedPrompts prompts;
    std::vector<std::string> sounds;
    std::vector<std::unique_ptr<platform::Random>> rngs;
};

// The solvable layout with the King of spades (free at 21) and the stock's next card (the Ace of hearts)
// exchanged: the stock turns the King up first, then the Ace of spades.
std::array<int, 52> kingOnTheWasteDeck() {
    std::array<int, 52> deck = pyramid_test::solvableDeck();
    std::swap(deck[21], *std::find(deck.begin() + 28, deck.end(), pyramid_test::code(1, 2)));
    return deck;
}

} // namespace

// Bottom row of the solvable layout: 21 King of spades, 22 Ace, 23 Queen, 24 2, 25 Jack of diamonds.
TEST_F(PyramidReader, PressesPlayAsTheMouseDoes) {
    struct Case {
        const char* what;
        std::array<int, 52> deck;
        std::vector<QString> presses;
        std::function<void(QWidget*)> mouse;
        int cardsLeft;
    };
    const Case cases[] = {
        {"two free cards pair",
         pyramid_test::solvableDeck(),
         {"Ace of diamonds, free", "Queen of diamonds, free"},
         [](QWidget* w) { drag(box(w, "picCard22"), box(w, "picCard23")); },
         26},
        {"a card let go on one it does not pair with stays",
         pyramid_test::solvableDeck(),
         {"Ace of diamonds, free", "2 of diamonds, free"},
         [](QWidget* w) { drag(box(w, "picCard22"), box(w, "picCard24")); },
         28},
        {"a free King pressed twice is removed",
         pyramid_test::solvableDeck(),
         {"King of spades, free", "King of spades, free, held"},
         [](QWidget* w) { click(box(w, "picCard21")); },
         27},
        {"a King on the waste pressed twice is removed",
         kingOnTheWasteDeck(),
         {"Stock", "King of spades, top of the waste", "King of spades, top of the waste, held"},
         [](QWidget* w) {
             click(box(w, "picPack"));
             click(box(w, "picShown0"));
         },
         28},
        {"the waste card pairs with a free card",
         kingOnTheWasteDeck(),
         {"Stock", "Stock", "Ace of spades, top of the waste", "Queen of diamonds, free"},
         [](QWidget* w) {
             click(box(w, "picPack"));
             click(box(w, "picPack"));
             drag(box(w, "picShown0"), box(w, "picCard23"));
         },
         27},
        {"the stock pressed while a card is held lets it go",
         pyramid_test::solvableDeck(),
         {"Ace of diamonds, free", "Stock", "Stock"},
         [](QWidget* w) {
             drag(box(w, "picCard22"), box(w, "picPack"));
             click(box(w, "picPack"));
         },
         28},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto read = open(c.deck);
        auto keyed = open(c.deck);
        auto moused = open(c.deck);
        {
            test_support::MouseEventCount mouse;
            for (const QString& name : c.presses) {
                press(read.get(), name);
                keyPress(keyed.get(), name);
            }
            EXPECT_EQ(mouse.events, 0) << "a reader's press or a key sent a mouse event";
        }
        c.mouse(moused.get());
        test_support::runPosted();
        for (frmPyramid* played : {read.get(), keyed.get()}) {
            SCOPED_TRACE(played == read.get() ? "by a reader" : "by the keys");
            EXPECT_EQ(played->game().cardsLeft(), c.cardsLeft);
            EXPECT_EQ(reading(played), reading(moused.get()));
            played->clearFocus();
            EXPECT_TRUE(played->grab().toImage() == moused->grab().toImage()) << "the play looks otherwise";
            EXPECT_EQ(played->accessibleDescription(), "");
        }
    }
}

TEST_F(PyramidReader, AHeldCardIsSaidUntilItIsLetGo) {
    auto w = open(pyramid_test::solvableDeck());
    const QStringList before = reading(w.get());
    const QImage picture = w->grab().toImage();
    press(w.get(), "Ace of diamonds, free");
    EXPECT_EQ(w->accessibleDescription(), "Holding Ace of diamonds");
    EXPECT_EQ(box(w.get(), "picCard22")->accessibleName(), "Ace of diamonds, free, held");
    // The table shows the card held as a drag shows it: the drag's outline, left on the card, and nothing else.
    QWidget* outline = child(w.get(), "dragOutline");
    EXPECT_TRUE(outline->isVisible());
    EXPECT_EQ(outline->geometry(), box(w.get(), "picCard22")->geometry());
    const QImage holding = w->grab().toImage();
    QRegion changed;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (holding.pixel(x, y) != picture.pixel(x, y))
                changed += QRect(x, y, 1, 1);
    EXPECT_FALSE(changed.isEmpty()) << "holding shows nothing on the table";
    EXPECT_TRUE(outline->geometry().contains(changed.boundingRect())) << "the table changed beside the held card";
    EXPECT_TRUE(holding == test_support::withHeldOutline(picture, box(w.get(), "picCard22")->geometry()));

    // The mouse takes over: its press lets the held card go, and its own play goes on as before.
    click(box(w.get(), "picCard24"));
    EXPECT_EQ(reading(w.get()), before);
    EXPECT_FALSE(outline->isVisible());
    drag(box(w.get(), "picCard22"), box(w.get(), "picCard23"));
    EXPECT_EQ(w->game().cardsLeft(), 26);

    // A new deal lets go of a card held from the old one.
    press(w.get(), "Jack of diamonds, free");
    EXPECT_EQ(w->accessibleDescription(), "Holding Jack of diamonds");
    press(w.get(), "New");
    EXPECT_EQ(w->accessibleDescription(), "");
    EXPECT_FALSE(reading(w.get()).join("\n").contains(", held"));
}

// The cards a press takes away are told to a reader at once, as a notification of the window (the card pressed goes
// with them, so its own name tells nothing), and once gone no part of the window, hidden or not, reads as a card a
// press could take.
TEST_F(PyramidReader, CardsTakenAwayAreToldAndNoLongerReadAsFree) {
    const struct {
        const char* what;
        std::vector<const char*> presses;
        QString heard;
    } cases[] = {
        {"a pair",
         {"Ace of diamonds, free", "Queen of diamonds, free"},
         "Taken away: Ace of diamonds, Queen of diamonds."},
        {"a King", {"King of spades, free", "King of spades, free, held"}, "Taken away: King of spades."},
        {"a card held, not taken", {"Ace of diamonds, free"}, "Ace of diamonds, free, held."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto w = open(pyramid_test::solvableDeck());
        QApplication::setActiveWindow(w.get());
        test_support::ReaderEvents told;
        for (const char* name : c.presses)
            press(w.get(), name);
        test_support::runPosted();
        QStringList notices;
        for (const auto& e : told.of(QAccessible::ObjectShow))
            if (e.objectName == "readerNotice")
                notices << e.name;
        // The focus may come to a card the press uncovered, which is told first.
        EXPECT_TRUE(notices.value(notices.size() - 1).endsWith(c.heard)) << notices.join(" | ").toStdString();
        for (const QString& line : reading(w.get()))
            EXPECT_FALSE(line.endsWith(" invisible") && line.contains(", free")) << line.toStdString();
    }
}

// The keyboard plays through the table, one stop of the Tab key: its cursor stands only on the cards a click uses
// (the free cards of the pyramid, the stock, the top of the waste), never on a covered or face-down card; Space
// holds a card as a reader's press does, and Space on another lets it go there, as a drag does.
TEST_F(PyramidReader, TheKeyboardsCursorWalksTheCardsAClickUsesAndPlaysAsADrag) {
    auto keyed = open(pyramid_test::solvableDeck());
    auto moused = open(pyramid_test::solvableDeck());
    QApplication::setActiveWindow(keyed.get());
    keyed->setFocus(Qt::TabFocusReason);
    test_support::runPosted();
    shell::BoardCursor* cursor = shell::BoardCursor::of(keyed.get());
    ASSERT_NE(cursor, nullptr);
    // The cursor's places, by the cards' names, against the cards a click uses now.
    const auto places = [&] {
        std::set<QString> on, uses;
        for (CardBox* b : keyed->findChildren<CardBox*>()) {
            if (cursor->keyOf(b))
                on.insert(b->objectName());
            const bool free = b->kind() == CardBox::Kind::Pyramid && keyed->game().inPlay(b->index()) &&
                              keyed->game().isFree(b->index());
            if (b->isVisible() && (free || b->kind() == CardBox::Kind::Pack || b->kind() == CardBox::Kind::Shown))
                uses.insert(b->objectName());
        }
        EXPECT_EQ(on, uses);
        return on;
    };
    EXPECT_EQ(places(), (std::set<QString>{"picCard21", "picCard22", "picCard23", "picCard24", "picCard25", "picCard26",
                                           "picCard27", "picPack"}));
    EXPECT_EQ(cursor->at(), cursor->keyOf(box(keyed.get(), "picCard21")));

    QTest::keyClick(keyed.get(), Qt::Key_Right);
    QTest::keyClick(keyed.get(), Qt::Key_Space);
    EXPECT_EQ(keyed->accessibleDescription(), "Holding Ace of diamonds");
    EXPECT_TRUE(child(keyed.get(), "dragOutline")->isVisible());
    QTest::keyClick(keyed.get(), Qt::Key_Right);
    QTest::keyClick(keyed.get(), Qt::Key_Return);
    drag(box(moused.get(), "picCard22"), box(moused.get(), "picCard23"));
    test_support::runPosted();
    EXPECT_EQ(keyed->game().cardsLeft(), 26);
    EXPECT_EQ(reading(keyed.get()), reading(moused.get()));
    EXPECT_FALSE(child(keyed.get(), "dragOutline")->isVisible());
    // The pair gone, the card they covered is free and a place; the cursor stands on the nearest card to where the
    // Queen lay.
    const std::set<QString> after = places();
    EXPECT_TRUE(after.count("picCard16"));
    EXPECT_FALSE(after.count("picCard15")) << "a covered card is a place";
    EXPECT_EQ(cursor->at(), cursor->keyOf(box(keyed.get(), "picCard16")));
}
