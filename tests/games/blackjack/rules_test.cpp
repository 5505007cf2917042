// SPDX-License-Identifier: GPL-3.0-or-later
// The blackjack rules: cards and totals, the bet and the money, and whole rounds dealt from a scripted shoe.

#include "games/blackjack/blackjack_rules.h"

#include "tests/support/scoped_locale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>

namespace bj = blackjack;
using bj::Effect;
using bj::Phase;
using bj::Sound;

namespace {

// The card number of a rank in one of the four blocks of 13.
constexpr int card(int rank, int block = 0) {
    return block * 13 + rank;
}
constexpr int A = 1, J = 11, Q = 12, K = 13;

// Hands out the cards a test lists, in order; fails the test when the round asks for one more.
class ScriptedCards : public bj::CardSource {
public:
    std::deque<int> cards;
    int deals = 0;
    void newDeal() override { ++deals; }
    int draw() override {
        if (cards.empty()) {
            ADD_FAILURE() << "the round drew a card the test did not script";
            return card(2);
        }
        const int c = cards.front();
        cards.pop_front();
        return c;
    }
};

class BlackjackRound : public testing::Test {
protected:
    // Bets `amount` and deals: the dealer's first card, then the player's two.
    void deal(const char* amount, std::initializer_list<int> cards) {
        t.typeBet(amount);
        shoe.cards.insert(shoe.cards.end(), cards);
        t.dealRound();
    }
    // The dealer's whole turn, one pause at a time, as the window's timer runs it.
    void dealerPlays(std::initializer_list<int> cards) {
        shoe.cards.insert(shoe.cards.end(), cards);
        for (int i = 0; i < 50 && t.phase() == Phase::Dealer; ++i)
            t.dealerStep();
        EXPECT_EQ(t.phase(), Phase::Betting);
    }
    void hit(int c) {
        shoe.cards.push_back(c);
        t.playerHit();
    }
    std::vector<Sound> sounds() {
        std::vector<Sound> out;
        for (const Effect& e : t.takeEffects())
            if (e.kind == Effect::Kind::PlaySound)
                out.push_back(e.sound);
        return out;
    }
    std::vector<std::string> alerts() {
        std::vector<std::string> out;
        for (const Effect& e : t.takeEffects())
            if (e.kind == Effect::Kind::Alert)
                out.push_back(e.text + " | " + e.title);
        return out;
    }
    // Loses `amount` at once: a bust on the first Hit.
    void loseMoney(const char* amount) {
        deal(amount, {card(9), card(10), card(6)});
        hit(card(K));
        ASSERT_EQ(t.phase(), Phase::Betting);
        t.takeEffects();
    }

    ScriptedCards shoe;
    bj::Table t{shoe};
};

const bj::Controls kWaiting{true, false, false, false, true, true};
const bj::Controls kPlayerTurn{false, true, true, false, false, false};
const bj::Controls kPlayerTurnWithDouble{false, true, true, true, false, false};
const bj::Controls kAllOff{false, false, false, false, false, false};

} // namespace

TEST(BlackjackCards, RankValueAndSuitOfEveryNumber) {
    for (int n = 1; n <= 52; ++n) {
        const int rank = (n - 1) % 13 + 1;
        EXPECT_EQ(bj::cardRank(n), rank) << n;
        EXPECT_EQ(bj::cardValue(n), rank > 10 ? 10 : rank) << n;
        EXPECT_EQ(bj::cardSuit(n), (n - 1) / 13) << n;
    }
    EXPECT_EQ(bj::cardValue(40), 1); // the last block starts with an ace too
    EXPECT_EQ(bj::cardValue(52), 10);
}

TEST(BlackjackCards, GeneratorValueToCardNumber) {
    const std::pair<double, int> rows[] = {{0.0, 1},  {1.0 / 52 - 1e-12, 1}, {1.0 / 52, 2},
                                           {0.5, 27}, {51.0 / 52, 52},       {0.9999999999, 52}};
    for (auto [r, n] : rows)
        EXPECT_EQ(bj::cardNumberFor(r), n) << r;
}

