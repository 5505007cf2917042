// SPDX-License-Identifier: GPL-3.0-or-later
#include "games/box_puzzle/tools/box_solver.h"

#include "games/box_puzzle/box_puzzle_replay.h"

#include <algorithm>
#include <cstring>
#include <iomanip>
#include <sstream>

namespace box_puzzle {

// Joins the names of the set bits with single spaces, bit n naming kNames[n]; for example,
// features 0b101 give "drop carry", and no bits at all give "-" so a table column is never blank.
std::string featureNames(unsigned features) {
    static constexpr const char* kNames[] = {"drop", "climb", "carry", "set-down", "roll", "teleport", "grating"};
    std::string out;
    for (unsigned bit = 0; bit < std::size(kNames); ++bit) {
        if (features & (1u << bit)) {
            out += out.empty() ? "" : " ";
            out += kNames[bit];
        }
    }
    return out.empty() ? "-" : out;
}

// ---- The compact board ----

QuickBoard::QuickBoard(const Game& game) {
    const Board& b = game.board();
    // Copies one ring of border cells around the field as well (rows -1 to kRows+1, columns 0 to
    // kColumns+1), so that neighbour look-ups such as i + kStride or i - 2 * kStride from a field
    // cell stay inside the compact array.
    for (int row = -1; row <= kRows + 1; ++row) {
        for (int col = 0; col <= kColumns + 1; ++col) {
            set(at(col, row), b.tile(col, row));
        }
    }
    // Cell 0 stands for "no man"; manStands then refuses every key.
    man_ = b.man.exists() ? at(b.man.col, b.man.row) : 0;
    carrying_ = game.carrying();
    // Teleports are recorded only as a pair; with just one, teleport1_ stays as constructed and
    // teleport() treats it as absent.
    if (b.teleport1.exists() && b.teleport2.exists()) {
        teleport1_ = at(b.teleport1.col, b.teleport1.row);
        teleport2_ = at(b.teleport2.col, b.teleport2.row);
    }
    // With no exit, -1 can never equal man_, which always holds a cell index, so exitTest never
    // fires.
    exit_ = b.exit.exists() ? at(b.exit.col, b.exit.row) : -1;
}

// Compares only the field itself, the man's cell and the carrying flag; his facing is covered
// because it is stored in his tile.
bool QuickBoard::sameAs(const Game& game) const {
    const Board& b = game.board();
    for (int row = 1; row <= kRows; ++row) {
        for (int col = 1; col <= kColumns; ++col) {
            if (tile(at(col, row)) != b.tile(col, row)) {
                return false;
            }
        }
    }
    return man_ == at(b.man.col, b.man.row) && carrying_ == game.carrying();
}

bool QuickBoard::manStands() const {
    const int t = tile(man_);
    return man_ != 0 && (t == kManLeft || t == kManRight);
}

// Lets the object of `kind` at i fall one row at a time while the cell below is free. Only a
// falling man moves man_ and counts as the drop feature; crates and balls fall silently.
void QuickBoard::drop(int kind, int i) {
    const bool man = kind == kManLeft || kind == kManRight;
    while (isFree(i + kStride)) {
        set(i, kEmpty);
        i += kStride;
        set(i, kind);
        if (man) {
            man_ = i;
            result_.features |= kFeatureDrop;
        }
    }
}

void QuickBoard::dropAll() {
    // Scans from the bottom row up, so an object falls before the one resting on it is looked at,
    // and the upper one can follow it into the cell it left.
    for (int row = kRows; row >= 1; --row) {
        for (int col = 1; col <= kColumns; ++col) {
            const int i = at(col, row);
            const int t = tile(i);
            if (t == kCrate || t == kBall) {
                drop(t, i);
            }
        }
    }
}

void QuickBoard::fallMan() {
    // Uses the man's own tile as the kind, so he keeps his facing while falling.
    drop(tile(man_), man_);
}

// Called with the cell the man has just left: a grating under that cell gives way once he steps
// off it.
void QuickBoard::grating(int i) {
    if (tile(i + kStride) == kGrating) {
        set(i + kStride, kEmpty);
        result_.features |= kFeatureGrating;
    }
}

// Swaps the man to the other teleport of the pair and overwrites whatever stands on the
// destination cell. Returns false when there is no pair or he is on neither teleport.
bool QuickBoard::teleport() {
    if (teleport1_ < 0) {
        return false;
    }
    int dest;
    if (man_ == teleport1_) {
        dest = teleport2_;
    } else if (man_ == teleport2_) {
        dest = teleport1_;
    } else {
        return false;
    }
    const int man = tile(man_);
    set(man_, kEmpty);
    set(dest, man);
    man_ = dest;
    result_.features |= kFeatureTeleport;
    return true;
}

bool QuickBoard::exitTest() {
    if (man_ != exit_) {
        return false;
    }
    result_.reachedExit = true;
    return true;
}

// The ball moves sideways one cell at a time and, after each such step, falls as far as it can
// before rolling on, so it can roll over a ledge and carry on along the floor below.
void QuickBoard::rollBall(int i, int dir) {
    while (isFree(i + dir)) {
        set(i, kEmpty);
        i += dir;
        set(i, kBall);
        result_.features |= kFeatureRoll;
        while (isFree(i + kStride)) {
            set(i, kEmpty);
            i += kStride;
            set(i, kBall);
        }
    }
    // Lets anything that rested on the ball's starting cell, or on cells it passed, fall after it;
    // the man himself stays where he was.
    dropAll();
}

// A key in a new direction only turns the man; the next one moves him. A ball directly in front of
// a man already facing it is rolled instead of being walked into.
void QuickBoard::walk(int dir) {
    const int me = tile(man_);
    const int face = dir > 0 ? kManRight : kManLeft;
    if (me == face && tile(man_ + dir) == kBall) {
        rollBall(man_ + dir, dir);
        return;
    }
    if (me != face) {
        set(man_, face);
        return;
    }
    if (!isFree(man_ + dir)) {
        return;
    }
    const int from = man_;
    set(from, kEmpty);
    man_ = from + dir;
    set(man_, face);
    grating(from);
    // Arriving on a teleport ends the step there, with no exit test and no fall at the
    // destination.
    if (teleport()) {
        return;
    }
    // The exit is tested before the fall so that walking onto the exit counts even when there is
    // nothing under it, and again after the fall for an exit he lands on.
    if (exitTest()) {
        return;
    }
    fallMan();
    exitTest();
}

// Moves two cells at once: the man and the crate above him at from - kStride. Like walk, a first
// key in a new direction only turns him.
void QuickBoard::walkCarrying(int dir) {
    const int face = dir > 0 ? kManRight : kManLeft;
    if (tile(man_) != face) {
        set(man_, face);
        return;
    }
    const int from = man_;
    if (!isFree(from + dir)) {
        return;
    }
    // Both the cell in front and the one above it must be free for him to walk on with the crate.
    if (isFree(from + dir - kStride)) {
        // On with the crate on his head.
        set(from + dir, face);
        set(from, kEmpty);
        set(from + dir - kStride, kCrate);
        set(from - kStride, kEmpty);
        man_ = from + dir;
        grating(from);
        if (exitTest()) {
            return;
        }
        // Falls with the crate: each round the crate moves into the man's cell and the man goes
        // one row down, so the pair stays stacked.
        while (isFree(man_ + kStride)) {
            set(man_ - kStride, kEmpty);
            set(man_, kCrate);
            set(man_ + kStride, face);
            man_ += kStride;
            result_.features |= kFeatureDrop;
        }
        exitTest();
        return;
    }
    // The crate hits what is above the cell in front and drops behind him.
    set(from + dir, face);
    set(from, kEmpty);
    man_ = from + dir;
    // The crate falls from above his old cell down through that cell, which was just emptied, and
    // on as far as it can.
    drop(kCrate, from - kStride);
    carrying_ = false;
    result_.features |= kFeatureSetDown;
    teleport();
    if (exitTest()) {
        return;
    }
    fallMan();
    exitTest();
}

// Climbs one step diagonally: the cells above the man and above the front must be free and the
// front itself must be solid; otherwise the key does nothing.
void QuickBoard::climb() {
    const int dir = manDir();
    const int from = man_;
    if (!isFree(from - kStride) || !isFree(from + dir - kStride) || isFree(from + dir)) {
        return;
    }
    const int me = tile(from);
    set(from, kEmpty);
    man_ = from + dir - kStride;
    set(man_, me);
    result_.features |= kFeatureClimb;
    // The order matters: a grating under the cell he left collapses, a teleport at the landing
    // cell moves him, and only then come the exit test and the fall.
    grating(from);
    teleport();
    if (exitTest()) {
        return;
    }
    fallMan();
}

void QuickBoard::climbCarrying() {
    const int dir = manDir();
    const int from = man_;
    // The crate on his head needs two free rows over both the man and the cell in front, and the
    // front must be solid to stand on. He lands on top of that solid cell, so no fall follows.
    if (!isFree(from + dir - kStride) || !isFree(from + dir - 2 * kStride) || !isFree(from - 2 * kStride) ||
        isFree(from + dir)) {
        return;
    }
    const int me = tile(from);
    set(from, kEmpty);
    set(from - kStride, kEmpty);
    set(from - 2 * kStride, kEmpty);
    man_ = from + dir - kStride;
    set(man_, me);
    set(man_ - kStride, kCrate);
    result_.features |= kFeatureClimb;
    grating(from);
    exitTest();
}

void QuickBoard::pickUp() {
    const int dir = manDir();
    const int from = man_;
    // A crate in front is lifted onto his head only when the cell above him and the cell above the
    // crate are both free.
    if (!isFree(from - kStride) || !isFree(from + dir - kStride) || tile(from + dir) != kCrate) {
        return;
    }
    set(from + dir, kEmpty);
    set(from - kStride, kCrate);
    carrying_ = true;
    result_.features |= kFeatureCarry;
}

// The crate leaves his head for the cell above the front. If the front cell is free it goes there
// and falls; otherwise it rests on top of whatever fills the front.
void QuickBoard::putDown() {
    const int dir = manDir();
    const int from = man_;
    if (!isFree(from + dir - kStride)) {
        return;
    }
    set(from - kStride, kEmpty);
    carrying_ = false;
    result_.features |= kFeatureSetDown;
    if (isFree(from + dir)) {
        set(from + dir, kCrate);
        drop(kCrate, from + dir);
    } else {
        set(from + dir - kStride, kCrate);
    }
}

// Clears the result on each call so that features and reachedExit describe this one key only. Down
// means set down while carrying and pick up otherwise.
QuickBoard::Result QuickBoard::press(Key key) {
    result_ = Result{};
    if (!manStands()) {
        return result_;
    }
    switch (key) {
    case Key::Left:
        carrying_ ? walkCarrying(-1) : walk(-1);
        break;
    case Key::Right:
        carrying_ ? walkCarrying(1) : walk(1);
        break;
    case Key::Up:
        carrying_ ? climbCarrying() : climb();
        break;
    case Key::Down:
        carrying_ ? putDown() : pickUp();
        break;
    }
    return result_;
}

// ---- Positions as short rows of words ----

// A position is the man (his cell, facing and carrying in one word), the cells of the crates and of the balls in
// increasing order (a slot of a crate or ball that a teleport crushed holds kGone), and one bit for each grating
// still standing. Walls and every other tile never change, so they stay in the template board.
class PositionCodec {
public:
    // Marks an unused crate or ball slot; 0xFFFF lies outside the ten bits that a cell index may
    // take in the man's word.
    static constexpr std::uint16_t kGone = 0xFFFF;

