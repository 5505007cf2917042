// SPDX-License-Identifier: GPL-3.0-or-later
#include "frm_solitaire_main.h"

#include "solitaire_art.h"
#include "solitaire_score_table.h"

#include "shell/access/board_cursor.h"
#include "shell/access/board_reader.h"
#include "shell/access/keyboard_focus.h"
#include "shell/access/reader_factory.h"
#include "shell/access/reader_notice.h"
#include "shell/option_choice.h"
#include "shell/picture_button.h"

#include "platform/atomic_file.h"
#include "platform/program_folder.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"
#include "platform/wave_player.h"

#include <QAccessible>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace solitaire {

namespace {

constexpr const char* kSettingsApp = "OrvoSol";
constexpr int kStatusHeight = 17;
constexpr int kPanelWidth = 220;
// Shown where no background picture could be tiled.
const QColor kPlainTable(20, 90, 45);
// The dotted outline of a stack held where it lay.
const QColor kHeldOutline(200, 200, 200);

QFont windowFont() {
    QFont f("Liberation Sans");
    f.setPixelSize(11);
    f.setBold(true);
    return f;
}

std::string imageFile(const std::string& name) {
    return "\\background\\solitaire\\" + name;
}

bool isFile(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}

QString userName() {
    QString name = qEnvironmentVariable("USER");
    if (name.trimmed().isEmpty())
        name = qEnvironmentVariable("LOGNAME");
    return name;
}

// The settings as the last load of the window left them: they last for the program's run, so a stored value
// that does not convert keeps what the previous load had.
Settings& lastSettings() {
    static Settings settings;
    return settings;
}

QString cardName(const SolitaireCard& card) {
    static const char* const values[] = {"Ace",   "Two",  "Three", "Four", "Five",  "Six", "Seven",
                                         "Eight", "Nine", "Ten",   "Jack", "Queen", "King"};
    static const char* const suits[] = {"Clubs", "Spades", "Hearts", "Diamonds"};
    if (card.value < 1 || card.value > 13 || card.suit > 3)
        return "Card";
    return QString("%1 of %2").arg(values[card.value - 1], suits[card.suit]);
}

// "1 card", "3 cards".
QString cards(int n) {
    return QString("%1 card%2").arg(n).arg(n == 1 ? "" : "s");
}

QString programTitle() {
    const QString name = QApplication::applicationName();
    return name.isEmpty() ? QStringLiteral("Quorrel") : name;
}

// The window as a reader meets it: its own controls first, then the table's places, each a button named by what
// lies there, each place's interface kept by its kind, pile and card. Its description says which cards are held
// between two presses.
class TableAccessible : public shell::BoardAccessible {
public:
    using Place = frmSolitaireMain::Place;

    explicit TableAccessible(frmSolitaireMain* window) : shell::BoardAccessible(window) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Description)
            if (const QString held = table()->heldText(); !held.isEmpty())
                return held;
        return shell::BoardAccessible::text(t);
    }

protected:
    std::vector<PlaceKey> placeKeys() const override {
        std::vector<PlaceKey> keys;
        for (const Place& p : table()->readerPlaces())
            keys.push_back({static_cast<int>(p.kind), p.pile, p.card});
        return keys;
    }
    shell::BoardPlace makePlace(const PlaceKey& key) const override {
        const Place p{static_cast<Place::Kind>(key[0]), key[1], key[2]};
        frmSolitaireMain* window = table();
        return shell::BoardPlace{[window, p] { return window->placeText(p); },
                                 [window, p]() -> std::optional<QRect> { return window->placeRect(p); },
                                 {},
                                 [window, p] { window->pressPlace(p); }};
    }

private:
    frmSolitaireMain* table() const { return static_cast<frmSolitaireMain*>(widget()); }
};

} // namespace

// The lifted stack: a widget of its own, kept above the button panel, the "Card Number" box and the status bar, so
// a card dragged over them passes over them.
class frmSolitaireMain::DragLayer : public QWidget {
public:
    explicit DragLayer(frmSolitaireMain* table) : QWidget(table), table_(table) {
        setObjectName("dragLayer");
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const Table& t = table_->table_;
        for (std::size_t i = 0; i < t.dragCards.size(); ++i) {
            const QPixmap pm =
                art::cardPicture(t.deck[t.dragCards[i]], table_->settings_.front, table_->settings_.back);
            if (!pm.isNull())
                p.drawPixmap(0, kFanStep * static_cast<int>(i), pm);
        }
        // Held where it lay, by a key or a reader's press: outlined as a drag outlines a held card.
        if (!table_->carried_) {
            p.setPen(QPen(kHeldOutline, 2, Qt::DotLine));
            p.drawRect(rect().adjusted(1, 1, -1, -1));
        }
    }

private:
    frmSolitaireMain* table_;
};

