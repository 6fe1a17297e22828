/*
 * Writes text into a byte buffer whose valid part ends at _position, while _capacity mirrors the
 * buffer's size. Appends mark the cached string stale, call Grow for the room they need, and then
 * write without further bounds checks, so a new append must keep that order. Numbers are produced
 * as digits in reverse in a small local array and copied out forwards. ToString refreshes its own
 * string only when stale, whereas the ToCharArray family copies into arrays shared by all
 * builders.
 */
#include "foundation/text/StringFast.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <fmt/format.h>

namespace Tolvar::Text {
namespace {

// Per-length array cache shared by every builder: four slots, chosen by a wrapping request counter.
// Counts and amounts are short and asked for on every row of a scrolled list: their lengths index
// plain arrays instead of the maps that hold the longer ones.
constexpr int ShortLength = 32;

// The counters wrap at 256, a multiple of the four slots, so the rotation has no jump: 255 picks
// slot 3 and the following 0 picks slot 0.
struct CharArrayCache {
    std::array<std::uint8_t, ShortLength> ShortCounter{};
    std::array<std::array<std::vector<char>, ShortLength>, StringFast::CacheDepth> ShortCache;
    std::unordered_map<int, std::uint8_t> CacheCounter;
    std::array<std::unordered_map<int, std::vector<char>>, StringFast::CacheDepth> Cache;
};

CharArrayCache& ArrayCache() {
    static CharArrayCache cache;
    return cache;
}

// Nearest integer of a non-negative value, an exact half going to the even one; saturates.
std::uint64_t RoundHalfEven(double value) {
    // Written as a negated comparison so that NaN also lands here. The bound lies just below 2^63,
    // which keeps the cast further down in range.
    if (!(value < 9.2e18)) return static_cast<std::uint64_t>(INT64_MAX);
    const double floor = std::floor(value);
    const double fraction = value - floor;
    auto n = static_cast<std::uint64_t>(floor);
    // With 2.5 the whole part 2 is even and stays; with 3.5 the 3 is odd and becomes 4.
    if (fraction > 0.5 || (fraction == 0.5 && (n & 1u) != 0)) ++n;
    return n;
}

}  // namespace

StringFast::StringFast(int initialCapacity)
    : _buffer(static_cast<std::size_t>(std::max(initialCapacity, 0))), _capacity(std::max(initialCapacity, 0)) {}

StringFast& StringFast::Shared() {
    static StringFast shared(256);
    return shared;
}

StringFast& StringFast::Id() {
    static StringFast id(256);
    return id;
}

void StringFast::Grow(int needed) {
    if (_capacity >= _position + needed) return;
    // At least doubling keeps repeated small appends cheap, and the first term covers a capacity
    // of zero or a large request. With capacity 256, position 250 and 10 more needed, the result
    // is max(266, 512) = 512.
    const int capacity = std::max(_capacity + needed, 2 * _capacity);
    _buffer.resize(static_cast<std::size_t>(capacity));
    _capacity = capacity;
}

void StringFast::Write(const char* chars, int count) {
    // Relies on the caller having called Grow. Leaving early also keeps the null pointer of an
    // empty view away from memcpy.
    if (count <= 0) return;
    std::memcpy(_buffer.data() + _position, chars, static_cast<std::size_t>(count));
    _position += count;
}

StringFast& StringFast::Append(std::string_view value) {
    Changed();
    const int count = static_cast<int>(value.size());
    Grow(count);
    Write(value.data(), count);
    return *this;
}

StringFast& StringFast::Append(char value) {
    Changed();
    Grow(1);
    _buffer[static_cast<std::size_t>(_position++)] = value;
    return *this;
}

StringFast& StringFast::Append(std::span<const char> values) { return Append(values, static_cast<int>(values.size())); }

StringFast& StringFast::Append(std::span<const char> values, int length) {
    Changed();
    Grow(static_cast<int>(values.size()));
    // A length beyond the array is the caller's error; never read past the array.
    const int count = std::clamp(length, 0, static_cast<int>(values.size()));
    Write(values.data(), count);
    return *this;
}

// The caller has grown the buffer by enough for 20 characters (16 for an int).
void StringFast::AppendInteger(long long value) {
    // Negating in unsigned arithmetic gives the lowest long long its magnitude of 2^63, which the
    // signed type cannot hold.
    unsigned long long magnitude =
        value < 0 ? 0ull - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    if (value < 0) _buffer[static_cast<std::size_t>(_position++)] = '-';
    char digits[20];
    int count = 0;
    // The loop runs at least once, so zero still produces a digit.
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    while (count > 0) _buffer[static_cast<std::size_t>(_position++)] = digits[--count];
}

StringFast& StringFast::Append(int value) {
    Changed();
    Grow(16);
    AppendInteger(value);
    return *this;
}

StringFast& StringFast::Append(float valueF, int digitsAfterZero) {
    Changed();
    Grow(32);
    // Negative zero compares equal too, so it is written without a sign.
    if (valueF == 0.0f) return Append('0');
    if (std::isnan(valueF)) return Append(std::string_view("NaN"));
    double magnitude = valueF;
    if (magnitude < 0) {
        Append('-');
        magnitude = -magnitude;
    }
    if (std::isinf(magnitude)) return Append(std::string_view("Infinity"));

    // Scales the value to an integer, stopping at the requested decimals or once it reaches a
    // million, which limits fractions to about seven significant digits. 123456.78 with two
    // decimals stops after one step at about 1234567.8, rounds to 1234568 and prints as 123456.8.
    int decimals = 0;
    if (magnitude < 1000000.0 && digitsAfterZero >= 1) {
        do {
            magnitude *= 10.0;
            ++decimals;
        } while (magnitude < 1000000.0 && decimals < digitsAfterZero);
    }
    std::uint64_t n = RoundHalfEven(magnitude);
    // Drops trailing zeros from the fraction only: 12.5 with two decimals is 1250 here and becomes
    // 125 with one decimal, while a whole 100 keeps its zeros.
    while (decimals > 0 && n % 10 == 0) {
        n /= 10;
        --decimals;
    }

    char digits[24];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n != 0);
    // Tiny values scale by many decimals: pad with zeros so the integer part has a digit.
    Grow(std::max(count, decimals + 1) + 1);
    // Index i counts digits from the right, so the point follows the digit at i == decimals. For
    // 0.05 with two decimals, n is 5 and the loop writes 0, the point, 0 and 5.
    for (int i = std::max(count, decimals + 1) - 1; i >= 0; --i) {
        _buffer[static_cast<std::size_t>(_position++)] = i < count ? digits[i] : '0';
        if (i == decimals && decimals > 0) _buffer[static_cast<std::size_t>(_position++)] = '.';
    }
    return *this;
}