    // Every cell that holds empty, a crate, a ball, a grating or the starting man is cleared in
    // the template and listed in cells_ in increasing index order. Crates and balls can only ever
    // move through such cells, so scanning cells_ finds them all.
    explicit PositionCodec(const QuickBoard& start) : template_(start) {
        for (int i = 0; i < QuickBoard::kCells; ++i) {
            const int t = start.tile(i);
            const bool movable = t == kEmpty || t == kCrate || t == kBall || t == kGrating || i == start.man_;
            if (!movable) {
                continue;
            }
            template_.set(i, kEmpty);
            cells_.push_back(static_cast<std::uint16_t>(i));
            crates_ += t == kCrate;
            balls_ += t == kBall;
            if (t == kGrating) {
                gratings_.push_back(static_cast<std::uint16_t>(i));
            }
        }
        // One word for the man, one per crate and per ball, and one bit per grating rounded up to
        // whole words; for example, 2 crates, 1 ball and 17 gratings give 1 + 2 + 1 + 2 = 6 words.
        words_ = 1 + crates_ + balls_ + (gratings_.size() + 15) / 16;
    }

    std::size_t words() const { return words_; }

    void encode(const QuickBoard& b, std::uint16_t* out) const {
        std::uint16_t* crate = out + 1;
        std::uint16_t* ball = out + 1 + crates_;
        // Crates are written in increasing cell order, so two positions that differ only in which
        // crate is which get the same key.
        for (std::uint16_t i : cells_) {
            const int t = b.tile(i);
            if (t == kCrate) {
                *crate++ = i;
            } else if (t == kBall) {
                *ball++ = i;
            }
        }
        // Slots left over after the scan, for objects a teleport overwrote, are filled with kGone
        // so that the key stays the same length and compares equal.
        std::fill(crate, out + 1 + crates_, kGone);
        std::fill(ball, out + 1 + crates_ + balls_, kGone);
        std::uint16_t* bits = out + 1 + crates_ + balls_;
        std::fill(bits, out + words_, 0);
        for (std::size_t g = 0; g < gratings_.size(); ++g) {
            if (b.tile(gratings_[g]) == kGrating) {
                bits[g / 16] = static_cast<std::uint16_t>(bits[g / 16] | (1u << (g % 16)));
            }
        }
        const int facing = b.tile(b.man_) == kManRight ? 1 : 0;
        // The man's cell takes bits 0 to 9, his facing bit 10 and carrying bit 11; for example,
        // cell 300, facing right and carrying gives 300 + 1024 + 2048 = 3372.
        out[0] = static_cast<std::uint16_t>(b.man_ | facing << 10 | (b.carrying_ ? 1 : 0) << 11);
    }

