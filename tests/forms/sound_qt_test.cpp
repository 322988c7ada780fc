// The real sound service's pieces that need no audio server: which file a cue
// comes from, reading WAV files, and living without a server. What a server
// makes of the cues is checked by tools/sound-check.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

#include "forms/pulse_sound.h"
#include "shell/sound_cues.h"

using namespace forms;

namespace {

// A working folder of its own for the duration of a test.
struct InTemporaryFolder {
    QTemporaryDir folder;
    QString previous = QDir::currentPath();
    InTemporaryFolder() { QDir::setCurrent(folder.path()); }
    ~InTemporaryFolder() { QDir::setCurrent(previous); }
};

QByteArray le32(std::uint32_t v) {
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i) b[i] = char((v >> (8 * i)) & 0xff);
    return b;
}

QByteArray le16(int v) { return le32(std::uint32_t(v)).left(2); }

QByteArray chunk(const char* id, const QByteArray& body, std::uint32_t stated_size) {
    return QByteArray(id, 4) + le32(stated_size) + body;
}

QByteArray format(int tag, int channels, int rate, int bits) {
    int frame = channels * bits / 8;
    return le16(tag) + le16(channels) + le32(std::uint32_t(rate)) + le32(std::uint32_t(rate * frame)) + le16(frame) +
           le16(bits);
}

QByteArray wav(const QByteArray& chunks) { return "RIFF" + le32(std::uint32_t(4 + chunks.size())) + "WAVE" + chunks; }

}  // namespace

TEST(SoundFiles, TheWorkingFoldersFileWinsOverTheBuiltInOne) {
    InTemporaryFolder here;
    const QByteArray tada = sound_file_bytes("tada.wav"), pop = sound_file_bytes("pop.wav"),
                     drop = sound_file_bytes("drop2.wav");
    ASSERT_FALSE(tada.isEmpty());
    ASSERT_FALSE(pop.isEmpty());

    QFile local("tada.wav");
    ASSERT_TRUE(local.open(QIODevice::WriteOnly));
    local.write("our own tada");
    local.close();
    EXPECT_EQ(sound_file_bytes("tada.wav"), QByteArray("our own tada"));
    EXPECT_EQ(sound_file_bytes("pop.wav"), pop);

    QFile::remove("tada.wav");
    EXPECT_EQ(sound_file_bytes("tada.wav"), tada);
    // A folder of that name is no sound file.
    QDir().mkdir("drop2.wav");
    EXPECT_EQ(sound_file_bytes("drop2.wav"), drop);
    EXPECT_TRUE(sound_file_bytes("no_such_cue.wav").isEmpty());
}

TEST(SoundFiles, EveryBuiltInCueIsSixteenBitMonoPcm) {
    InTemporaryFolder here;
    for (const char* name : quorbit::SOUND_FILES) {
        SCOPED_TRACE(name);
        PcmSound sound;
        ASSERT_TRUE(parse_wav(sound_file_bytes(name), sound));
        EXPECT_EQ(sound.bits, 16);
        EXPECT_EQ(sound.channels, 1);
        EXPECT_EQ(sound.rate, 22050);
        EXPECT_GT(sound.samples.size(), 1000);
        EXPECT_EQ(sound.samples.size() % 2, 0);
    }
}

