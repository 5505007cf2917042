// SPDX-License-Identifier: GPL-3.0-or-later
#include "blackjack_rules.h"

#include <algorithm>
#include <cfenv>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace blackjack {

// ---- Cards -----------------------------------------------------------------------------------------------------

int cardRank(int number) {
    // For card numbers 1..52: 14 gives rank 1 (an ace), 26 gives 13, and 52 gives 13.
    return (number - 1) % 13 + 1;
}

int cardSuit(int number) {
    // 1..13 give 0, 14..26 give 1, and 40..52 give 3.
    return (number - 1) / 13;
}

// For example, 45 - 39 = 6, so 45 is a six. 37 - 26 = 11, a jack, which counts 10. 1, 14, 27 and
// 40 all give 1.
int cardValue(int number) {
    // Whole blocks of 13 taken off from the top leave the rank; the picture cards then count 10.
    int v = number;
    if (v > 39)
        v -= 39;
    if (v > 26)
        v -= 26;
    if (v > 13)
        v -= 13;
    return std::min(v, 10);
}

int cardNumberFor(double r) {
    // r = 0 gives card 1, and r = 0.999 gives floor(51.948) + 1 = 52. The clamp keeps r = 1 (which
    // would give 53) or a negative r inside 1..52.
    return std::clamp(static_cast<int>(std::floor(52.0 * r)) + 1, 1, 52);
}

void RandomCards::newDeal() {
    // Without a reseed function, the generator simply runs on from where the previous deal left
    // it.
    if (reseed_)
        rng_.seed(reseed_());
}

// Empty places hold 0 and add nothing. At most one ace is raised, since two at 11 would pass 21.
// Ace and 6 make 7 + 10 = 17, while ace, 6 and 9 stay at 16 because 26 would bust.
int handTotal(const Values& values) {
    const int sum = std::accumulate(values.begin(), values.end(), 0);
    const bool ace = std::find(values.begin(), values.end(), 1) != values.end();
    return ace && sum + 10 <= 21 ? sum + 10 : sum;
}

// ---- Amounts ---------------------------------------------------------------------------------------------------

std::optional<double> parseAmount(std::string_view text) {
    // Only spaces and tabs are trimmed; a newline or any other character makes the whole text no
    // number.
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    int digits = 0;
    int points = 0;
    for (char c : text) {
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c == '.')
            ++points;
        else
            return std::nullopt;
    }
    // Empty or blank-only text has no digit and is refused here, as are "." and "1.2.3".
    if (digits == 0 || points > 1)
        return std::nullopt;
    // from_chars reads the C form whatever the locale, so a comma never becomes a decimal point.
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    // from_chars must read the whole trimmed text; if it stops short, the text is no number.
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::string formatAmount(double amount) {
    // Zero, infinity and NaN all print as "0"; -0.0 compares equal to 0 and prints as "0" too.
    if (amount == 0 || !std::isfinite(amount))
        return "0";
    // The 15 significant digits and the exponent, then written out as a plain decimal. to_chars writes the C form
    // whatever the locale (snprintf would write a decimal comma under a German one).
    char buf[40];
    // Precision 14 after the point gives 15 significant digits: 12.5 is written
    // 1.25000000000000e+01.
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, amount, std::chars_format::scientific, 14);
    std::string s(buf, ec == std::errc() ? end : buf);
    std::string out;
    size_t i = 0;
    if (s[0] == '-') {
        out = "-";
        i = 1;
    }
    std::string digits;
    // This collects the digits without the point, "125000000000000" for 12.5, and leaves i on the
    // 'e'.
    for (; i < s.size() && s[i] != 'e'; ++i)
        if (s[i] != '.')
            digits += s[i];
    // stoi reads the signed exponent after 'e': "+01" gives 1 and "-02" gives -2.
    const int exponent = std::stoi(s.substr(i + 1));
    // Trailing zeros are dropped, keeping at least one digit: "125".
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    // A non-negative exponent puts exponent + 1 digits before the point: 12.5 becomes "12.5". 1500
    // (digits "15", exponent 3) is padded to "1500".
    if (exponent >= 0) {
        const size_t whole = static_cast<size_t>(exponent) + 1;
        if (digits.size() <= whole) {
            out += digits + std::string(whole - digits.size(), '0');
        } else {
            out += digits.substr(0, whole) + "." + digits.substr(whole);
        }
    } else {
        // A negative exponent needs -exponent - 1 zeros after the point: 0.05 (digits "5",
        // exponent -2) gives "0.05".
        out += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    }
    return out;
}