    // Starts from the template, which keeps the walls and the other fixed tiles as well as the
    // teleport and exit cells, and then puts back only what the key records.
    void decode(const std::uint16_t* in, QuickBoard& b) const {
        b = template_;
        for (std::size_t k = 0; k < crates_ + balls_; ++k) {
            if (in[1 + k] != kGone) {
                b.set(in[1 + k], k < crates_ ? kCrate : kBall);
            }
        }
        const std::uint16_t* bits = in + 1 + crates_ + balls_;
        for (std::size_t g = 0; g < gratings_.size(); ++g) {
            if (bits[g / 16] & (1u << (g % 16))) {
                b.set(gratings_[g], kGrating);
            }
        }
        b.man_ = in[0] & 0x3FF;
        b.carrying_ = (in[0] >> 11) & 1;
        b.set(b.man_, (in[0] >> 10) & 1 ? kManRight : kManLeft);
    }

private:
    // The start board with all movable cells emptied; decode copies it whole before filling in a
    // position.
    QuickBoard template_;
    std::vector<std::uint16_t> cells_;
    std::vector<std::uint16_t> gratings_;
    std::size_t crates_ = 0;
    std::size_t balls_ = 0;
    std::size_t words_ = 1;
};

namespace {

// The positions found so far: their words one after another in one array (in the order they were found, which is
// the breadth-first queue), and an open-addressing table of their numbers for the look-up.
class PositionStore {
public:
    // The table starts with 65536 slots and only ever doubles, so its size stays a power of two
    // and `& mask` picks a slot.
    explicit PositionStore(std::size_t words) : words_(words) { table_.assign(1u << 16, 0); }

