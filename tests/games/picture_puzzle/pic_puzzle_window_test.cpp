// SPDX-License-Identifier: GPL-3.0-or-later
// The picture puzzle window driven through its tiles, buttons and size list on the offscreen platform.

#include "games/picture_puzzle/frm_pic_puzzle.h"
#include "games/picture_puzzle/picture_puzzle_art.h"

#include "platform/prompts.h"
#include "shell/picture_button.h"
#include "tests/support/child.h"
#include "tests/support/close_during_box.h"

#include <QComboBox>
#include <QCryptographicHash>
#include <QGroupBox>
#include <QPointer>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>

namespace pp = picture_puzzle;
using test_support::child;

namespace {

constexpr double kLeft = 0.1, kRight = 0.3;

// The window's parts, found by name.
pp::PuzzleTile* tile(const QWidget* w, int position) {
    return child<pp::PuzzleTile>(w, QStringLiteral("picSlize%1").arg(position));
}
shell::PictureButton* shuffleButton(const QWidget* w) {
    return child<shell::PictureButton>(w, "picPicPuzzleShuffle");
}
shell::PictureButton* nextPicButton(const QWidget* w) {
    return child<shell::PictureButton>(w, "picPicPuzzleNextPic");
}
QComboBox* sizeList(const QWidget* w) {
    return child<QComboBox>(w, "cmbSize");
}

// Left and right in turn: from the bottom-right corner the gap ends one step left after an odd number of moves
// and back home after an even one.
std::function<double()> leftRight() {
    return [n = 0]() mutable { return n++ % 2 ? kRight : kLeft; };
}

class PicPuzzleWindowTest : public testing::Test {
protected:
    explicit PicPuzzleWindowTest(std::function<double()> random = leftRight()) : w(std::move(random)) { w.show(); }

    void pressTile(int k, Qt::MouseButton button = Qt::LeftButton) { QTest::mouseClick(tile(&w, k), button); }
    void click(shell::PictureButton* b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(10, 10)); }
    void chooseSize(int n) {
        sizeList(&w)->setCurrentIndex(n - 3);
        emit sizeList(&w)->activated(n - 3);
    }
    // The visible board as the player sees it: tooltip numbers, 0 for a hidden place.
    std::vector<int> shown() const {
        std::vector<int> b;
        const int n = w.puzzle().puzzleSize();
        for (int k = 0; k < n * n; ++k)
            b.push_back(tile(&w, k)->isVisible() ? tile(&w, k)->toolTip().toInt() : 0);
        return b;
    }
    std::vector<int> inOrder(int n) const {
        std::vector<int> b;
        for (int k = 1; k < n * n; ++k)
            b.push_back(k);
        b.push_back(0);
        return b;
    }

    platform::ScopedPrompts prompts;
    pp::frmPicPuzzle w;
};

} // namespace

TEST_F(PicPuzzleWindowTest, OpensIdleWithTheFirstPictureCutFourByFour) {
    EXPECT_EQ(w.objectName(), "frmPicPuzzle");
    EXPECT_EQ(w.windowTitle(), "Picture Puzzle");
    EXPECT_EQ(shuffleButton(&w)->caption(), "Shuffle");
    EXPECT_EQ(nextPicButton(&w)->caption(), " Next Pic");
    EXPECT_EQ(nextPicButton(&w)->accessibleName(), "Next Pic");
    EXPECT_EQ(sizeList(&w)->currentText(), "4");
    QStringList items;
    for (int i = 0; i < sizeList(&w)->count(); ++i)
        items << sizeList(&w)->itemText(i);
    EXPECT_EQ(items, (QStringList{"3", "4", "5", "6", "7"}));
    EXPECT_EQ(shown(), inOrder(4));
    for (int k = 0; k < pp::kTileCount; ++k) {
        EXPECT_EQ(tile(&w, k)->toolTip(), QString::number(k + 1));
        EXPECT_EQ(tile(&w, k)->isVisible(), k < 15) << k;
    }
    EXPECT_EQ(tile(&w, 5)->geometry(), QRect(260, 120, 80, 80));
    EXPECT_EQ(tile(&w, 5)->accessibleName(), "Tile 6");
    // Tile 6 shows square (row 1, column 1) of the first picture.
    EXPECT_EQ(tile(&w, 5)->picture().toImage(), pp::frmPicPuzzle::cutTile(pp::puzzlePicture(0), 6, 4, 80));
    EXPECT_EQ(child<QGroupBox>(&w, "fraOption")->geometry(), QRect(224, 376, 210, 113));
}

