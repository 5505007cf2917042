// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard within a board: the board is one stop of the Tab key, the arrow keys move a cursor among its places
// by where they lie, the mark is drawn around the place, a reader is told the place as the focus, and Space or
// Enter press it as a reader's press does. Small boards of rectangles stand in for the games' boards.

#include "shell/access/board_cursor.h"
#include "shell/access/board_reader.h"
#include "shell/access/keyboard_focus.h"
#include "shell/access/pressable.h"
#include "shell/access/reader_factory.h"

#include "tests/support/event_loop.h"
#include "tests/support/reader.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A board that draws its places: grey rectangles on white, each read as "Place <n>" unless it is given a name, and
// pressed by the board itself. A place without a press is a cell a click does nothing on.
class DrawnBoard : public QWidget {
public:
    struct Place {
        QRect rect;
        bool pressable = true;
        QString name = {};
    };
    explicit DrawnBoard(std::vector<Place> laid) : places(std::move(laid)) {
        resize(400, 300);
        cursor = new shell::BoardCursor(this, shell::readerPlaces(this));
    }
    std::vector<Place> places;
    std::vector<int> pressed;
    std::vector<int> keysSeen; // the keys that went on to the board
    shell::BoardCursor* cursor;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        for (const Place& place : places)
            p.fillRect(place.rect, Qt::gray);
    }
    void keyPressEvent(QKeyEvent* e) override { keysSeen.push_back(e->key()); }
};

class DrawnBoardAccessible : public shell::BoardAccessible {
public:
    explicit DrawnBoardAccessible(DrawnBoard* board) : shell::BoardAccessible(board) {}

protected:
    std::vector<PlaceKey> placeKeys() const override {
        std::vector<PlaceKey> keys;
        for (int i = 0; i < static_cast<int>(board()->places.size()); ++i)
            keys.push_back({i, 0, 0});
        return keys;
    }
    shell::BoardPlace makePlace(const PlaceKey& key) const override {
        DrawnBoard* b = board();
        const int i = key[0];
        shell::BoardPlace place{[b, i] {
                                    const bool named = i < static_cast<int>(b->places.size()) &&
                                                       !b->places[static_cast<std::size_t>(i)].name.isEmpty();
                                    return named ? b->places[static_cast<std::size_t>(i)].name
                                                 : QString("Place %1").arg(i);
                                },
                                [b, i]() -> std::optional<QRect> {
                                    if (i >= static_cast<int>(b->places.size()))
                                        return std::nullopt;
                                    return b->places[static_cast<std::size_t>(i)].rect;
                                },
                                {},
                                [b, i] { b->pressed.push_back(i); }};
        if (i < static_cast<int>(b->places.size()) && !b->places[static_cast<std::size_t>(i)].pressable)
            place.press = {};
        return place;
    }

private:
    DrawnBoard* board() const { return static_cast<DrawnBoard*>(widget()); }
};

QAccessibleInterface* drawnBoardReader(const QString&, QObject* object) {
    if (auto* board = dynamic_cast<DrawnBoard*>(object))
        return new DrawnBoardAccessible(board);
    return nullptr;
}

// A grid of `columns` by `rows` places of `size` pixels, `pitch` apart, row by row; only where `keep` says.
std::vector<DrawnBoard::Place> grid(int columns, int rows, int size, int pitch,
                                    const std::function<bool(int, int)>& keep = {}) {
    std::vector<DrawnBoard::Place> places;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            if (!keep || keep(c, r))
                places.push_back({QRect(10 + pitch * c, 10 + pitch * r, size, size)});
    return places;
}

// A window with a line edit before the board, shown and active, the focus on the edit.
struct Fixture {
    explicit Fixture(std::vector<DrawnBoard::Place> places) {
        shell::installReaderFactory(drawnBoardReader);
        board = new DrawnBoard(std::move(places));
        board->setObjectName("board");
        board->setParent(&window);
        board->move(0, 30);
        window.resize(400, 330);
        window.show();
        QApplication::setActiveWindow(&window);
        edit->setFocus();
        test_support::runPosted();
    }
    QAccessibleInterface* reader() const { return QAccessible::queryAccessibleInterface(board); }
    int at() const { return board->cursor->at().value_or(shell::BoardCursor::Key{-1, 0, 0})[0]; }
    // Tabs from the edit to the board.
    void tabIn() {
        QTest::keyClick(edit, Qt::Key_Tab);
        test_support::runPosted();
    }
    QWidget window;
    QLineEdit* edit = new QLineEdit(&window);
    DrawnBoard* board = nullptr;
};

