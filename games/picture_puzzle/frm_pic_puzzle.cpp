// SPDX-License-Identifier: GPL-3.0-or-later
#include "frm_pic_puzzle.h"

#include "picture_puzzle_art.h"

#include "platform/prompts.h"
#include "platform/random.h"
#include "platform/units.h"
#include "shell/access/pressable.h"
#include "shell/access/reader_notice.h"
#include "shell/drop_down_list.h"
#include "shell/gui_3d.h"
#include "shell/picture_button.h"
#include "shell/reader_caption.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStringList>
#include <QStyleOptionGroupBox>

#include <cstdlib>

namespace picture_puzzle {
namespace {

const QString kTitle = QStringLiteral("Quorrel");
constexpr std::uint32_t kFrameBlue = platform::rgb(0, 0, 255);
constexpr int kFrameStyle = 2;

// A captioned frame whose picture fills it, caption and border included. The picture and the caption's colour
// are painted, not set in the frame's palette: a palette of its own would pass a new palette to every control in
// the frame each time the window opens, and the style keeps the pictures it draws of a control (the size list)
// under its palette, so each open would leave another set of them in the process's picture cache.
class PictureFrame : public QGroupBox {
public:
    PictureFrame(QWidget* parent, const QString& caption, const QRect& geometry, const QPixmap& (*picture)(QSize))
        : QGroupBox(caption, parent), picture_(picture) {
        setGeometry(geometry);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.drawPixmap(0, 0, picture_(size()));
        QStyleOptionGroupBox option;
        initStyleOption(&option);
        option.palette = captionPalette();
        option.textColor = kCaptionColour;
        style()->drawComplexControl(QStyle::CC_GroupBox, &option, &p, this);
    }

private:
    // One palette for every frame's caption while the program runs.
    static const QPalette& captionPalette() {
        static const QPalette palette = [] {
            QPalette pal = QApplication::palette("QGroupBox");
            pal.setColor(QPalette::WindowText, kCaptionColour);
            return pal;
        }();
        return palette;
    }

    static inline const QColor kCaptionColour{20, 30, 110};
    const QPixmap& (*picture_)(QSize);
};

QGroupBox* pictureFrame(QWidget* parent, const QString& caption, const QRect& geometry,
                        const QPixmap& (*picture)(QSize)) {
    return new PictureFrame(parent, caption, geometry, picture);
}

} // namespace

PuzzleTile::PuzzleTile(int position, QWidget* parent) : QWidget(parent), position_(position) {
    setObjectName(QStringLiteral("picSlize%1").arg(position));
    setFocusPolicy(Qt::ClickFocus);
    // A reader's press and the keys press the tile as the mouse's press does.
    shell::makePressable(this, [this] {
        if (const std::function<void(int)> press = onPress)
            press(position_);
    });
    hide();
}

void PuzzleTile::setPicture(const QPixmap& picture) {
    if (picture_.cacheKey() == picture.cacheKey())
        return;
    picture_ = picture;
    update();
}

void PuzzleTile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), frmPicPuzzle::tileBackColour());
    p.drawPixmap(0, 0, picture_);
}

void PuzzleTile::mousePressEvent(QMouseEvent* e) {
    e->accept();
    if (onPress)
        onPress(position_);
}

const QColor& frmPicPuzzle::tileBackColour() {
    static const QColor lightBlue(128, 128, 255);
    return lightBlue;
}

QImage frmPicPuzzle::cutTile(const QImage& picture, int number, int puzzleSize, int tileSize) {
    QImage tile(tileSize, tileSize, QImage::Format_RGB32);
    tile.fill(tileBackColour());
    if (puzzleSize <= 0 || number < 1)
        return tile;
    const int row = (number - 1) / puzzleSize, column = (number - 1) % puzzleSize;
    // The square's last column and row fall off the tile: it is drawn one pixel in.
    const QRect square(column * tileSize, row * tileSize, tileSize - 1, tileSize - 1);
    const QRect inside = square.intersected(picture.rect());
    if (!inside.isEmpty()) {
        QPainter p(&tile);
        p.drawImage(QPoint(1 + inside.x() - square.x(), 1 + inside.y() - square.y()), picture, inside);
    }
    return tile;
}

