// SPDX-License-Identifier: GPL-3.0-or-later
#include "frm_bj_main.h"

#include "blackjack_art.h"
#include "blackjack_score_table.h"
#include "blackjack_sound.h"
#include "frm_bj_insur.h"

#include "platform/card_faces.h"
#include "platform/prompts.h"
#include "shell/access/keyboard_focus.h"
#include "shell/access/pressable.h"
#include "shell/access/reader_notice.h"
#include "shell/picture_button.h"
#include "shell/reader_caption.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QValidator>

#include <chrono>
#include <cmath>
#include <utility>

namespace blackjack {

// A transparent click area over one of the table picture's chip stacks.
class ChipLabel : public QWidget {
public:
    ChipLabel(int value, QWidget* parent) : QWidget(parent) {
        setObjectName(QString("lblBet%1").arg(value));
        setAccessibleName(QString("$%1 chip").arg(value));
        setGeometry(chipArea(value));
        // A reader's press and the keys click the chip as the mouse's click does.
        shell::makePressable(this, [this] {
            if (const std::function<void()> click = onClick)
                click();
        });
    }
    std::function<void()> onClick;

protected:
    void mousePressEvent(QMouseEvent* e) override { pressed_ = e->button() == Qt::LeftButton; }
    void mouseReleaseEvent(QMouseEvent* e) override {
        const bool click = pressed_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
        pressed_ = false;
        if (click && onClick)
            onClick();
    }

private:
    bool pressed_ = false;
};

namespace {

constexpr int kLabelTop = 4; // the caption label lies 60 twips below the face's top
const QColor kGround(196, 146, 52);
const QSize kPlaceSize(73, 97);

// The bet box takes at most 10 typed characters; a longer text the table wrote can still be shortened.
class TypedLength : public QValidator {
public:
    explicit TypedLength(QLineEdit* edit) : QValidator(edit), edit_(edit) {}
    State validate(QString& input, int&) const override {
        return input.size() > 10 && input.size() > edit_->text().size() ? Invalid : Acceptable;
    }

private:
    QLineEdit* edit_;
};

QLabel* textLabel(QWidget* parent, const char* name, const QString& text, const QFont& font, const QColor& colour) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setFont(font);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, colour);
    l->setPalette(pal);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

// The cards fill a place's height at the deck's own proportions.
QSize cardSize() {
    static const QSize size = [] {
        const int w = static_cast<int>(std::lround(kPlaceSize.height() * platform::CardFaces::instance().aspect()));
        return QSize(std::min(kPlaceSize.width(), w), kPlaceSize.height());
    }();
    return size;
}

QString cardName(int number) {
    static const char* const ranks[] = {"ace", "2", "3", "4", "5", "6", "7", "8", "9", "10", "jack", "queen", "king"};
    static const char* const suits[] = {"clubs", "diamonds", "hearts", "spades"};
    return QString("%1 of %2").arg(ranks[cardRank(number) - 1], suits[cardSuit(number)]);
}

std::uint64_t clockSeed() {
    return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

} // namespace

frmBJMain::frmBJMain(CardSource* cards, QWidget* parent)
    : QWidget(parent), ownCards_(cards ? nullptr : std::make_unique<RandomCards>(platform::programRandom(), clockSeed)),
      table_(cards ? *cards : *ownCards_), tmrShow_(this, 500), tmrDealer_(this, kDealerDelay * 1000) {
    setObjectName("frmBJMain");
    setWindowTitle("Black Jack");
    setMinimumSize(720, 526); // 10800 x 7890 twips
    askInsurance = [this] { return defaultAskInsurance(); };
    showScoreTable = scores::scoreTableOver(kScoreTable);

    // The card places, each overlapping its left neighbour.
    for (int k = 0; k < kPlaces; ++k) {
        for (bool dealer : {true, false}) {
            auto* place = new QLabel(this);
            place->setObjectName(QString(dealer ? "PicCom%1" : "PicPlay%1").arg(k + 1));
            place->setGeometry(dealer ? QRect(168 + 24 * k, 24, 73, 97) : QRect(232 + 24 * k, 232, 73, 97));
            place->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            (dealer ? picCom_ : picPlay_)[k] = place;
        }
    }
    shownCard_.fill(-1);

    const QColor pink(255, 128, 255);
    const QColor yellow(255, 255, 0);
    lblCom_ = textLabel(this, "lblCom", "0", tableFont("MS Sans Serif", 18), pink);
    lblCom_->setGeometry(112, 80, 41, 41);
    lblCom_->setAccessibleDescription("Dealer's total");
    lblPlay_ = textLabel(this, "lblPlay", "0", tableFont("MS Sans Serif", 18), pink);
    lblPlay_->setGeometry(456, 288, 41, 41);
    lblPlay_->setAccessibleDescription("Your total");

    // Labels sized to their text.
    const auto fitted = [](QLabel* l, int x, int y) {
        l->move(x, y);
        l->adjustSize();
        return l;
    };
    fitted(textLabel(this, "lblMoneytitle", "Your Money", tableFont("Arial", 18, false, true), yellow), 536, 32);
    textLabel(this, "Label2", "$", tableFont("MS Sans Serif", 24), yellow)->setGeometry(536, 66, 25, 33);
    lblmoney_ =
        fitted(textLabel(this, "lblmoney", "500", tableFont("MS Sans Serif", 24), QColor(0, 255, 255)), 560, 66);
    lblmoney_->setAccessibleDescription("Your Money");
    fitted(textLabel(this, "lblBettitle", "Bet", tableFont("Terminal", 13.5, false, true), yellow), 24, 345);
    fitted(textLabel(this, "Label4", "$", tableFont("Arial", 15.75), yellow), 66, 344);

    txtBet_ = new QLineEdit("0", this);
    txtBet_->setObjectName("txtBet");
    txtBet_->setAccessibleName("Bet");
    txtBet_->setGeometry(83, 345, 69, 19);
    txtBet_->setValidator(new TypedLength(txtBet_));
    txtBet_->installEventFilter(this);
    connect(txtBet_, &QLineEdit::textChanged, this, &frmBJMain::betEdited);
    setFocusProxy(txtBet_);

    for (int value : {10, 5, 50}) {
        auto* chip = new ChipLabel(value, this);
        chip->onClick = [this, value] { lblBet_Click(value); };
        chips_[value == 10 ? 0 : value == 5 ? 1 : 2] = chip;
    }

    lblShow_ = textLabel(this, "lblShow", QString(), tableFont("Arial", 21.75, true), QColor(0, 255, 255));
    lblShow_->setGeometry(232, 344, 209, 41);
    lblShow_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblShow_->hide();

    lblStart_ = new shell::PictureButton("Start", this, kLabelTop);
    lblHit_ = new shell::PictureButton("Hit", this, kLabelTop);
    lblStand_ = new shell::PictureButton("Stand", this, kLabelTop);
    lblDouble_ = new shell::PictureButton("Double", this, kLabelTop);
    lblHiscore_ = new shell::PictureButton("Hiscore", this, kLabelTop);
    const std::pair<shell::PictureButton*, const char*> buttons[] = {{lblStart_, "lblStart"},
                                                                     {lblHit_, "lblHit"},
                                                                     {lblStand_, "lblStand"},
                                                                     {lblDouble_, "lblDouble"},
                                                                     {lblHiscore_, "lblHiscore"}};
    int x = 272;
    for (auto [b, name] : buttons) {
        b->setObjectName(name);
        b->move(x, 456);
        b->setResetSurface(this);
        x += 80;
    }
    connect(lblStart_, &shell::PictureButton::clicked, this, &frmBJMain::lblStart_Click);
    connect(lblHit_, &shell::PictureButton::clicked, this, &frmBJMain::lblHit_Click);
    connect(lblStand_, &shell::PictureButton::clicked, this, &frmBJMain::lblStand_Click);
    connect(lblDouble_, &shell::PictureButton::clicked, this, &frmBJMain::lblDouble_Click);
    connect(lblHiscore_, &shell::PictureButton::clicked, this, &frmBJMain::lblHiscore_Click);
    // Start, Hit, Stand and Double grey themselves as the hand goes on: the focus goes to the hand's next action
    // (once the insurance question is answered, once the dealer has drawn), never to Hiscore, the next control,
    // which would open the hall of fame in the middle of a hand.
    shell::playGoesOn(this, {lblHit_, lblStand_, lblStart_, txtBet_});

    tmrShow_.setObjectName("tmrShow");
    tmrDealer_.setObjectName("tmrDealer");
    connect(&tmrShow_, &platform::GameTimer::timeout, this, &frmBJMain::tmrShow_Timer);
    connect(&tmrDealer_, &platform::GameTimer::timeout, this, &frmBJMain::tmrDealer_Timer);

    sync();
}

frmBJMain::~frmBJMain() = default;

void frmBJMain::sync() {
    // What a reader is told at once (a sighted player sees it as it comes): each card turned up, the totals, the
    // result of the hand.
    QStringList said;
    const auto showPlaces = [this, &said](const std::array<Place, kPlaces>& places,
                                          std::array<QLabel*, kPlaces>& labels, int offset, const char* side) {
        for (int k = 0; k < kPlaces; ++k) {
            const Place& p = places[k];
            QLabel* l = labels[k];
            l->setVisible(p.visible);
            if (!p.visible || shownCard_[offset + k] == p.card)
                continue;
            shownCard_[offset + k] = p.card;
            l->setPixmap(p.card == 0
                             ? cardBack(cardSize())
                             : platform::CardFaces::instance().face(static_cast<platform::Suit>(cardSuit(p.card)),
                                                                    cardRank(p.card), cardSize()));
            const QString name = QString("%1 card %2: %3")
                                     .arg(side)
                                     .arg(k + 1)
                                     .arg(p.card == 0 ? QString("face down") : cardName(p.card));
            shell::setReaderName(l, name);
            if (p.card != 0)
                said.append(name);
        }
    };
    showPlaces(table_.dealer(), picCom_, 0, "Dealer");
    showPlaces(table_.player(), picPlay_, kPlaces, "Your");

    lblCom_->setText(QString::number(table_.dealerTotal()));
    lblPlay_->setText(QString::number(table_.playerTotal()));
    if (!said.isEmpty())
        said.append(QString("Your total %1, the dealer's %2").arg(table_.playerTotal()).arg(table_.dealerTotal()));
    const QString money = QString::fromStdString(table_.moneyText());
    if (lblmoney_->text() != money) {
        lblmoney_->setText(money);
        lblmoney_->adjustSize();
    }
    const QString bet = QString::fromStdString(table_.betText());
    if (txtBet_->text() != bet)
        txtBet_->setText(bet);

    const Controls& c = table_.controls();
    txtBet_->setEnabled(c.betBox);
    lblStart_->setEnabled(c.start);
    lblHit_->setEnabled(c.hit);
    lblStand_->setEnabled(c.stand);
    lblDouble_->setEnabled(c.dbl);
    for (ChipLabel* chip : chips_)
        chip->setEnabled(c.chips);

    // The result blinks: the label keeps its text while hidden, and a reader hears it by the label's name, which
    // tells nothing while the label is hidden (its text then changes in silence).
    const QString result = QString::fromStdString(table_.resultText());
    shell::setReaderName(lblShow_, result);
    // The result is told once as it comes, not at each blink.
    if (result != toldResult_ && !result.isEmpty())
        said.append(result);
    toldResult_ = result;
    shell::tellReader(this, said.join(". "));
    if (lblShow_->text() != result)
        lblShow_->setText(result);
    lblShow_->setVisible(table_.resultShown());
    tmrShow_.setEnabled(table_.blinking());
    // The dealer waits while the score table is open.
    tmrDealer_.setEnabled(table_.phase() == Phase::Dealer && !tableOpen_);
}

bool frmBJMain::runEffects() {
    QPointer<frmBJMain> self(this);
    for (const Effect& e : table_.takeEffects()) {
        switch (e.kind) {
        case Effect::Kind::PlaySound:
            playSound(e.sound);
            break;
        case Effect::Kind::Alert:
            platform::prompts().message(this, QString::fromStdString(e.text), platform::kOkOnly,
                                        QString::fromStdString(e.title));
            if (!self)
                return false;
            break;
        case Effect::Kind::FocusBet:
            txtBet_->setFocus();
            break;
        }
    }
    return true;
}

void frmBJMain::lblStart_Click() {
    table_.dealRound();
    sync();
    if (!runEffects() || table_.phase() != Phase::Insurance)
        return;
    QPointer<frmBJMain> self(this);
    const bool yes = askInsurance();
    if (!self)
        return;
    table_.answerInsurance(yes);
    sync();
    runEffects();
}

void frmBJMain::lblHit_Click() {
    table_.playerHit();
    sync();
    runEffects();
}

void frmBJMain::lblStand_Click() {
    table_.playerStand();
    sync();
    runEffects();
}

void frmBJMain::lblDouble_Click() {
    table_.playerDouble();
    sync();
    runEffects();
}

void frmBJMain::lblBet_Click(int value) {
    table_.addChip(value);
    sync();
    runEffects();
}

void frmBJMain::tmrShow_Timer() {
    table_.blinkTick();
    sync();
}

void frmBJMain::tmrDealer_Timer() {
    table_.dealerStep();
    sync();
    runEffects();
}

void frmBJMain::lblHiscore_Click() {
    if (tableOpen_)
        return;
    tableOpen_ = true;
    sync();
    QPointer<frmBJMain> self(this);
    std::optional<scores::NewScore> offer;
    if (std::exchange(offerZero_, false))
        offer = scores::NewScore{0, {}};
    showScoreTable(offer);
    if (!self)
        return;
    tableOpen_ = false;
    sync();
}

void frmBJMain::betEdited(const QString& text) {
    // Every change the player made (typing, pasting, undoing); the texts the table writes are its own already.
    if (text == QString::fromStdString(table_.betText()))
        return;
    table_.typeBet(text.toStdString());
    sync();
}

bool frmBJMain::defaultAskInsurance() {
    // On the heap: a window closed while the box is open takes the box with it.
    QPointer<frmBJInsur> box = new frmBJInsur(this);
    const bool yes = box->exec() == QDialog::Accepted;
    delete box;
    return yes;
}

bool frmBJMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtBet_) {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
            table_.betBoxPressed();
            sync();
            break;
        case QEvent::FocusIn:
            // After the line edit's own handling of the focus and of the click that brought it.
            QMetaObject::invokeMethod(txtBet_, &QLineEdit::selectAll, Qt::QueuedConnection);
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmBJMain::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), kGround);
    p.drawPixmap(0, 0, tableBackground());
    // The green frame around the money.
    p.setPen(QColor(0, 255, 0));
    p.drawRect(560, 64, 112, 40);
}

} // namespace blackjack