void StringFast::AppendShortest(double value) {
    // The default format gives the shortest text that reads back as the same double.
    const auto text = fmt::format("{}", value);
    Append(std::string_view(text));
}

StringFast& StringFast::Price(double value) {
    struct Range {
        double bound;
        char suffix;
    };
    static constexpr std::array<Range, 4> Ranges = {{{1e12, 'T'}, {1e9, 'B'}, {1e6, 'M'}, {1e3, 'k'}}};
    // Bounds are tried from the largest down, so the first match is the right suffix: 1234567
    // passes 1e6 and becomes 1.23M. Amounts below 1000, negative ones included, are written
    // without decimals or suffix.
    for (const Range& range : Ranges) {
        if (value >= range.bound) {
            Append(static_cast<float>(value / range.bound), 2);
            return Append(range.suffix);
        }
    }
    return Append(static_cast<float>(value), 0);
}

StringFast& StringFast::Set(std::string str) {
    Clear();
    Append(std::string_view(str));
    // Must follow the Append, which reads str and marks the cached string stale.
    _generatedString = std::move(str);
    _isStringGenerated = true;
    return *this;
}

StringFast& StringFast::Replace(std::string_view oldStr, std::string_view newStr) {
    if (_position == 0 || oldStr.empty()) return *this;
    const std::string_view text(_buffer.data(), static_cast<std::size_t>(_position));
    _replacement.clear();
    for (std::size_t i = 0; i < text.size();) {
        // compare shortens its range at the end of the text, so a tail shorter than oldStr never
        // matches. Inserted text is not scanned again: replacing "aa" by "b" in "aaa" gives "ba".
        if (text.compare(i, oldStr.size(), oldStr) == 0 && i + oldStr.size() <= text.size()) {
            _replacement.insert(_replacement.end(), newStr.begin(), newStr.end());
            i += oldStr.size();
        } else {
            _replacement.push_back(text[i]);
            ++i;
        }
    }
    // Reset before Grow so that room is counted from the start of the buffer. The view of the old
    // text must not be used from here on.
    _position = 0;
    Grow(static_cast<int>(_replacement.size()));
    Write(_replacement.data(), static_cast<int>(_replacement.size()));
    _replacement.clear();
    Changed();
    return *this;
}