frmSolitaireSplash::frmSolitaireSplash(frmSolitaireMain* main) {
    setObjectName("frmSolitaireSplash");
    setWindowFlags(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_DeleteOnClose);
    tmrEffect_.setInterval(1);
    tmrEffect_.setSingleShot(true);
    QPointer<frmSolitaireMain> owner(main);
    connect(&tmrEffect_, &QTimer::timeout, this, [owner] {
        if (owner)
            owner->tmrEffect_Timer();
    });
}

frmSolitaireMain::frmSolitaireMain(QWidget* parent)
    : QWidget(parent), random(static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count())),
      tmrUpdateTime_(this), tmrWin_(this) {
    // The table's reader is installed before the first accessible event (the name below): that event makes and
    // keeps an interface for the window, which would otherwise be a plain one without the piles.
    shell::installReader<frmSolitaireMain, TableAccessible>();
    setObjectName("frmSolitaireMain");
    tmrUpdateTime_.setObjectName("tmrUpdateTime");
    tmrWin_.setObjectName("tmrWin");
    setWindowTitle("Solitaire");
    setAccessibleName("Solitaire table");
    // The table is one stop of the Tab key, with a cursor the arrow keys move among its places.
    new shell::BoardCursor(this, shell::readerPlaces(this));
    resize(800, 517); // its design size, 12000 x 7755 twips
    clock = [] { return platform::tickCount(); };
    showScoreTable = scores::scoreTableOver(kScoreTable);
    buildControls();

    // The window's load.
    table_.score = 1000;
    initSolitaire();
    optOne_Click();
}

frmSolitaireMain::~frmSolitaireMain() {
    delete splash_.data();
}

void frmSolitaireMain::buildControls() {
    setFont(windowFont());

    auto* fra = new QGroupBox("Card Number", this);
    fra->setObjectName("fraCardNumber");
    fra->setGeometry(464, 416, 121, 73);
    fra->setAutoFillBackground(true);
    QPalette fp = fra->palette();
    fp.setColor(QPalette::Window, QColor(0, 192, 0));
    fp.setColor(QPalette::WindowText, Qt::black);
    fra->setPalette(fp);
    optOne_ = new QRadioButton("Take one", fra);
    optOne_->setObjectName("optOne");
    optOne_->setGeometry(16, 20, 100, 17);
    optThree_ = new QRadioButton("Take three", fra);
    optThree_->setObjectName("optThree");
    optThree_->setGeometry(16, 40, 100, 17);
    for (QRadioButton* o : {optOne_, optThree_})
        o->setAccessibleName(o->text());
    // Toggled, not clicked: the options react however they are chosen (mouse, key, a reader's toggle action).
    shell::onToggled(optOne_, this, [this](bool on) {
        if (on)
            optOne_Click();
    });
    shell::onToggled(optThree_, this, [this](bool on) {
        if (on)
            optThree_Click();
    });

    auto* panel = new QWidget(this);
    panel->setObjectName("picSolitaireTemp");
    panel->setGeometry(192, 434, 262, 41);
    panel->setAutoFillBackground(true);
    QPalette pp = panel->palette();
    pp.setColor(QPalette::Window, QColor(0, 0, 192));
    panel->setPalette(pp);
    panel->setMouseTracking(true);
    struct ButtonDef {
        shell::PictureButton** button;
        const char* caption;
        const char* name;
        int x;
        void (frmSolitaireMain::*handler)();
    };
    const ButtonDef defs[] = {{&cmdNewGame_, "New Game", "cmdNewGame", 8, &frmSolitaireMain::cmdNewGame_Click},
                              {&cmdUndo_, "Undo", "cmdUndo", 92, &frmSolitaireMain::cmdUndo_Click},
                              {&cmdHiscore_, "HiScore", "cmdHiscore", 176, &frmSolitaireMain::cmdHiscore_Click}};
    for (const ButtonDef& d : defs) {
        auto* b = new shell::PictureButton(d.caption, panel, 5);
        b->setObjectName(d.name);
        b->setAccessibleName(d.caption);
        b->move(d.x, 7);
        b->setResetSurface(panel);
        connect(b, &shell::PictureButton::clicked, this, d.handler);
        *d.button = b;
    }

    status_ = new QWidget(this);
    status_->setObjectName("Status");
    const char* const texts[] = {"Player Name: Player", "Elapsed Time: ", "Current Score: 1000"};
    for (int i = 0; i < 3; ++i) {
        auto* l = new QLabel(texts[i], status_);
        l->setObjectName(QString("Panel%1").arg(i + 1));
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panels_[i] = l;
    }
    status_->setAutoFillBackground(true);

    dragLayer_ = new DragLayer(this);

    // The clock shows whole seconds, so it wakes once at each whole second of the game's time and not between.
    tmrUpdateTime_.setSingleShot(true);
    tmrUpdateTime_.setTimerType(Qt::PreciseTimer);
    connect(&tmrUpdateTime_, &QTimer::timeout, this, &frmSolitaireMain::tmrUpdateTime_Timer);
    tmrWin_.setSingleShot(true);
    connect(&tmrWin_, &QTimer::timeout, this, &frmSolitaireMain::tmrWin_Timer);

    // Undo goes grey once it is used: play goes on at the table, not at the next button (HiScore, which opens the
    // hall of fame).
    shell::playGoesOn(this, {this});
}

