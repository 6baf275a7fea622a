/*
 * Opens WAV and Ogg sounds built by the fixtures and checks what the readers report, decode and
 * print, so expected sizes follow from the numbers given to the makers. A sound reaches Open
 * either as a path with true and length 0, or as a memory image with false and its byte count.
 * After that GetFormat, GetPcmSize, Read and Reset are compared with what went in. A SoundCapture
 * must exist before Open wherever a printed line is checked.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/kernel/sound/SoundFixtures.h"
#include "sound/SoundFile.h"

namespace {

using namespace sound_test;

// Put32 gives exactly four little-endian bytes, so the image keeps its length and later offsets
// still hold. The image is taken by value, which leaves the caller's copy untouched.
// Replace32(good, 16, 8) turns the format size 10 00 00 00 into 08 00 00 00.
std::string Replace32(std::string image, size_t at, uint32_t value) {
    std::string v;
    Put32(v, value);
    image.replace(at, 4, v);
    return image;
}

TEST(WaveFile, ReadsPcmFieldsAndData) {
    TempFolder folder;
    SoundCapture capture;
    const auto samples = Ramp(300, 2);
    const std::string path = folder.Write("a.wav", MakeWav({1, 2, 44100, 16, ""}, Pcm16(samples)));
    CWaveFile wave;
    ASSERT_TRUE(wave.Open(path.c_str(), true, 0));
    EXPECT_TRUE(capture.Printed("ORVO: PCM data size of Wave file[" + path + "] is 1200.\n"));
    const SndWaveFormat* format = wave.GetFormat();
    EXPECT_EQ(format->channels, 2);
    EXPECT_EQ(format->samplesPerSec, 44100u);
    EXPECT_EQ(format->blockAlign, 4);
    EXPECT_EQ(wave.GetPcmSize(), 1200u);
    std::vector<int16_t> got(600);
    // Read counts bytes while got counts samples: the first 1000 bytes fill 500 samples, so the
    // next read starts at got.data() + 500. By then 200 of the 1200 bytes are left, and one more
    // read gives 0 as the end mark.
    EXPECT_EQ(wave.Read(got.data(), 1000), 1000);
    EXPECT_EQ(wave.Read(got.data() + 500, 1000), 200);
    EXPECT_EQ(wave.Read(got.data(), 10), 0);
    EXPECT_EQ(got, samples);
    ASSERT_TRUE(wave.Reset());
    EXPECT_EQ(wave.Read(got.data(), 4), 4);
    EXPECT_EQ(got[0], samples[0]);
    // Bad arguments give -1, which a caller can tell from the 0 of a finished sound.
    EXPECT_EQ(wave.Read(nullptr, 4), -1);
    EXPECT_EQ(wave.Read(got.data(), -1), -1);
}

TEST(WaveFile, NonPcmFormatOpensWithItsExtraBytes) {
    SoundCapture capture;
    std::string extra;
    // The extra bytes begin with their own 16-bit size, so the format chunk is 16 + 2 + 4 = 22
    // bytes long. The size word comes back as extraSize and the four letters alone as extra.
    Put16(extra, 4);
    extra += "wxyz";
    const std::string image = MakeWav({2, 1, 22050, 8, extra}, std::string(64, '\x11'));
    CWaveFile wave;
    ASSERT_TRUE(wave.Open(image.data(), false, static_cast<long>(image.size())));
    EXPECT_TRUE(capture.Printed("ORVO: not pcm format.\n"));
    EXPECT_EQ(wave.GetFormat()->formatTag, 2);
    EXPECT_EQ(wave.GetFormat()->extraSize, 4);
    EXPECT_EQ(std::string(wave.GetFormat()->extra.begin(), wave.GetFormat()->extra.end()), "wxyz");
}

TEST(WaveFile, BrokenFilesFailCleanly) {
    // 50 mono samples make 100 bytes of data. In the overflow case below the channels become
    // 0xF800 and the bits 0xF900: 63488 * 63744 = 4046979072, above the 2147483647 that a 32-bit
    // int can hold. The last case declares 255 extra bytes and supplies none.
    const std::string good = MakeWav({1, 1, 22050, 16, ""}, Pcm16(Ramp(50, 1)));
    // Offsets in the image: 4 RIFF size, 16 fmt size, 20 tag, 22 channels, 32 block align,
    // 36 LIST chunk, 48 data size.
    struct Case {
        const char* name;
        std::string image;
    } cases[] = {
        {"empty", ""},
        {"short header", good.substr(0, 10)},
        {"not RIFF", "RIFX" + good.substr(4)},
        {"not WAVE", good.substr(0, 8) + "AVI " + good.substr(12)},
        {"fmt size past the end", Replace32(good, 16, 0x7FFFFFF0u)},
        {"fmt too small", Replace32(good, 16, 8)},
        {"data size past the end", Replace32(good, 48, 101)},
        {"data size huge", Replace32(good, 48, 0xFFFFFFFFu)},
        {"no data chunk", good.substr(0, 44)},
        {"truncated data", good.substr(0, good.size() - 10)},
        {"block align zero", good.substr(0, 32) + std::string(2, '\0') + good.substr(34)},
        {"block align lies", good.substr(0, 32) + std::string("\x03\x00", 2) + good.substr(34)},
        {"no channels", good.substr(0, 22) + std::string(2, '\0') + good.substr(24)},
        // Found by fuzzing: channels times bits does not fit an int.
        {"channels times bits overflow", good.substr(0, 22) + std::string("\x00\xF8", 2) +
                                             good.substr(24, 10) + std::string("\x00\xF9", 2) +
                                             good.substr(36)},
        {"extra size past the chunk",
         MakeWav({2, 1, 22050, 8, std::string("\xFF\x00", 2)}, std::string(8, '\0'))},
    };
    // A fresh capture and reader for each case keep the message of an earlier refusal from passing
    // for this one. The name is added to each check because the loop goes on after a failed
    // EXPECT.
    for (const Case& c : cases) {
        SoundCapture capture;
        CWaveFile again;
        const bool opened = again.Open(c.image.data(), false, static_cast<long>(c.image.size()));
        EXPECT_FALSE(opened) << c.name;
        // Every refusal says why.
        EXPECT_TRUE(capture.Printed("ORVO: The file[")) << c.name;
    }
    SoundCapture capture;
    CWaveFile wave;
    // Cutting 10 bytes leaves 90 of the 100 that the data chunk still declares. An image has no
    // path, so the report calls it memory image.
    const std::string cut = good.substr(0, good.size() - 10);
    EXPECT_FALSE(wave.Open(cut.data(), false, static_cast<long>(cut.size())));
    EXPECT_TRUE(capture.Printed("ORVO: The file[memory image] is truncated or a chunk size in it lies.\n"));
}

TEST(WaveFile, MissingFileIsReportedByName) {
    SoundCapture capture;
    CWaveFile wave;
    EXPECT_FALSE(wave.Open("/nonexistent/x.wav", true, 0));
    EXPECT_TRUE(capture.Printed("ORVO: The file[/nonexistent/x.wav] is non-existent.\n"));
    EXPECT_FALSE(wave.Open(nullptr, true, 0));
}

// Data names its sounds as the system writes paths: '\\' between folders and letters in any
// case. Both readers open such a name, and a missing file is told by the name as given.
TEST(SoundFiles, DataNamesWithBackslashesAndOtherCaseOpen) {
    TempFolder folder;
    folder.Write("Resource/sound/BGM_GUI.ogg", MakeOgg(1, 22050, 3000));
    folder.Write("Resource/sound/BGM_Draw.wav", MakeWav({1, 1, 22050, 16, ""}, Pcm16(Ramp(100, 1))));
    const std::string base = folder.Path() + "/";
    struct Case {
        std::string name;
        bool ogg;
        // Bytes of 16-bit mono PCM: 3000 Ogg frames give 6000 and 100 WAV samples give 200.
        unsigned pcmSize;
    } cases[] = {
        {base + "Resource\\sound\\BGM_GUI.ogg", true, 6000},
        {base + "Resource\\sound\\BGM_Draw.wav", false, 200},
        {base + "resource\\SOUND/bgm_draw.WAV", false, 200},
    };
    for (const Case& c : cases) {
        SoundCapture capture;
        std::unique_ptr<CSoundRes> reader(c.ogg ? static_cast<CSoundRes*>(new COggFile) : new CWaveFile);
        ASSERT_TRUE(reader->Open(c.name.c_str(), true, 0)) << c.name << capture.Text();
        EXPECT_EQ(reader->GetPcmSize(), c.pcmSize) << c.name;
    }
    SoundCapture capture;
    const std::string missing = base + "Resource\\sound\\BGM_Win.wav";
    CWaveFile wave;
    EXPECT_FALSE(wave.Open(missing.c_str(), true, 0));
    EXPECT_TRUE(capture.Printed("ORVO: The file[" + missing + "] is non-existent.\n"));
    COggFile ogg;
    const std::string missingOgg = base + "Resource\\sound\\BGM_Lose.ogg";
    EXPECT_FALSE(ogg.Open(missingOgg.c_str(), true, 0));
    EXPECT_TRUE(capture.Printed("ORVO: can't open file[" + missingOgg + "].\n"));
}

TEST(OggFile, DecodesToSixteenBitPcm) {
    struct Case {
        int channels;
        int rate;
    } cases[] = {{1, 44100}, {2, 22050}};
    for (const Case& c : cases) {
        TempFolder folder;
        SoundCapture capture;
        const std::string path = folder.Write("m.ogg", MakeOgg(c.channels, c.rate, 5000));
        COggFile ogg;
        ASSERT_TRUE(ogg.Open(path.c_str(), true, 0));
        // 5000 frames of 2-byte samples are 10000 bytes for one channel and 20000 for two. The
        // byte rate is 88200 in both cases: 44100 * 1 * 2 and 22050 * 2 * 2.
        const unsigned expected = 5000u * 2u * static_cast<unsigned>(c.channels);
        EXPECT_EQ(ogg.GetPcmSize(), expected);
        EXPECT_TRUE(capture.Printed("ORVO: PCM data size of Ogg file[" + path + "](" +
                                    std::to_string(c.channels) + "ch) is " + std::to_string(expected) +
                                    ".\n"));
        EXPECT_EQ(ogg.GetFormat()->blockAlign, c.channels * 2);
        EXPECT_EQ(ogg.GetFormat()->avgBytesPerSec, static_cast<uint32_t>(c.rate * c.channels * 2));
        std::vector<char> pcm(expected + 100);
        unsigned total = 0;
        // 777 is no multiple of the 2 or 4 byte block, so the requests do not line up with sample
        // frames, yet the total must be exact. A negative result ends the loop too and would show
        // up as a short total.
        for (int got; (got = ogg.Read(pcm.data() + total, 777)) > 0;) total += static_cast<unsigned>(got);
        EXPECT_EQ(total, expected);
        ASSERT_TRUE(ogg.Reset());
        EXPECT_EQ(ogg.Read(pcm.data(), 100), 100);
    }
}

TEST(OggFile, MemoryImageAndBrokenStreams) {
    SoundCapture capture;
    const std::string good = MakeOgg(1, 22050, 3000);
    COggFile ogg;
    ASSERT_TRUE(ogg.Open(good.data(), false, static_cast<long>(good.size())));
    EXPECT_EQ(ogg.GetPcmSize(), 6000u);

    std::string flipped = good;
    // The damage begins at byte 60, past the first Ogg page with its 28 header bytes and 30 byte
    // identification packet, so the stream still starts like a real one. XOR with a nonzero value
    // changes each byte it touches and keeps the length.
    for (size_t i = 60; i < flipped.size(); i += 13) flipped[i] = static_cast<char>(flipped[i] ^ 0x5A);
    const std::string cases[] = {"", "OggS", good.substr(0, good.size() / 3), std::string(4000, 'x'),
                                 flipped};
    for (const std::string& image : cases) {
        COggFile broken;
        if (broken.Open(image.data(), false, static_cast<long>(image.size()))) {
            // Whatever opens must read within its declared size and end.
            std::vector<char> pcm(4096);
            uint64_t total = 0;
            for (int got; (got = broken.Read(pcm.data(), 4096)) > 0;) total += static_cast<unsigned>(got);
            EXPECT_LE(total, broken.GetPcmSize());
        }
    }
    // A null image must be refused even with a positive length, and even by a reader that has
    // opened a good one before.
    EXPECT_FALSE(ogg.Open(nullptr, false, 10));
}

}  // namespace
