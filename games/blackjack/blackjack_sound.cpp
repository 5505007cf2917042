// SPDX-License-Identifier: GPL-3.0-or-later
#include "blackjack_sound.h"

#include "platform/program_folder.h"
#include "platform/wave_player.h"

#include <QApplication>

namespace blackjack {

// Resolves the sound's path through ProgramFolder::locate. A missing or non-regular file, or a
// failed check, beeps instead of playing.
void playSound(Sound s) {
    const auto file = platform::ProgramFolder::locate(soundPath(s));
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        QApplication::beep();
        return;
    }
    platform::WavePlayer::instance().play(file);
}

} // namespace blackjack
