// SPDX-License-Identifier: GPL-3.0-or-later
#include "play_wave.h"

#include "platform/program_folder.h"
#include "platform/wave_player.h"

#include <QApplication>

namespace shell {

void PlayWave(const QString& name) {
    // The path is built with backslashes. is_regular_file with an error_code does not throw: a
    // failure reads as false and gives the beep.
    const auto file = platform::ProgramFolder::locate("\\music\\quintet\\" + name.toStdString() + ".wav");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        QApplication::beep();
        return;
    }
    platform::WavePlayer::instance().play(file);
}

} // namespace shell