void frmSolitaireMain::initSolitaire() {
    // The table keeps the size the window has when it is created; the launcher maximises it afterwards.
    tableWidth_ = width();
    tableHeight_ = height();
    settingsSection_ = QString::fromStdString(solitaire::settingsSection(userName().toStdString()));
    settings_ = lastSettings();
    loadSettings(settings_, [this](const char* key, const char* def) {
        return platform::getSetting(kSettingsApp, settingsSection_, key, def).toStdString();
    });
    loadCardImages();
    lastSettings() = settings_;
    table_.initCards();
    splash_ = new frmSolitaireSplash(this);
    splash_->tmrEffect().start();
    sync();
}

void frmSolitaireMain::loadCardImages() {
    tableImage_ = QImage(tableWidth_, tableHeight_, QImage::Format_ARGB32_Premultiplied);
    tableImage_.fill(kPlainTable);
    soundCount_ = 0;
    while (soundCount_ < 100 && isFile(platform::ProgramFolder::locate(imageFile(soundFileName(soundCount_)))))
        ++soundCount_;
    validateSettings(
        settings_, art::kFrontDesigns, art::kBackDesigns,
        [](int i) { return isFile(platform::ProgramFolder::locate(imageFile(backgroundFileName(i)))); }, soundCount_);
    const std::filesystem::path path =
        platform::ProgramFolder::locate(imageFile(backgroundFileName(settings_.background)));
    if (!isFile(path))
        return; // a missing picture is skipped without a word
    // Read as every file of the program is: only a plain file, and nothing waits on a FIFO or a device in its place.
    std::string bytes;
    const QImage bg = platform::readWholeFile(path, bytes, platform::FileKind::Picture)
                          ? QImage::fromData(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())))
                          : QImage();
    if (bg.isNull()) {
        platform::prompts().message(this, "Error: Unable to load " + QString::fromStdString(path.string()) + "!!!",
                                    platform::kOkOnly, programTitle());
        return;
    }
    const auto [columns, rows] = tileCounts(tableWidth_, tableHeight_, bg.width(), bg.height());
    QPainter p(&tableImage_);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            p.drawImage(c * bg.width(), r * bg.height(), bg);
}