TEST(BlackjackCards, RandomCardsReplayFromTheirSeed) {
    const auto cards = [](std::uint64_t seed) {
        platform::Random rng(seed);
        bj::RandomCards shoe(rng);
        std::vector<int> v;
        for (int i = 0; i < 10; ++i)
            v.push_back(shoe.draw());
        return v;
    };
    EXPECT_EQ(cards(1), (std::vector<int>{7, 8, 24, 2, 19, 48, 25, 4, 30, 34}));
    EXPECT_EQ(cards(2026), (std::vector<int>{17, 35, 26, 40, 14, 36, 16, 49, 40, 3}));

    // Reseeded at every deal: with one seed, every deal starts with the same cards.
    platform::Random rng(5);
    bj::RandomCards shoe(rng, [] { return std::uint64_t{1}; });
    for (int deal = 0; deal < 2; ++deal) {
        shoe.newDeal();
        std::vector<int> v;
        for (int i = 0; i < 10; ++i)
            v.push_back(shoe.draw());
        EXPECT_EQ(v, cards(1)) << deal;
    }
}

TEST(BlackjackCards, HandTotals) {
    struct Row {
        bj::Values values;
        int total;
    };
    const Row rows[] = {
        {{1, 5}, 16},                // one ace counts 11
        {{1, 1}, 12},                // only one of two
        {{1, 6}, 17},                // soft 17
        {{1, 6, 10}, 17},            // the ace falls back to 1
        {{1, 10}, 21},               //
        {{10, 6}, 16},               //
        {{1, 1, 1, 1, 2, 2, 2}, 20}, // seven cards
        {{2, 2, 2, 2, 2, 2, 2}, 14}, //
        {{10, 10, 5}, 25},           // over 21
        {{}, 0},                     //
    };
    for (const Row& r : rows)
        EXPECT_EQ(bj::handTotal(r.values), r.total) << r.values[0] << "," << r.values[1] << "," << r.values[2];
}

TEST(BlackjackAmounts, ReadingAndWriting) {
    const std::pair<const char*, std::optional<double>> reads[] = {
        {"25", 25}, {"4.5", 4.5}, {".5", 0.5}, {"7.", 7},   {" 12 ", 12},  {"0", 0},  {"", {}},    {"abc", {}},
        {"-5", {}}, {"+5", {}},   {"1e3", {}}, {"1,5", {}}, {"1.2.3", {}}, {".", {}}, {"12a", {}}, {"0000000010", 10}};
    for (auto [text, value] : reads)
        EXPECT_EQ(bj::parseAmount(text), value) << '"' << text << '"';

    const std::pair<double, const char*> writes[] = {{500, "500"},
                                                     {497.5, "497.5"},
                                                     {0, "0"},
                                                     {-0.0, "0"},
                                                     {0.1 + 0.2, "0.3"},
                                                     {1e20, "100000000000000000000"},
                                                     {0.000025, "0.000025"},
                                                     {-12.5, "-12.5"},
                                                     {1234567.125, "1234567.125"}};
    for (auto [value, text] : writes)
        EXPECT_EQ(bj::formatAmount(value), text) << value;
    // The same under locales with a decimal comma, and what is written reads back.
    for (const char* locale : test_support::kOtherLocales) {
        test_support::ScopedLocale scoped(locale);
        for (auto [value, text] : writes) {
            EXPECT_EQ(bj::formatAmount(value), text) << locale << " " << value;
            if (value >= 0) {
                EXPECT_EQ(bj::parseAmount(bj::formatAmount(value)), bj::parseAmount(text)) << locale;
            }
        }
    }

    const std::pair<double, double> rounds[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {4.5, 4}, {4.6, 5}, {3.49, 3}};
    for (auto [x, r] : rounds)
        EXPECT_EQ(bj::roundHalfEven(x), r) << x;
}

