// SPDX-License-Identifier: GPL-3.0-or-later
#include "games/box_puzzle/box_puzzle_rules.h"

#include "platform/atomic_file.h"

#include <algorithm>

namespace box_puzzle {

// Any cell outside columns 1..20 and rows 1..15 reads as kNothing, which isFree counts as
// occupied. Walks, rolls and falls therefore stop at the board's edge without checking bounds
// themselves, and a piece on row 15 never falls.
std::int16_t Board::tile(int col, int row) const {
    if (!inside(col, row)) {
        return kNothing;
    }
    return tiles_[col][row];
}

// Outside the board this gives '\0', the same as a board cell no level has set, so a caller cannot
// tell the two apart.
char Board::letter(int col, int row) const {
    if (!inside(col, row)) {
        return '\0';
    }
    return letters_[col][row];
}

// Writes outside the board are silently ignored. For example, climbCarrying on row 2 touches row 0
// and nothing happens there.
void Board::set(int col, int row, std::int16_t tile, char letter) {
    if (!inside(col, row)) {
        return;
    }
    tiles_[col][row] = tile;
    letters_[col][row] = letter;
}

void Board::setTile(int col, int row, std::int16_t tile) {
    if (inside(col, row)) {
        tiles_[col][row] = tile;
    }
}

// Teleport and exit codes get letters here, although their board cells hold kEmpty. kNothing and
// every unknown code give '\0'.
char letterOf(int tile) {
    switch (tile) {
    case kEmpty:
        return ' ';
    case kCrate:
        return 'B';
    case kBall:
        return 'O';
    case kWall:
        return '=';
    case kWall2:
        return '#';
    case kTeleport1:
        return 'T';
    case kTeleport2:
        return 't';
    case kManLeft:
        return 'j';
    case kManRight:
        return 'J';
    case kExit:
        return 'X';
    case kGrating:
        return '.';
    default:
        return '\0';
    }
}

std::string levelHeader(int level) {
    return "level" + std::to_string(level);
}
// A header is "level" followed by an optional minus and at least one digit, with nothing after it.
// "level-3" and "level12" count, while "level" and "level7a" do not. Lines are compared after
// splitLines has dropped the CR.
bool holdsALevel(std::string_view fileText) {
    const auto isHeader = [](std::string_view line) {
        if (line.substr(0, 5) != "level")
            return false;
        std::string_view number = line.substr(5);
        if (!number.empty() && number.front() == '-')
            number.remove_prefix(1);
        return !number.empty() &&
               std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    const std::vector<std::string_view> lines = splitLines(fileText);
    return std::any_of(lines.begin(), lines.end(), isHeader);
}
// Row 15 never hangs, because row 16 reads as kNothing. Only crates and balls count; a man with a
// free cell below him does not.
bool somethingHangs(const Board& board) {
    for (int row = 1; row <= kRows; ++row)
        for (int col = 1; col <= kColumns; ++col)
            if ((board.tile(col, row) == kCrate || board.tile(col, row) == kBall) && board.isFree(col, row + 1))
                return true;
    return false;
}

// letterOf gives the man's letter, so cell {7,12} with kManRight becomes "man 7 12 J".
std::string manLineText(const ManLine& man) {
    return "man " + std::to_string(man.cell.col) + " " + std::to_string(man.cell.row) + " " + letterOf(man.tile);
}

bool looksLikeManLine(std::string_view line) {
    return line.substr(0, 4) == "man ";
}

namespace {

// The rest of a man or mark line: column and row (one or two digits, each followed by one blank) and one of
// `letters`, on a cell of the board.
std::optional<std::pair<Cell, char>> cellAndLetter(std::string_view rest, std::string_view letters) {
    // Up to three digits are taken, so that a three-digit number such as kNowhere's 100 is seen
    // and refused. Each number must be followed by exactly one blank, and a number at the very end
    // of the text is refused. With "7 12 J", the first call reads 7, the second reads 12, and "J"
    // is left.
    const auto number = [&rest](int& value) {
        std::size_t digits = 0;
        value = 0;
        while (digits < rest.size() && digits < 3 && rest[digits] >= '0' && rest[digits] <= '9')
            value = value * 10 + (rest[digits++] - '0');
        if (digits == 0 || digits > 2 || digits >= rest.size() || rest[digits] != ' ')
            return false;
        rest.remove_prefix(digits + 1);
        return true;
    };
    Cell cell;
    // After both numbers exactly one character must remain, and it must be one of `letters`. "7 12
    // JJ" and "7 12" both fail.
    if (!number(cell.col) || !number(cell.row) || rest.size() != 1 || letters.find(rest[0]) == std::string_view::npos)
        return std::nullopt;
    // Zero parses as a number, but it is refused here together with anything beyond column 20 or
    // row 15.
    if (cell.col < 1 || cell.col > kColumns || cell.row < 1 || cell.row > kRows)
        return std::nullopt;
    return std::pair{cell, rest[0]};
}

} // namespace

std::optional<ManLine> parseManLine(std::string_view line) {
    if (!looksLikeManLine(line))
        return std::nullopt;
    const auto read = cellAndLetter(line.substr(4), "jJ");
    if (!read)
        return std::nullopt;
    // Only 'j' or 'J' can reach this point, so any letter other than 'j' means the man faces
    // right.
    return ManLine{read->first, read->second == 'j' ? kManLeft : kManRight};
}

std::string markLineText(const MarkLine& mark) {
    return "mark " + std::to_string(mark.cell.col) + " " + std::to_string(mark.cell.row) + " " + mark.letter;
}

bool looksLikeMarkLine(std::string_view line) {
    return line.substr(0, 5) == "mark ";
}

std::optional<MarkLine> parseMarkLine(std::string_view line) {
    if (!looksLikeMarkLine(line))
        return std::nullopt;
    // Mark lines accept only the teleport and exit letters. The letter is kept as it is, and
    // loadText decides which marker it sets.
    const auto read = cellAndLetter(line.substr(5), "TtX");
    if (!read)
        return std::nullopt;
    return MarkLine{read->first, read->second};
}

std::string movesMarker(int level) {
    return "moves" + std::to_string(level);
}

// The views point into `text`, which must outlive them. A final newline adds no empty line, but
// empty lines in between are kept: "a\r\n\nb\n" gives "a", "", "b".
std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        start = next;
    }
    return lines;
}