double roundHalfEven(double x) {
    // nearbyint follows the current rounding mode. The mode is set to nearest (halves to even) for
    // the call, then the caller's mode is put back. 2.5 gives 2, 3.5 gives 4 and 0.5 gives 0.
    const int mode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(x);
    std::fesetround(mode);
    return r;
}

// ---- The table -------------------------------------------------------------------------------------------------

const char* soundPath(Sound s) {
    // Program-style paths with backslashes, relative to the program folder; playSound resolves
    // them through ProgramFolder::locate.
    switch (s) {
    case Sound::Whoosh:
        return "\\music\\blackjack\\whoosh.wav";
    case Sound::Insurance:
        return "\\music\\blackjack\\insurance.wav";
    case Sound::Clap:
        return "\\music\\blackjack\\clap.wav";
    case Sound::Snore:
        return "\\music\\blackjack\\snore.wav";
    case Sound::Hung:
        return "\\music\\blackjack\\hung-01.wav";
    case Sound::Explode:
        return "\\music\\blackjack\\Explode.wav";
    case Sound::Haha:
        return "\\music\\blackjack\\haha.wav";
    }
    return "";
}

// The table keeps a reference to the card source, so the source must outlive the table. The places
// shown at first hold card 0, the card back.
Table::Table(CardSource& cards) : cards_(cards) {
    // The table as it opens: the dealer's first place and the player's first two show the card back.
    dealer_[0].visible = true;
    player_[0].visible = true;
    player_[1].visible = true;
}

std::vector<Effect> Table::takeEffects() {
    std::vector<Effect> out;
    // Swapping leaves the queue empty, so each effect is handed out exactly once.
    out.swap(effects_);
    return out;
}

Values Table::values(const std::array<Place, kPlaces>& places) {
    // Copies all seven places' values, shown or not. The deal zeroes every value, so hidden places
    // add nothing to a total.
    Values v{};
    for (int i = 0; i < kPlaces; ++i)
        v[i] = places[i].value;
    return v;
}

void Table::draw(Place& place) {
    place.card = cards_.draw();
    place.value = cardValue(place.card);
}

void Table::play(Sound s) {
    effects_.push_back({Effect::Kind::PlaySound, s, {}, {}});
}

void Table::alert(const char* text, const char* title) {
    effects_.push_back({Effect::Kind::Alert, Sound::Whoosh, text, title});
}

// Here bet_ and its text change together. typeBet's accepted branch is the one place that sets
// them apart, keeping the text as typed.
void Table::setBet(double value) {
    bet_ = value;
    betText_ = formatAmount(value);
}

void Table::showResult(const char* text) {
    // The text blinks from the next tick on; whether it shows first depends on where the count stands.
    resultText_ = text;
    blinking_ = true;
}

void Table::stopBlinking() {
    blinking_ = false;
    // Only the display and the blinking stop; resultText_ is kept.
    resultShown_ = false;
}

void Table::blinkTick() {
    if (!blinking_)
        return;
    // The counter runs 1, 2, then back to 0. The tick to 1 shows the text, and the tick to 2 hides
    // it and resets, so the text blinks shown, hidden every two ticks. stopBlinking leaves the
    // counter where it was, which is why the next result may start hidden.
    if (++blinkCounter_ == 2) {
        blinkCounter_ = 0;
        resultShown_ = false;
    } else {
        resultShown_ = true;
    }
}

void Table::addChip(int value) {
    if (!controls_.chips)
        return;
    stopBlinking();
    // money_ > value - 1 means at least the chip's value for whole amounts, though with cents 9.5
    // admits a 10 chip. The bet is then cut to the money: money 12, bet 5 and a 10 chip give a bet
    // of 12.
    if (money_ > value - 1) {
        setBet(std::min(bet_ + value, money_));
    } else {
        alert("You have not enough money!!", kAlertTitle);
    }
}

// An accepted amount keeps its text as typed, so "007" stays "007" with a bet of 7. Refused text
// becomes a bet of 0 shown as "0". An amount above the money becomes the money, in its formatted
// form.
void Table::typeBet(std::string_view text) {
    if (!controls_.betBox)
        return;
    const std::optional<double> v = parseAmount(text);
    if (!v) {
        setBet(0);
    } else if (*v > money_) {
        setBet(money_);
    } else {
        bet_ = *v;
        betText_ = std::string(text);
    }
}