Qt::Key arrow(char c) {
    switch (c) {
    case 'L':
        return Qt::Key_Left;
    case 'R':
        return Qt::Key_Right;
    case 'U':
        return Qt::Key_Up;
    default:
        return Qt::Key_Down;
    }
}

} // namespace

// The arrows go to the nearest place that way, one in line with the cursor's first, and at the edge the cursor
// stays: on a grid to the neighbour, on a board of diagonal squares along the row sideways and to the next row up
// or down, going on straight; sideways only to a place in line, up or down never to one further to the side than
// ahead.
TEST(BoardCursor, TheArrowsGoToTheNearestPlaceThatWayAndStopAtTheEdge) {
    // The dark squares of four by four, 45 pixels 46 apart: row 0 has columns 1 and 3, row 1 columns 0 and 2, ...
    const auto dark = [](int c, int r) { return (c + r) % 2 == 1; };
    // A card, a far card in its row, and a nearer card below its row, further to the right than down: 0, 1, 2.
    const std::vector<DrawnBoard::Place> cards = {
        {QRect(0, 0, 70, 96)}, {QRect(300, 0, 70, 96)}, {QRect(150, 100, 70, 96)}};
    struct Case {
        const char* what;
        std::vector<DrawnBoard::Place> places;
        int start;
        const char* keys;
        std::vector<int> after; // the place after each key
    };
    const Case cases[] = {
        {"a grid, each way from the middle", grid(3, 3, 40, 40), 4, "LRRLUDDU", {3, 4, 5, 4, 1, 4, 7, 4}},
        {"a grid, at its edges", grid(3, 3, 40, 40), 0, "LURRRDDDLLL", {0, 0, 1, 2, 2, 5, 8, 8, 7, 6, 6}},
        {"diagonal squares, sideways along the row", grid(4, 4, 45, 46, dark), 0, "RRLL", {1, 1, 0, 0}},
        {"diagonal squares, down and up going on straight",
         grid(4, 4, 45, 46, dark),
         1,
         "DDDDUUU",
         {3, 5, 7, 7, 5, 3, 1}},
        {"diagonal squares, the left edge", grid(4, 4, 45, 46, dark), 2, "LUDD", {2, 0, 2, 4}},
        {"cards: sideways keeps to the row, and down finds nothing below", cards, 0, "RLDR", {1, 0, 0, 1}},
        {"cards: from the card below, nothing up, nor sideways out of line", cards, 2, "ULR", {2, 2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f(c.places);
        f.tabIn();
        ASSERT_TRUE(f.board->hasFocus());
        f.board->cursor->moveTo({c.start, 0, 0});
        std::vector<int> after;
        for (const char* k = c.keys; *k; ++k) {
            QTest::keyClick(f.board, arrow(*k));
            after.push_back(f.at());
        }
        EXPECT_EQ(after, c.after);
        EXPECT_TRUE(f.board->keysSeen.empty()) << "an arrow went on past the board";
    }
}

// The cursor starts on the board's first place with a press (a cell a click does nothing on is no place), keeps
// its place while the board changes, and goes to the place nearest to where it stood when its place goes; Tab
// leaves the board at once.
TEST(BoardCursor, TheCursorKeepsItsPlaceOrTakesTheNearestWhenItGoes) {
    std::vector<DrawnBoard::Place> places = grid(3, 1, 40, 60);
    places.insert(places.begin(), {QRect(300, 200, 40, 40), false});
    Fixture f(places);
    f.tabIn();
    EXPECT_EQ(f.at(), 1);
    QTest::keyClick(f.board, Qt::Key_Right);
    QTest::keyClick(f.board, Qt::Key_Right);
    EXPECT_EQ(f.at(), 3);
    f.board->places[3].rect.translate(0, 100); // the same place, moved
    shell::boardChanged(f.board);
    EXPECT_EQ(f.at(), 3);
    EXPECT_EQ(f.board->cursor->mark()->geometry(), shell::focusMarkAround(f.board->places[3].rect));
    f.board->places.resize(3); // place 3 goes: place 2 lay nearest to it
    shell::boardChanged(f.board);
    EXPECT_EQ(f.at(), 2);
    EXPECT_EQ(f.board->cursor->mark()->geometry(), shell::focusMarkAround(f.board->places[2].rect));
    QTest::keyClick(f.board, Qt::Key_Tab);
    EXPECT_TRUE(f.edit->hasFocus());
    EXPECT_FALSE(f.board->cursor->mark()->isVisible());
}

// Space, Enter and the numeric pad's Enter press the place the cursor stands on with the board's own press, once
// for a key held down; with a modifier, or any other key, the key goes on to the board. A click on a place moves
// the cursor there and gives the board the focus; a click on a widget lying over a place does not. A key on a
// control of the board is that control's.
TEST(BoardCursor, SpaceAndEnterPressThePlaceAndAClickMovesTheCursorThere) {
    struct Case {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool autoRepeat;
        bool presses;
    };
    const Case cases[] = {
        {"Space", Qt::Key_Space, Qt::NoModifier, false, true},
        {"Return", Qt::Key_Return, Qt::NoModifier, false, true},
        {"the pad's Enter", Qt::Key_Enter, Qt::KeypadModifier, false, true},
        {"Space held down", Qt::Key_Space, Qt::NoModifier, true, false},
        {"Ctrl and Space", Qt::Key_Space, Qt::ControlModifier, false, false},
        {"Shift and an arrow", Qt::Key_Right, Qt::ShiftModifier, false, false},
        {"a letter", Qt::Key_P, Qt::NoModifier, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f(grid(3, 3, 40, 40));
        f.tabIn();
        QTest::keyClick(f.board, Qt::Key_Down);
        QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers, QString(), c.autoRepeat);
        QApplication::sendEvent(f.board, &press);
        EXPECT_EQ(f.board->pressed, c.presses ? std::vector<int>{3} : std::vector<int>{});
        const bool goesOn = c.modifiers != Qt::NoModifier && c.modifiers != Qt::KeypadModifier;
        EXPECT_EQ(f.board->keysSeen.size(), goesOn || c.key == Qt::Key_P ? 1u : 0u);
        EXPECT_EQ(f.at(), 3);
    }

    Fixture f(grid(3, 3, 40, 40));
    auto* over = new QWidget(f.board); // a widget over place 8
    over->setGeometry(f.board->places[8].rect);
    over->show();
    QTest::mouseClick(f.board, Qt::LeftButton, {}, f.board->places[5].rect.center());
    EXPECT_TRUE(f.board->hasFocus());
    EXPECT_EQ(f.at(), 5);
    QTest::mouseClick(over, Qt::LeftButton, {}, over->rect().center());
    EXPECT_EQ(f.at(), 5);
    QTest::mouseClick(f.board, Qt::LeftButton, {}, QPoint(390, 290)); // no place there
    EXPECT_EQ(f.at(), 5);

    // A control on the board with the focus (a button of a card table): a key it does not take goes on past the
    // cursor, which neither moves nor presses.
    auto* control = new QWidget(f.board);
    control->setGeometry(300, 250, 40, 20);
    control->setFocusPolicy(Qt::StrongFocus);
    control->show();
    control->setFocus();
    for (const Qt::Key key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_Space, Qt::Key_Return}) {
        SCOPED_TRACE(key);
        f.board->keysSeen.clear();
        QTest::keyClick(control, key);
        EXPECT_EQ(f.at(), 5);
        EXPECT_TRUE(f.board->pressed.empty());
        EXPECT_EQ(f.board->keysSeen, std::vector<int>{key});
    }
}

// While the board has the focus the focus mark is drawn around the place, black and white lines just outside it,
// leaving every pixel of the place as the board draws it; at the board's edge it lies inside the board, over the
// place's edge.
TEST(BoardCursor, TheMarkIsDrawnAroundThePlaceWhileTheBoardHasTheFocus) {
    std::vector<DrawnBoard::Place> places = grid(2, 1, 40, 60);
    places.push_back({QRect(0, 100, 40, 40)}); // at the board's left edge
    Fixture f(places);
    QWidget* mark = f.board->cursor->mark();
    EXPECT_FALSE(mark->isVisible());
    f.tabIn();
    const QRect place = f.board->places[1].rect;
    const QImage unmarked = f.board->grab().toImage();
    QTest::keyClick(f.board, Qt::Key_Right);
    ASSERT_TRUE(mark->isVisible());
    EXPECT_EQ(mark->geometry(), place.adjusted(-3, -3, 3, 3));
    const QImage shot = f.board->grab().toImage();
    QList<QRgb> across;
    for (int y = place.y() - 4; y < place.y() + 1; ++y)
        across << shot.pixel(place.center().x(), y);
    const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255), grey = QColor(Qt::gray).rgb();
    EXPECT_EQ(across, (QList<QRgb>{white, black, white, black, grey}));
    EXPECT_EQ(shot.copy(place), unmarked.copy(place));

    QTest::keyClick(f.board, Qt::Key_Down);
    EXPECT_EQ(f.at(), 2);
    EXPECT_EQ(mark->geometry(), QRect(0, 97, 43, 46));
    EXPECT_EQ(f.board->grab().toImage().pixel(1, 120), white); // the middle line, over the place's left edge

    f.edit->setFocus();
    EXPECT_FALSE(mark->isVisible());
}