    std::size_t size() const { return parents_.size(); }
    const std::uint16_t* at(std::size_t n) const { return &store_[n * words_]; }
    std::uint32_t parent(std::size_t n) const { return parents_[n]; }
    char step(std::size_t n) const { return steps_[n]; }

    // Adds the position unless it is known; true when it was new.
    bool add(const std::uint16_t* key, std::uint32_t parent, char step) {
        // Keeps the table at most half full, so the linear probing below always meets an empty
        // slot.
        if ((parents_.size() + 1) * 2 > table_.size()) {
            grow();
        }
        const std::uint64_t h = hash(key);
        const std::size_t mask = table_.size() - 1;
        for (std::size_t slot = h & mask;; slot = (slot + 1) & mask) {
            const std::uint64_t entry = table_[slot];
            if (entry == 0) {
                store_.insert(store_.end(), key, key + words_);
                parents_.push_back(parent);
                steps_.push_back(step);
                // The high half holds the hash's top 32 bits for a quick reject, and the low half
                // holds the position number plus one, so that 0 still means an empty slot.
                table_[slot] = (h >> 32) << 32 | parents_.size();
                return true;
            }
            // A full key comparison follows only when the stored top hash bits agree.
            if ((entry >> 32) == (h >> 32) &&
                std::memcmp(at((entry & 0xFFFFFFFFu) - 1), key, words_ * sizeof(std::uint16_t)) == 0) {
                return false;
            }
        }
    }

private:
    // Mixes each word in with a multiply and an xor-shift, so positions that differ in a single
    // crate cell spread across the table.
    std::uint64_t hash(const std::uint16_t* key) const {
        std::uint64_t h = 0x9E3779B97F4A7C15ull;
        for (std::size_t w = 0; w < words_; ++w) {
            h = (h ^ key[w]) * 0xFF51AFD7ED558CCDull;
            h ^= h >> 29;
        }
        return h;
    }

