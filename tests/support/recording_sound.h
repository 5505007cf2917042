// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A sound backend for window tests: it plays nothing and keeps what was started, so a test sees which sounds a
// window played and in what order.

#include "platform/wave_player.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace test_support {

class RecordingSound : public platform::SoundBackend {
public:
    // Keeps the file name (without its folder) of each sound started.
    explicit RecordingSound(std::vector<std::string>* names) : names_(names) {}
    // Keeps the whole path of each sound started.
    explicit RecordingSound(std::vector<std::filesystem::path>* paths) : paths_(paths) {}

    // Makes a recording backend the program's sound backend, keeping into `log`.
    template <typename Log> static void install(Log* log) {
        platform::WavePlayer::instance().setBackend(std::make_unique<RecordingSound>(log));
    }

    bool hasDevice() override { return true; }
    void start(const std::filesystem::path& file) override {
        if (names_)
            names_->push_back(file.filename().string());
        if (paths_)
            paths_->push_back(file);
    }
    void stop() override {}

private:
    std::vector<std::string>* names_ = nullptr;
    std::vector<std::filesystem::path>* paths_ = nullptr;
};

} // namespace test_support