TEST_F(BlackjackRound, TheBetBoxTakesNumbersUpToTheMoney) {
    const std::pair<const char*, const char*> rows[] = {{"abc", "0"}, {"600", "500"}, {"-5", "0"}, {"4.5", "4.5"},
                                                        {"05", "05"}, {"500", "500"}, {"", "0"}};
    for (auto [typed, shown] : rows) {
        t.typeBet(typed);
        EXPECT_EQ(t.betText(), shown) << typed;
        EXPECT_EQ(t.bet(), bj::parseAmount(shown).value()) << typed;
    }
}

TEST_F(BlackjackRound, ChipsAddUpToTheMoneyAndNeedEnoughOfIt) {
    t.addChip(50);
    t.addChip(10);
    t.addChip(5);
    EXPECT_EQ(t.betText(), "65");
    loseMoney("440"); // 60 left
    t.typeBet("20");
    t.addChip(50);
    EXPECT_EQ(t.betText(), "60");

    loseMoney("30"); // 30 left
    t.typeBet("20");
    t.addChip(50);
    EXPECT_EQ(alerts(), std::vector<std::string>{"You have not enough money!! | Vingtor Alert"});
    EXPECT_EQ(t.betText(), "20");
    t.addChip(10);
    EXPECT_EQ(t.betText(), "30");

    loseMoney("25.5"); // 4.5 left
    t.addChip(10);
    EXPECT_EQ(alerts().size(), 1u);
    t.addChip(5);
    EXPECT_EQ(t.betText(), "4.5");
    EXPECT_TRUE(alerts().empty());
}

TEST_F(BlackjackRound, ABetOfZeroIsRefusedAndChangesNothing) {
    t.dealRound();
    const std::vector<Effect> effects = t.takeEffects();
    ASSERT_EQ(effects.size(), 2u);
    EXPECT_EQ(effects[0], (Effect{Effect::Kind::Alert, Sound::Whoosh, "Please bet first!!", "Vingtor Alert"}));
    EXPECT_EQ(effects[1].kind, Effect::Kind::FocusBet);
    EXPECT_EQ(t.controls(), kWaiting);
    EXPECT_EQ(t.money(), 500);
    EXPECT_EQ(shoe.deals, 0);
    EXPECT_EQ(t.player()[0].card, 0); // still the card back
}

TEST_F(BlackjackRound, TheDealTakesTheStakeAndShowsTheFirstTotals) {
    deal("10", {card(A, 2), card(A), card(5, 3)});
    EXPECT_EQ(shoe.deals, 1);
    EXPECT_EQ(t.money(), 490);
    EXPECT_EQ(t.dealerTotal(), 1); // the dealer's ace alone shows 1
    EXPECT_EQ(t.playerTotal(), 16);
    EXPECT_EQ(t.dealer()[0], (bj::Place{true, card(A, 2), 1}));
    EXPECT_EQ(t.player()[1], (bj::Place{true, card(5, 3), 5}));
    EXPECT_TRUE(sounds().empty()); // the deal's three cards play no sound
    // The dealer's ace: its second card lies face down while the player is asked.
    EXPECT_EQ(t.phase(), Phase::Insurance);
    EXPECT_EQ(t.controls(), kAllOff);
    EXPECT_EQ(t.dealer()[1], (bj::Place{true, 0, 0}));
    t.answerInsurance(false);
    EXPECT_EQ(t.phase(), Phase::Player);
    EXPECT_EQ(t.controls(), kPlayerTurn);
    EXPECT_EQ(t.money(), 490);
}

TEST_F(BlackjackRound, ATwoCardTwentyOnePaysAtOnceEvenAfterTheInsuranceQuestion) {
    deal("10", {card(7), card(K), card(A, 1)});
    EXPECT_EQ(t.money(), 515);
    EXPECT_EQ(t.phase(), Phase::Betting);
    EXPECT_EQ(t.controls(), kWaiting);
    EXPECT_EQ(t.betText(), "0");
    EXPECT_EQ(t.resultText(), "It's BlackJack!");
    EXPECT_TRUE(t.blinking());
    EXPECT_EQ(sounds(), std::vector<Sound>{Sound::Clap});

    deal("10", {card(A), card(A, 2), card(Q)});
    ASSERT_EQ(t.phase(), Phase::Insurance);
    t.answerInsurance(true); // taken, and never settled
    EXPECT_EQ(t.money(), 515 - 10 - 5 + 25);
    EXPECT_EQ(t.phase(), Phase::Betting);
    EXPECT_EQ(t.controls(), kWaiting);
    EXPECT_TRUE(shoe.cards.empty()); // the dealer drew nothing
}