    // The swap leaves the new, zeroed table in table_ and the old one in `old`. Each entry is
    // placed again from a hash recomputed from its stored key, because the entry keeps only the
    // top half of the hash.
    void grow() {
        std::vector<std::uint64_t> old(table_.size() * 2, 0);
        old.swap(table_);
        const std::size_t mask = table_.size() - 1;
        for (std::uint64_t entry : old) {
            if (entry == 0) {
                continue;
            }
            const std::uint64_t h = hash(at((entry & 0xFFFFFFFFu) - 1));
            std::size_t slot = h & mask;
            while (table_[slot] != 0) {
                slot = (slot + 1) & mask;
            }
            table_[slot] = entry;
        }
    }

    std::size_t words_;
    std::vector<std::uint16_t> store_;
    std::vector<std::uint32_t> parents_;
    std::vector<char> steps_;
    std::vector<std::uint64_t> table_;
};

} // namespace

// Breadth-first search over the compact board. Because positions are expanded in the order they
// were found, the first key that reaches the exit ends a shortest solution.
SolveResult solve(const Game& start, std::size_t limit) {
    constexpr Key kKeys[] = {Key::Left, Key::Down, Key::Right, Key::Up};
    // Step characters for the four keys at the same index in kKeys.
    constexpr char kSteps[] = {'1', '2', '3', '5'};
    SolveResult result;
    const QuickBoard first(start);
    const PositionCodec codec(first);
    PositionStore store(codec.words());
    std::vector<std::uint16_t> key(codec.words());
    codec.encode(first, key.data());
    // The start is position 0; its parent and '\0' step are never read, because path building
    // stops at position 0.
    store.add(key.data(), 0, '\0');
    std::vector<bool> manSeen(QuickBoard::kCells, false);
    QuickBoard here = first;
    QuickBoard next = first;
    std::size_t head = 0;
    // Stops when the queue is used up or when the store reaches `limit` positions, whichever comes
    // first.
    for (; head < store.size() && store.size() < limit; ++head) {
        codec.decode(store.at(head), here);
        for (int k = 0; k < 4; ++k) {
            next = here;
            const QuickBoard::Result moved = next.press(kKeys[k]);
            // The exit is tested on each successor as it is made, so positions at the exit are
            // never stored or expanded.
            if (moved.reachedExit) {
                std::string path(1, kSteps[k]);
                // Walks the parents back to the start and then reverses. For example, if position
                // 2 came from the start by '5' and position 7 from position 2 by '1', an exit by
                // '3' from 7 builds "315", which becomes "513".
                for (std::size_t n = head; n != 0; n = store.parent(n)) {
                    path += store.step(n);
                }
                std::reverse(path.begin(), path.end());
                result.steps = path;
                result.positions = store.size();
                // Features come from replaying just the found path, so they name only what the
                // solution uses and not everything the search tried.
                result.features = replay(start, path).features;
                return result;
            }
            // Marks the man's cell after every key, including keys that changed nothing; it is
            // read only when no solution is found.
            manSeen[static_cast<std::size_t>(next.man())] = true;
            codec.encode(next, key.data());
            store.add(key.data(), static_cast<std::uint32_t>(head), kSteps[k]);
        }
    }
    // True only when every reachable position was expanded; false means the limit stopped the
    // search.
    result.exhausted = head == store.size();
    result.positions = store.size();
    for (int row = 1; row <= kRows; ++row) {
        for (int col = 1; col <= kColumns; ++col) {
            if (manSeen[static_cast<std::size_t>(QuickBoard::at(col, row))]) {
                result.manCells.push_back(Cell{col, row});
            }
        }
    }
    return result;
}

Replayed replay(const Game& start, std::string_view steps) {
    Replayed out;
    Game game = start;
    game.setRecordFrames(false);
    // Reaching the exit must not load anything: the check only needs to know that it was reached.
    game.setLevelFile({});
    // The QuickBoard runs alongside the engine only to collect features; whether the exit was
    // reached is taken from the engine.
    QuickBoard quick(start);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const auto key = stepKey(steps[i]);
        if (!key) {
            continue;
        }
        out.features |= quick.press(*key).features;
        if (game.press(*key).reachedExit) {
            out.reachesExit = true;
            // The replay stops at the first exit, so a solution with keys left over reaches the
            // exit but not at its end.
            out.reachesExitAtEnd = i + 1 == steps.size();
            return out;
        }
    }
    return out;
}