// The mark shows as desktops show the focus: once the keyboard moved it (Tab into the board, an arrow, at the edge
// too), not after a click, which hides it until the keyboard moves the focus again; a click on a place moves the
// cursor there all the same.
TEST(BoardCursor, TheMarkShowsAfterTheKeysAndNotAfterAClick) {
    const auto click = [](std::size_t place) {
        return [place](Fixture& f) {
            QTest::mouseClick(f.board, Qt::LeftButton, {}, f.board->places[place].rect.center());
        };
    };
    const auto key = [](Qt::Key k) { return [k](Fixture& f) { QTest::keyClick(f.board, k); }; };
    const struct {
        const char* what;
        std::function<void(Fixture&)> act;
        bool shown;
        int at;
    } steps[] = {
        {"a click gives the board the focus", click(1), false, 1},
        {"an arrow after it", key(Qt::Key_Right), true, 2},
        {"a click on a place", click(0), false, 0},
        {"Space presses it", key(Qt::Key_Space), false, 0},
        {"an arrow at the board's edge", key(Qt::Key_Left), true, 0},
        {"a click beside the places",
         [](Fixture& f) { QTest::mouseClick(f.board, Qt::LeftButton, {}, QPoint(390, 290)); }, false, 0},
        {"Tab out and Backtab in",
         [](Fixture& f) {
             QTest::keyClick(f.board, Qt::Key_Tab);
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
         },
         true, 0},
        {"a click on the edit, then one on the board",
         [&](Fixture& f) {
             QTest::mouseClick(f.edit, Qt::LeftButton);
             click(2)(f);
         },
         false, 2},
    };
    Fixture f(grid(3, 1, 40, 60));
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.act(f);
        ASSERT_TRUE(f.board->hasFocus());
        EXPECT_EQ(f.at(), step.at);
        EXPECT_EQ(f.board->cursor->mark()->isVisible(), step.shown);
        EXPECT_EQ(shell::focusMarksShow(), step.shown);
    }
}