TEST_F(PicPuzzleWindowTest, TilePressesBeforeTheFirstShuffleDoNothing) {
    for (int k : {14, 11, 0})
        for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton})
            pressTile(k, b);
    EXPECT_EQ(shown(), inOrder(4));
    EXPECT_TRUE(prompts.script.asked.empty());
}

TEST_F(PicPuzzleWindowTest, ShuffleStartsAGameAndAnyButtonSlidesATileBesideTheGap) {
    chooseSize(3);
    click(shuffleButton(&w));
    EXPECT_EQ(shuffleButton(&w)->caption(), "New Game");
    // 81 moves of left and right leave the gap one left of home.
    ASSERT_EQ(w.puzzle().blankTile(), 7);
    EXPECT_EQ(shown(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 0, 8}));

    pressTile(0, Qt::RightButton); // far from the gap: nothing moves
    EXPECT_EQ(w.puzzle().blankTile(), 7);
    pressTile(4, Qt::MiddleButton); // above the gap
    EXPECT_EQ(shown(), (std::vector<int>{1, 2, 3, 4, 0, 6, 7, 5, 8}));
    EXPECT_EQ(w.focusWidget(), tile(&w, 7)); // the former gap's tile took the focus
    EXPECT_EQ(tile(&w, 7)->picture().toImage(), pp::frmPicPuzzle::cutTile(pp::puzzlePicture(0), 5, 3, 107));
    EXPECT_EQ(shuffleButton(&w)->caption(), "New Game");
    EXPECT_TRUE(prompts.script.asked.empty());
}

TEST_F(PicPuzzleWindowTest, SolvingTheBoardCongratulatesAndEndsTheGame) {
    chooseSize(3);
    click(shuffleButton(&w));
    pressTile(8);
    ASSERT_EQ(prompts.script.asked.size(), 1u);
    EXPECT_EQ(prompts.script.asked[0].text, "Congratulations,you have won!");
    EXPECT_EQ(prompts.script.asked[0].style, platform::kOkOnly);
    EXPECT_EQ(prompts.script.asked[0].title, "Quorrel");
    EXPECT_EQ(shuffleButton(&w)->caption(), "Shuffle");
    EXPECT_EQ(shown(), inOrder(3));
    // After the win the tiles are still again.
    pressTile(5);
    EXPECT_EQ(shown(), inOrder(3));
    EXPECT_EQ(prompts.script.asked.size(), 1u);
}

TEST_F(PicPuzzleWindowTest, AShuffleThatEndsInOrderIsWonByTheFirstPress) {
    click(shuffleButton(&w)); // 256 moves of left and right: back home, in order
    EXPECT_EQ(shuffleButton(&w)->caption(), "New Game");
    EXPECT_EQ(shown(), inOrder(4));
    pressTile(0);
    ASSERT_EQ(prompts.script.asked.size(), 1u);
    EXPECT_EQ(prompts.script.asked[0].text, "Congratulations,you have won!");
    EXPECT_EQ(shuffleButton(&w)->caption(), "Shuffle");
}

TEST_F(PicPuzzleWindowTest, NewGameGivesTheGameUpWithoutAQuestion) {
    chooseSize(3);
    click(shuffleButton(&w));
    pressTile(4);
    click(shuffleButton(&w));
    EXPECT_EQ(shuffleButton(&w)->caption(), "Shuffle");
    EXPECT_EQ(shown(), inOrder(3));
    EXPECT_TRUE(prompts.script.asked.empty());
}