TEST_F(BlackjackRound, DealerStandsOnSoftSeventeenAndDrawsOnSixteen) {
    deal("10", {card(A), card(10), card(8)});
    t.answerInsurance(false);
    t.playerStand();
    EXPECT_EQ(t.phase(), Phase::Dealer);
    EXPECT_EQ(t.controls(), kAllOff);
    dealerPlays({card(6)}); // ace and 6: 17, the dealer stands
    EXPECT_EQ(t.dealerTotal(), 17);
    EXPECT_EQ(t.dealer()[1], (bj::Place{true, card(6), 6})); // the face-down card turned up
    EXPECT_EQ(t.resultText(), "You have won!");
    EXPECT_EQ(t.money(), 510);

    deal("10", {card(10), card(10), card(8)});
    t.playerStand();
    dealerPlays({card(6), card(3)}); // 16 draws once more
    EXPECT_EQ(t.dealerTotal(), 19);
    EXPECT_TRUE(t.dealer()[2].visible);
    EXPECT_EQ(t.resultText(), "You loss!");
    EXPECT_EQ(t.money(), 500);
    EXPECT_EQ(t.controls(), kWaiting);
}

TEST_F(BlackjackRound, TheDealersHiddenCardComesOnlyInTheDealersTurn) {
    // Dealer ace and ten against a three-card 21 is a push, not a dealer's blackjack.
    deal("10", {card(A), card(10), card(5)});
    t.answerInsurance(false);
    hit(card(6));
    EXPECT_EQ(t.playerTotal(), 21);
    EXPECT_EQ(t.controls(), kPlayerTurn); // 21 does not end the turn
    EXPECT_EQ(sounds(), std::vector<Sound>{Sound::Whoosh});
    t.playerStand();
    dealerPlays({card(K)});
    EXPECT_EQ(t.dealerTotal(), 21);
    EXPECT_EQ(t.resultText(), "It's a draw!");
    EXPECT_EQ(sounds(), (std::vector<Sound>{Sound::Whoosh, Sound::Snore}));
    EXPECT_EQ(t.money(), 500);
}

TEST_F(BlackjackRound, AnAceFallsBackToOneAfterAHit) {
    deal("10", {card(9), card(A), card(6)});
    EXPECT_EQ(t.playerTotal(), 17);
    hit(card(10));
    EXPECT_EQ(t.playerTotal(), 17);
    EXPECT_EQ(t.phase(), Phase::Player);
}

TEST_F(BlackjackRound, ABustEndsTheRoundWithoutTheDealer) {
    deal("10", {card(9), card(10), card(6)});
    hit(card(Q));
    EXPECT_EQ(t.playerTotal(), 26);
    EXPECT_EQ(t.phase(), Phase::Betting);
    EXPECT_EQ(t.controls(), kWaiting);
    EXPECT_EQ(t.resultText(), "You loss!");
    EXPECT_EQ(sounds(), (std::vector<Sound>{Sound::Whoosh, Sound::Hung}));
    EXPECT_EQ(t.money(), 490);
    EXPECT_FALSE(t.dealer()[1].visible);
}

TEST_F(BlackjackRound, SevenPlayerCardsTakeNoMore) {
    deal("10", {card(9), card(A), card(A, 1)});
    for (int c : {card(A, 2), card(A, 3), card(2), card(2, 1), card(2, 2)})
        hit(c);
    EXPECT_EQ(t.playerTotal(), 20);
    sounds();
    t.playerHit(); // nothing drawn: the shoe would fail the test
    EXPECT_EQ(t.playerTotal(), 20);
    EXPECT_TRUE(sounds().empty());
    EXPECT_EQ(t.controls(), kPlayerTurn);
}

