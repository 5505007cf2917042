// SPDX-License-Identifier: GPL-3.0-or-later
#include "frm_pyramid.h"

#include "pyramid_art.h"
#include "pyramid_instance.h"
#include "pyramid_settings.h"

#include "shell/access/board_cursor.h"
#include "shell/access/board_reader.h"
#include "shell/access/keyboard_focus.h"
#include "shell/access/pressable.h"
#include "shell/access/reader_factory.h"
#include "shell/access/reader_notice.h"
#include "shell/box_owner.h"
#include "shell/option_choice.h"
#include "shell/picture_button.h"
#include "shell/reader_caption.h"

#include "platform/ini_file.h"
#include "platform/program_folder.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"
#include "platform/wave_player.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QRadioButton>

namespace pyramid {

namespace {

const QColor kCounterBlue(0, 0, 255);

QWidget* messageOwner(QWidget* window) {
    return shell::boxOwner(window);
}

QString programTitle() {
    const QString name = QApplication::applicationName();
    return name.isEmpty() ? QStringLiteral("Quorrel") : name;
}

QFont windowFont() {
    QFont f("Liberation Sans");
    f.setPixelSize(11);
    f.setBold(true);
    return f;
}

QLabel* pictureLabel(QWidget* parent, const char* name, const QPixmap& pm, QRect geometry) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setGeometry(geometry);
    l->setPixmap(pm);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

QLabel* counterLabel(QWidget* parent, const char* name, const QString& caption, QPoint at) {
    auto* l = new QLabel("0", parent);
    l->setObjectName(name);
    l->setAccessibleDescription(caption);
    l->setAttribute(Qt::WA_TranslucentBackground);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, kCounterBlue);
    l->setPalette(pal);
    l->move(at);
    l->adjustSize();
    return l;
}

// The outline that follows the pointer while a card is dragged.
class DragOutline : public QWidget {
public:
    explicit DragOutline(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_TranslucentBackground);
        resize(kCardSize);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(QPen(QColor(200, 200, 200), 2, Qt::DotLine));
        p.drawRect(rect().adjusted(1, 1, -1, -1));
    }
};

} // namespace

// ---- CardBox

CardBox::CardBox(Kind kind, int index, QWidget* parent) : QWidget(parent), kind_(kind), index_(index) {
    setFixedSize(kCardSize);
    setAttribute(Qt::WA_OpaquePaintEvent);
    hide();
}

void CardBox::setPicture(const Picture& p) {
    if (p == picture_)
        return;
    picture_ = p;
    update();
}

void CardBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(192, 192, 192));
    const QPixmap pm = cardPicture(picture_);
    if (!pm.isNull())
        p.drawPixmap(0, 0, pm);
}

void CardBox::mousePressEvent(QMouseEvent* e) {
    if (onPress)
        onPress(this, e);
}
void CardBox::mouseMoveEvent(QMouseEvent* e) {
    if (onMove)
        onMove(this, e);
}
void CardBox::mouseReleaseEvent(QMouseEvent* e) {
    if (onRelease)
        onRelease(this, e);
}

// ---- The window

frmPyramid::frmPyramid(std::function<bool()> anotherCopyRunning, platform::Random& rng, QWidget* parent)
    : QWidget(parent), rng_(rng) {
    // A reader meets the table as the board its cards lie on: its focus is the card the cursor stands on.
    shell::installReader<frmPyramid, shell::CursorBoardAccessible>();
    setObjectName("frmPyramid");
    setWindowTitle("Pyramid");
    // The table is a stop of Tab: a reader hears what took the focus by this name.
    setAccessibleName("Pyramid table");
    setMinimumSize(690, 466);
    setFont(windowFont());
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);
    buildControls();

    // Two copies writing one statistics file would lose games: the second one says so and closes its window.
    if (anotherCopyRunning && anotherCopyRunning()) {
        unloaded_ = true; // nothing of this window is written
        platform::prompts().message(messageOwner(this), programTitle() + " is already running!", platform::kExclamation,
                                    programTitle() + " Running");
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
                    sub->close();
                else
                    close();
            },
            Qt::QueuedConnection);
        return;
    }

    settingsPath_ = platform::ProgramFolder::locateForWrite(kSettingsFile);
    loadSettingsFile();
}

