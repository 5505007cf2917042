// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A stand-in for a game's window in launcher tests: a plain window with the game's object name and caption, so the
// launcher opens, shows and closes it by name as it does the game's own.

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

namespace test_support {

inline QWidget* placeholderWindow(const QString& objectName, const QString& caption) {
    auto* w = new QWidget;
    w->setObjectName(objectName);
    w->setWindowTitle(caption);
    auto* line = new QLabel(caption, w);
    line->setAlignment(Qt::AlignCenter);
    line->setTextFormat(Qt::PlainText);
    auto* layout = new QVBoxLayout(w);
    layout->addWidget(line);
    return w;
}

} // namespace test_support