// Gathers the stored solution's keys line by line, reading at most kStepsPerLine characters of
// each line and skipping characters that stepKey rejects. A '0' ends the solution, and a level
// without a block gives an empty string.
std::string solutionSteps(std::string_view fileText, int level) {
    std::string steps;
    const auto lines = findSolution(fileText, level);
    if (!lines) {
        return steps;
    }
    for (const std::string& line : *lines) {
        for (std::size_t at = 0; at < line.size() && at < static_cast<std::size_t>(kStepsPerLine); ++at) {
            if (line[at] == '0') {
                return steps;
            }
            if (stepKey(line[at])) {
                steps += line[at];
            }
        }
    }
    return steps;
}

// Counts the keys in runs of four or more equal Left ('1') or Right ('3') keys; for example,
// "1111351133333" counts 4 + 5 = 9.
std::size_t walkingKeys(std::string_view steps) {
    std::size_t walking = 0;
    for (std::size_t at = 0; at < steps.size();) {
        std::size_t end = at + 1;
        while (end < steps.size() && steps[end] == steps[at]) {
            ++end;
        }
        if ((steps[at] == '1' || steps[at] == '3') && end - at >= 4) {
            walking += end - at;
        }
        at = end;
    }
    return walking;
}

// Maps level letters to the features their elements need: 'B' carry, 'O' roll, 'T' teleport and
// '.' grating.
unsigned requiredFeatures(const std::vector<std::string>& rows) {
    unsigned required = 0;
    for (const std::string& row : rows) {
        for (char ch : row) {
            required |= ch == 'B'   ? kFeatureCarry
                        : ch == 'O' ? kFeatureRoll
                        : ch == 'T' ? kFeatureTeleport
                        : ch == '.' ? kFeatureGrating
                                    : 0u;
        }
    }
    return required;
}

