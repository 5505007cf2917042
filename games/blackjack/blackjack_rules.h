// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The blackjack table's rules: the cards, the hand totals, the money and the bet, and a round from the deal
// through the insurance offer, the player's Hit, Stand and Double and the dealer's drawing to 17 up to the
// settlement. Plain C++: the window calls the operations, then mirrors the table's state and carries out the
// effects (sounds, alerts, the bet box's focus) the call queued.
//
// Cards are drawn with replacement: every draw is an independent, uniform card number from 1 to 52.

#include "platform/random.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace blackjack {

constexpr int kPlaces = 7;      // card places of each side
constexpr int kDealerDelay = 1; // seconds before each dealer card
constexpr int kStartMoney = 500;

// ---- Cards -----------------------------------------------------------------------------------------------------

// Rank 1 (ace) to 13 (king) of card number 1..52: each block of 13 numbers runs ace, 2 to 10, jack, queen, king.
int cardRank(int number);
// The block of 13 a number lies in, 0..3; the window maps it to a suit.
int cardSuit(int number);
// The value a card counts: the rank, 10 for jack, queen and king, 1 for an ace.
int cardValue(int number);
// The card number a generator value r in [0, 1) names: floor(52 r) + 1.
int cardNumberFor(double r);

// Where the round's cards come from. `newDeal` runs at the start of every deal, before its first card.
class CardSource {
public:
    virtual ~CardSource() = default;
    virtual void newDeal() {}
    virtual int draw() = 0; // 1..52
};

// Cards from a generator. With `reseed`, the generator is seeded from it at every deal.
class RandomCards : public CardSource {
public:
    explicit RandomCards(platform::Random& rng, std::function<std::uint64_t()> reseed = {})
        : rng_(rng), reseed_(std::move(reseed)) {}
    void newDeal() override;
    int draw() override { return cardNumberFor(rng_.next()); }

private:
    platform::Random& rng_;
    std::function<std::uint64_t()> reseed_;
};

using Values = std::array<int, kPlaces>;

// The sum of the values; with an ace in the hand and room for it, one ace counts 11.
int handTotal(const Values& values);

// ---- Amounts ---------------------------------------------------------------------------------------------------

// The bet box's reading of a text: blanks around it are allowed, then digits with at most one decimal point and at
// least one digit ("25", "4.5", ".5", "7."). Signs, exponents, separators and anything else are not a number.
std::optional<double> parseAmount(std::string_view text);
// An amount in its shortest plain decimal form (15 significant digits at most, no exponent, no trailing zeros).
std::string formatAmount(double amount);
// To a whole number, halves to the even neighbour.
double roundHalfEven(double x);

// ---- The table -------------------------------------------------------------------------------------------------

enum class Sound { Whoosh, Insurance, Clap, Snore, Hung, Explode, Haha };
// The program-style path of a sound ("\music\blackjack\whoosh.wav").
const char* soundPath(Sound s);

constexpr const char* kAlertTitle = "Vingtor Alert";
constexpr const char* kProgramTitle = "Quorrel";

// Something the window carries out after a call, in the order queued.
struct Effect {
    enum class Kind { PlaySound, Alert, FocusBet };
    Kind kind;
    Sound sound = Sound::Whoosh; // PlaySound
    std::string text;            // Alert
    std::string title;           // Alert
    bool operator==(const Effect&) const = default;
};

// One card place. `card` 0 shows the card back; otherwise the face of that card number.
struct Place {
    bool visible = false;
    int card = 0;
    int value = 0; // what the place counts; 0 when empty
    bool operator==(const Place&) const = default;
};

enum class Phase {
    Betting,   // waiting for a bet and Start
    Insurance, // the insurance question is open
    Player,    // the player's turn
    Dealer,    // the dealer draws, one card after each pause
};

// Which controls take input.
struct Controls {
    bool start = true;
    bool hit = false;
    bool stand = false;
    bool dbl = false;
    bool chips = true;
    bool betBox = true;
    bool operator==(const Controls&) const = default;
};

class Table {
public:
    explicit Table(CardSource& cards);

    // Start: the bet checks, the stake, the first three cards; may open the insurance question.
    void dealRound();
    // The answer to the insurance question (Yes or No; closing the question counts as No).
    void answerInsurance(bool yes);
    void playerHit();
    void playerDouble();
    void playerStand();
    // One dealer card, after the pause; settles the round when the dealer reaches 17.
    void dealerStep();

    // A chip of 5, 10 or 50 added to the bet.
    void addChip(int value);
    // The bet box's text changed by typing: a text that is no number becomes "0", a bet above the money the money.
    void typeBet(std::string_view text);
    // A key or mouse press in the bet box.
    void betBoxPressed() { stopBlinking(); }
    // The result text's blink timer.
    void blinkTick();

    // State the window shows.
    double money() const { return money_; }
    double bet() const { return bet_; }
    const std::string& betText() const { return betText_; }
    std::string moneyText() const { return formatAmount(money_); }
    int dealerTotal() const { return dealerTotal_; }
    int playerTotal() const { return playerTotal_; }
    const std::array<Place, kPlaces>& dealer() const { return dealer_; }
    const std::array<Place, kPlaces>& player() const { return player_; }
    Phase phase() const { return phase_; }
    const Controls& controls() const { return controls_; }
    bool insuranceTaken() const { return insYes_; }
    const std::string& resultText() const { return resultText_; }
    bool resultShown() const { return resultShown_; }
    bool blinking() const { return blinking_; }

    // The effects queued since the last call, oldest first.
    std::vector<Effect> takeEffects();

private:
    void draw(Place& place);
    void beginDealerTurn();
    void settleRound();
    void payBlackjack();
    void payInsurance();
    void pushRound();
    void loseRound();
    void winRound();
    void finishDeal();
    void setBet(double value);
    void showResult(const char* text);
    void stopBlinking();
    void play(Sound s);
    void alert(const char* text, const char* title);
    void focusBet() { effects_.push_back({Effect::Kind::FocusBet, Sound::Whoosh, {}, {}}); }
    static Values values(const std::array<Place, kPlaces>& places);

    CardSource& cards_;
    double money_ = kStartMoney;
    double bet_ = 0;
    std::string betText_ = "0";
    std::array<Place, kPlaces> dealer_{};
    std::array<Place, kPlaces> player_{};
    int dealerTotal_ = 0;
    int playerTotal_ = 0;
    Phase phase_ = Phase::Betting;
    Controls controls_;
    bool insYes_ = false;
    std::string resultText_;
    bool resultShown_ = false;
    bool blinking_ = false;
    std::int16_t blinkCounter_ = 0;
    std::vector<Effect> effects_;
};

} // namespace blackjack