// One action on the game: records the frames and works out whether anything changed.
class Action {
public:
    // b_ is the game's own board, so every step changes it at once. before_ is a copy taken before
    // the action, used by finish to tell whether anything changed.
    explicit Action(Game& game) : g_(game), b_(game.board_), before_(game.board_) {
        carryingBefore_ = game.carrying_;
        levelBefore_ = game.level_;
    }

    // The final board is appended unless it is already the last frame. With recording on, the last
    // frame of a changed outcome is therefore the current board; with recording off, it is the
    // only frame. out_ is moved out, so finish is called once per Action.
    Outcome finish() {
        out_.changed = out_.changed || !(b_ == before_) || g_.carrying_ != carryingBefore_ || g_.level_ != levelBefore_;
        if (out_.changed && (out_.frames.empty() || !(out_.frames.back() == b_))) {
            out_.frames.push_back(b_);
        }
        return std::move(out_);
    }

    // A point where the original animation shows the board.
    void pump() {
        if (g_.recordFrames_) {
            out_.frames.push_back(b_);
        }
    }

    static int facingTile(int dir) { return dir > 0 ? kManRight : kManLeft; }
    static char facingLetter(int dir) { return dir > 0 ? 'J' : 'j'; }
    // Every move first checks this. With no man, or with his cell holding another tile, the move
    // does nothing.
    bool manStands() const {
        const std::int16_t t = b_.tile(b_.man.col, b_.man.row);
        return b_.man.exists() && (t == kManLeft || t == kManRight);
    }
    int manDir() const { return b_.tile(b_.man.col, b_.man.row) == kManRight ? 1 : -1; }

    // Empty-handed walks and turns keep a teleport's letter on the cells they write.
    static char keepLetter(char old, char wanted) { return (old == 'T' || old == 't') ? old : wanted; }

    // The piece moves one cell at a time, with one frame per cell. Each cell it leaves becomes
    // empty with a blank letter. For a man, b_.man follows him row by row, so later steps see his
    // final cell.
    void drop(int kind, int col, int row) {
        while (b_.isFree(col, row + 1)) {
            b_.set(col, row, kEmpty, ' ');
            ++row;
            if (kind == kManLeft || kind == kManRight) {
                b_.man.row = row;
            }
            b_.set(col, row, static_cast<std::int16_t>(kind), letterOf(kind));
            pump();
        }
    }

