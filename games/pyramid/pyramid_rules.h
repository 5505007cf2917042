// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pyramid patience: 28 cards dealt in seven rows, the other 24 in the stock. Free pyramid cards are removed in
// pairs whose ranks add up to 13, Kings alone; the stock is turned onto the waste one or three cards at a time
// with unlimited redeals, and the top waste card pairs with a free pyramid card or, as a King, goes alone. All 28
// pyramid cards gone wins; there is no losing state.
//
// Besides the cards, the game keeps what each card box shows (face, back with the back it was drawn with, the
// empty-stock mark, or hidden) and whether it can be dragged, so the window only paints what it is told. What
// must happen outside (a sound, the win message) is queued as an `Effect`, in the order it happens, for the window
// to take (takeEffects) and carry out after the call.

#include "platform/random.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace pyramid {

inline constexpr int kPositions = 28;
inline constexpr int kRows = 7;
inline constexpr int kFirstBack = 54;
inline constexpr int kLastBack = 65;
inline constexpr int kEmptyStockMark = 55; // drawn as a face (not a back)
inline constexpr int kCounterMax = 32767;  // game number, wins and buckets stop here

// Card codes 0..51: rank code / 4 + 1 (1 Ace .. 13 King), suit code % 4 (clubs, diamonds, hearts, spades).
constexpr int rankOf(int code) {
    return code / 4 + 1;
}
constexpr int suitOf(int code) {
    return code % 4;
}
constexpr bool pairs(int a, int b) {
    return rankOf(a) + rankOf(b) == 13;
}
constexpr bool isKing(int code) {
    return rankOf(code) == 13;
}

// Row 1..7 of a pyramid position 0..27.
int rowOf(int position);

enum class Sound { Deal, Turn, Applause, Shuffle };

// What a call asks the window to do beyond showing the new state. A win is counted before its message: the
// cleared pyramid stays until the window, once the message is closed, calls `dealAfterWin`.
struct Effect {
    enum class Kind { PlaySound, WinMessage };
    Kind kind;
    Sound sound = Sound::Deal; // for PlaySound
    bool operator==(const Effect&) const = default;
};

// What one card box shows.
struct Picture {
    enum Kind : std::uint8_t { Nothing, Face, Back, EmptyMark };
    Kind kind = Nothing;
    int code = 0; // card code for a face, back code 54..65 for a back
    bool operator==(const Picture&) const = default;
};

struct BoxView {
    bool visible = false;
    bool draggable = false;
    Picture picture;
    bool operator==(const BoxView&) const = default;
};

// Games abandoned, counted by the cards left: 1-3, 4-9, 10-18, 19-27 (stored as "19-28").
struct Statistics {
    int wins = 0;
    int upTo3 = 0;
    int upTo9 = 0;
    int upTo18 = 0;
    int upTo28 = 0;
    bool operator==(const Statistics&) const = default;
};

struct Settings {
    bool showCards = false;
    int take = 3;      // 1 or 3
    int cardBack = 54; // 54..65
    bool randomDeck = false;
    int gameNumber = 0; // the last dealt game; the next deal is one more
    bool sound = true;
    Statistics stats;
    bool operator==(const Settings&) const = default;
};

// The three waste boxes: the top card, and the two below it showing a strip at their left.
enum class WasteBox { Shown, Second, Third };

class PyramidGame {
public:
    static constexpr int kPositionRemoved = 100;
    static constexpr int kPositionInPlay = -2;

    explicit PyramidGame(platform::Random& rng, const Settings& settings = {});

    // ---- The player's moves (each changes nothing when its condition fails, except the played flag).
    // Deals a new game, counting the abandoned one.
    void newGame();
    // A click on the stock, or a right-button press on the window's ground.
    void stockTurn();
    // A drop of the free pyramid card `source` on pyramid box `target` (a click is a drop on itself, and
    // removes a free King).
    void dropPyramidOnPyramid(int source, int target);
    // A drop of the top waste card on pyramid box `target`.
    void dropWasteOnPyramid(int target);
    // A drop on the top waste box: `fromWaste` when the dragged box is the waste card itself (a click).
    void dropOnWaste(bool fromWaste);
    // A right-button press on the top waste card.
    void rightPressWaste();
    // A button press on a pyramid box: the right button removes a free King or pairs the free card with the top
    // waste card; the left or middle button on a covered card shows its face until the release; the left button
    // on a free King (a click, which the window reports as a drop on itself) removes it.
    enum class Button { Left, Right, Middle };
    void pressPyramid(int position, Button button);
    void releasePyramid(int position);
    // After the win message: the applause and the next deal.
    void dealAfterWin();

    // ---- Options and statistics.
    void setTake(int take);
    void setShowCards(bool on);
    // The next of the twelve backs, drawn on the stock box.
    void nextCardBack();
    // Wins and buckets to 0 and the game number to 1.
    void resetScores();

    // ---- State.
    const Settings& settings() const { return settings_; }
    const Statistics& stats() const { return settings_.stats; }
    int card(int position) const { return card_[position]; }
    int state(int position) const { return state_[position]; }
    bool inPlay(int position) const { return state_[position] != kPositionRemoved; }
    bool isFree(int position) const;
    int cardsLeft() const { return cardsLeft_; }
    int stockCount() const { return stockTop_ - 27; }
    int wasteCount() const { return wasteTop_; }
    // The card `fromTop` places below the stock's next card (0 the next one to turn).
    int stockCard(int fromTop) const { return stock_[stockTop_ - fromTop]; }
    // The waste card `fromTop` places below the top (0 the top).
    int wasteCard(int fromTop) const { return waste_[wasteTop_ - fromTop]; }
    bool played() const { return played_; }
    // The game number the caption shows ("Pyramid - Game:" and this number); set by every deal.
    int captionGame() const { return captionGame_; }
    std::string caption() const { return "Pyramid - Game:" + std::to_string(captionGame_); }

    const BoxView& pyramidBox(int position) const { return pyramidBox_[position]; }
    const BoxView& stockBox() const { return stockBox_; }
    const BoxView& wasteBox(WasteBox b) const { return wasteBox_[static_cast<int>(b)]; }

    // The effects queued since the last call, oldest first.
    std::vector<Effect> takeEffects() { return std::exchange(effects_, {}); }

    // Puts a known layout in place (tests): pyramid cards 0..27, then the stock from its next card down; the
    // waste stays empty and nothing is turned. Every card code must occur once.
    void arrange(const std::array<int, 52>& cards);

private:
    void deal();
    int randomCard();
    int randomBack();
    void dealFromStock();
    void redeal();
    void autoDeal();
    void removeKing(int position);
    void removePair(int target, int source);
    void pairWithWaste(int position);
    void removeWasteKing();
    void afterMove();
    void win();
    void uncover(int position);
    void drawFace(int position);
    void drawFaceDown(int position);
    void drawWaste();
    void play(Sound s);
    static void countUp(int& counter);

    platform::Random& rng_;
    std::vector<Effect> effects_;
    Settings settings_;
    std::array<int, kPositions> card_{};
    std::array<int, kPositions> state_{};
    std::array<int, 53> stock_{};
    std::array<int, 26> waste_{};
    std::array<bool, 53> dealt_{};
    int stockTop_ = 27;
    int wasteTop_ = 0;
    int cardsLeft_ = 0;
    bool played_ = false;
    int captionGame_ = 0;
    std::array<BoxView, kPositions> pyramidBox_{};
    BoxView stockBox_;
    std::array<BoxView, 3> wasteBox_{};
};

} // namespace pyramid