frmPicPuzzle::frmPicPuzzle(std::function<double()> random, QWidget* parent)
    : QWidget(parent), random_(std::move(random)) {
    if (!random_)
        random_ = [] { return platform::programRandom().next(); };
    setObjectName(QStringLiteral("frmPicPuzzle"));
    setWindowTitle(QStringLiteral("Picture Puzzle"));
    setAccessibleName(QStringLiteral("Picture Puzzle"));
    setMinimumSize(520, 500);

    for (int k = 0; k < kTileCount; ++k) {
        auto* tile = new PuzzleTile(k, this);
        tile->onPress = [this](int position) { picSlize_MouseDown(position); };
        tiles_[static_cast<std::size_t>(k)] = tile;
    }

    // The Option frame (3360, 5640 twips, 3150 x 1695) with its panel, the two buttons and the Size frame.
    fraOption_ = pictureFrame(this, QStringLiteral("Option"),
                              QRect(platform::twipsToPixels(3360), platform::twipsToPixels(5640),
                                    platform::twipsToPixels(3150), platform::twipsToPixels(1695)),
                              optionPanel);
    fraOption_->setObjectName(QStringLiteral("fraOption"));

    shuffle_ = new shell::PictureButton(QStringLiteral("Shuffle"), fraOption_);
    shuffle_->setObjectName(QStringLiteral("picPicPuzzleShuffle"));
    shuffle_->move(platform::twipsToPixels(360), platform::twipsToPixels(320));
    nextPic_ = new shell::PictureButton(QStringLiteral(" Next Pic"), fraOption_);
    nextPic_->setObjectName(QStringLiteral("picPicPuzzleNextPic"));
    nextPic_->move(platform::twipsToPixels(1680), platform::twipsToPixels(320));
    for (shell::PictureButton* b : {shuffle_, nextPic_})
        b->setResetSurface(fraOption_);
    connect(shuffle_, &shell::PictureButton::clicked, this, &frmPicPuzzle::lblShuffle_Click);
    connect(nextPic_, &shell::PictureButton::clicked, this, &frmPicPuzzle::lblNextPic_Click);

    QGroupBox* sizeFrame = pictureFrame(fraOption_, QStringLiteral("Size"), QRect(24, 50, 163, 56), sizePanel);
    sizeFrame->setObjectName(QStringLiteral("fraSize"));
    cmbSize_ = new QComboBox(sizeFrame);
    cmbSize_->setObjectName(QStringLiteral("cmbSize"));
    cmbSize_->setGeometry(12, 22, 72, 24);
    shell::captionForReader(cmbSize_, QStringLiteral("Size"));
    shell::returnFocusAfterChoice(cmbSize_);
    for (int n = kMinSize; n <= kMaxSize; ++n)
        cmbSize_->addItem(QString::number(n));
    cmbSize_->setCurrentIndex(kStartSize - kMinSize);
    connect(cmbSize_, &QComboBox::activated, this, [this](int) { cmbSize_Click(); });

    sync();
}

void frmPicPuzzle::cutPicture() {
    if (cutPicture_ == puzzle_.pictureIndex() && cutSize_ == puzzle_.puzzleSize())
        return;
    const QImage& picture = puzzlePicture(puzzle_.pictureIndex());
    const int n = puzzle_.puzzleSize();
    cut_.clear();
    for (int number = 1; number <= n * n; ++number)
        cut_.push_back(QPixmap::fromImage(cutTile(picture, number, n, puzzle_.tileSize())));
    cutPicture_ = puzzle_.pictureIndex();
    cutSize_ = n;
    shell::setReaderDescription(this, pictureTitle(cutPicture_));
}