    // Rows are handled from the bottom up. Take a crate on row 5 above a crate on row 6, with row
    // 7 free: the lower crate falls first, and the upper one then follows it down. Going from the
    // top, the upper crate would have stopped on the lower one and been left in mid-air.
    void dropAll() {
        for (int row = kRows; row >= 1; --row) {
            for (int col = 1; col <= kColumns; ++col) {
                const std::int16_t t = b_.tile(col, row);
                if (t == kCrate || t == kBall) {
                    drop(t, col, row);
                }
            }
        }
    }

    void fallMan() { drop(b_.tile(b_.man.col, b_.man.row), b_.man.col, b_.man.row); }

    // The grating below a cell the man has just left vanishes.
    void grating(int col, int row) {
        if (b_.tile(col, row + 1) == kGrating) {
            b_.set(col, row + 1, kEmpty, ' ');
        }
    }

    // Sends the man from one teleport to the other. A lone teleport is an ordinary cell.
    bool teleport() {
        if (!b_.teleport1.exists() || !b_.teleport2.exists()) {
            return false;
        }
        Cell dest;
        if (b_.man == b_.teleport1) {
            dest = b_.teleport2;
        } else if (b_.man == b_.teleport2) {
            dest = b_.teleport1;
        } else {
            return false;
        }
        const std::int16_t man = b_.tile(b_.man.col, b_.man.row);
        b_.setTile(b_.man.col, b_.man.row, kEmpty);
        b_.setTile(dest.col, dest.row, man);
        b_.man = dest;
        return true;
    }

    bool onExit() const { return b_.exit.exists() && b_.man == b_.exit; }

    // Loads the next level when the man is on the exit; true when he was.
    bool exitTest() {
        if (!onExit()) {
            return false;
        }
        out_.reachedExit = true;
        // The next level comes from the level set also when this level was a saved position: a position file
        // holds its own level only.
        load(g_.levelSet_, g_.level_ + 1);
        return true;
    }

    // A file that cannot be read changes nothing, not even the level number or the file asked for, so the
    // board and its level still belong together and Restart Level tries the same level again.
    void load(const std::filesystem::path& file, int level) { load(file, level, file); }

    // The paths and the level are set before loadText, because loadText looks for the header of
    // g_.level_. On failure the function returns before touching anything.
    void load(const std::filesystem::path& file, int level, const std::filesystem::path& levelSet) {
        std::string text;
        // A file without a single level block is no level file (an empty or damaged one): it is refused like one
        // that cannot be read, rather than taken for the end of a level set.
        if (!platform::readWholeFile(file, text, platform::FileKind::Level) || !holdsALevel(text)) {
            out_.load = LoadStatus::FileError;
            out_.message = std::string(kUnableToLoad) + file.filename().string();
            return;
        }
        g_.levelFile_ = file;
        g_.levelSet_ = levelSet;
        g_.level_ = level;
        loadText(text);
    }