void frmSolitaireMain::composeTable() {
    backBuffer_ = tableImage_;
    QPainter p(&backBuffer_);
    const int front = settings_.front, back = settings_.back;
    auto paint = [&](const SolitaireCard& card, int x, int y) {
        const QPixmap pm = art::cardPicture(card, front, back);
        if (!pm.isNull())
            p.drawPixmap(x, y, pm);
    };
    for (const SolitairePile& pile : table_.tableau)
        for (int k = 0; k < pile.count(); ++k) {
            const SolitaireCard& c = table_.deck[pile.cards[k]];
            paint(c.state == kShowFace ? c : backCard(), pile.x, pile.y + kFanStep * k);
        }
    for (int k = 0; k < 4; ++k) {
        const SolitairePile& g = table_.goal[k];
        if (g.count() > 0)
            paint(table_.deck[g.top()], g.x, g.y);
        else
            p.drawPixmap(g.x, g.y, art::goalPlaceholder(k));
    }
    const SolitairePile& stock = table_.stock;
    for (int i = 1; i <= stock.count() / 10; ++i)
        p.drawPixmap(stock.x + kCardWidth + 3 * (i - 1), stock.y, art::backEdge(back));
    paint(stock.count() > 0 ? backCard() : emptyCard(), stock.x, stock.y);
    const SolitairePile& waste = table_.waste;
    const int w = waste.count();
    if (table_.drawCount == 3) {
        const int first = table_.wasteFirstShown();
        for (int k = first; k <= w; ++k)
            if (k >= 1)
                paint(table_.deck[waste.cards[k - 1]], waste.x + kWasteStep * (k - first), waste.y);
    } else if (w > 0) {
        paint(table_.deck[waste.top()], waste.x, waste.y);
        for (int i = 1; i <= w / 10; ++i)
            p.drawPixmap(waste.x - 3 * i, waste.y, art::frontEdge(front));
    }
    composedRevision_ = table_.revision();
}

void frmSolitaireMain::sync() {
    syncDragLayer();
    cmdUndo_->setEnabled(table_.undoAvailable);
    if (composedRevision_ == table_.revision())
        return;
    composeTable();
    // A reader hears the places that came, went or were renamed, and the window's word on the cards held.
    shell::boardChanged(this);
}

void frmSolitaireMain::tableChanged() {
    composedRevision_ = -1;
    sync();
    update();
}

void frmSolitaireMain::redrawAll() {
    composedRevision_ = -1;
    sync();
    layoutStatus();
    update();
}

void frmSolitaireMain::resizeEvent(QResizeEvent*) {
    layoutStatus();
}

// The status bar lies along the window's bottom; its middle panel takes the table's width less the outer two.
void frmSolitaireMain::layoutStatus() {
    status_->setGeometry(0, height() - kStatusHeight, width(), kStatusHeight);
    const int middle = std::max(0, tableWidth_ - 2 * kPanelWidth);
    panels_[0]->setGeometry(0, 0, kPanelWidth, kStatusHeight);
    panels_[1]->setGeometry(kPanelWidth, 0, middle, kStatusHeight);
    panels_[2]->setGeometry(kPanelWidth + middle, 0, kPanelWidth, kStatusHeight);
}

void frmSolitaireMain::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, backBuffer_);
}

void frmSolitaireMain::syncDragLayer() {
    const int n = static_cast<int>(table_.dragCards.size());
    if (n == 0) {
        dragLayer_->hide();
        return;
    }
    dragLayer_->setGeometry(table_.dragX, table_.dragY, kCardWidth, kCardHeight + kFanStep * (n - 1));
    dragLayer_->raise();
    dragLayer_->show();
    dragLayer_->update();
}

void frmSolitaireMain::refresh(const std::vector<Rect>& rects, bool now) {
    syncDragLayer();
    for (const Rect& r : rects) {
        const QRect q(r.x, r.y, r.w, r.h);
        if (now)
            repaint(q);
        else
            update(q);
    }
}

// The mouse names places by its point: the press the place under it, the release the place the stack it carries
// is let go on.
void frmSolitaireMain::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || e->buttons() != Qt::LeftButton)
        return;
    // The mouse takes over from a key or a reader's press that holds cards: they go back where they lay.
    if (table_.dragging && !carried_)
        returnCards();
    if (table_.dragging)
        return;
    const QPoint at = e->position().toPoint();
    if (const std::optional<Place> place = table_.placeAt(at.x(), at.y()))
        pressPlace(*place, at);
}

void frmSolitaireMain::mouseMoveEvent(QMouseEvent* e) {
    if (e->buttons() != Qt::LeftButton || !table_.dragging || !carried_)
        return;
    const QPoint at = e->position().toPoint();
    refresh(table_.drawDraggedCards(at.x(), at.y()), false);
}

void frmSolitaireMain::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton)
        return;
    QPointer<frmSolitaireMain> self(this);
    checkForWin();
    if (!self || !table_.dragging || !carried_)
        return;
    const QPoint at = e->position().toPoint();
    if (const std::optional<Place> place = table_.dropPlaceAt(at.x() - table_.grabDX, at.y() - table_.grabDY))
        pressPlace(*place, at);
    else
        returnCards();
}

