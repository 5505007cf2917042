// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Plays WAV files in the background, one at a time: a new sound stops the one still playing. A missing or
// unreadable file, or a machine without a sound device, plays nothing and is never an error.
//
// A game that must wait for a sound to end does not block: `play` answers the sound's length, and the game goes
// on from a single-shot timer of that length.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// What actually makes the sound; tests install a recording one.
class SoundBackend {
public:
    virtual ~SoundBackend() = default;
    virtual bool hasDevice() = 0;
    virtual void start(const std::filesystem::path& file) = 0;
    virtual void stop() = 0;
};

// The longest a game waits for a sound: a longer sound still plays to its end, but no game stands still longer.
inline constexpr int kLongestSoundWaitMs = 5000;

// The length in milliseconds of a PCM WAV file: what the sample bytes present play at the header's byte rate (a
// header may claim more than the file holds), rounded up and held to kLongestSoundWaitMs; nothing for a file that
// is not one. Every wait for a sound takes its length from here.
std::optional<int> waveDurationMs(const std::filesystem::path& file);
// The same for a file's bytes already in memory.
std::optional<int> waveDurationOfBytes(std::string_view bytes);

class WavePlayer {
public:
    static WavePlayer& instance();
    // Replaces the backend (tests); nullptr brings back the Qt Multimedia one.
    void setBackend(std::unique_ptr<SoundBackend> backend);

    // Starts the file and answers its length in ms; nothing when no sound was started.
    std::optional<int> play(const std::filesystem::path& file);
    void stop();
    bool hasSoundDevice();
    // The file started last, while it may still be playing.
    const std::filesystem::path& current() const { return current_; }

private:
    SoundBackend& backend();
    std::unique_ptr<SoundBackend> backend_;
    std::filesystem::path current_;
};

} // namespace platform