// A teleport counts only as a pair here, matching the way QuickBoard treats a lone teleport.
unsigned requiredFeatures(const Board& board) {
    unsigned required = board.teleport1.exists() && board.teleport2.exists() ? kFeatureTeleport : 0u;
    for (int row = 1; row <= kRows; ++row) {
        for (int col = 1; col <= kColumns; ++col) {
            const int t = board.tile(col, row);
            required |= t == kCrate ? kFeatureCarry : t == kBall ? kFeatureRoll : t == kGrating ? kFeatureGrating : 0u;
        }
    }
    return required;
}

namespace {

// The bands of five levels after the five that bring in the elements: 0 for levels 1 to 5, then 1 to 4.
int band(int level) {
    // Levels 6 to 10 give (5..9) / 5 = 1, levels 11 to 15 give 2, 16 to 20 give 3 and 21 to 25
    // give 4.
    return level <= 5 ? 0 : (level - 1) / 5;
}

} // namespace

std::size_t minimumMoves(int level) {
    constexpr std::size_t kMoves[] = {0, 30, 30, 60, 100};
    return kMoves[band(level)];
}

std::size_t minimumPositions(int level) {
    constexpr std::size_t kPositions[] = {0, 1'000, 3'000, 10'000, 30'000};
    return kPositions[band(level)];
}

bool mayWalkMostly(int level) {
    return band(level) == 0;
}

// For each full group of five rows from index 5 on, takes the median positions of the five rows
// before it, sorted middle, and flags every row of the group at or below it. A trailing group of
// fewer than five is not checked.
void checkBands(std::vector<LevelReport>& rows) {
    for (std::size_t first = 5; first + 5 <= rows.size(); first += 5) {
        std::vector<std::size_t> before;
        for (std::size_t i = first - 5; i < first; ++i) {
            before.push_back(rows[i].positions);
        }
        std::sort(before.begin(), before.end());
        // For example, 100, 400, 250, 900 and 50 sort to 50, 100, 250, 400, 900, giving a median
        // of 250.
        const std::size_t median = before[2];
        for (std::size_t i = first; i < first + 5; ++i) {
            if (rows[i].positions <= median) {
                rows[i].missed.push_back("positions not above the median of levels " + std::to_string(first - 4) +
                                         " to " + std::to_string(first) + " (" + std::to_string(median) + ")");
            }
        }
    }
}