void frmSolitaireMain::pressPlace(const Place& place, std::optional<QPoint> at) {
    // While the win is seen to, the table takes no presses.
    if (inWinCheck_)
        return;
    if (table_.dragging) {
        letGoOn(place, at);
        return;
    }
    if (at)
        table_.press(place, at->x(), at->y());
    else
        table_.press(place);
    carried_ = at.has_value() && table_.dragging;
    sync();
    update();
    // A key's or a reader's press that lifted cards holds them where they lie: a reader is told what is held, which
    // a sighted player sees outlined.
    if (table_.dragging && !carried_)
        shell::tellReader(this, heldText());
}

void frmSolitaireMain::letGoOn(const Place& place, std::optional<QPoint> at) {
    // Where the stack is let go, for the score's long move: the mouse's point, or where it would lie on the place,
    // held as it was taken.
    QPoint point;
    if (at) {
        point = *at;
    } else {
        const auto [x, y] = table_.dropCornerOf(place);
        point = QPoint(x + table_.grabDX, y + table_.grabDY);
    }
    if (!table_.dropOn(place)) {
        returnCards();
        return;
    }
    carried_ = false;
    QPointer<frmSolitaireMain> self(this);
    sync();
    update();
    playMoveSound();
    if (place.kind == Place::Kind::Foundation) {
        checkForWin();
        if (!self)
            return;
    }
    scoreRule(point.x(), point.y());
}

void frmSolitaireMain::returnCards() {
    if (carried_)
        table_.returnDraggedCards([this](const std::vector<Rect>& rects) { refresh(rects, true); });
    else
        table_.returnDraggedCards();
    carried_ = false;
    sync();
    update();
}

// --- the table for a screen reader ---------------------------------------------------------------------------

std::vector<frmSolitaireMain::Place> frmSolitaireMain::readerPlaces() const {
    using Kind = Place::Kind;
    std::vector<Place> places = {{Kind::Stock, 0, 0}, {Kind::Waste, 0, 0}};
    for (int k = 0; k < 4; ++k)
        places.push_back({Kind::Foundation, k, 0});
    for (int i = 0; i < 7; ++i) {
        places.push_back({Kind::Tableau, i, 0});
        const SolitairePile& p = table_.tableau[static_cast<std::size_t>(i)];
        for (int k = 1; k < p.count(); ++k)
            if (table_.deck[p.cards[static_cast<std::size_t>(k - 1)]].state == kShowFace)
                places.push_back({Kind::Tableau, i, k});
    }
    return places;
}

QString frmSolitaireMain::placeText(const Place& place) const {
    const Deck& deck = table_.deck;
    switch (place.kind) {
    case Place::Kind::Stock: {
        const int n = table_.stock.count();
        return n > 0 ? "Stock, " + cards(n) : QString("Stock, empty");
    }
    case Place::Kind::Waste:
        return table_.waste.count() > 0 ? "Waste, " + cardName(deck[table_.waste.top()]) : QString("Waste, empty");
    case Place::Kind::Foundation: {
        static const char* const suits[] = {"Clubs", "Spades", "Hearts", "Diamonds"};
        const SolitairePile& g = table_.goal[static_cast<std::size_t>(std::clamp(place.pile, 0, 3))];
        return QString(suits[std::clamp(place.pile, 0, 3)]) + " foundation, " +
               (g.count() > 0 ? cardName(deck[g.top()]) : QString("empty"));
    }
    case Place::Kind::Tableau:
        break;
    }
    const SolitairePile& p = table_.tableau[static_cast<std::size_t>(std::clamp(place.pile, 0, 6))];
    const QString name = QString("Tableau pile %1").arg(place.pile + 1);
    const int n = p.count();
    if (place.card > 0) {
        // A face-up card under the top card: pressing it lifts it with the cards on it.
        if (place.card >= n || deck[p.cards[static_cast<std::size_t>(place.card - 1)]].state != kShowFace)
            return name;
        return name + ", " + cardName(deck[p.cards[static_cast<std::size_t>(place.card - 1)]]) + " and " +
               cards(n - place.card) + " on it";
    }
    if (n == 0)
        return name + ", empty";
    int faceDown = 0;
    for (std::uint8_t c : p.cards)
        if (deck[c].state != kShowFace)
            ++faceDown;
    const SolitaireCard& top = deck[p.top()];
    QString text = name + ", " + (top.state == kShowFace ? cardName(top) : QString("top card face down"));
    if (faceDown > 0)
        text += QString(", %1 face down").arg(faceDown);
    return text;
}