frmPyramid::~frmPyramid() {
    Form_Unload();
}

void frmPyramid::buildControls() {
    for (int i = 0; i < kPositions; ++i) {
        const int r = rowOf(i);
        const int k = i - r * (r - 1) / 2;
        auto* box = new CardBox(CardBox::Kind::Pyramid, i, this);
        box->setObjectName(QString("picCard%1").arg(i));
        box->move(i == 21 ? 88 : 329 - 40 * (r - 1) + 80 * k, 32 + 24 * (r - 1));
        picCard_[i] = box;
    }
    picPack_ = new CardBox(CardBox::Kind::Pack, 0, this);
    picPack_->setObjectName("picPack");
    picPack_->move(144, 331);
    picCards1_ = new CardBox(CardBox::Kind::Under, 1, this);
    picCards1_->setObjectName("picCards1");
    picCards1_->move(248, 331);
    picCards2_ = new CardBox(CardBox::Kind::Under, 2, this);
    picCards2_->setObjectName("picCards2");
    picCards2_->move(264, 331);
    picShown_ = new CardBox(CardBox::Kind::Shown, 0, this);
    picShown_->setObjectName("picShown0");
    picShown_->move(280, 331);
    // A reader presses the pyramid's cards, the stock and the top waste card, each a press of the card as the
    // mouse and the keys press it; the table's cursor comes to a card pressed, as a click brings it.
    for (CardBox* b : picCard_)
        shell::makePressable(b, [this, b] { pressCard(b); });
    for (CardBox* b : {picPack_, picShown_})
        shell::makePressable(b, [this, b] { pressCard(b); });
    // The keyboard reaches the cards through the table, one stop of the Tab key: the arrow keys move a cursor among
    // the cards a click uses (the free cards of the pyramid, the stock and the top of the waste), and Space or
    // Enter press the card as a reader's press does. A card is no stop of its own.
    for (CardBox* b : findChildren<CardBox*>())
        shell::leaveTabOrder(b);
    shell::BoardCursor::Places places;
    places.keys = [this] {
        std::vector<shell::BoardCursor::Key> keys;
        for (CardBox* b : playableBoxes())
            keys.push_back({static_cast<int>(b->kind()), b->index(), 0});
        return keys;
    };
    places.widget = [this](const shell::BoardCursor::Key& key) -> QWidget* {
        for (CardBox* b : playableBoxes())
            if (static_cast<int>(b->kind()) == key[0] && b->index() == key[1])
                return b;
        return nullptr;
    };
    places.rect = [widget = places.widget](const shell::BoardCursor::Key& key) -> std::optional<QRect> {
        const QWidget* b = widget(key);
        return b ? std::optional<QRect>(b->geometry()) : std::nullopt;
    };
    places.press = [this, widget = places.widget](const shell::BoardCursor::Key& key) {
        if (auto* b = static_cast<CardBox*>(widget(key)))
            pressCard(b);
    };
    new shell::BoardCursor(this, std::move(places));
    for (CardBox* b : picCard_)
        b->onPress = [this](CardBox* x, QMouseEvent* e) { boxPressed(x, e); };
    for (CardBox* b : {picPack_, picCards1_, picCards2_, picShown_})
        b->onPress = [this](CardBox* x, QMouseEvent* e) { boxPressed(x, e); };
    for (CardBox* b : findChildren<CardBox*>()) {
        b->onMove = [this](CardBox* x, QMouseEvent* e) { boxMoved(x, e); };
        b->onRelease = [this](CardBox* x, QMouseEvent* e) { boxReleased(x, e); };
    }

    pictureLabel(this, "Image2", countersPicture(), {144, 280, 165, 42});
    lblCardNum_ = counterLabel(this, "lblCardNum", "Cards left", {225, 282});
    lblFrom_ = counterLabel(this, "lblFrom", "Stock count", {209, 306});
    lblHand_ = counterLabel(this, "lblHand", "Waste count", {296, 304});

    fraScore_ = new QWidget(this);
    fraScore_->setObjectName("fraScore");
    fraScore_->setGeometry(39, 21, 120, 116);
    pictureLabel(fraScore_, "Image1", scoresPicture(), {0, 0, 122, 116});
    const char* const scoreNames[] = {"lblWins", "lblUpt3", "lblUpt9", "lblUpt18", "lblUpt28"};
    const char* const scoreCaptions[] = {
        "Wins", "Games abandoned with 1 to 3 cards left", "Games abandoned with 4 to 9 cards left",
        "Games abandoned with 10 to 18 cards left", "Games abandoned with 19 to 27 cards left"};
    const QPoint scorePlaces[] = {{63, 23}, {63, 37}, {63, 55}, {63, 74}, {64, 92}};
    for (int k = 0; k < 5; ++k) {
        auto* l = new QLabel("0", fraScore_);
        l->setObjectName(scoreNames[k]);
        l->setAccessibleDescription(scoreCaptions[k]);
        l->setGeometry(QRect(scorePlaces[k], QSize(36, 15)));
        l->setAutoFillBackground(true);
        QPalette lp = l->palette();
        lp.setColor(QPalette::Window, Qt::black);
        lp.setColor(QPalette::WindowText, kCounterBlue);
        l->setPalette(lp);
        scoreLabels_[k] = l;
    }

    auto* fraOption = new QWidget(this);
    fraOption->setObjectName("fraOption");
    fraOption->setGeometry(376, 288, 230, 158);
    QLabel* imgOption = pictureLabel(fraOption, "imgOption", optionPicture(), {0, 0, 230, 160});
    auto* fraCardNumber = new QWidget(fraOption);
    fraCardNumber->setObjectName("fraCardNumber");
    fraCardNumber->setGeometry(8, 24, 121, 73);
    pictureLabel(fraCardNumber, "Image4", cardNumberPicture(), {0, 0, 121, 73});
    optOne_ = new QRadioButton(fraCardNumber);
    optOne_->setObjectName("optOne");
    optOne_->setAccessibleName("Take one");
    optOne_->setGeometry(16, 20, 17, 17);
    optOne_->setChecked(true);
    optThree_ = new QRadioButton(fraCardNumber);
    optThree_->setObjectName("optThree");
    optThree_->setAccessibleName("Take three");
    optThree_->setGeometry(16, 40, 17, 17);
    chkDisplayScore_ = new QCheckBox(fraOption);
    chkDisplayScore_->setObjectName("chkDisplayScore");
    chkDisplayScore_->setAccessibleName("Display Score");
    chkDisplayScore_->setGeometry(16, 110, 17, 17);
    chkDisplayScore_->setChecked(true);
    chkShowCards_ = new QCheckBox(fraOption);
    chkShowCards_->setObjectName("chkShowCards");
    chkShowCards_->setAccessibleName("Show Cards");
    chkShowCards_->setGeometry(16, 132, 17, 17);
    chkShowCards_->setChecked(true);
    // Toggled, not clicked: the options react however they were changed (mouse, key or a reader's toggle action).
    shell::onToggled(optOne_, this, [this](bool on) {
        if (on)
            optOne_Click();
    });
    shell::onToggled(optThree_, this, [this](bool on) {
        if (on)
            optThree_Click();
    });
    shell::onToggled(chkDisplayScore_, this, [this](bool) { chkDisplayScore_Click(); });
    shell::onToggled(chkShowCards_, this, [this](bool) { chkShowCards_Click(); });

    struct ButtonDef {
        const char* name;
        const char* caption;
        int top;
        void (frmPyramid::*handler)();
    };
    const ButtonDef buttons[] = {{"lblNew", "New", 24, &frmPyramid::lblNew_Click},
                                 {"lblReset", "Reset Score", 64, &frmPyramid::lblReset_Click},
                                 {"lblChgBack", "Card Back", 104, &frmPyramid::lblChgBack_Click}};
    for (const ButtonDef& d : buttons) {
        auto* b = new shell::PictureButton(d.caption, fraOption);
        b->setObjectName(d.name);
        b->move(136, d.top);
        b->setResetSurface(imgOption);
        connect(b, &shell::PictureButton::clicked, this, d.handler);
    }

    outline_ = new DragOutline(this);
    outline_->setObjectName("dragOutline");
}