std::vector<LevelReport> reportLevels(std::string_view fileText, std::size_t limit) {
    std::vector<LevelReport> rows;
    std::vector<std::string> earlier;
    for (int level = 1; level <= kLastLevel; ++level) {
        LevelReport row;
        row.level = level;
        Game game;
        game.setLevel(level);
        if (game.loadLevelFromText(fileText).load != LoadStatus::Loaded) {
            row.missed.push_back("no level block");
            rows.push_back(row);
            // Keeps `earlier` one entry per level, so that index before - 1 below still finds the
            // right level.
            earlier.emplace_back();
            continue;
        }
        const SolveResult found = solve(game, limit);
        row.positions = found.positions;
        if (found.steps) {
            row.shortest = found.steps->size();
            row.features = found.features;
        } else {
            row.missed.push_back(found.exhausted ? "no solution" : "search limit");
        }
        const std::string stored = solutionSteps(fileText, level);
        row.stored = stored.size();
        row.walking = walkingKeys(stored);
        const Replayed replayed = replay(game, stored);
        // A stored solution must finish exactly at the exit. The length comparison runs only when
        // the search found a shortest solution to compare with.
        if (!replayed.reachesExitAtEnd) {
            row.missed.push_back("stored solution fails");
        } else if (row.shortest != 0 && row.stored != row.shortest) {
            row.missed.push_back("stored solution not a shortest one");
        }
        // Features are judged on the stored solution, not on the search's.
        if (const unsigned unused = requiredFeatures(game.board()) & ~replayed.features) {
            row.missed.push_back("stored solution leaves out: " + featureNames(unused));
        }
        if (row.shortest != 0 && row.shortest < minimumMoves(level)) {
            row.missed.push_back("shorter than " + std::to_string(minimumMoves(level)));
        }
        if (row.positions < minimumPositions(level)) {
            row.missed.push_back("fewer positions than " + std::to_string(minimumPositions(level)));
        }
        // For example, 11 walking keys out of 20 stored keys fail, since 22 > 20, while 10 pass.
        if (!mayWalkMostly(level) && row.walking * 2 > row.stored) {
            row.missed.push_back("more than half walking");
        }
        // Any earlier stored solution that reaches this level's exit at any point counts, and only
        // the first such level is noted.
        for (int before = 1; before < level; ++before) {
            if (!earlier[static_cast<std::size_t>(before - 1)].empty() &&
                replay(game, earlier[static_cast<std::size_t>(before - 1)]).reachesExit) {
                row.solvedByEarlier = before;
                row.missed.push_back("solved by level " + std::to_string(before));
                break;
            }
        }
        earlier.push_back(stored);
        rows.push_back(row);
    }
    // The median check needs every row's positions, so it runs once all levels are in.
    checkBands(rows);
    return rows;
}

std::string reportTable(const std::vector<LevelReport>& rows) {
    std::ostringstream out;
    out << "The box puzzle's levels as the breadth-first search measures them (box_levels report).\n"
           "shortest: moves of the shortest solution; stored: moves of the solution in the level file;\n"
           "positions: positions explored to find the shortest one, the thought the level asks for;\n"
           "walking: keys of the stored solution in runs of four or more of the same walking key.\n"
           "Targets: the stored solution is a shortest one, finishes its level and uses every element of it;\n"
           "no stored solution of an earlier level finishes the level. Levels 6 to 10 need 30 moves and\n"
           "1000 positions, 11 to 15 need 30 and 3000, 16 to 20 need 60 and 10000, 21 to 25 need 100 and\n"
           "30000; the easiest level of each of these bands explores more positions than the median of\n"
           "the five levels before it; at most half of each of their stored solutions is walking.\n\n";
    out << std::left << std::setw(7) << "level" << std::setw(10) << "shortest" << std::setw(8) << "stored"
        << std::setw(11) << "positions" << std::setw(10) << "walking" << std::setw(49)
        << "features of the shortest solution"
        << "targets\n";
    for (const LevelReport& row : rows) {
        std::string targets;
        for (const std::string& m : row.missed) {
            targets += (targets.empty() ? "" : ", ") + m;
        }
        // Rounds half up: 5 walking keys out of 12 give (500 + 6) / 12 = 42 %. An empty stored
        // solution shows 0 % instead of dividing by zero.
        const std::size_t percent = row.stored == 0 ? 0 : (row.walking * 100 + row.stored / 2) / row.stored;
        out << std::left << std::setw(7) << row.level << std::setw(10) << row.shortest << std::setw(8) << row.stored
            << std::setw(11) << row.positions << std::setw(10) << (std::to_string(percent) + " %") << std::setw(49)
            << featureNames(row.features) << (targets.empty() ? "met" : "MISSED: " + targets) << "\n";
    }
    return out.str();
}

} // namespace box_puzzle
