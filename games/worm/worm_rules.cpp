// SPDX-License-Identifier: GPL-3.0-or-later
#include "worm_rules.h"

#include <algorithm>
#include <cmath>

namespace worm {

int timerInterval(int level) {
    switch (level) {
    case 1:
        return 150;
    case 3:
        return 80;
    case 4:
        return 65;
    case 5:
        return 40;
    case 6:
        return 25;
    case 7:
        return 10;
    default:
        return 120;
    }
}

Point boardOrigin(int boardWidth, int boardHeight, int fieldWidth, int fieldHeight) {
    // nearbyint rounds halves to even under the default rounding mode.
    const auto centre = [](int board, int field) {
        return static_cast<int>(std::nearbyint((board - kCellSize * static_cast<double>(field)) / 2.0));
    };
    return {centre(boardWidth, fieldWidth), centre(boardHeight, fieldHeight)};
}

int WormGame::cell(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return kEmpty;
    return field_[static_cast<size_t>(x) * static_cast<size_t>(height_) + static_cast<size_t>(y)];
}

void WormGame::setCell(Point p, int v) {
    field_[static_cast<size_t>(p.x) * static_cast<size_t>(height_) + static_cast<size_t>(p.y)] = v;
}

void WormGame::WormNewGame(const GameSettings& s, platform::Random& rng) {
    // Sizes outside the game's ranges would leave no room for the start position: they are held to them.
    width_ = std::clamp(s.width, kMinFieldWidth, kMaxFieldSize);
    height_ = std::clamp(s.height, kMinFieldHeight, kMaxFieldSize);
    WormLevel_ = s.level >= kMinLevel && s.level <= kMaxLevel ? s.level : kDefaultLevel;
    WormScore_ = 0;
    ++gamesBegun_;
    WormState_ = kRunning;
    WormLastKey_ = vk::Right;
    field_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), kEmpty);
    WormDirection_ = kRight;
    const int bottom = height_ - 1;
    head_ = {kStartLength - 1, bottom};
    setCell(head_, kWormCell);
    body_.clear();
    for (int x = kStartLength - 2; x >= 0; --x) {
        body_.push_back({x, bottom});
        setCell({x, bottom}, kWormCell);
    }
    food_ = WormPlaceFood(rng);
    if (food_)
        setCell(*food_, kFood);
    timerEnabled_ = true;
    ++revision_;
}

std::optional<Point> WormGame::WormPlaceFood(platform::Random& rng) const {
    bool anyEmpty = false;
    for (int v : field_)
        if (v == kEmpty) {
            anyEmpty = true;
            break;
        }
    if (!anyEmpty)
        return std::nullopt;
    // Random cells until an empty one comes up, as the classic game picks them.
    for (;;) {
        const int x = static_cast<int>(std::floor(rng.next() * width_));
        const int y = static_cast<int>(std::floor(rng.next() * height_));
        if (cell(x, y) == kEmpty)
            return Point{x, y};
    }
}

bool WormGame::WormStep(platform::Random& rng) {
    switch (WormLastKey_) {
    case vk::Up:
        if (WormDirection_ != kDown)
            WormDirection_ = kUp;
        break;
    case vk::Down:
        if (WormDirection_ != kUp)
            WormDirection_ = kDown;
        break;
    case vk::Left:
        if (WormDirection_ != kRight)
            WormDirection_ = kLeft;
        break;
    case vk::Right:
        if (WormDirection_ != kLeft)
            WormDirection_ = kRight;
        break;
    default:
        break;
    }

    Point next = head_;
    bool atWall = false;
    switch (WormDirection_) {
    case kRight:
        atWall = head_.x >= width_ - 1;
        ++next.x;
        break;
    case kDown:
        atWall = head_.y >= height_ - 1;
        ++next.y;
        break;
    case kLeft:
        atWall = head_.x <= 0;
        --next.x;
        break;
    default:
        atWall = head_.y <= 0;
        --next.y;
        break;
    }
    // The tail's present cell counts as the worm: moving into it is a crash.
    if (atWall || cell(next.x, next.y) == kWormCell) {
        WormState_ = kCrashed;
        return false;
    }
    const bool eats = cell(next.x, next.y) == kFood;

    // Each body entry takes the cell of the one before it: the old head's cell becomes entry 0 and the tail's cell
    // is left (`carried`).
    const Point carried = body_.empty() ? head_ : body_.back();
    if (!body_.empty()) {
        body_.pop_back();
        body_.push_front(head_);
    }
    setCell(carried, kEmpty);
    head_ = next;
    setCell(head_, kWormCell);

    if (eats) {
        // The worm grows by keeping its old tail cell.
        body_.push_back(carried);
        setCell(carried, kWormCell);
        WormScore_ += WormLevel_;
        food_ = WormPlaceFood(rng);
        if (food_)
            setCell(*food_, kFood);
        else
            WormState_ = kCrashed; // the worm fills the field: nowhere left to go, the game ends
    }
    ++revision_;
    return eats;
}

TickResult WormGame::tick(platform::Random& rng) {
    // Only the game timer ticks a game: after a game over (or before the first) a tick does nothing, whatever
    // state the P and C keys left.
    if (!timerEnabled_)
        return TickResult::Nothing;
    TickResult result = TickResult::Nothing;
    if (WormState_ == kRunning)
        result = WormStep(rng) ? TickResult::Ate : (WormState_ == kRunning ? TickResult::Moved : TickResult::Nothing);
    if (WormState_ == kCrashed) {
        // `WormGameOver`: the timer stops and the game is idle; the window hands the score over.
        timerEnabled_ = false;
        WormState_ = kIdle;
        return TickResult::GameOver;
    }
    return result;
}

WindowCommand WormGame::windowKey(int key) {
    switch (key) {
    case vk::Space:
        if (WormState_ == kRunning)
            WormState_ = kPaused;
        else if (WormState_ == kPaused)
            WormState_ = kRunning;
        return WindowCommand::None;
    case vk::F1:
        return WindowCommand::None;
    case vk::F2:
        return WindowCommand::NewGame;
    case vk::F3:
        return WindowCommand::Option;
    case vk::F4:
        return WindowCommand::HiScore;
    default:
        if (WormState_ == kRunning)
            WormLastKey_ = key;
        return WindowCommand::None;
    }
}

bool WormGame::takesKey(int key) const {
    switch (key) {
    case vk::Space:
        return WormState_ == kRunning || WormState_ == kPaused;
    case vk::F1:
    case vk::F2:
    case vk::F3:
    case vk::F4:
        return false;
    default:
        return WormState_ == kRunning;
    }
}

void WormGame::boardKey(int key) {
    if (key == vk::P)
        WormState_ = kPaused;
    else if (key == vk::C)
        WormState_ = kRunning;
}

} // namespace worm