    // The teleports and exit are cleared first, so a NoBlock result leaves the board without them.
    // The first line equal to the header wins.
    void loadText(std::string_view text) {
        b_.teleport1 = Cell{};
        b_.teleport2 = Cell{};
        b_.exit = Cell{};
        const std::vector<std::string_view> lines = splitLines(text);
        const std::string header = levelHeader(g_.level_);
        std::size_t at = 0;
        while (at < lines.size() && lines[at] != header) {
            ++at;
        }
        if (at == lines.size()) {
            // The board stays, without teleports and exit; it is still settled and the carrying ends, as after
            // every load.
            out_.load = LoadStatus::NoBlock;
            out_.message = std::string(kAllLevelsPassed);
            out_.changed = true;
            dropAll();
            g_.carrying_ = false;
            return;
        }
        // Only characters the line holds are applied. Cells past the end of a short row, or under
        // a character applyLetter does not know, keep what the board held before the load.
        for (int row = 1; row <= kRows && at + row < lines.size(); ++row) {
            const std::string_view line = lines[at + row];
            for (int col = 1; col <= kColumns && col <= static_cast<int>(line.size()); ++col) {
                applyLetter(line[col - 1], col, row);
            }
        }
        // A man standing on a teleport, a teleport or exit under a crate or ball, and the carrying are written after
        // the rows. The man stands there before anything settles, so a crate on his head stays there.
        bool carrying = false;
        bool hanging = false;
        // The extra lines are read in any order and mixed together. Reading stops at the first
        // line that is none of them, such as the next block's header. A man line is applied only
        // on a free cell, which includes a teleport cell because that cell holds kEmpty.
        for (std::size_t after = at + kRows + 1; after < lines.size(); ++after) {
            if (lines[after] == kCarryingLine) {
                carrying = true;
            } else if (lines[after] == kHangingLine) {
                hanging = true;
            } else if (const std::optional<ManLine> man = parseManLine(lines[after])) {
                if (b_.isFree(man->cell.col, man->cell.row)) {
                    b_.setTile(man->cell.col, man->cell.row, man->tile);
                    b_.man = man->cell;
                }
            } else if (const std::optional<MarkLine> mark = parseMarkLine(lines[after])) {
                (mark->letter == 'T' ? b_.teleport1 : mark->letter == 't' ? b_.teleport2 : b_.exit) = mark->cell;
            } else {
                break;
            }
        }
        out_.load = LoadStatus::Loaded;
        out_.changed = true;
        // A position saved with pieces in mid-air plays on with them there.
        if (!hanging)
            dropAll();
        // Carrying needs the crate on the man's head: a carrying line on its own lifts nothing.
        g_.carrying_ = carrying && manStands() && b_.tile(b_.man.col, b_.man.row - 1) == kCrate;
    }

    // Teleport and exit cells become kEmpty but keep their letter, which is how walk's keepLetter
    // later finds them. If a block has two man letters, the last one read becomes b_.man.
    void applyLetter(char ch, int col, int row) {
        switch (ch) {
        case ' ':
            b_.set(col, row, kEmpty, ch);
            break;
        case 'B':
            b_.set(col, row, kCrate, ch);
            break;
        case 'O':
            b_.set(col, row, kBall, ch);
            break;
        case '=':
            b_.set(col, row, kWall, ch);
            break;
        case '#':
            b_.set(col, row, kWall2, ch);
            break;
        case '.':
            b_.set(col, row, kGrating, ch);
            break;
        case 'j':
        case 'J':
            b_.set(col, row, ch == 'j' ? kManLeft : kManRight, ch);
            b_.man = Cell{col, row};
            break;
        case 'T':
            b_.set(col, row, kEmpty, ch);
            b_.teleport1 = Cell{col, row};
            break;
        case 't':
            b_.set(col, row, kEmpty, ch);
            b_.teleport2 = Cell{col, row};
            break;
        case 'X':
            b_.set(col, row, kEmpty, ch);
            b_.exit = Cell{col, row};
            break;
        default:
            break;
        }
    }

    // The ball moves one cell sideways, falls straight down with one frame per row, and then goes
    // on rolling from the new row in the same direction. It stops when the cell beside it is not
    // free. dropAll at the end lets fall whatever rested on the ball along its path.
    void rollBall(int col, int row, int dir) {
        while (b_.isFree(col + dir, row)) {
            b_.set(col, row, kEmpty, ' ');
            col += dir;
            b_.set(col, row, kBall, 'O');
            while (b_.isFree(col, row + 1)) {
                b_.set(col, row, kEmpty, ' ');
                ++row;
                b_.set(col, row, kBall, 'O');
                pump();
            }
            pump();
        }
        dropAll();
    }

    // The order of steps matters. A press against the facing direction only turns the man, while a
    // press toward a ball he faces rolls the ball and leaves him in place. The grating goes before
    // the teleport test, and a hop ends the move without a fall. A fall can still end on the exit,
    // so exitTest runs after fallMan.
    void walk(int dir) {
        if (!manStands()) {
            return;
        }
        const int c = b_.man.col;
        const int r = b_.man.row;
        const std::int16_t me = b_.tile(c, r);
        const int face = facingTile(dir);
        if (me == face && b_.tile(c + dir, r) == kBall) {
            rollBall(c + dir, r, dir);
            return;
        }
        if (me != face) {
            b_.set(c, r, static_cast<std::int16_t>(face), keepLetter(b_.letter(c, r), facingLetter(dir)));
            return;
        }
        if (!b_.isFree(c + dir, r)) {
            return;
        }
        b_.set(c, r, kEmpty, keepLetter(b_.letter(c, r), ' '));
        b_.man.col = c + dir;
        b_.set(c + dir, r, static_cast<std::int16_t>(face), keepLetter(b_.letter(c + dir, r), facingLetter(dir)));
        grating(c, r);
        if (teleport()) {
            return;
        }
        if (onExit()) {
            // Only a step to the right onto the last level's exit finishes the game here. Any
            // other arrival onto that exit goes through exitTest and loads level 26.
            if (dir > 0 && g_.level_ == kLastLevel) {
                // The last level's exit: the man stays on it and the level stays.
                out_.reachedExit = true;
                out_.message = std::string(kAllLevelsPassed);
                return;
            }
            exitTest();
            return;
        }
        fallMan();
        exitTest();
    }

