// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/atomic_file.h"
#include "platform/wave_player.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace platform;

namespace {

// A test double for the sound backend: each start and stop call is written as text into a log the
// fixture owns, and hasDevice answers whatever `device` holds, so a test can act as a machine
// without sound.
struct Recording : SoundBackend {
    bool device = true;
    // Not owned: it points at the fixture's `log`, which stays alive until TearDown has taken this
    // backend out of the singleton.
    std::vector<std::string>* log;
    explicit Recording(std::vector<std::string>* l) : log(l) {}
    bool hasDevice() override { return device; }
    void start(const fs::path& f) override { log->push_back("start " + f.filename().string()); }
    void stop() override { log->push_back("stop"); }
};

// A PCM WAV header for `byteRate` bytes a second (8 bits, mono) whose data chunk claims `claimed` bytes, followed
// by `present` bytes of silence.
std::string wavWith(std::uint32_t byteRate, std::uint32_t claimed, std::uint32_t present) {
    // Little-endian packing, low byte first: 8000 (0x1F40) becomes the bytes 0x40, 0x1F, 0, 0.
    auto u32 = [](std::uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](std::uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    // The RIFF size is the 36 bytes of "WAVE", the fmt chunk and the data chunk header, plus
    // `claimed`. The fields after "fmt " are PCM, one channel, sample rate, byte rate, block align
    // 1 and 8 bits. With one byte a sample, the sample rate and the byte rate are the same number.
    // 0x80 is the middle value of unsigned 8-bit samples.
    return "RIFF" + u32(36 + claimed) + "WAVE" + "fmt " + u32(16) + u16(1) + u16(1) + u32(byteRate) + u32(byteRate) +
           u16(1) + u16(8) + "data" + u32(claimed) + std::string(present, '\x80');
}

// A PCM WAV of `ms` milliseconds of silence at 8 kHz, 8 bits, mono.
std::string wav(int ms) {
    // At 8000 bytes a second, one millisecond is 8 bytes, so 250 ms is 2000 header-claimed and
    // present bytes.
    const std::uint32_t data = 8 * static_cast<std::uint32_t>(ms);
    return wavWith(8000, data, data);
}

// Each test gets a fresh temporary directory holding a 250 ms and a 100 ms file, and the
// WavePlayer singleton gets a Recording backend that writes into this fixture's log.
class WavePlayerTest : public testing::Test {
protected:
    void SetUp() override {
        // The directory and its files are removed when `tmp` is destroyed with the fixture.
        dir = fs::path(tmp.path().toStdString());
        ASSERT_TRUE(writeFileAtomically(dir / "clap.wav", wav(250)));
        ASSERT_TRUE(writeFileAtomically(dir / "glass.wav", wav(100)));
        // Ownership moves into the singleton, while the raw pointer is kept so that tests can
        // still switch `device` off.
        auto b = std::make_unique<Recording>(&log);
        backend = b.get();
        WavePlayer::instance().setBackend(std::move(b));
    }
    // Detaching here keeps the singleton from holding a backend whose log pointer would outlive
    // the fixture. setBackend(nullptr) is the same call that WavePlayerReal uses to reach the real
    // backend.
    void TearDown() override { WavePlayer::instance().setBackend(nullptr); }
    QTemporaryDir tmp;
    fs::path dir;
    std::vector<std::string> log;
    Recording* backend = nullptr;
};

} // namespace

// play answers the length in milliseconds read from the file. The log shows a stop before every
// start, even before the first sound.
TEST_F(WavePlayerTest, ANewSoundStopsThePreviousOne) {
    auto& p = WavePlayer::instance();
    EXPECT_EQ(p.play(dir / "clap.wav"), 250);
    EXPECT_EQ(p.play(dir / "glass.wav"), 100);
    EXPECT_EQ(log, (std::vector<std::string>{"stop", "start clap.wav", "stop", "start glass.wav"}));
    EXPECT_EQ(p.current(), dir / "glass.wav");
}

// "RIFF...." is only eight bytes, too short for a header. Neither failure reaches the backend, not
// even with a stop.
TEST_F(WavePlayerTest, MissingOrBrokenFileIsSilent) {
    ASSERT_TRUE(writeFileAtomically(dir / "broken.wav", "RIFF...."));
    auto& p = WavePlayer::instance();
    EXPECT_FALSE(p.play(dir / "nothing.wav").has_value());
    EXPECT_FALSE(p.play(dir / "broken.wav").has_value());
    EXPECT_TRUE(log.empty());
}

// With no device, play gives no length and logs nothing, although the file itself is valid.
TEST_F(WavePlayerTest, NoSoundDeviceIsSilent) {
    backend->device = false;
    EXPECT_FALSE(WavePlayer::instance().play(dir / "clap.wav").has_value());
    EXPECT_FALSE(WavePlayer::instance().hasSoundDevice());
    EXPECT_TRUE(log.empty());
}

TEST(WaveDuration, ReadsLengthFromHeader) {
    QTemporaryDir tmp;
    const fs::path f = fs::path(tmp.path().toStdString()) / "a.wav";
    ASSERT_TRUE(writeFileAtomically(f, wav(1000)));
    // 1000 ms at 8 bytes a millisecond is 8000 data bytes. A file that does not exist gives no
    // value.
    EXPECT_EQ(waveDurationMs(f), 1000);
    EXPECT_FALSE(waveDurationMs(fs::path(tmp.path().toStdString()) / "none.wav").has_value());
}

// The length is what the sample bytes present play, whatever the header claims, and no wait is longer than the
// longest a game waits for a sound.
TEST(WaveDuration, FollowsTheBytesPresentAndIsHeldToTheLongestWait) {
    struct Case {
        const char* what;
        std::uint32_t byteRate, claimed, present;
        int expected;
    };
    // The cases trace the rule: the smaller of claimed and present bytes, times 1000, divided by
    // the byte rate, capped at kLongestSoundWaitMs. 2000 of 8000 gives 250. A claim of 800 gives
    // 100. 4000 bytes at 1 a second is far over the cap. 3 bytes at 1 a second is 3000, and 80000
    // bytes at 8000 is 10000, which is capped; so the cap lies from 3000 up to below 10000.
    const Case cases[] = {
        {"a streaming writer's size", 8000, 0xFFFFFFFFu, 8000, 1000},
        {"a file cut short", 8000, 8000, 2000, 250},
        {"a header claiming less than the file holds", 8000, 800, 8000, 100},
        {"a byte rate of 1", 1, 4000, 4000, kLongestSoundWaitMs},
        {"a byte rate of 1 and a huge size", 1, 0xFFFFFFFFu, 3, 3000},
        {"a sound longer than the longest wait", 8000, 80000, 80000, kLongestSoundWaitMs},
        {"no sample bytes", 8000, 8000, 0, 0},
    };
    QTemporaryDir tmp;
    const fs::path f = fs::path(tmp.path().toStdString()) / "a.wav";
    // The same path is overwritten for each case. The file reader and the in-memory reader must
    // agree on every case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string bytes = wavWith(c.byteRate, c.claimed, c.present);
        ASSERT_TRUE(writeFileAtomically(f, bytes));
        EXPECT_EQ(waveDurationMs(f), c.expected);
        EXPECT_EQ(waveDurationOfBytes(bytes), c.expected);
    }
}

TEST_F(WavePlayerTest, PlayAnswersTheHeldLength) {
    ASSERT_TRUE(writeFileAtomically(dir / "huge.wav", wavWith(1, 0xFFFFFFFFu, 100)));
    // 100 bytes at 1 byte a second is 100000 ms; play answers the capped value, not the raw one.
    EXPECT_EQ(WavePlayer::instance().play(dir / "huge.wav"), kLongestSoundWaitMs);
}

// The real backend on a machine that may have no sound device: never an error.
TEST(WavePlayerReal, PlaysOrStaysSilentWithoutFailing) {
    QTemporaryDir tmp;
    const fs::path f = fs::path(tmp.path().toStdString()) / "a.wav";
    ASSERT_TRUE(writeFileAtomically(f, wav(50)));
    // Nothing about the outcome is asserted and play's answer is ignored, because the machine may
    // or may not have a device. The test passes as long as play and stop return.
    WavePlayer::instance().setBackend(nullptr);
    WavePlayer::instance().play(f);
    WavePlayer::instance().stop();
    SUCCEED();
}
