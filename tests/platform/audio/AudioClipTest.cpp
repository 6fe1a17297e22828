/*
 * Checks that AudioClip::Decode reads well-formed WAV bytes correctly and answers damaged ones
 * with AudioClipError. MakeWav supplies a good file in memory, and the tests then cut it short,
 * overwrite single header bytes or scatter random ones over it.
 */
#include <random>

#include <gtest/gtest.h>

#include "platform/audio/AudioClip.hpp"
#include "support/WavWriter.hpp"

namespace Platform::Audio {
namespace {

TEST(AudioClip, DecodesPcmWavWithItsLengthAndSamples) {
    const auto bytes = MakeWav(8000, 2, 4000);
    const auto clip = AudioClip::Decode("Click", bytes);
    EXPECT_EQ(clip->Frequency(), 8000);
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_EQ(clip->Frames(), 4000);
    // 4000 frames at 8000 per second last 0.5 s; the two channels do not double the length.
    EXPECT_DOUBLE_EQ(clip->Length(), 0.5);
    EXPECT_FLOAT_EQ(clip->Samples()[0], -0.5f);
    // Samples are scaled by 32768, so this one is -16368 / 32768, about -0.4995.
    EXPECT_FLOAT_EQ(clip->Samples()[2], (16 - 16384) / 32768.0f);
}

TEST(AudioClip, EveryTruncationFailsCleanly) {
    const auto bytes = MakeWav(8000, 1, 64);
    // The header takes 44 bytes, so each cut from 0 to 43 leaves it incomplete.
    for (size_t cut = 0; cut < 44; ++cut) {
        std::vector<std::uint8_t> part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_THROW(AudioClip::Decode("Cut", part), AudioClipError) << cut;
    }
    // Cut inside the samples: the data chunk now claims more than the file holds.
    std::vector<std::uint8_t> part(bytes.begin(), bytes.end() - 10);
    EXPECT_THROW(AudioClip::Decode("Cut", part), AudioClipError);
}

// One header byte to overwrite in an otherwise good file; name labels the case in the test output.
struct BadCase {
    const char* name;
    size_t offset;
    std::uint8_t value;
};

class BadWav : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadWav, IsRejectedWithItsName) {
    auto bytes = MakeWav(8000, 1, 64);
    bytes[GetParam().offset] = GetParam().value;
    // Caught by hand because the message matters too: it must quote the clip's name.
    try {
        AudioClip::Decode("Broken", bytes);
        FAIL() << "decoded";
    } catch (const AudioClipError& e) {
        EXPECT_NE(std::string(e.what()).find("'Broken'"), std::string::npos) << e.what();
    }
}

// Offsets follow the standard WAV header, with numbers stored low byte first. LowRate clears the
// second byte of the rate: 8000 is 0x1F40, which leaves 0x40, or 64 Hz. HugeChunk sets the top
// byte of the data size.
INSTANTIATE_TEST_SUITE_P(Cases, BadWav,
                         ::testing::Values(BadCase{"NotRiff", 0, 'X'}, BadCase{"Compressed", 20, 2},
                                           BadCase{"NoChannels", 22, 0}, BadCase{"OddBits", 34, 12},
                                           BadCase{"HugeChunk", 43, 0xFF}, BadCase{"LowRate", 25, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AudioClip, OverlongOggAndGarbageAreRefused) {
    // A data chunk claiming an hour of 48 kHz stereo that the file does not hold.
    std::vector<std::uint8_t> wav;
    const auto big = MakeWav(48000, 2, 1);
    wav = big;
    const std::uint32_t claimed = 48000u * 4u * 3600u;  // an hour, more than the file holds
    // Writes the claimed size, 691,200,000 bytes, into the data size field at offset 40, low byte
    // first.
    for (int i = 0; i < 4; ++i) wav[40 + i] = static_cast<std::uint8_t>(claimed >> (8 * i));
    EXPECT_THROW(AudioClip::Decode("Long", wav), AudioClipError);
    const std::vector<std::uint8_t> ogg{'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3};
    EXPECT_THROW(AudioClip::Decode("Ogg", ogg), AudioClipError);
    EXPECT_THROW(AudioClip::Decode("Empty", {}), AudioClipError);
    // The fixed seed repeats the same damage on each run, so a failure can be reproduced.
    std::mt19937 random(3);
    for (int i = 0; i < 200; ++i) {
        auto bytes = MakeWav(8000, 1, 32);
        for (int k = 0; k < 4; ++k) bytes[random() % bytes.size()] = static_cast<std::uint8_t>(random());
        // Decoding may succeed when only sample bytes were hit. Another type of exception would
        // escape and fail the test.
        try {
            AudioClip::Decode("Noise", bytes);
        } catch (const AudioClipError&) {}
    }
}

}  // namespace
}  // namespace Platform::Audio
