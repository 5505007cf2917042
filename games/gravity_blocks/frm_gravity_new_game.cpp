// SPDX-License-Identifier: GPL-3.0-or-later
#include "frm_gravity_new_game.h"

#include "gravity_blocks_art.h"

#include "shell/classic_dialog.h"
#include "shell/drop_down_list.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace gravity_blocks {

namespace {

// The dialog's face colour, handed to setUpClassicDialog.
const QColor kButtonFace(212, 208, 200);

// The picture is inset 3 px at the sides and 15 px at the top below the title, and its pixmap is
// drawn to the label's exact size.
QGroupBox* pictureFrame(QWidget* parent, const char* name, const QString& title, QRect geometry) {
    auto* frame = new QGroupBox(title, parent);
    frame->setObjectName(name);
    frame->setGeometry(geometry);
    auto* picture = new QLabel(frame);
    picture->setGeometry(3, 15, geometry.width() - 6, geometry.height() - 18);
    picture->setPixmap(frameBackground(picture->size()));
    return frame;
}

// Creates three options captioned first, first + 1 and first + 2, with ids 0..2. Their own
// QButtonGroup keeps them exclusive only within this frame.
std::array<QRadioButton*, 3> optionArray(QGroupBox* frame, const char* name, int first, const QString& what) {
    std::array<QRadioButton*, 3> options{};
    auto* group = new QButtonGroup(frame);
    for (int i = 0; i < 3; ++i) {
        auto* o = new QRadioButton(QString::number(first + i), frame);
        o->setObjectName(QStringLiteral("%1_%2").arg(name).arg(i));
        o->setAccessibleName(QStringLiteral("%1 %2").arg(what).arg(first + i));
        o->setGeometry(18 + i * 52, 21, 40, 20);
        group->addButton(o, i);
        options[static_cast<std::size_t>(i)] = o;
    }
    return options;
}

// Items hold from..to as text in order, so value n sits at index n - from; the constructor relies
// on this when it selects the current size.
QComboBox* sizeList(QGroupBox* frame, const char* name, const QString& caption, int x, int from, int to) {
    auto* label = new QLabel(caption, frame);
    label->setGeometry(x, 19, 70, 16);
    auto* list = new QComboBox(frame);
    list->setObjectName(name);
    list->setAccessibleName(caption);
    list->view()->setAccessibleName(caption); // its drop-down list
    shell::returnFocusAfterChoice(list);
    label->setBuddy(list);
    list->setGeometry(x, 36, 70, 22);
    for (int n = from; n <= to; ++n)
        list->addItem(QString::number(n));
    return list;
}

} // namespace

// chosenTypes_ and chosenMin_ start from the current settings, so OK without touching the options
// keeps them. chosen_ starts as the current settings, so a cancelled dialog still reports them.
frmGravityNewGame::frmGravityNewGame(const Settings& current, QWidget* owner)
    : QDialog(owner), chosenTypes_(current.numBlockTypes), chosenMin_(current.minBlocksToClick), chosen_(current) {
    shell::setUpClassicDialog(this, "frmGravityNewGame", "New game", 187, 234, kButtonFace); // 2805 x 3510 twips
    setWindowIcon(gravityIcon());
    QFont font("Liberation Sans");
    font.setPointSize(8);
    setFont(font);

    QGroupBox* size = pictureFrame(this, "fraPuzzleSize", "Puzzle Size", {6, 4, 175, 68});
    cboPuzzleWidth_ = sizeList(size, "cboPuzzleWidth", "Width", 12, kMinWidth, kMaxWidth);
    cboPuzzleHeight_ = sizeList(size, "cboPuzzleHeight", "Height", 93, kMinHeight, kMaxHeight);
    QGroupBox* types = pictureFrame(this, "fraNumBlockTypes", "Number of block types", {6, 78, 175, 48});
    optNumBlockTypes_ = optionArray(types, "optNumBlockTypes", kMinTypes, "Block types");
    QGroupBox* min = pictureFrame(this, "fraMinBlocksToClick", "Minimum blocks to click", {6, 132, 175, 48});
    optMinBlocksToClick_ = optionArray(min, "optMinBlocksToClick", kMinGroupLow, "Minimum blocks");
    // Toggled, not clicked: the options react however they are chosen (mouse, key, a reader's toggle action).
    for (int i = 0; i < 3; ++i) {
        // toggled also fires on the option being turned off; only the one turned on records its
        // value.
        connect(optNumBlockTypes_[static_cast<std::size_t>(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                optNumBlockTypes_Click(i);
        });
        connect(optMinBlocksToClick_[static_cast<std::size_t>(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                optMinBlocksToClick_Click(i);
        });
    }

    auto* ok = new QPushButton("&Okey-doke", this);
    ok->setObjectName("cmdOK");
    ok->setGeometry(6, 194, 84, 27);
    ok->setDefault(true);
    auto* cancel = new QPushButton("&Cancel", this);
    cancel->setObjectName("cmdCancel");
    cancel->setGeometry(97, 194, 84, 27);
    connect(ok, &QPushButton::clicked, this, &frmGravityNewGame::cmdOK_Click);
    connect(cancel, &QPushButton::clicked, this, &frmGravityNewGame::cmdCancel_Click);

    // The current game's settings are selected, and selecting an option counts as its click.
    const int typeEntry = current.numBlockTypes - kMinTypes;
    const int minEntry = current.minBlocksToClick - kMinGroupLow;
    // For example, numBlockTypes = kMinTypes + 1 selects entry 1. A value outside the three
    // options leaves none checked and chosenTypes_ at the current value.
    if (typeEntry >= 0 && typeEntry < 3) {
        optNumBlockTypes_[static_cast<std::size_t>(typeEntry)]->setChecked(true);
        optNumBlockTypes_Click(typeEntry);
    }
    if (minEntry >= 0 && minEntry < 3) {
        optMinBlocksToClick_[static_cast<std::size_t>(minEntry)]->setChecked(true);
        optMinBlocksToClick_Click(minEntry);
    }
    // The index is the value minus the list's first number, matching sizeList's order: width
    // kMinWidth + 3 selects index 3.
    cboPuzzleWidth_->setCurrentIndex(current.width - kMinWidth);
    cboPuzzleHeight_->setCurrentIndex(current.height - kMinHeight);
}

void frmGravityNewGame::optNumBlockTypes_Click(int index) {
    // The value is read back from the option's caption, which holds the number itself, for example
    // kMinTypes + 2 for index 2.
    chosenTypes_ = optNumBlockTypes(index)->text().toInt();
}

void frmGravityNewGame::optMinBlocksToClick_Click(int index) {
    chosenMin_ = optMinBlocksToClick(index)->text().toInt();
}

// The fields are filled in the order types, minimum, width, height, with the sizes taken from the
// lists' text.
void frmGravityNewGame::cmdOK_Click() {
    chosen_ = {chosenTypes_, chosenMin_, cboPuzzleWidth_->currentText().toInt(),
               cboPuzzleHeight_->currentText().toInt()};
    accept();
}

// Rejecting leaves chosen_ as the settings the dialog opened with.
void frmGravityNewGame::cmdCancel_Click() {
    reject();
}

} // namespace gravity_blocks