StringFast& StringFast::Back(int count) {
    _position -= std::clamp(count, 0, _position);
    Changed();
    return *this;
}

StringFast& StringFast::Clear() {
    _position = 0;
    Changed();
    return *this;
}

// The remembered number starts at INT32_MIN, so the first call with another value reports a
// change. Values of other types are remembered separately.
bool StringFast::IsModified(int newControlValue) {
    if (newControlValue == _valueControlInt) return false;
    _valueControlInt = newControlValue;
    return true;
}

const std::string& StringFast::ToString() {
    if (!_isStringGenerated) {
        _generatedString.assign(_buffer.data(), static_cast<std::size_t>(_position));
        _isStringGenerated = true;
    }
    return _generatedString;
}

std::string StringFast::ToStringAndClear() {
    std::string text = ToString();
    Clear();
    return text;
}

std::span<char> StringFast::ToCharArray() {
    int length = 0;
    return ToCharArray(length);
}

std::span<char> StringFast::ToCharArray(int& length) {
    length = _position;
    CharArrayCache& cache = ArrayCache();
    std::size_t slot = 0;
    if (length < ShortLength) {
        std::uint8_t& counter = cache.ShortCounter[static_cast<std::size_t>(length)];
        // Requests of one length take slots 0, 1, 2, 3 and then 0 again.
        slot = counter % CacheDepth;
        counter = static_cast<std::uint8_t>(counter + 1);
        std::vector<char>& array = cache.ShortCache[slot][static_cast<std::size_t>(length)];
        // Resizes only on the first use of this slot and length; later requests reuse the memory.
        if (array.size() != static_cast<std::size_t>(length)) array.resize(static_cast<std::size_t>(length));
        if (length > 0) std::memcpy(array.data(), _buffer.data(), static_cast<std::size_t>(length));
        return {array.data(), array.size()};
    }
    if (auto it = cache.CacheCounter.find(length); it != cache.CacheCounter.end()) {
        slot = it->second % CacheDepth;
        it->second = static_cast<std::uint8_t>(it->second + 1);
    } else {
        // This request uses slot 0, so the counter starts at 1 for the next one.
        cache.CacheCounter.emplace(length, std::uint8_t{1});
    }
    // Allocates only when the slot lacks this length. Adding other lengths does not move existing
    // arrays, so spans handed out earlier keep pointing at theirs.
    auto& array = cache.Cache[slot].try_emplace(length, static_cast<std::size_t>(length)).first->second;
    if (length > 0) std::memcpy(array.data(), _buffer.data(), static_cast<std::size_t>(length));
    return {array.data(), array.size()};
}

std::span<char> StringFast::ToCharArrayAndClear() {
    int length = 0;
    return ToCharArrayAndClear(length);
}

std::span<char> StringFast::ToCharArrayAndClear(int& length) {
    const std::span<char> array = ToCharArray(length);
    Clear();
    return array;
}

}  // namespace Tolvar::Text