TEST_F(BlackjackRound, SevenDealerCardsBelowSeventeenRedrawTheLast) {
    deal("10", {card(2), card(10), card(9)});
    t.playerStand();
    dealerPlays({card(2, 1), card(2, 2), card(2, 3), card(2), card(2, 1), card(2, 2), card(K)});
    for (const bj::Place& p : t.dealer())
        EXPECT_TRUE(p.visible);
    EXPECT_EQ(t.dealer()[6].card, card(K)); // the 2 drawn into the seventh place was replaced twice
    EXPECT_EQ(t.dealerTotal(), 22);
    EXPECT_EQ(t.resultText(), "You have won!");
    const std::vector<Sound> s = sounds();
    EXPECT_EQ(std::count(s.begin(), s.end(), Sound::Whoosh), 7);
    EXPECT_EQ(s.back(), Sound::Explode);
    EXPECT_EQ(t.money(), 510);
}

TEST_F(BlackjackRound, RefusedInsuranceAndDoubleLeaveTheMoneyAndGoOn) {
    deal("400", {card(A), card(10), card(7)});
    t.answerInsurance(true);
    EXPECT_EQ(alerts(), std::vector<std::string>{"You have not enough money!! | Vingtor Alert"});
    EXPECT_FALSE(t.insuranceTaken());
    EXPECT_EQ(t.money(), 100);
    EXPECT_EQ(t.controls(), kPlayerTurn);
    t.playerStand();
    dealerPlays({card(K)});
    EXPECT_EQ(t.money(), 100); // no insurance to settle: the dealer's 21 just wins

    t.typeBet("60");
    deal("60", {card(9), card(5), card(6)}); // 40 left, total 11
    EXPECT_EQ(t.controls(), kPlayerTurnWithDouble);
    t.playerDouble();
    EXPECT_EQ(alerts(), std::vector<std::string>{"You have not enough money!! | Vingtor Alert"});
    EXPECT_EQ(t.controls(), kPlayerTurn);
    EXPECT_EQ(t.money(), 40);
    EXPECT_EQ(t.betText(), "60");
    EXPECT_FALSE(t.player()[2].visible);
}

TEST_F(BlackjackRound, InsuranceSettlement) {
    struct Row {
        const char* what;
        int third;        // the player's Hit
        int dealerSecond; // the dealer's face-down card
        double money;
        const char* text;
    };
    const Row rows[] = {
        // Stake 10 and insurance 5 lost, 15 paid: back where the round started; the comparison runs on a bet of 0.
        {"dealer blackjack", card(2), card(K), 500, "You loss!"},
        {"dealer blackjack, player 21", card(4), card(10, 2), 500, "It's a draw!"},
        // Not a ten: the insurance stake is lost, the round settles as usual (19 against a soft 18).
        {"no dealer blackjack", card(2), card(7), 505, "You have won!"},
    };
    for (const Row& r : rows) {
        ScriptedCards s;
        bj::Table table(s);
        table.typeBet("10");
        s.cards = {card(A), card(10), card(7)};
        table.dealRound();
        table.answerInsurance(true);
        EXPECT_TRUE(table.insuranceTaken());
        EXPECT_EQ(table.money(), 485) << r.what;
        s.cards.push_back(r.third);
        table.playerHit();
        table.playerStand();
        s.cards.push_back(r.dealerSecond);
        table.dealerStep();
        EXPECT_EQ(table.phase(), Phase::Betting) << r.what;
        EXPECT_EQ(table.money(), r.money) << r.what;
        EXPECT_EQ(table.resultText(), r.text) << r.what;
        EXPECT_EQ(table.betText(), "0") << r.what;
        EXPECT_EQ(table.controls(), kWaiting) << r.what;
    }
}