    // Unlike walk, turning here writes the man's letter even over a teleport letter, and no
    // teleport is taken while he carries the crate with him.
    void walkCarrying(int dir) {
        if (!manStands()) {
            return;
        }
        const int c = b_.man.col;
        const int r = b_.man.row;
        const std::int16_t me = b_.tile(c, r);
        const std::int16_t face = static_cast<std::int16_t>(facingTile(dir));
        const char faceLetter = facingLetter(dir);
        if (me != face) {
            b_.set(c, r, face, faceLetter);
            return;
        }
        if (!b_.isFree(c + dir, r)) {
            return;
        }
        if (b_.isFree(c + dir, r - 1)) {
            // Walk on with the crate on his head.
            b_.set(c + dir, r, face, faceLetter);
            b_.set(c, r, kEmpty, ' ');
            b_.set(c + dir, r - 1, kCrate, 'B');
            b_.set(c, r - 1, kEmpty, ' ');
            b_.man.col = c + dir;
            grating(c, r);
            if (exitTest()) {
                return;
            }
            // He falls with the crate all at once.
            while (b_.isFree(b_.man.col, b_.man.row + 1)) {
                const int mc = b_.man.col;
                const int mr = b_.man.row;
                b_.set(mc, mr - 1, kEmpty, ' ');
                b_.set(mc, mr, kCrate, 'B');
                b_.set(mc, mr + 1, face, faceLetter);
                b_.man.row = mr + 1;
            }
            exitTest();
            return;
        }
        // The crate hits what is above the cell in front: he walks on and the crate drops behind him.
        b_.set(c + dir, r, face, faceLetter);
        b_.set(c, r, kEmpty, ' ');
        b_.man.col = c + dir;
        drop(kCrate, c, r - 1);
        g_.carrying_ = false;
        teleport();
        if (exitTest()) {
            return;
        }
        fallMan();
        exitTest();
    }

    // The man needs free cells above himself and diagonally above in front, and something solid in
    // front to step onto. The first four writes leave his old cell and the cell above it empty,
    // and put him on (c+dir, r-1). He then falls only if nothing holds that cell, which the check
    // on (c+dir, r) rules out.
    void climb() {
        if (!manStands()) {
            return;
        }
        const int dir = manDir();
        const int c = b_.man.col;
        const int r = b_.man.row;
        if (!b_.isFree(c, r - 1) || !b_.isFree(c + dir, r - 1) || b_.isFree(c + dir, r)) {
            return;
        }
        const std::int16_t me = b_.tile(c, r);
        const char meLetter = letterOf(me);
        b_.set(c, r - 1, me, meLetter);
        b_.set(c, r, kEmpty, ' ');
        b_.set(c + dir, r - 1, me, meLetter);
        b_.set(c, r - 1, kEmpty, ' ');
        b_.man = Cell{c + dir, r - 1};
        grating(c, r);
        teleport();
        if (exitTest()) {
            return;
        }
        fallMan();
    }

    // Besides the free cells, the front cell must be solid: the man lands on (c+dir, r-1) standing
    // on it, with the crate above him. No fall can follow, so only the exit test runs.
    void climbCarrying() {
        if (!manStands()) {
            return;
        }
        const int dir = manDir();
        const int c = b_.man.col;
        const int r = b_.man.row;
        if (!b_.isFree(c + dir, r - 1) || !b_.isFree(c + dir, r - 2) || !b_.isFree(c, r - 2) || b_.isFree(c + dir, r)) {
            return;
        }
        const std::int16_t me = b_.tile(c, r);
        b_.set(c, r, kEmpty, ' ');
        b_.set(c, r - 1, kEmpty, ' ');
        b_.set(c, r - 2, kEmpty, ' ');
        b_.set(c + dir, r - 1, me, letterOf(me));
        b_.set(c + dir, r - 2, kCrate, 'B');
        b_.man = Cell{c + dir, r - 1};
        grating(c, r);
        // Carried along, the crate never teleports; the exit finishes the level as every other carrying move does.
        exitTest();
    }