void frmPyramid::loadSettingsFile() {
    // A damaged file is never rewritten: the player is told once here, since the save at the unload fails too.
    const bool damaged = platform::isDamagedIniFile(settingsPath_);
    if (damaged)
        toldAtLoad_ = platform::SaveStatus::Damaged;
    if (!damaged && !fileExists(settingsPath_))
        if (const platform::SaveResult made =
                writeDefaults(settingsPath_, platform::WavePlayer::instance().hasSoundDevice());
            !made) {
            // The game plays with the defaults all the same.
            toldAtLoad_ = made.status;
            platform::prompts().message(messageOwner(this),
                                        "The default options could not be saved. " +
                                            platform::whyNotSaved(made, QString::fromStdString(settingsPath_.string())),
                                        platform::kExclamation, programTitle());
        }
    const LoadedSettings loaded = loadSettings(settingsPath_);
    if (damaged) {
        platform::prompts().message(messageOwner(this),
                                    QString("The settings file %1 is damaged. The game uses what it can read from "
                                            "it and leaves it as it is: options and statistics will not be saved.")
                                        .arg(QString::fromStdString(settingsPath_.string())),
                                    platform::kExclamation, programTitle());
    } else if (!loaded.problems.empty()) {
        QString list;
        for (const std::string& p : loaded.problems)
            list += "\n    " + QString::fromStdString(p);
        platform::prompts().message(
            messageOwner(this),
            QString("The settings file %1 holds values that cannot be read:%2\n\nThe game uses their defaults.")
                .arg(QString::fromStdString(settingsPath_.string()), list),
            platform::kExclamation, programTitle());
    }
    read_ = loaded.settings;
    game_ = std::make_unique<PyramidGame>(rng_, loaded.settings);
    chkShowCards_->setChecked(loaded.settings.showCards);
    (loaded.settings.take == 1 ? optOne_ : optThree_)->setChecked(true);
    chkDisplayScore_->setChecked(true);
    fraScore_->show();
    game_->newGame();
    sync();
    runEffects();
}