void frmPicPuzzle::sync() {
    cutPicture();
    const int n = puzzle_.puzzleSize();
    const int edge = puzzle_.tileSize();
    for (int k = 0; k < kTileCount; ++k) {
        PuzzleTile* tile = picSlize(k);
        const int number = puzzle_.tileNumber(k);
        const QString text = QString::number(number);
        if (tile->toolTip() != text)
            tile->setToolTip(text);
        // A reader hears which tiles a press slides into the gap.
        const int gap = puzzle_.blankTile();
        const bool besideGap = puzzle_.playing() && k < n * n &&
                               ((k / n == gap / n && std::abs(k % n - gap % n) == 1) ||
                                (k % n == gap % n && std::abs(k / n - gap / n) == 1));
        const QString name = QStringLiteral("Tile ") + text + (besideGap ? QStringLiteral(", beside the gap") : "");
        if (k >= n * n) {
            tile->hide();
        } else {
            tile->setGeometry(puzzle_.tileLeft(k), puzzle_.tileTop(k), edge, edge);
            tile->setPicture(cut_[static_cast<std::size_t>(number - 1)]);
            tile->setVisible(k != puzzle_.blankTile());
        }
        // Once shown or hidden: a hidden tile tells a reader nothing.
        shell::setReaderName(tile, name);
    }
    shuffle_->setCaption(QString::fromStdString(puzzle_.shuffleCaption()));
    tellReader();
}

void frmPicPuzzle::tellReader() {
    // What a sighted player sees a press change at once: a tile slid and where to, the picture whole again, a new
    // shuffle with the gap's place, a game given up, another picture or size. The tile pressed is heard by itself.
    const int n = puzzle_.puzzleSize();
    const auto place = [n](int position) {
        return QStringLiteral("row %1 column %2").arg(position / n + 1).arg(position % n + 1);
    };
    QStringList said;
    const bool first = told_.picture < 0;
    const bool laidOut = told_.picture != puzzle_.pictureIndex() || told_.size != n;
    if (!first) {
        if (told_.picture != puzzle_.pictureIndex())
            said.append(QStringLiteral("Next picture: ") + pictureTitle(puzzle_.pictureIndex()));
        if (told_.size != n)
            said.append(QStringLiteral("%1 by %1 tiles").arg(n));
        if (puzzle_.tilesSlid() != told_.tilesSlid)
            said.append(QStringLiteral("Tile %1 moved to ").arg(puzzle_.tileNumber(told_.gap)) + place(told_.gap));
        if (puzzle_.gamesWon() != told_.gamesWon)
            said.append(QStringLiteral("Solved, the picture is whole!"));
        else if (puzzle_.playing() && !told_.playing)
            said.append(QStringLiteral("Shuffled, a new game: the gap is at ") + place(puzzle_.blankTile()));
        else if (!puzzle_.playing() && told_.playing && !laidOut)
            said.append(QStringLiteral("Game given up, the picture laid out whole"));
    }
    told_ = Told{puzzle_.pictureIndex(), n, puzzle_.playing(), puzzle_.blankTile(), puzzle_.tilesSlid(),
                 puzzle_.gamesWon()};
    shell::tellReader(this, said.join(QStringLiteral(". ")));
}

void frmPicPuzzle::picSlize_MouseDown(int position) {
    if (!puzzle_.playing())
        return;
    const int gap = puzzle_.blankTile();
    const PressResult result = puzzle_.pressTile(position);
    if (result.moved) {
        // The focus goes with the tile into the gap before the tile's old place is hidden: hiding the control
        // that has the focus would first pass it on to the next control, and a reader would hear that one too.
        PuzzleTile* into = picSlize(gap);
        into->show();
        into->setFocus();
    }
    sync();
    if (result.won)
        platform::prompts().message(this, QStringLiteral("Congratulations,you have won!"), platform::kOkOnly, kTitle);
}

void frmPicPuzzle::lblShuffle_Click() {
    puzzle_.shuffleClick(random_);
    sync();
}

void frmPicPuzzle::lblNextPic_Click() {
    if (puzzle_.playing()) {
        QPointer<frmPicPuzzle> self(this);
        const int answer = platform::prompts().message(
            this, QStringLiteral("This will end the current game,are you sure?"), platform::kYesNo, kTitle);
        if (!self || answer != platform::kYes)
            return;
    }
    puzzle_.nextPicture();
    sync();
}

void frmPicPuzzle::cmbSize_Click() {
    if (puzzle_.setPuzzleSize(cmbSize_->currentText().toInt()))
        sync();
}

void frmPicPuzzle::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawPixmap(0, 0, windowGround(size()));
    shell::Draw3DFrame(p, pic3DLabel(), kFrameBlue, kFrameStyle);
}

} // namespace picture_puzzle
