// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Answers the file dialog that a call opens, as a person would: looks at the folder it shows and the name it
// offers, types a name into its name field and accepts (or cancels when there is no name to type).

#include "platform/program_folder.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>

#include <filesystem>
#include <utility>

namespace test_support {

struct SeenFileDialog {
    bool shown = false;
    QString folder;    // the folder the dialog shows
    QString nameField; // what its name field held when it opened
};

// Runs `open`, which shows one modal file dialog, and answers that dialog with `typed`. Returns what `open`
// returned.
template <class Open> auto answerFileDialog(Open&& open, const QString& typed, SeenFileDialog& seen) {
    QTimer::singleShot(0, qApp, [&seen, typed] {
        // Every file dialog found is closed, whatever it shows, so that `open` returns.
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* d = qobject_cast<QFileDialog*>(top);
            if (!d || !d->isVisible())
                continue;
            seen.shown = true;
            seen.folder = d->directory().absolutePath();
            auto* name = d->findChild<QLineEdit*>("fileNameEdit");
            seen.nameField = name ? name->text() : QString();
            if (typed.isEmpty() || !name) {
                d->reject();
                continue;
            }
            name->setText(typed);
            // What the dialog's own Open or Save button does (QFileDialog keeps its override protected).
            static_cast<QDialog*>(d)->accept();
            // A name the dialog refuses (an open dialog's missing file) would leave it open for good.
            if (d->isVisible())
                d->reject();
        }
    });
    return std::forward<Open>(open)();
}

// Points the user's data folder somewhere else (a folder not yet made, as on a new user's machine) for a scope.
class ScopedDataRoot {
public:
    explicit ScopedDataRoot(const std::filesystem::path& data)
        : resources_(platform::ProgramFolder::resourceRoot()), data_(platform::ProgramFolder::dataRoot()) {
        platform::ProgramFolder::setRoots(resources_, data);
    }
    ~ScopedDataRoot() { platform::ProgramFolder::setRoots(resources_, data_); }
    ScopedDataRoot(const ScopedDataRoot&) = delete;
    ScopedDataRoot& operator=(const ScopedDataRoot&) = delete;

private:
    std::filesystem::path resources_;
    std::filesystem::path data_;
};

} // namespace test_support