void Table::dealRound() {
    if (phase_ != Phase::Betting || !controls_.start)
        return;
    if (bet_ == 0) {
        alert("Please bet first!!", kAlertTitle);
        focusBet();
        return;
    }
    // The bet and the money are compared rounded to whole numbers. A bet of 500.4 against 500
    // passes; 500.6 does not, since 501 > 500.
    if (roundHalfEven(bet_) > roundHalfEven(money_)) {
        alert("Not enough money!", kProgramTitle);
        setBet(0);
        focusBet();
        return;
    }
    // The stake is taken before any card is drawn, and every settlement below pays back from it.
    money_ -= bet_;
    controls_.betBox = false;
    cards_.newDeal();
    // All values go to 0. The dealer's places from the second on and the player's from the third
    // on are hidden, while their old card numbers stay until redrawn.
    for (int i = 0; i < kPlaces; ++i) {
        dealer_[i].value = 0;
        player_[i].value = 0;
        if (i >= 1)
            dealer_[i].visible = false;
        if (i >= 2)
            player_[i].visible = false;
    }
    controls_.dbl = false;
    controls_.stand = true;
    controls_.chips = false;

    // Cards are dealt in this order: the dealer's first, then the player's two. The dealer's
    // second card is drawn only in dealerStep.
    draw(dealer_[0]);
    dealerTotal_ = dealer_[0].value; // the first card alone: an ace shows 1
    draw(player_[0]);
    draw(player_[1]);
    controls_.start = false;
    controls_.hit = true;
    // Ace and king give 1 + 10 + 10 = 21.
    playerTotal_ = handTotal(values(player_));

    // With an ace up, the second place shows the back (card 0) and the round waits in the
    // Insurance phase. This branch skips finishDeal; answerInsurance runs it instead.
    if (dealer_[0].value == 1) {
        // The dealer's second card lies face down while the player is asked.
        controls_.hit = false;
        controls_.stand = false;
        dealer_[1].visible = true;
        dealer_[1].card = 0;
        phase_ = Phase::Insurance;
        return;
    }
    finishDeal();
}

void Table::answerInsurance(bool yes) {
    if (phase_ != Phase::Insurance)
        return;
    if (yes) {
        // Insurance costs half the bet: 10 for a bet of 20. With less money than that, the offer
        // counts as declined.
        const double half = bet_ / 2;
        if (half > money_) {
            alert("You have not enough money!!", kAlertTitle);
            insYes_ = false;
        } else {
            money_ -= half;
            insYes_ = true;
        }
    } else {
        insYes_ = false;
    }
    controls_.hit = true;
    controls_.stand = true;
    finishDeal();
}

void Table::finishDeal() {
    // Any ace with any ten-value card is a blackjack and is paid at once. The dealer's hand is not
    // looked at, and the round never reaches the dealer.
    const int a = player_[0].value;
    const int b = player_[1].value;
    if ((a == 1 && b == 10) || (a == 10 && b == 1)) {
        payBlackjack();
        return;
    }
    phase_ = Phase::Player;
    // Doubling is offered only on a two-card total of exactly 11, such as 5 and 6.
    if (playerTotal_ == 11)
        controls_.dbl = true;
}

void Table::playerHit() {
    if (phase_ != Phase::Player || !controls_.hit)
        return;
    // Hits fill the places from the third on; once all five are shown, Hit does nothing.
    auto free = std::find_if(player_.begin() + 2, player_.end(), [](const Place& p) { return !p.visible; });
    if (free == player_.end())
        return;
    play(Sound::Whoosh);
    free->visible = true;
    draw(*free);
    controls_.dbl = false;
    playerTotal_ = handTotal(values(player_));
    // A bust ends the round at once: the stake taken at the deal is lost, the dealer draws
    // nothing, and the controls go back to betting.
    if (playerTotal_ > 21) {
        loseRound();
        controls_.stand = false;
        controls_.hit = false;
        controls_.start = true;
        phase_ = Phase::Betting;
    }
}