void frmPyramid::tellReader() {
    // The cards a press took from the pyramid, which a sighted player sees go at once; the card pressed is hidden
    // with them, so its own name tells a reader nothing.
    QStringList gone;
    std::array<bool, kPositions> shown{};
    for (int i = 0; i < kPositions; ++i) {
        const BoxView& v = game_->pyramidBox(i);
        shown[static_cast<std::size_t>(i)] = v.visible;
        if (toldShown_[static_cast<std::size_t>(i)] && !v.visible && v.picture.kind == Picture::Face)
            gone.append(cardName(v.picture.code));
    }
    toldShown_ = shown;
    if (!gone.isEmpty())
        shell::tellReader(this, "Taken away: " + gone.join(", "));
}

void frmPyramid::sync() {
    if (!game_)
        return;
    const PyramidGame& g = *game_;
    for (int i = 0; i < kPositions; ++i) {
        const BoxView& v = g.pyramidBox(i);
        CardBox* b = picCard_[i];
        b->setPicture(v.picture);
        // A card a press can take is free; one shown face up under others is covered.
        b->setVisible(v.visible);
        // A card taken away is no card a press could take: a reader walking the window's hidden parts reads it so.
        shell::setReaderName(b, !v.visible ? QString("Card taken away")
                                : v.picture.kind != Picture::Face
                                    ? QString("Face-down card")
                                    : cardName(v.picture.code) + (g.isFree(i) ? ", free" : ", covered") +
                                          (b == held_ ? ", held" : ""));
    }
    tellReader();
    auto mirror = [this](CardBox* b, const BoxView& v, const QString& where) {
        b->setPicture(v.picture);
        b->setVisible(v.visible);
        if (v.picture.kind == Picture::Face)
            shell::setReaderName(b, cardName(v.picture.code) + where + (b == held_ ? ", held" : ""));
    };
    mirror(picPack_, g.stockBox(), QString());
    shell::setReaderName(picPack_, QString("Stock, %1 cards").arg(g.stockCount()));
    mirror(picShown_, g.wasteBox(WasteBox::Shown), ", top of the waste");
    mirror(picCards2_, g.wasteBox(WasteBox::Second), ", under the waste's top");
    mirror(picCards1_, g.wasteBox(WasteBox::Third), ", under the waste's top");
    const std::pair<QLabel*, int> counters[] = {
        {lblCardNum_, g.cardsLeft()}, {lblFrom_, g.stockCount()}, {lblHand_, g.wasteCount()}};
    for (auto [label, value] : counters) {
        label->setText(QString::number(value));
        label->adjustSize();
    }
    const Statistics& s = g.stats();
    const int values[] = {s.wins, s.upTo3, s.upTo9, s.upTo18, s.upTo28};
    for (int k = 0; k < 5; ++k)
        scoreLabels_[k]->setText(QString::number(values[k]));
    if (g.captionGame() > 0)
        setWindowTitle(QString::fromStdString(g.caption()));
    // The window tells a reader which card it holds.
    shell::setReaderDescription(this, held_ && held_->picture().kind == Picture::Face
                                          ? "Holding " + cardName(held_->picture().code)
                                          : QString());
    // The keyboard's cursor follows the cards a click uses now.
    shell::boardChanged(this);
}