TEST_F(BlackjackRound, DoublingPaysOnTheDoubledBet) {
    // A win after a Double of 10: 40 back, 20 won.
    deal("10", {card(10), card(5), card(6)});
    EXPECT_EQ(t.controls(), kPlayerTurnWithDouble);
    shoe.cards.push_back(card(10));
    t.playerDouble();
    EXPECT_EQ(t.playerTotal(), 21);
    EXPECT_EQ(t.betText(), "20");
    EXPECT_EQ(t.money(), 480);
    EXPECT_EQ(t.phase(), Phase::Dealer);
    EXPECT_EQ(t.controls(), kAllOff);
    EXPECT_EQ(sounds(), std::vector<Sound>{}); // the doubled card plays no sound
    dealerPlays({card(7)});
    EXPECT_EQ(t.money(), 520);
    EXPECT_EQ(sounds(), (std::vector<Sound>{Sound::Whoosh, Sound::Haha}));

    // Insurance and then a Double: the insurance pays 1.5 x the doubled bet.
    deal("10", {card(A), card(5), card(6)});
    t.answerInsurance(true);
    shoe.cards.push_back(card(10, 1));
    t.playerDouble();
    EXPECT_EQ(t.money(), 520 - 10 - 5 - 10);
    dealerPlays({card(K)});
    EXPECT_EQ(t.money(), 495 + 30);
    EXPECT_EQ(t.resultText(), "It's a draw!");

    // A third ace counts 1 on a doubled 11.
    deal("10", {card(9), card(4), card(7)});
    shoe.cards.push_back(card(A));
    t.playerDouble();
    EXPECT_EQ(t.playerTotal(), 12);
    dealerPlays({card(9)});
}

TEST_F(BlackjackRound, TheDoubledStakeIsNotCutToTheMoney) {
    deal("200", {card(9), card(4), card(7)});
    shoe.cards.push_back(card(3));
    t.playerDouble();
    EXPECT_EQ(t.betText(), "400");
    EXPECT_EQ(t.money(), 100);
    dealerPlays({card(10)});
}

TEST_F(BlackjackRound, HitAndDoubleOnlyWhileOffered) {
    deal("10", {card(10), card(5), card(6)});
    hit(card(2)); // a Hit withdraws the Double
    EXPECT_EQ(t.controls(), kPlayerTurn);
    t.playerDouble();
    EXPECT_FALSE(t.player()[3].visible);
    t.playerStand();
    // The dealer's turn refuses every round button.
    t.playerHit();
    t.playerStand();
    t.dealRound();
    t.addChip(5);
    t.typeBet("7");
    EXPECT_EQ(t.phase(), Phase::Dealer);
    EXPECT_EQ(t.betText(), "10");
    dealerPlays({card(8)});
    EXPECT_EQ(t.resultText(), "You loss!");
}

TEST_F(BlackjackRound, TheResultBlinksUntilAChipOrTheBetBox) {
    EXPECT_FALSE(t.blinking());
    t.blinkTick();
    EXPECT_FALSE(t.resultShown());
    deal("10", {card(9), card(10), card(6)});
    hit(card(K));
    ASSERT_TRUE(t.blinking());
    EXPECT_FALSE(t.resultShown());
    const bool shown[] = {true, false, true, false, true};
    for (bool s : shown) {
        t.blinkTick();
        EXPECT_EQ(t.resultShown(), s);
    }
    // A new deal does not stop it; the count goes on where it stood.
    deal("10", {card(9), card(10), card(6)});
    EXPECT_TRUE(t.blinking());
    t.blinkTick();
    EXPECT_FALSE(t.resultShown());
    hit(card(K));
    t.betBoxPressed();
    EXPECT_FALSE(t.blinking());
    EXPECT_FALSE(t.resultShown());
    t.blinkTick();
    EXPECT_FALSE(t.resultShown());

    deal("10", {card(9), card(10), card(6)});
    hit(card(K));
    t.blinkTick();
    EXPECT_TRUE(t.resultShown());
    t.addChip(5);
    EXPECT_FALSE(t.blinking());
    EXPECT_FALSE(t.resultShown());
}