TEST_F(PicPuzzleWindowTest, NextPicAsksOnlyDuringAGame) {
    // Idle: the next picture at once.
    click(nextPicButton(&w));
    EXPECT_TRUE(prompts.script.asked.empty());
    EXPECT_EQ(w.puzzle().pictureIndex(), 1);
    EXPECT_EQ(tile(&w, 0)->picture().toImage(), pp::frmPicPuzzle::cutTile(pp::puzzlePicture(1), 1, 4, 80));

    // During a game No keeps everything, Yes lays the next picture out whole.
    chooseSize(3);
    click(shuffleButton(&w));
    pressTile(4);
    const std::vector<int> playing = shown();
    prompts.script.answers = {platform::kNo, platform::kYes};
    click(nextPicButton(&w));
    ASSERT_EQ(prompts.script.asked.size(), 1u);
    EXPECT_EQ(prompts.script.asked[0].text, "This will end the current game,are you sure?");
    EXPECT_EQ(prompts.script.asked[0].style, platform::kYesNo);
    EXPECT_EQ(prompts.script.asked[0].title, "Quorrel");
    EXPECT_EQ(shown(), playing);
    EXPECT_EQ(shuffleButton(&w)->caption(), "New Game");
    EXPECT_EQ(w.puzzle().pictureIndex(), 1);
    pressTile(1); // the game goes on
    EXPECT_EQ(w.puzzle().blankTile(), 1);

    click(nextPicButton(&w));
    EXPECT_EQ(prompts.script.asked.size(), 2u);
    EXPECT_EQ(w.puzzle().pictureIndex(), 2);
    EXPECT_EQ(shown(), inOrder(3));
    EXPECT_EQ(shuffleButton(&w)->caption(), "Shuffle");

    // The pictures follow one another and start again after the twelfth.
    for (int i = 0; i < 10; ++i)
        click(nextPicButton(&w));
    EXPECT_EQ(w.puzzle().pictureIndex(), 0);
    EXPECT_EQ(prompts.script.asked.size(), 2u);
}

TEST_F(PicPuzzleWindowTest, EverySizeLaysOutAtOnceAndCoversItsArea) {
    struct Case {
        int n, edge, covered;
    };
    for (const Case c : {Case{3, 107, 321}, Case{5, 64, 320}, Case{6, 53, 318}, Case{7, 46, 322}, Case{4, 80, 320}}) {
        click(shuffleButton(&w));
        chooseSize(c.n); // also during a game
        EXPECT_EQ(shuffleButton(&w)->caption(), "Shuffle") << c.n;
        EXPECT_EQ(shown(), inOrder(c.n)) << c.n;
        const QRect first = tile(&w, 0)->geometry();
        const QRect last = tile(&w, c.n * c.n - 2)->geometry(); // bottom row, next to the gap
        EXPECT_EQ(first, QRect(180, 40, c.edge, c.edge)) << c.n;
        EXPECT_EQ(last.bottom() + 1 - 40, c.covered) << c.n;
        EXPECT_EQ(tile(&w, c.n - 1)->geometry().right() + 1 - 180, c.covered) << c.n;
        for (int k = c.n * c.n; k < pp::kTileCount; ++k)
            ASSERT_FALSE(tile(&w, k)->isVisible()) << c.n << " " << k;
    }
    EXPECT_TRUE(prompts.script.asked.empty());
}

TEST_F(PicPuzzleWindowTest, ChoosingTheSizeInUseKeepsTheGame) {
    chooseSize(3);
    click(shuffleButton(&w));
    pressTile(4);
    const std::vector<int> playing = shown();
    chooseSize(3);
    EXPECT_EQ(shown(), playing);
    EXPECT_EQ(shuffleButton(&w)->caption(), "New Game");
}