void Table::playerDouble() {
    if (phase_ != Phase::Player || !controls_.dbl)
        return;
    // The second stake; the doubled bet may stand above the money left, it is not cut.
    if (bet_ > money_) {
        alert("You have not enough money!!", kAlertTitle);
    } else {
        // The second stake needs the bet again in money: a bet of 20 with 30 left leaves 10 and a
        // bet of 40. Exactly one card follows, then the dealer's turn.
        money_ -= bet_;
        setBet(2 * bet_);
        player_[2].visible = true;
        draw(player_[2]);
        // The plain sum: on a two-card 11 a third ace can only count 1.
        const Values v = values(player_);
        playerTotal_ = std::accumulate(v.begin(), v.end(), 0);
        beginDealerTurn();
    }
    controls_.dbl = false;
}

void Table::playerStand() {
    if (phase_ != Phase::Player || !controls_.stand)
        return;
    beginDealerTurn();
}

void Table::beginDealerTurn() {
    // All four play controls go off; from here only dealerStep moves the round on.
    controls_.dbl = false;
    controls_.hit = false;
    controls_.start = false;
    controls_.stand = false;
    phase_ = Phase::Dealer;
    if (dealerTotal_ >= 17)
        settleRound();
}

void Table::dealerStep() {
    if (phase_ != Phase::Dealer)
        return;
    if (dealerTotal_ < 17) {
        // The face-down second card first, then the free places; with all seven in use the last is drawn again.
        Place* place = &dealer_[6];
        // dealer_[1].card is 0 only when the ace branch showed the back; a hidden dealer_[1] still
        // holds last round's card number.
        if (!dealer_[1].visible || dealer_[1].card == 0) {
            place = &dealer_[1];
        } else if (auto free =
                       std::find_if(dealer_.begin() + 2, dealer_.end(), [](const Place& p) { return !p.visible; });
                   free != dealer_.end()) {
            place = &*free;
        }
        play(Sound::Whoosh);
        place->visible = true;
        draw(*place);
        // A 10 followed by an ace gives 21, so the check below settles the round.
        dealerTotal_ = handTotal(values(dealer_));
    }
    if (dealerTotal_ >= 17)
        settleRound();
}

void Table::settleRound() {
    // The phase goes back to Betting before any payment, so a further dealerStep does nothing.
    phase_ = Phase::Betting;
    // payInsurance zeroes the bet. The push, loss or win that follows then moves no money and only
    // sets the sound, result text and controls.
    if (insYes_ && dealer_[0].value == 1 && dealer_[1].value == 10)
        payInsurance();
    // The player cannot be above 21 here: a bust ends the round in playerHit, and a double's plain
    // sum reaches at most 21. Player 18 loses against 20 but wins against 22, since the dealer is
    // above 21; 20 against 18 wins.
    if (playerTotal_ == dealerTotal_)
        pushRound();
    else if (playerTotal_ < dealerTotal_ && dealerTotal_ <= 21)
        loseRound();
    else
        winRound();
    setBet(0);
    controls_.chips = true;
}

void Table::payBlackjack() {
    play(Sound::Clap);
    showResult("It's BlackJack!");
    // 2.5 times the bet comes back: 50 for a bet of 20, which is the 20 staked at the deal plus
    // 30.
    money_ += 2.5 * bet_;
    controls_.chips = true;
    controls_.hit = false;
    controls_.stand = false;
    controls_.start = true;
    controls_.betBox = true;
    setBet(0);
    focusBet();
    phase_ = Phase::Betting;
}

void Table::payInsurance() {
    showResult("You loss!");
    // 1.5 times the bet: with a bet of 20, the 10 paid for insurance comes back along with 20
    // more.
    money_ += 1.5 * bet_;
    setBet(0);
    controls_.betBox = true;
    focusBet();
    controls_.start = true;
}

void Table::pushRound() {
    play(Sound::Snore);
    showResult("It's a draw!");
    // The stake comes back, so the money ends where it stood before the deal.
    money_ += bet_;
    controls_.hit = false;
    controls_.stand = false;
    controls_.start = true;
    controls_.betBox = true;
    setBet(0);
    focusBet();
}

void Table::loseRound() {
    // No money moves; the stake was already taken at the deal.
    play(Sound::Hung);
    showResult("You loss!");
    controls_.betBox = true;
    setBet(0);
    focusBet();
    controls_.chips = true;
    controls_.start = true;
}

void Table::winRound() {
    play(dealerTotal_ > 21 ? Sound::Explode : Sound::Haha);
    showResult("You have won!");
    // Twice the bet: the stake and as much again.
    money_ += 2 * bet_;
    controls_.betBox = true;
    focusBet();
    setBet(0);
    controls_.chips = true;
    controls_.start = true;
}

} // namespace blackjack