    // The crate must stand directly in front of the man on his row, with nothing on top of it and
    // nothing above his head. It moves onto his head, and pieces stacked elsewhere are not
    // settled.
    void pickUp() {
        if (!manStands()) {
            return;
        }
        const int dir = manDir();
        const int c = b_.man.col;
        const int r = b_.man.row;
        if (!b_.isFree(c, r - 1) || !b_.isFree(c + dir, r - 1) || b_.tile(c + dir, r) != kCrate) {
            return;
        }
        b_.set(c + dir, r, kEmpty, ' ');
        b_.set(c, r - 1, kCrate, 'B');
        g_.carrying_ = true;
    }

    // Only the cell above the front cell must be free. If the front cell is free too, the crate
    // goes there and falls on. Otherwise it rests on whatever stands in front.
    void putDown() {
        if (!manStands()) {
            return;
        }
        const int dir = manDir();
        const int c = b_.man.col;
        const int r = b_.man.row;
        if (!b_.isFree(c + dir, r - 1)) {
            return;
        }
        b_.set(c, r - 1, kEmpty, ' ');
        g_.carrying_ = false;
        if (b_.isFree(c + dir, r)) {
            b_.set(c + dir, r, kCrate, 'B');
            drop(kCrate, c + dir, r);
        } else {
            b_.set(c + dir, r - 1, kCrate, 'B');
        }
    }

private:
    Game& g_;
    Board& b_;
    Board before_;
    bool carryingBefore_ = false;
    int levelBefore_ = 0;
    Outcome out_;
};

// levelSet_ is passed along so that a reopened position still leads on to the next level of its
// own set.
Outcome Game::loadLevel() {
    // An opened position read again stays a position of its level set.
    Action a(*this);
    a.load(levelFile_, level_, levelSet_);
    return a.finish();
}

Outcome Game::load(const std::filesystem::path& file, int level) {
    Action a(*this);
    a.load(file, level);
    return a.finish();
}

Outcome Game::openPosition(const std::filesystem::path& file, int level, const std::filesystem::path& levelSet) {
    Action a(*this);
    a.load(file, level, levelSet);
    return a.finish();
}

Outcome Game::loadLevelFromText(std::string_view fileText) {
    Action a(*this);
    a.loadText(fileText);
    return a.finish();
}

// The carrying state chooses the move, so Down either picks a crate up or puts it down. Any value
// outside the four keys returns an empty outcome.
Outcome Game::press(Key key) {
    switch (key) {
    case Key::Left:
        return carrying_ ? moveLeftCarrying() : moveLeft();
    case Key::Right:
        return carrying_ ? moveRightCarrying() : moveRight();
    case Key::Up:
        return carrying_ ? climbCarrying() : climb();
    case Key::Down:
        return carrying_ ? putDown() : pickUp();
    }
    return {};
}

Outcome Game::moveLeft() {
    Action a(*this);
    a.walk(-1);
    return a.finish();
}

Outcome Game::moveRight() {
    Action a(*this);
    a.walk(1);
    return a.finish();
}

Outcome Game::moveLeftCarrying() {
    Action a(*this);
    a.walkCarrying(-1);
    return a.finish();
}

Outcome Game::moveRightCarrying() {
    Action a(*this);
    a.walkCarrying(1);
    return a.finish();
}

Outcome Game::climb() {
    Action a(*this);
    a.climb();
    return a.finish();
}

Outcome Game::climbCarrying() {
    Action a(*this);
    a.climbCarrying();
    return a.finish();
}

Outcome Game::pickUp() {
    Action a(*this);
    a.pickUp();
    return a.finish();
}

Outcome Game::putDown() {
    Action a(*this);
    a.putDown();
    return a.finish();
}

// This settles a board the editor has changed and reports the falls as frames, with changed set
// only when something moved.
Outcome Game::dropAll() {
    Action a(*this);
    a.dropAll();
    return a.finish();
}

} // namespace box_puzzle