TEST_F(PicPuzzleWindowTest, MovingOverTheOptionFrameRestoresBothButtonFaces) {
    QTest::mouseMove(shuffleButton(&w), QPoint(5, 5));
    QTest::mouseMove(nextPicButton(&w), QPoint(5, 5));
    EXPECT_EQ(shuffleButton(&w)->face(), shell::Face::Up);
    EXPECT_EQ(nextPicButton(&w)->face(), shell::Face::Up);
    QTest::mouseMove(child<QGroupBox>(&w, "fraOption"), QPoint(200, 8));
    EXPECT_EQ(shuffleButton(&w)->face(), shell::Face::Normal);
    EXPECT_EQ(nextPicButton(&w)->face(), shell::Face::Normal);
}

TEST_F(PicPuzzleWindowTest, TheFramePaintsAroundThePictureInThreeBlues) {
    const QImage shot = w.grab().toImage();
    const QRect square = pp::frmPicPuzzle::pic3DLabel();
    ASSERT_EQ(square, QRect(180, 40, 320, 320));
    const int y = 200;
    // Left side: dark inside, the base blue in the middle, light outside; the right side the other way round.
    EXPECT_EQ(shot.pixelColor(square.left() - 1, y), QColor(0, 0, 130));
    EXPECT_EQ(shot.pixelColor(square.left() - 5, y), QColor(0, 0, 255));
    EXPECT_EQ(shot.pixelColor(square.left() - 9, y), QColor(125, 125, 255));
    EXPECT_EQ(shot.pixelColor(square.left() + 320, y), QColor(125, 125, 255));
    EXPECT_EQ(shot.pixelColor(square.left() + 324, y), QColor(0, 0, 255));
    EXPECT_EQ(shot.pixelColor(square.left() + 328, y), QColor(0, 0, 130));
}

// The option frames show their pictures behind their captions and controls. The controls in them keep the
// program's palette: the style keeps the pictures it draws of a control under its palette, so a palette made
// anew for each window would leave another set of them behind every time the window is opened.
TEST(PicPuzzleFrames, FramesShowTheirPicturesAndEveryWindowDrawsItsControlsWithOnePalette) {
    qint64 paletteOfTheFirst = 0;
    for (int open = 0; open < 3; ++open) {
        pp::frmPicPuzzle w;
        w.show();
        const QImage shot = w.grab().toImage();
        QGroupBox* option = child<QGroupBox>(&w, "fraOption");
        QWidget* size = sizeList(&w)->parentWidget();
        // A point of each frame's picture above its border, right of its caption.
        const QPoint inOption(option->width() - 6, 2);
        const QPoint inSize(size->width() - 4, 2);
        EXPECT_EQ(shot.pixelColor(option->mapTo(&w, inOption)),
                  pp::optionPanel(option->size()).toImage().pixelColor(inOption));
        EXPECT_EQ(shot.pixelColor(size->mapTo(&w, inSize)), pp::sizePanel(size->size()).toImage().pixelColor(inSize));
        for (QWidget* frame : {static_cast<QWidget*>(option), size})
            EXPECT_FALSE(frame->testAttribute(Qt::WA_SetPalette)) << frame->objectName().toStdString();
        const qint64 key = sizeList(&w)->palette().cacheKey();
        if (open == 0)
            paletteOfTheFirst = key;
        EXPECT_EQ(key, paletteOfTheFirst) << "open " << open;
    }
}