QRect frmSolitaireMain::placeRect(const Place& place) const {
    const auto [x, y] = table_.cornerOf(place);
    // A tableau card under the top card shows the strip above the next card; every other card (or empty place)
    // shows whole.
    const bool strip = place.kind == Place::Kind::Tableau && place.card > 0 &&
                       place.card < table_.tableau[static_cast<std::size_t>(std::clamp(place.pile, 0, 6))].count();
    return {x, y, kCardWidth, strip ? kFanStep : kCardHeight};
}

QString frmSolitaireMain::heldText() const {
    if (!table_.dragging || table_.dragCards.empty())
        return {};
    const int n = static_cast<int>(table_.dragCards.size());
    QString text = "Holding " + cardName(table_.deck[table_.dragCards.front()]);
    if (n > 1)
        text += " and " + cards(n - 1) + " on it";
    return text;
}

void frmSolitaireMain::playMoveSound() {
    const MoveSound sound = std::exchange(table_.sound, MoveSound::None);
    if (sound == MoveSound::None || settings_.playSounds != 1)
        return;
    const int n = sound == MoveSound::GoalDrop ? settings_.goalMove : settings_.ordinaryMove;
    platform::WavePlayer::instance().play(platform::ProgramFolder::locate(imageFile(soundFileName(n))));
}

void frmSolitaireMain::scoreRule(int x, int y) {
    if (table_.applyScoreRule(x, y, random)) {
        sync();
        setScoreText();
    }
}

void frmSolitaireMain::setScoreText() {
    panels_[2]->setText(QString::fromStdString(scoreText(table_.score)));
}

void frmSolitaireMain::checkForWin() {
    if (inWinCheck_)
        return;
    inWinCheck_ = true;
    if (table_.allGoalsFull()) {
        QPointer<frmSolitaireMain> self(this);
        showScoreTable(scores::NewScore{table_.score, {}});
        if (!self)
            return;
        // The win sound plays whether sounds are on or not; the next game is dealt when it has ended, and the
        // table takes no presses until then.
        const auto length =
            platform::WavePlayer::instance().play(platform::ProgramFolder::locate(imageFile("SndWin.wav")));
        if (length && *length > 0) {
            tmrWin_.start(*length);
            return;
        }
        tmrWin_Timer();
        return;
    }
    inWinCheck_ = false;
}

void frmSolitaireMain::tmrWin_Timer() {
    tmrWin_.stop();
    inWinCheck_ = false;
    newSolitaireGame(); // the score is carried into the new game
}

void frmSolitaireMain::newSolitaireGame() {
    table_.newGame(true, random, clock());
    tmrUpdateTime_Timer();
    redrawAll();
}

void frmSolitaireMain::cmdNewGame_Click() {
    tmrWin_.stop();
    inWinCheck_ = false;
    newSolitaireGame();
    table_.score = 1000;
    sync();
    setScoreText();
}

void frmSolitaireMain::cmdUndo_Click() {
    table_.undoLastMove();
    sync();
    update();
}

void frmSolitaireMain::cmdHiscore_Click() {
    showScoreTable(std::nullopt);
}

void frmSolitaireMain::optOne_Click() {
    optOne_->setChecked(true);
    table_.setDrawCount(1);
    redrawAll();
}

void frmSolitaireMain::optThree_Click() {
    optThree_->setChecked(true);
    table_.setDrawCount(3);
    redrawAll();
}

void frmSolitaireMain::tmrUpdateTime_Timer() {
    const std::uint32_t elapsed = clock() - table_.gameStartTick;
    panels_[1]->setText(QString::fromStdString(elapsedTimeText(elapsed)));
    // The next change of the shown time is at the next whole second of the elapsed time.
    tmrUpdateTime_.start(static_cast<int>(1000 - elapsed % 1000));
}

void frmSolitaireMain::tmrEffect_Timer() {
    if (!splash_)
        return; // the first tick of a load only
    newSolitaireGame();
    frmSolitaireSplash* s = splash_.data();
    splash_ = nullptr;
    s->tmrEffect().stop();
    s->deleteLater();
}

} // namespace solitaire
