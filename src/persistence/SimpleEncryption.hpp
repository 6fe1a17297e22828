#pragma once
// A small 128-bit block cipher over arrays of whole 16-byte blocks, transformed in place: each block is
// four little-endian u32 words put through eight rounds of substitution, round-key xor and
// add-rotate steps, then a final substitution and key xor. The key is four u32 words that the caller
// passes; the program holds no key of its own. Nothing in the game calls it.
//
// Not a vetted cipher: it keeps casual eyes off bytes, nothing more. Every call is independent (no
// shared state), allocates nothing and may run on any thread.

#include <cstdint>
#include <span>
#include <stdexcept>

namespace Tolvar::DataService {

class SimpleEncryption {
public:
    static constexpr int BlockSize = 16;
    static constexpr int RoundCount = 8;

    // The length is not a positive multiple of 16.
    class LengthException : public std::invalid_argument {
    public:
        LengthException() : std::invalid_argument("Should be larger than 0 and round by 16") {}
    };

    SimpleEncryption() = delete;

    // `length` bytes of `data` from `start`, with the four key words read little-endian from `key` at
    // `startKey`, +4, +8 and +12. LengthException for a bad length; Platform::IndexOutOfRangeException
    // when the blocks or the key words lie outside their arrays (nothing is changed then).
    static void EncryptArray(std::span<std::uint8_t> data, int start, int length, std::span<const std::uint8_t> key,
                             int startKey);
    // The same with the key words `key[startKey]` to `key[startKey + 3]`.
    static void EncryptArray(std::span<std::uint8_t> data, int start, int length, std::span<const std::uint32_t> key,
                             int startKey);
    static void DecryptArray(std::span<std::uint8_t> data, int start, int length, std::span<const std::uint32_t> key,
                             int startKey);

    // One block of four words, in place.
    static void EncryptBlock(std::uint32_t (&block)[4], const std::uint32_t (&key)[4]);
    static void DecryptBlock(std::uint32_t (&block)[4], const std::uint32_t (&key)[4]);

    // Each byte of the word through the substitution table, or its inverse.
    static std::uint32_t Substitute(std::uint32_t word);
    static std::uint32_t SubstituteInverse(std::uint32_t word);
};

}  // namespace Tolvar::DataService