// A reader hears the board take the focus, then the place the cursor stands on, and each place the arrows move it
// to (nothing at an edge); the board's focus child is that place, which alone reads as focused. A reader's press on
// a place gives the board the focus with the cursor there, and presses it.
TEST(BoardCursor, AReaderIsToldThePlaceAsTheFocus) {
    Fixture f(grid(3, 1, 40, 60));
    test_support::ReaderEvents told;
    f.tabIn();
    const auto focusEvents = [&] {
        QStringList names;
        for (const auto& e : told.of(QAccessible::Focus))
            names << (e.object ? e.objectName : e.name);
        told.events.clear();
        return names;
    };
    EXPECT_EQ(focusEvents(), (QStringList{"board", "Place 0"}));
    QTest::keyClick(f.board, Qt::Key_Right);
    EXPECT_EQ(focusEvents(), QStringList{"Place 1"});
    QTest::keyClick(f.board, Qt::Key_Up);
    EXPECT_EQ(focusEvents(), QStringList{});

    QAccessibleInterface* board = f.reader();
    ASSERT_NE(board->focusChild(), nullptr);
    EXPECT_EQ(board->focusChild()->text(QAccessible::Name), "Place 1");
    for (int i = 0; i < 3; ++i) {
        QAccessibleInterface* place = board->child(board->childCount() - 3 + i);
        EXPECT_TRUE(place->state().focusable);
        EXPECT_EQ(static_cast<bool>(place->state().focused), i == 1) << i;
    }

    f.edit->setFocus();
    EXPECT_TRUE(!board->focusChild() || board->focusChild() == board) << "a place is told as the focus";
    EXPECT_FALSE(board->child(board->childCount() - 2)->state().focused);
    told.events.clear();
    test_support::readerPresses(test_support::Reader(&f.window).find(QAccessible::Button, "Place 2"));
    EXPECT_TRUE(f.board->hasFocus());
    EXPECT_EQ(f.at(), 2);
    EXPECT_EQ(f.board->pressed, std::vector<int>{2});
    EXPECT_EQ(focusEvents(), (QStringList{"board", "Place 2"}));
}

