#include "platform/atomic_file.h"
#include "platform/wave_player.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace platform;

namespace {

struct Recording : SoundBackend {
    bool device = true;
    std::vector<std::string>* log;
    explicit Recording(std::vector<std::string>* l) : log(l) {}
    bool hasDevice() override { return device; }
    void start(const fs::path& f) override { log->push_back("start " + f.filename().string()); }
    void stop() override { log->push_back("stop"); }
};

// A PCM WAV of `ms` milliseconds of silence at 8 kHz, 8 bits, mono.
std::string wav(int ms) {
    const std::uint32_t data = 8 * static_cast<std::uint32_t>(ms);
    auto u32 = [](std::uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](std::uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    return "RIFF" + u32(36 + data) + "WAVE" + "fmt " + u32(16) + u16(1) + u16(1) + u32(8000) + u32(8000) + u16(1) +
           u16(8) + "data" + u32(data) + std::string(data, '\x80');
}

class WavePlayerTest : public testing::Test {
protected:
    void SetUp() override {
        dir = fs::path(tmp.path().toStdString());
        ASSERT_TRUE(writeFileAtomically(dir / "clap.wav", wav(250)));
        ASSERT_TRUE(writeFileAtomically(dir / "glass.wav", wav(100)));
        auto b = std::make_unique<Recording>(&log);
        backend = b.get();
        WavePlayer::instance().setBackend(std::move(b));
    }
    void TearDown() override { WavePlayer::instance().setBackend(nullptr); }
    QTemporaryDir tmp;
    fs::path dir;
    std::vector<std::string> log;
    Recording* backend = nullptr;
};

} // namespace

TEST_F(WavePlayerTest, ANewSoundStopsThePreviousOne) {
    auto& p = WavePlayer::instance();
    EXPECT_EQ(p.play(dir / "clap.wav"), 250);
    EXPECT_EQ(p.play(dir / "glass.wav"), 100);
    EXPECT_EQ(log, (std::vector<std::string>{"stop", "start clap.wav", "stop", "start glass.wav"}));
    EXPECT_EQ(p.current(), dir / "glass.wav");
}

TEST_F(WavePlayerTest, MissingOrBrokenFileIsSilent) {
    ASSERT_TRUE(writeFileAtomically(dir / "broken.wav", "RIFF...."));
    auto& p = WavePlayer::instance();
    EXPECT_FALSE(p.play(dir / "nothing.wav").has_value());
    EXPECT_FALSE(p.play(dir / "broken.wav").has_value());
    EXPECT_TRUE(log.empty());
}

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
    EXPECT_EQ(waveDurationMs(f), 1000);
    EXPECT_FALSE(waveDurationMs(fs::path(tmp.path().toStdString()) / "none.wav").has_value());
}

// The real backend on a machine that may have no sound device: never an error.
TEST(WavePlayerReal, PlaysOrStaysSilentWithoutFailing) {
    QTemporaryDir tmp;
    const fs::path f = fs::path(tmp.path().toStdString()) / "a.wav";
    ASSERT_TRUE(writeFileAtomically(f, wav(50)));
    WavePlayer::instance().setBackend(nullptr);
    WavePlayer::instance().play(f);
    WavePlayer::instance().stop();
    SUCCEED();
}
