// SPDX-License-Identifier: GPL-3.0-or-later
#include "game_file_dialog.h"

#include <QFileDialog>

#include <system_error>

namespace shell {

QString withEnding(const QString& name, const QString& ending) {
    if (name.isEmpty() || name.endsWith('/') || name.endsWith(ending, Qt::CaseInsensitive))
        return name;
    return name + ending;
}

QString chooseGameFile(QWidget* owner, const std::filesystem::path& folder, const GameFileDialog& dialog) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // A folder that could not be made leaves the dialog to start where it can; writing there reports its own error.
    QString start = QString::fromStdString(folder.string());
    if (!dialog.fileName.isEmpty())
        start += '/' + dialog.fileName;
    if (dialog.kind == GameFileDialog::Kind::Open)
        return QFileDialog::getOpenFileName(owner, dialog.title, start, dialog.filter);
    // The games ask about an existing file themselves where they ask at all.
    const QString chosen = QFileDialog::getSaveFileName(owner, dialog.title, start, dialog.filter, nullptr,
                                                        QFileDialog::DontConfirmOverwrite);
    return withEnding(chosen, dialog.ending);
}

} // namespace shell