std::vector<CardBox*> frmPyramid::playableBoxes() const {
    std::vector<CardBox*> boxes;
    if (!game_)
        return boxes;
    for (int i = 0; i < kPositions; ++i)
        if (picCard_[i]->isVisibleTo(this) && game_->inPlay(i) && game_->isFree(i))
            boxes.push_back(picCard_[i]);
    for (CardBox* b : {picPack_, picShown_})
        if (b->isVisibleTo(this))
            boxes.push_back(b);
    return boxes;
}

// ---- Sounds and the win

void frmPyramid::playSound(Sound s) {
    static const char* const files[] = {"Deal.wav", "Turn.wav", "Applause.wav", "Shuffle.wav"};
    const std::string path = std::string("music\\pyramid\\") + files[static_cast<int>(s)];
    platform::WavePlayer::instance().play(platform::ProgramFolder::locate(path)); // a failing sound is ignored
}

bool frmPyramid::runEffects() {
    QPointer<frmPyramid> self(this);
    // The deal after a win queues effects of its own (the applause, the shuffle): they follow.
    for (std::vector<Effect> effects = game_->takeEffects(); !effects.empty(); effects = game_->takeEffects()) {
        for (const Effect& e : effects) {
            switch (e.kind) {
            case Effect::Kind::PlaySound:
                playSound(e.sound);
                break;
            case Effect::Kind::WinMessage:
                sync(); // the cleared pyramid stays in view behind the message
                platform::prompts().message(messageOwner(this), "Congratulations,you have won!", platform::kOkOnly,
                                            programTitle());
                if (!self)
                    return false;
                game_->dealAfterWin();
                sync();
                break;
            }
        }
    }
    return true;
}

// ---- Buttons and options

void frmPyramid::lblNew_Click() {
    if (!game_)
        return;
    letGo(); // a card held from the old deal goes with it
    game_->newGame();
    sync();
    runEffects();
}

