// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Rules of the draw-one / draw-three solitaire: the card records with their pip layouts, the deck, the shuffle
// (a pure function of the generator it is given), the deal, the table's thirteen piles with their fixed places,
// pressing places of the table (lifting, turning and dropping cards), finding a place under a point in pixels,
// the lifted stack's picture as it is dragged or flies back, the score, the one-level undo and the win. Standard
// library only; the window paints what this state says.

#include "platform/random.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace solitaire {

// Fixed geometry, in pixels.
constexpr int kCardWidth = 64;
constexpr int kCardHeight = 104;
constexpr int kPipSize = 15;
constexpr int kGlyphSize = 10;
constexpr int kFanStep = 14;   // between the cards of a tableau pile or a dragged stack
constexpr int kWasteStep = 15; // between the cards of the draw-three fan
constexpr int kDragBufferWidth = 128;
constexpr int kDragBufferHeight = 376;
constexpr int kFlyBackSteps = 25;

// One pip of a card face: its top-left corner on the card, upright (1) or inverted (2); other kinds end the list.
struct Pip {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint8_t kind = 0;
    bool operator==(const Pip&) const = default;
};

// What a card record shows when painted.
enum CardState : std::uint8_t { kShowBack = 0, kShowFace = 1, kShowEmpty = 2 };
// In the deck a face-down tableau card carries state 2.
constexpr std::uint8_t kFaceDown = 2;

struct SolitaireCard {
    std::array<Pip, 10> pips{};
    std::uint8_t value = 0; // 1 ace .. 13 king
    std::uint8_t suit = 0;  // 0..3; suit / 2 is the colour group
    std::uint8_t state = 0;
    bool operator==(const SolitaireCard&) const = default;
};

inline int colourGroup(const SolitaireCard& c) {
    return c.suit / 2;
}

// The pip templates, indexed 1 to 13 (entry 0 unused); only the pips are filled.
const std::array<SolitaireCard, 14>& cardTemplates();

// Entry 0 is never a card; entries 1 to 52 are the cards, suit 0 in 1..13, suit 1 in 14..26 and so on.
using Deck = std::array<SolitaireCard, 53>;

// The deck in suit order, every state 0.
Deck buildDeck();
// The card painted for a back, and the empty-stock marker.
inline SolitaireCard backCard() {
    return SolitaireCard{};
}
inline SolitaireCard emptyCard() {
    SolitaireCard c;
    c.state = kShowEmpty;
    return c;
}

// Permutes the deck in its current order: 50 passes of swaps of each slot with a random one, then 10000 swaps of
// two random slots. The same generator state gives the same order.
void shuffleDeck(Deck& deck, platform::Random& random);

struct SolitairePile {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::vector<std::uint8_t> cards; // bottom first; card numbers 1..52
    int count() const { return static_cast<int>(cards.size()); }
    std::uint8_t top() const { return cards.empty() ? 0 : cards.back(); }
};

// Pile numbers in the drag and undo records.
constexpr int kFirstGoalPile = 8; // foundation k is pile k + 7
constexpr int kWastePile = 13;
enum class SourceKind : std::uint8_t { None = 0, Tableau = 1, Goal = 2, Waste = 3 };

// The sound a move asks for.
enum class MoveSound { None, TableauDrop, GoalDrop };

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Rect&) const = default;
};

// The elapsed-time text of the status bar for `elapsedMs` since the game started.
std::string elapsedTimeText(std::uint32_t elapsedMs);
// The score text of the status bar.
std::string scoreText(std::int32_t score);

// A place of the table a press names: a pile, and for a tableau pile the card pressed (1 for its bottom card; 0
// for its top card, or the pile's place when it is empty).
struct Place {
    enum class Kind { Stock, Waste, Foundation, Tableau };
    Kind kind = Kind::Stock;
    int pile = 0; // the foundation (0 to 3) or tableau pile (0 to 6)
    int card = 0;
    bool operator==(const Place&) const = default;
};

class Table {
public:
    Table();

    // The deck rebuilt in suit order (the window's load), piles emptied, undo off.
    void initCards();
    // Lays the deck out in its current order.
    void deal();
    // Shuffles when asked, clears the undo, deals and notes the start time.
    void newGame(bool shuffle, platform::Random& random, std::uint32_t nowTick);
    void setDrawCount(int n); // 1 or 3; repaints the stock and waste

    // The places the table is played on, in the table's pixels as the mouse finds them. The place a press at
    // (x, y) names: the stock, the waste's top card, a tableau card by the strip of it that shows (a pile's top
    // card whole), a foundation; none elsewhere, also on an empty tableau pile and just below a pile's top card.
    std::optional<Place> placeAt(int x, int y) const;
    // The place the lifted stack is let go on when its top-left corner lies at (left, top): the tableau pile or
    // the foundation whose drop box (wider than the pile) holds the corner; none elsewhere.
    std::optional<Place> dropPlaceAt(int left, int top) const;
    // Where the card a press on `place` names lies, its top-left corner (of an empty pile, the pile's own).
    std::pair<int, int> cornerOf(const Place& place) const;
    // Where a stack let go on `place` lies, its top-left corner: on a tableau pile under its top card, on a
    // foundation (and on the stock and waste, which take none) on the place itself.
    std::pair<int, int> dropCornerOf(const Place& place) const;