TEST(PicPuzzleTiles, ATileShowsItsSquareOnePixelInOverLightBlue) {
    const QImage& picture = pp::puzzlePicture(3);
    const QColor blue = pp::frmPicPuzzle::tileBackColour();
    ASSERT_EQ(blue, QColor(128, 128, 255));
    struct Case {
        int n, edge, number;
    };
    for (const Case c : {Case{4, 80, 6}, Case{3, 107, 9}, Case{7, 46, 7}, Case{7, 46, 49}}) {
        const QImage tile = pp::frmPicPuzzle::cutTile(picture, c.number, c.n, c.edge);
        ASSERT_EQ(tile.size(), QSize(c.edge, c.edge));
        const int x0 = (c.number - 1) % c.n * c.edge, y0 = (c.number - 1) / c.n * c.edge;
        for (int i = 0; i < c.edge; ++i) {
            EXPECT_EQ(tile.pixelColor(i, 0), blue);
            EXPECT_EQ(tile.pixelColor(0, i), blue);
        }
        for (const QPoint at : {QPoint(1, 1), QPoint(c.edge / 2, c.edge / 3), QPoint(c.edge - 2, c.edge - 2)}) {
            const QPoint source(x0 + at.x() - 1, y0 + at.y() - 1);
            const QColor expected = picture.rect().contains(source) ? picture.pixelColor(source) : blue;
            EXPECT_EQ(tile.pixelColor(at), expected) << c.n << " " << c.number;
        }
    }
    // On the 7 x 7 board the last column reaches two pixels beyond the picture: its last strip stays light blue.
    const QImage edge = pp::frmPicPuzzle::cutTile(picture, 7, 7, 46);
    EXPECT_EQ(edge.pixelColor(45, 20), blue);
    EXPECT_EQ(edge.pixelColor(44, 20), picture.pixelColor(319, 19));
}

TEST(PicPuzzlePictures, TwelveDistinctPicturesWhoseTilesAllDiffer) {
    QSet<QByteArray> pictures;
    for (int i = 0; i < pp::kPictureCount; ++i) {
        const QImage& picture = pp::puzzlePicture(i);
        ASSERT_EQ(picture.size(), QSize(320, 320)) << i;
        EXPECT_EQ(&pp::puzzlePicture(i), &picture) << "drawn once and kept";
        EXPECT_FALSE(pp::pictureTitle(i).isEmpty());
        auto hash = [](const QImage& img) {
            return QCryptographicHash::hash(
                QByteArrayView(reinterpret_cast<const char*>(img.constBits()), img.sizeInBytes()),
                QCryptographicHash::Sha1);
        };
        pictures.insert(hash(picture.convertToFormat(QImage::Format_RGB32)));
        // Every tile at every size looks different from every other, so the board can be solved by eye.
        for (int n = pp::kMinSize; n <= pp::kMaxSize; ++n) {
            const int edge = pp::tileSizeFor(320, n);
            QSet<QByteArray> tiles;
            for (int number = 1; number < n * n; ++number)
                tiles.insert(hash(pp::frmPicPuzzle::cutTile(picture, number, n, edge)));
            EXPECT_EQ(tiles.size(), n * n - 1) << "picture " << i << " size " << n;
        }
    }
    EXPECT_EQ(pictures.size(), pp::kPictureCount);
    // Out-of-range indexes fall back to the first picture.
    EXPECT_EQ(&pp::puzzlePicture(12), &pp::puzzlePicture(0));
}

// The window closed while one of its boxes is open (another game chosen meanwhile): when the box returns, nothing of
// the window is touched.
TEST(PicPuzzleWindowClosedDuringABox, NothingOfTheWindowIsTouchedAfterwards) {
    const struct {
        const char* name;
        const char* text;
    } cases[] = {{"win message", "Congratulations"}, {"next picture question", "This will end the current game"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QPointer<pp::frmPicPuzzle> w = new pp::frmPicPuzzle(leftRight());
        w->show();
        sizeList(w)->setCurrentIndex(0);
        emit sizeList(w)->activated(0);
        QTest::mouseClick(shuffleButton(w), Qt::LeftButton, {}, QPoint(10, 10));
        testsupport::CloseDuringPrompt prompt(w, c.text);
        if (QString(c.text).startsWith("Congratulations"))
            QTest::mousePress(tile(w, 8), Qt::LeftButton); // a tile acts on the press
        else
            QTest::mouseClick(nextPicButton(w), Qt::LeftButton, {}, QPoint(10, 10));
        EXPECT_TRUE(prompt.closed);
        EXPECT_FALSE(w);
    }
}