TEST(SoundFiles, WavFilesThatCannotBePlayedAreRefused) {
    const QByteArray pcm = format(1, 2, 22050, 16);
    const QByteArray four_frames(16, '\x01');
    struct Case {
        const char* what;
        QByteArray bytes;
        bool playable;
        qsizetype sample_bytes;
    };
    const Case cases[] = {
        {"empty", QByteArray(), false, 0},
        {"not RIFF", QByteArray("RIFX") + QByteArray(40, '\0'), false, 0},
        {"stereo 16-bit PCM", wav(chunk("fmt ", pcm, 16) + chunk("data", four_frames, 16)), true, 16},
        {"a chunk before the format", wav(chunk("LIST", "abcd", 4) + chunk("fmt ", pcm, 16) + chunk("data", four_frames, 16)),
         true, 16},
        {"data stated longer than the file", wav(chunk("fmt ", pcm, 16) + chunk("data", four_frames + "\x02\x02", 4000)), true,
         16},
        {"floating point", wav(chunk("fmt ", format(3, 1, 22050, 32), 16) + chunk("data", four_frames, 16)), false, 0},
        {"24-bit", wav(chunk("fmt ", format(1, 1, 22050, 24), 16) + chunk("data", four_frames, 16)), false, 0},
        {"no format", wav(chunk("data", four_frames, 16)), false, 0},
        {"no data", wav(chunk("fmt ", pcm, 16)), false, 0},
        {"empty data", wav(chunk("fmt ", pcm, 16) + chunk("data", QByteArray(), 0)), false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PcmSound sound;
        EXPECT_EQ(parse_wav(c.bytes, sound), c.playable);
        if (c.playable) {
            EXPECT_EQ(sound.samples.size(), c.sample_bytes);
        }
    }
}

// A WAV file of a cue's name in the working folder that the service cannot
// play leaves the cue as it is built in; one it can play replaces it.
TEST(SoundFiles, ALocalFileThatCannotBePlayedLeavesTheBuiltInCue) {
    InTemporaryFolder here;
    PcmSound built_in;
    ASSERT_TRUE(read_sound("pop.wav", built_in));
    const QByteArray frames(16, '\x01');
    struct Case {
        const char* what;
        QByteArray bytes;
        bool replaces;
    };
    const Case cases[] = {
        {"24-bit", wav(chunk("fmt ", format(1, 1, 22050, 24), 16) + chunk("data", frames, 16)), false},
        {"floating point", wav(chunk("fmt ", format(3, 1, 22050, 32), 16) + chunk("data", frames, 16)), false},
        {"extensible format", wav(chunk("fmt ", format(0xFFFE, 1, 22050, 16), 16) + chunk("data", frames, 16)), false},
        {"not a WAV file", QByteArray("just text"), false},
        {"16-bit PCM", wav(chunk("fmt ", format(1, 1, 22050, 16), 16) + chunk("data", frames, 16)), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile local("pop.wav");
        ASSERT_TRUE(local.open(QIODevice::WriteOnly));
        local.write(c.bytes);
        local.close();
        PcmSound sound;
        ASSERT_TRUE(read_sound("pop.wav", sound));
        EXPECT_EQ(sound.samples, c.replaces ? frames : built_in.samples);
    }
    PcmSound none;
    EXPECT_FALSE(read_sound("no_such_cue.wav", none));
}

// Without an audio server every cue is dropped at once, the service keeps
// trying in the background, and it ends cleanly.
TEST(SoundService, LivesWithoutAnAudioServer) {
    InTemporaryFolder here;
    std::string previous = std::getenv("PULSE_SERVER") ? std::getenv("PULSE_SERVER") : "";
    QByteArray server = "unix:" + QDir::current().absoluteFilePath("no-server").toUtf8();
    setenv("PULSE_SERVER", server.constData(), 1);
    {
        PulseSoundPlayer player({quorbit::SOUND_FILES.begin(), quorbit::SOUND_FILES.end()});
        for (int round = 0; round < 3; ++round)
            for (const char* name : quorbit::SOUND_FILES) player.play(name);
        player.play("no_such_cue.wav");
    }
    if (previous.empty()) unsetenv("PULSE_SERVER");
    else setenv("PULSE_SERVER", previous.c_str(), 1);
}

// A cue longer than the longest played is cut to that, fading out; shorter
// cues stay as they are.
TEST(SoundFiles, ACueLongerThanTheLongestPlayedFadesOutAtItsEnd) {
    for (int bits : {16, 8}) {
        SCOPED_TRACE(testing::Message() << bits << "-bit stereo");
        PcmSound sound;
        sound.rate = 44100, sound.channels = 2, sound.bits = bits;
        const char loud = bits == 16 ? char(0x40) : char(0xF0);
        sound.samples = QByteArray(LONGEST_CUE_BYTES + 4096 + 2, loud);
        fit_to_longest(sound);
        ASSERT_EQ(sound.samples.size(), LONGEST_CUE_BYTES);
        auto level = [&](qsizetype frame) {
            const char* p = sound.samples.constData() + frame * 2 * (bits / 8);
            return bits == 16 ? std::abs(int(std::int16_t(std::uint8_t(p[0]) | (std::uint8_t(p[1]) << 8))))
                              : std::abs(int(std::uint8_t(p[0])) - 128);
        };
        qsizetype frames = sound.samples.size() / (2 * (bits / 8));
        const int full = level(0);
        EXPECT_EQ(level(frames - 44100 * FADE_MS / 1000 - 1), full);
        EXPECT_NEAR(level(frames - 44100 * FADE_MS / 2000), full / 2, full / 50 + 1);
        EXPECT_EQ(level(frames - 1), 0);

        PcmSound short_one = sound;
        short_one.samples.truncate(1000);
        const QByteArray before = short_one.samples;
        fit_to_longest(short_one);
        EXPECT_EQ(short_one.samples, before);
    }
}

// A cue's name in the cache follows what it holds: two copies of the game
// with the same cue share it, with different cues of one name they do not.
TEST(SoundFiles, TheCacheNameOfACueFollowsWhatItHolds) {
    PcmSound a, b;
    ASSERT_TRUE(read_sound("pop.wav", a));
    b = a;
    EXPECT_EQ(cache_name("pop.wav", a), cache_name("pop.wav", b));
    b.samples[100] = char(b.samples[100] + 1);
    EXPECT_NE(cache_name("pop.wav", a), cache_name("pop.wav", b));
    b = a;
    b.rate = 44100;
    EXPECT_NE(cache_name("pop.wav", a), cache_name("pop.wav", b));
    EXPECT_NE(cache_name("pop.wav", a), cache_name("tada.wav", a));
    // Only what a server takes in a name.
    for (const std::string& name : {cache_name("pop.wav", a), cache_name("my cue (2).wav", a)})
        EXPECT_EQ(name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-_"),
                  std::string::npos)
            << name;
}