void frmPyramid::lblReset_Click() {
    if (!game_)
        return;
    QPointer<frmPyramid> self(this);
    const int answer = platform::prompts().message(messageOwner(this), "Are you sure you want to Re-set the scores?",
                                                   platform::kYesNo | platform::kQuestion | platform::kDefaultButton2,
                                                   "Re-set the Scores");
    if (!self || answer != platform::kYes)
        return;
    // The counts start again from what the file holds now: the games another copy saved before the reset go with
    // it, and those it saves later are kept with this window's.
    const Settings stored = loadSettings(settingsPath_).settings;
    read_.stats = stored.stats;
    read_.gameNumber = stored.gameNumber;
    game_->resetScores();
    sync();
}

void frmPyramid::lblChgBack_Click() {
    if (!game_)
        return;
    game_->nextCardBack();
    sync();
}

void frmPyramid::chkShowCards_Click() {
    if (!game_)
        return;
    game_->setShowCards(chkShowCards_->isChecked());
    sync();
}

void frmPyramid::chkDisplayScore_Click() {
    fraScore_->setVisible(chkDisplayScore_->isChecked());
    sync();
}

void frmPyramid::optOne_Click() {
    if (game_)
        game_->setTake(1);
}

void frmPyramid::optThree_Click() {
    if (game_)
        game_->setTake(3);
}

void frmPyramid::picPack_Click() {
    if (!game_)
        return;
    game_->stockTurn();
    sync();
    runEffects();
}

// ---- Mouse

CardBox* frmPyramid::boxAt(QPoint pos) const {
    for (CardBox* b : {picShown_, picCards2_, picCards1_, picPack_})
        if (b->isVisible() && b->geometry().contains(pos))
            return b;
    for (int i = kPositions - 1; i >= 0; --i)
        if (picCard_[i]->isVisible() && picCard_[i]->geometry().contains(pos))
            return picCard_[i];
    return nullptr;
}

// The mouse's own play: the left button carries a card that a press lifts (a drag) and lets it go on the card it
// is released over, and clicks the stock; held on a covered card it shows the card's face until the release; the
// right button takes a free King or a pair with the waste's top at once. What it lifts and where it lets go are
// presses of those cards, as a key or a reader's press makes them.
void frmPyramid::boxPressed(CardBox* box, QMouseEvent* e) {
    if (!game_ || dragSource_)
        return;
    // The mouse takes over from a key or a reader's press that holds a card: the card is let go where it lay.
    if (held_)
        letGo();
    const Qt::MouseButton button = e->button();
    switch (box->kind()) {
    case CardBox::Kind::Pyramid: {
        const int i = box->index();
        if (button == Qt::LeftButton && game_->pyramidBox(i).draggable) {
            dragSource_ = box;
            dragGrab_ = e->position().toPoint();
            pressCard(box);
            return;
        }
        pressedBox_ = box;
        game_->pressPyramid(i, button == Qt::RightButton  ? PyramidGame::Button::Right
                               : button == Qt::LeftButton ? PyramidGame::Button::Left
                                                          : PyramidGame::Button::Middle);
        break;
    }
    case CardBox::Kind::Shown:
        if (button == Qt::LeftButton) {
            dragSource_ = box;
            dragGrab_ = e->position().toPoint();
            pressCard(box);
            return;
        }
        if (button == Qt::RightButton)
            game_->rightPressWaste();
        break;
    case CardBox::Kind::Pack:
        if (button == Qt::LeftButton)
            packPressed_ = box;
        break;
    case CardBox::Kind::Under:
        break;
    }
    sync();
    runEffects();
}

void frmPyramid::boxMoved(CardBox* box, QMouseEvent* e) {
    if (box != dragSource_)
        return;
    outline_->move(box->mapTo(this, e->position().toPoint()) - dragGrab_);
    outline_->show();
    outline_->raise();
}

