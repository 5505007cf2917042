// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The open and save dialogs of the games' board and position files. The folder the dialog starts in is made
// first: a dialog asked to start in a folder that does not exist opens elsewhere and offers the folder's name as
// the file name. A name saved without the file kind's ending gets it, so every file the games write can be read
// back by their own Open.

#include <QString>

#include <filesystem>

class QWidget;

namespace shell {

struct GameFileDialog {
    enum class Kind { Open, Save };
    Kind kind = Kind::Open;
    QString title;
    QString filter;   // "Board File (*.brd)"
    QString ending;   // ".brd": added to a saved name typed without it
    QString fileName; // the name the dialog offers at first; empty for none
};

// Makes `folder`, shows the dialog there and returns the chosen file (with the ending added to a saved name that
// lacks it), or an empty string when the dialog was cancelled.
QString chooseGameFile(QWidget* owner, const std::filesystem::path& folder, const GameFileDialog& dialog);

// `name` with `ending` added unless its file name already ends in it, letter case aside. An empty name, and a
// name that ends in a folder separator, stay as they are.
QString withEnding(const QString& name, const QString& ending);

} // namespace shell