    // A press on `place`, however it came: the stock deals (or turns the waste back over); the waste's top card,
    // a foundation's top card, or a face-up tableau card with every card on it is lifted; a face-down top card of
    // a tableau pile turns over; anything else does nothing. Nothing while cards are lifted. The press holds
    // what it lifts at (x, y), a point on the card in the table's pixels (where the mouse took it), or without
    // one by the card's top-left corner.
    void press(const Place& place);
    void press(const Place& place, int x, int y);
    // Lets the lifted stack go on `place`: true when the rules lay it there (a tableau pile or a foundation that
    // takes it, with the undo, the sound and the waste's fan set); false, with the stack still lifted, elsewhere.
    bool dropOn(const Place& place);
    // Flies the lifted stack back in 25 steps (`step` is called after each), then lays it where it came from.
    void returnDraggedCards(const std::function<void(const std::vector<Rect>&)>& step = {});
    // Takes off one or two points for a long move: the stack let go at (x, y) more than 60 pixels across or 100
    // up or down from where the press took it (downX, downY); true when the score changed.
    bool applyScoreRule(int x, int y, platform::Random& random);
    // Moves the dragged stack's picture; answers the table rectangles whose look changed.
    std::vector<Rect> drawDraggedCards(int x, int y);

    void undoLastMove();
    bool allGoalsFull() const;

    // The state.
    Deck deck;
    std::array<SolitairePile, 7> tableau;
    std::array<SolitairePile, 4> goal;
    SolitairePile stock;
    SolitairePile waste;
    int drawCount = 1;
    int takenFromThree = 0;

    bool dragging = false;
    std::vector<std::uint8_t> dragCards; // the pressed card first
    int dragSource = 0;
    SourceKind dragSourceKind = SourceKind::None;
    int grabDX = 0, grabDY = 0;
    int dragX = 0, dragY = 0;
    int downX = 0, downY = 0;
    int dragPaints = 0; // how many times the dragged stack was painted (tests)

    int undoCount = 0;
    int undoFrom = 0;
    int undoTo = 0;
    bool undoAvailable = false;

    // The sound the last accepted drop asks for; the window plays it and sets it back to None.
    MoveSound sound = MoveSound::None;

    std::int32_t score = 1000;
    std::uint32_t gameStartTick = 0;

    // The first waste card the last paint of the waste showed (the draw-three fan keeps the look it had when it
    // was painted until the waste is painted again).
    int wasteFirstShown() const { return wasteFirst_; }
    // Bumped whenever the table's look changes (piles, faces, waste fan).
    int revision() const { return revision_; }

    // Where the pressed waste card lies: its offset from the waste's X.
    int fanX() const;
    // What the waste shows now: the first card index (1-based, may be below 1) painted at the waste's X.
    int wasteFirstToPaint() const;

private:
    SolitairePile& pileByNumber(int n);
    void paintStockAndWaste();
    void changed() { ++revision_; }
    void setUndo(int count, int from, int to);

    int wasteFirst_ = 1;
    int revision_ = 0;
};

// Settings kept in the per-user store (the solitaire only reads them).
struct Settings {
    std::int16_t front = 0;        // face design ("Front")
    std::int16_t back = 0;         // back design ("Deck")
    std::int16_t background = 0;   // background number minus 1 ("BG")
    std::int16_t playSounds = 1;   // sounds are on when this is 1 ("PlaySounds")
    std::int16_t ordinaryMove = 0; // sound number of a tableau drop ("OrdinaryMove")
    std::int16_t goalMove = 1;     // sound number of a foundation drop ("GoalMove")
};

// A stored text as a 16-bit integer the classic way (blanks around it, a fraction rounded half to even);
// nothing when it does not convert.
std::optional<std::int16_t> toInt16(std::string_view text);
// Reads the three keys through `get(key, default)`; a value that does not convert keeps what `s` held.
void loadSettings(Settings& s, const std::function<std::string(const char* key, const char* def)>& get);
// Brings each value back into range: the designs below their counts, the background to one whose file exists,
// the move sounds below the number of sound files.
void validateSettings(Settings& s, int frontDesignCount, int backDesignCount,
                      const std::function<bool(int index)>& backgroundExists, int soundCount = 0);
// The settings section: the user's name without the blanks around it, or "$Default$".
std::string settingsSection(std::string_view userName);
// The background file of an index, as the program names it below the image folder ("BG\BG1.jpg").
std::string backgroundFileName(int index);
// The file of move sound number n below the image folder ("Snd1.wav" for 0).
std::string soundFileName(int n);
// How many copies of a w x h picture tile a table: columns and rows (0 when the picture is empty).
std::pair<int, int> tileCounts(int tableWidth, int tableHeight, int w, int h);
// Designs a sheet of this height holds.
inline int designCount(int sheetHeight) {
    return sheetHeight / kCardHeight;
}

} // namespace solitaire
