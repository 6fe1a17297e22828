// Writes small PCM WAV files for the audio tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Lowest byte first, as WAV requires: 0x01020304 is appended as 04 03 02 01.
inline void PutU32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
inline void PutU16(std::vector<std::uint8_t>& b, std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}

// 16-bit PCM of `frames` frames of a ramp, with `channels` channels at `rate`.
inline std::vector<std::uint8_t> MakeWav(int rate, int channels, int frames) {
    std::vector<std::uint8_t> b;
    const std::uint32_t data = static_cast<std::uint32_t>(frames * channels * 2);
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out the eight bytes written so far: 4 for WAVE, 24 for the format chunk
    // and 8 for the data header make 36.
    PutU32(b, 36 + data);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutU32(b, 16);
    PutU16(b, 1);
    PutU16(b, static_cast<std::uint16_t>(channels));
    PutU32(b, static_cast<std::uint32_t>(rate));
    PutU32(b, static_cast<std::uint32_t>(rate * channels * 2));
    PutU16(b, static_cast<std::uint16_t>(channels * 2));
    PutU16(b, 16);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    PutU32(b, data);
    // Each channel of a frame gets the same value. The ramp starts at -16384 and crosses zero at
    // frame 1024; frame 3071 gives 32752, the last value that fits 16 bits.
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c) PutU16(b, static_cast<std::uint16_t>(static_cast<std::int16_t>(f * 16 - 16384)));
    return b;
}