// A place renamed by a change of the board is heard once, by its new name: as a notice where it kept the focus, as
// the focus where the cursor comes to it with the change (its own place went), and not at all without the focus.
TEST(BoardCursor, APlaceRenamedIsHeardOnceByItsNewName) {
    const struct {
        const char* what;
        int cursorAt;
        std::function<void(DrawnBoard*)> change;
        QStringList notices, focus;
    } cases[] = {
        {"the cursor's place renamed",
         0,
         [](DrawnBoard* b) { b->places[0].name = "Place 0, picked"; },
         {"Place 0, picked."},
         {}},
        {"another place renamed", 0, [](DrawnBoard* b) { b->places[1].name = "Place 1, picked"; }, {}, {}},
        {"the cursor's place gone and the place it moves to renamed",
         2,
         [](DrawnBoard* b) {
             b->places.pop_back();
             b->places[1].name = "Place 1, picked";
         },
         {},
         {"Place 1, picked"}},
        {"the cursor's place gone", 2, [](DrawnBoard* b) { b->places.pop_back(); }, {}, {"Place 1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f(grid(3, 1, 40, 60));
        f.tabIn();
        for (int i = 0; i < c.cursorAt; ++i)
            QTest::keyClick(f.board, Qt::Key_Right);
        test_support::runPosted();
        ASSERT_EQ(f.at(), c.cursorAt);
        for (QAccessibleInterface* node : test_support::Reader(f.board).nodes())
            (void)node->text(QAccessible::Name); // a reader has met every place
        test_support::ReaderEvents told;
        c.change(f.board);
        shell::boardChanged(f.board);
        test_support::runPosted();
        test_support::runPosted();
        QStringList notices, focus;
        for (const auto& e : told.events) {
            if (e.type == QAccessible::ObjectShow && e.objectName == "readerNotice")
                notices << e.name;
            if (e.type == QAccessible::Focus)
                focus << e.name;
        }
        EXPECT_EQ(notices.join(" | ").toStdString(), c.notices.join(" | ").toStdString()) << told.list();
        EXPECT_EQ(focus.join(" | ").toStdString(), c.focus.join(" | ").toStdString()) << told.list();
    }
}

// A board whose places are its own widgets (cards, squares): the widgets are no stops of the Tab key, the board is;
// a click on one moves the cursor there and gives the board the focus, and a reader reads it as focused.
TEST(BoardCursor, APlaceThatIsAWidgetIsReachedThroughItsBoard) {
    QWidget window;
    window.resize(300, 100);
    auto* edit = new QLineEdit(&window);
    auto* board = new QWidget(&window);
    board->setGeometry(0, 30, 300, 70);
    std::vector<QWidget*> cards;
    std::vector<int> pressed;
    for (int i = 0; i < 3; ++i) {
        auto* card = new QWidget(board);
        card->setGeometry(10 + 60 * i, 10, 50, 50);
        shell::makePressable(card, [&pressed, i] { pressed.push_back(i); });
        shell::leaveTabOrder(card);
        cards.push_back(card);
    }
    shell::BoardCursor::Places places;
    places.keys = [] { return std::vector<shell::BoardCursor::Key>{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}; };
    places.widget = [&cards](const shell::BoardCursor::Key& key) { return cards[static_cast<std::size_t>(key[0])]; };
    places.rect = [&cards](const shell::BoardCursor::Key& key) -> std::optional<QRect> {
        return cards[static_cast<std::size_t>(key[0])]->geometry();
    };
    places.press = [&pressed](const shell::BoardCursor::Key& key) { pressed.push_back(key[0]); };
    auto* cursor = new shell::BoardCursor(board, places);
    window.show();
    QApplication::setActiveWindow(&window);
    edit->setFocus();

    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_TRUE(board->hasFocus());
    QTest::keyClick(board, Qt::Key_Tab);
    EXPECT_TRUE(edit->hasFocus()) << "a card is a stop of its own";

    QTest::mouseClick(cards[2], Qt::LeftButton, {}, cards[2]->rect().center());
    EXPECT_TRUE(board->hasFocus());
    EXPECT_EQ(cursor->at(), (shell::BoardCursor::Key{2, 0, 0}));
    EXPECT_EQ(cursor->keyOf(cards[1]), (shell::BoardCursor::Key{1, 0, 0}));
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(cards[2])->state().focused);
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(cards[1])->state().focused);
    QTest::keyClick(board, Qt::Key_Left);
    QTest::keyClick(board, Qt::Key_Return);
    EXPECT_EQ(pressed, std::vector<int>{1});
}
