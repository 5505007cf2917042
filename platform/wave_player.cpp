// SPDX-License-Identifier: GPL-3.0-or-later
#include "wave_player.h"

#include "atomic_file.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <sstream>

namespace platform {
namespace {

std::uint32_t le32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t le16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// Plays through Qt Multimedia; created only when the first sound is played, so start-up loads no audio code.
class QtSoundBackend : public SoundBackend {
public:
    bool hasDevice() override {
        if (!probed_) {
            device_ = !QMediaDevices::audioOutputs().isEmpty();
            probed_ = true;
        }
        return device_;
    }
    void start(const std::filesystem::path& file) override {
        stop();
        effect_ = std::make_unique<QSoundEffect>();
        effect_->setSource(QUrl::fromLocalFile(QString::fromStdString(file.string())));
        effect_->play();
    }
    void stop() override {
        if (effect_)
            effect_->stop();
        effect_.reset();
    }

private:
    bool probed_ = false;
    bool device_ = false;
    std::unique_ptr<QSoundEffect> effect_;
};

} // namespace

namespace {

// The header's chunks from the start of `in`, which holds `total` bytes.
std::optional<int> durationOf(std::istream& in, std::uint64_t total) {
    unsigned char head[12];
    if (!in.read(reinterpret_cast<char*>(head), 12) || std::memcmp(head, "RIFF", 4) != 0 ||
        std::memcmp(head + 8, "WAVE", 4) != 0)
        return std::nullopt;
    std::uint64_t at = 12; // where the next chunk starts
    std::uint32_t byteRate = 0;
    for (int guard = 0; guard < 64; ++guard) {
        unsigned char chunk[8];
        if (!in.seekg(static_cast<std::streamoff>(at)) || !in.read(reinterpret_cast<char*>(chunk), 8))
            return std::nullopt;
        at += 8;
        const std::uint32_t size = le32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            unsigned char fmt[16];
            if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), 16))
                return std::nullopt;
            if (le16(fmt) != 1) // PCM only
                return std::nullopt;
            byteRate = le32(fmt + 8);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (byteRate == 0)
                return std::nullopt;
            // Only the sample bytes the file holds play, whatever size the header claims (streaming writers put
            // 0xFFFFFFFF there).
            const std::uint64_t present = std::min<std::uint64_t>(size, total > at ? total - at : 0);
            const std::uint64_t ms = (present * 1000 + byteRate - 1) / byteRate;
            return static_cast<int>(std::min<std::uint64_t>(ms, kLongestSoundWaitMs));
        }
        at += static_cast<std::uint64_t>(size) + (size & 1);
    }
    return std::nullopt;
}

} // namespace

std::optional<int> waveDurationMs(const std::filesystem::path& file) {
    // Read as every file of the program is: only a plain file, and nothing waits on a FIFO or a device in its place.
    std::string bytes;
    if (!readWholeFile(file, bytes, FileKind::Sound))
        return std::nullopt;
    return waveDurationOfBytes(bytes);
}

std::optional<int> waveDurationOfBytes(std::string_view bytes) {
    std::istringstream in{std::string(bytes)};
    return durationOf(in, bytes.size());
}

WavePlayer& WavePlayer::instance() {
    static WavePlayer player;
    return player;
}

void WavePlayer::setBackend(std::unique_ptr<SoundBackend> backend) {
    if (backend_)
        backend_->stop();
    backend_ = std::move(backend);
    current_.clear();
}

SoundBackend& WavePlayer::backend() {
    if (!backend_)
        backend_ = std::make_unique<QtSoundBackend>();
    return *backend_;
}

std::optional<int> WavePlayer::play(const std::filesystem::path& file) {
    const auto length = waveDurationMs(file);
    if (!length || !backend().hasDevice())
        return std::nullopt;
    backend().stop();
    backend().start(file);
    current_ = file;
    return length;
}

void WavePlayer::stop() {
    if (backend_)
        backend_->stop();
    current_.clear();
}

bool WavePlayer::hasSoundDevice() {
    return backend().hasDevice();
}

} // namespace platform