void frmPyramid::boxReleased(CardBox* box, QMouseEvent* e) {
    if (!game_)
        return;
    if (box == dragSource_ && e->button() == Qt::LeftButton) {
        // The end of a drag: the card carried is let go on the card under the pointer, else where it lay.
        dragSource_ = nullptr;
        outline_->hide();
        CardBox* over = boxAt(box->mapTo(this, e->position().toPoint()));
        if (held_ && over)
            pressCard(over);
        else
            letGo();
        return;
    }
    if (box == pressedBox_) {
        if (e->buttons() == Qt::NoButton)
            pressedBox_ = nullptr;
        game_->releasePyramid(box->index());
    } else if (box == packPressed_ && e->button() == Qt::LeftButton) {
        packPressed_ = nullptr;
        if (box->rect().contains(e->position().toPoint())) {
            pressCard(box); // a click on the stock
            return;
        }
    }
    sync();
    runEffects();
}

void frmPyramid::drop(CardBox* source, CardBox* target) {
    if (!target)
        return;
    if (target->kind() == CardBox::Kind::Pyramid) {
        if (source->kind() == CardBox::Kind::Pyramid)
            game_->dropPyramidOnPyramid(source->index(), target->index());
        else if (source == picShown_)
            game_->dropWasteOnPyramid(target->index());
    } else if (target == picShown_) {
        game_->dropOnWaste(source == picShown_);
    }
}

void frmPyramid::pressCard(CardBox* box) {
    if (!game_)
        return;
    if (CardBox* source = held_) {
        // Let go over the pressed box, as at the end of a drag that carried the card there.
        held_ = nullptr;
        if (dragSource_ == source)
            dragSource_ = nullptr;
        outline_->hide();
        drop(source, box);
        sync();
        runEffects();
        return;
    }
    switch (box->kind()) {
    case CardBox::Kind::Pyramid:
        if (game_->pyramidBox(box->index()).draggable) {
            hold(box);
            return;
        }
        // A covered card, pressed and let go: its face shows no longer than the press.
        game_->pressPyramid(box->index(), PyramidGame::Button::Left);
        game_->releasePyramid(box->index());
        break;
    case CardBox::Kind::Shown:
        hold(box);
        return;
    case CardBox::Kind::Pack:
        game_->stockTurn();
        break;
    case CardBox::Kind::Under:
        return;
    }
    sync();
    runEffects();
}

void frmPyramid::hold(CardBox* box) {
    held_ = box;
    // Held where it lies, the drag's outline is left on it; a card the mouse carries has its outline drawn where
    // the pointer takes it.
    if (dragSource_ != box) {
        outline_->move(box->pos());
        outline_->show();
        outline_->raise();
    }
    sync();
}

void frmPyramid::letGo() {
    if (!held_)
        return;
    if (dragSource_ == held_)
        dragSource_ = nullptr;
    held_ = nullptr;
    outline_->hide();
    sync();
}

void frmPyramid::mousePressEvent(QMouseEvent* e) {
    // A right-button press on the window's own ground turns the stock.
    if (e->button() == Qt::RightButton && !childAt(e->position().toPoint()))
        picPack_Click();
}

void frmPyramid::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
}

// ---- Closing

void frmPyramid::closeEvent(QCloseEvent* e) {
    Form_Unload();
    e->accept();
}

void frmPyramid::Form_Unload() {
    if (unloaded_)
        return;
    unloaded_ = true;
    if (!game_)
        return;
    // Only what this window changed is stored, into what the file holds now. A failed write leaves the old file
    // whole; the player hears that this session's options and statistics are not kept, unless the load said so
    // already, for the same reason.
    const platform::SaveResult saved = saveSettings(settingsPath_, read_, game_->settings());
    if (!saved && saved.status != toldAtLoad_)
        platform::prompts().message(messageOwner(this),
                                    "The options and statistics could not be saved. " +
                                        platform::whyNotSaved(saved, QString::fromStdString(settingsPath_.string())),
                                    platform::kExclamation, programTitle());
}

} // namespace pyramid
