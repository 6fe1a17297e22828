#pragma once
// The single factory of one identifier kind: owns the kind's word list, builds ids from words,
// parses dotted text through a per-kind cache and shortens ids.
//
// Costs: word lookup is one hash probe (an index kept beside the list; a list shared with other code
// is searched linearly instead); a repeated Parse is one cache probe and allocates nothing; the list
// and the cache only grow. Main thread only; not re-entrant. The kind's Instance is published by the
// capacity constructor (or by the kind's factory right after the list constructor) and cleared, with
// the parse cache, when that factory is destroyed.

#include <array>
#include <concepts>
#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <fmt/format.h>

#include "foundation/identifier/DoubleIdExtensions.hpp"
#include "foundation/identifier/IdentifierException.hpp"
#include "foundation/text/Utf8.hpp"

namespace Tolvar::Identifier {

namespace Detail {
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
};
using WordIndex = std::unordered_map<std::string, int, TextHash, std::equal_to<>>;
}  // namespace Detail

// T: a value type with fields A and B, aggregate-constructible as T{a, b}, naming itself and its
// factory through static `TypeName` and `FactoryName`.
template <class T>
class ADoubleIdFactory {
public:
    using Id = T;

    // Becomes the kind's Instance with an empty list of that capacity; a second one throws.
    explicit ADoubleIdFactory(int listStartSize = 256) : _listStartSize(listStartSize) {
        if (_instance != nullptr)
            throw IdentifierException(fmt::format(fmt::runtime(IdMessages::OnlyOneFactory), T::FactoryName));
        _ownList.reserve(static_cast<std::size_t>(listStartSize > 0 ? listStartSize : 0));
        Publish(this);
    }
    // Takes `list` as the word list; does not register (the kind's factory does so right after).
    explicit ADoubleIdFactory(std::vector<std::string> list)
        : _ownList(std::move(list)), _listStartSize(static_cast<int>(_ownList.size())) {}

    ADoubleIdFactory(const ADoubleIdFactory&) = delete;
    ADoubleIdFactory& operator=(const ADoubleIdFactory&) = delete;

    virtual ~ADoubleIdFactory() {
        if (_instance == this) {
            Publish(nullptr);
            _parsingCache.clear();
        }
    }

    // The kind's factory, or null before it was made.
    static ADoubleIdFactory* Instance() noexcept { return _instance; }
    // Changes whenever the kind's Instance does; ids cached outside stay valid while it is unchanged
    // (a new factory may take the old one's address, so the pointer cannot tell).
    static std::uint64_t InstanceGeneration() noexcept { return _generation; }
    // Forgets every parsed text; for a word list that was emptied, whose numbers now mean other words.
    static void ClearParsingCache() noexcept { _parsingCache.clear(); }
    // The kind's factory; throws std::logic_error when none was made.
    static ADoubleIdFactory& Require() {
        if (_instance == nullptr) throw std::logic_error(fmt::format("No factory of {} has been made", T::TypeName));
        return *_instance;
    }

    const std::vector<std::string>& List() const noexcept { return *_list; }
    int ListStartSize() const noexcept { return _listStartSize; }

    // Index of the first equal word (ordinal), appending the word when missing. A list that is full
    // (32,768 words) throws std::out_of_range.
    std::int16_t Add(std::string_view name) {
        if (const int found = Find(name); found >= 0) return static_cast<std::int16_t>(found);
        if (_shared) return static_cast<std::int16_t>(DoubleIdExtensions::GetString(*_list, name, true));
        if (_list->size() > static_cast<std::size_t>(DoubleIdExtensions::MaxWord))
            throw std::out_of_range(fmt::format("Word '{}' does not fit: the word list of {} holds at most {} words",
                                                name, T::TypeName, DoubleIdExtensions::MaxWord + 1));
        _list->emplace_back(name);
        _index.emplace(_list->back(), static_cast<int>(_list->size() - 1));
        _indexed = _list->size();
        return static_cast<std::int16_t>(_list->size() - 1);
    }

    // The word at `index`; outside the list: std::out_of_range.
    const std::string& UnsafeGet(int index) const {
        if (index < 0 || static_cast<std::size_t>(index) >= _list->size())
            throw std::out_of_range(fmt::format("Word number {} is outside the word list of {} ({} words)", index,
                                                T::TypeName, _list->size()));
        return (*_list)[static_cast<std::size_t>(index)];
    }

    virtual T Create(std::uint64_t a, std::uint64_t b = 0) const { return T{a, b}; }
    virtual void Deconstruct(const T& value, std::uint64_t& a, std::uint64_t& b) const {
        a = value.A;
        b = value.B;
    }

    // The id of one to eight words, in order; missing words are appended to the list.
    template <class... Words>
    requires(sizeof...(Words) >= 1 && sizeof...(Words) <= 8 && (std::convertible_to<Words, std::string_view> && ...)) T
        Create(const Words&... words) {
        const std::array<int, sizeof...(Words)> numbers = {static_cast<int>(Add(std::string_view(words)))...};
        return FromNumbers(numbers.data(), static_cast<int>(numbers.size()));
    }

    // Four parts: the words a and b, then the numbers c and d themselves.
    T Create(std::string_view a, std::string_view b, std::uint8_t c, std::uint8_t d) {
        const std::array<int, 2> words = {Add(a), Add(b)};
        T id = FromNumbers(words.data(), 2);
        std::uint64_t ia = id.A, ib = id.B;
        DoubleIdExtensions::SetPart(ia, ib, 2, c);
        DoubleIdExtensions::SetPart(ia, ib, 3, d);
        DoubleIdExtensions::SetLength(ia, 4);
        return Create(ia, ib);
    }

    T Create(std::span<const std::string> n) { return Create(n, static_cast<int>(n.size())); }
    T Create(std::span<const std::string> n, int length) { return FromTexts(n, length); }
    T Create(std::span<const std::string_view> n) { return Create(n, static_cast<int>(n.size())); }
    T Create(std::span<const std::string_view> n, int length) { return FromTexts(n, length); }

    // `exists` with the word `name` appended as a new last part; `exists` must have 1 to 7 parts.
    T Create(const T& exists, std::string_view name) { return Create(exists.A, exists.B, name); }
    T Create(std::uint64_t a, std::uint64_t b, std::string_view name) {
        const int n = DoubleIdExtensions::GetLength(a);
        if (n < 1 || n > 7)
            throw std::out_of_range(fmt::format("Can't append '{}' to an identifier of {} parts", name, n));
        const int number = Add(name);
        DoubleIdExtensions::SetPart(a, b, n, number);
        DoubleIdExtensions::SetLength(a, static_cast<std::uint8_t>(n + 1));
        return Create(a, b);
    }

    // The id whose parts are the first `length` word numbers, rebuilt through their words.
    T Create(std::span<const int> array, std::uint8_t length) { return Create(array, length, *_list); }
    T Create(std::span<const int> array, std::uint8_t length, const std::vector<std::string>& list) {
        CheckCount(length, array.size());
        std::array<int, 8> numbers{};
        for (int i = 0; i < length; ++i) {
            const int number = array[static_cast<std::size_t>(i)];
            if (number < 0 || static_cast<std::size_t>(number) >= list.size())
                throw std::out_of_range(
                    fmt::format("Word number {} is outside a word list of {}", number, list.size()));
            // Safe to hold: Add appends only to this factory's list, and only words it lacks.
            const std::string& word = list[static_cast<std::size_t>(number)];
            numbers[static_cast<std::size_t>(i)] = Add(word);
        }
        return FromNumbers(numbers.data(), length);
    }

    // The id of dotted text. Results are cached per text (whatever the delimiter or flag).
    T Parse(std::string_view value, char delimiter = '.', bool addIfNotExists = false) {
        if (value.empty()) throw IdentifierException(IdMessages::KeyEmpty);
        if (const auto cached = _parsingCache.find(value); cached != _parsingCache.end()) return cached->second;
        std::array<int, 8> numbers{};
        int total = 0;
        std::size_t start = 0;
        int units = 0;
        const auto store = [&](std::size_t end) {
            const std::string_view word = value.substr(start, end - start);
            int number = addIfNotExists ? static_cast<int>(Add(word)) : Find(word);
            if (number < 0)
                throw IdentifierException(
                    fmt::format(fmt::runtime(IdMessages::CantFind), word, Text::Utf8::Utf16Length(word)));
            if (total == DoubleIdExtensions::MaxParts)
                throw std::out_of_range(fmt::format("'{}' has more than 8 words", value));
            numbers[static_cast<std::size_t>(total++)] = number;
        };
        for (std::size_t i = 0; i < value.size(); ++i) {
            const auto c = static_cast<unsigned char>(value[i]);
            if (value[i] == delimiter) {
                if (i == start) throw IdentifierException(IdMessages::LeadingDelimiter);
                store(i);
                start = i + 1;
                units = 0;
                continue;
            }
            // UTF-16 units: one per lead byte, two for a 4-byte sequence, none for continuation bytes.
            if ((c & 0xC0u) != 0x80u) units += c >= 0xF0u ? 2 : 1;
            if (units > DoubleIdExtensions::MaxWordLength)
                throw std::out_of_range(fmt::format("A word of '{}' is longer than 64 characters", value));
        }
        store(value.size());
        const T id = FromNumbers(numbers.data(), total);
        _parsingCache.emplace(std::string(value), id);
        return id;
    }

    // `path` cut to its first `length` parts (1 to its count), rebuilt through the words.
    T Shrink(const T& path, std::uint8_t length) {
        std::array<int, 8> numbers{};
        const int count = DoubleIdExtensions::ToArray(numbers, path.A, path.B);
        if (length == 0) throw IdentifierException(IdMessages::ArrayEmpty);
        if (length > count)
            throw std::out_of_range(fmt::format("Can't shrink an identifier of {} parts to {}", count, length));
        return Create(std::span<const int>(numbers.data(), numbers.size()), length);
    }

    void Print() const {}

protected:
    // Publishes this factory as the kind's Instance (replacing an earlier one, as the kinds' factories do).
    void RegisterInstance() noexcept {
        if (_instance == this) return;
        if (_instance != nullptr) _parsingCache.clear();
        Publish(this);
    }
    // Uses a list owned elsewhere (searched linearly, since its owner may change it).
    void ShareList(std::vector<std::string>& list) noexcept {
        _list = &list;
        _shared = true;
        _index.clear();
        _indexed = 0;
    }

private:
    // Index of the first word equal to `word`, or -1.
    int Find(std::string_view word) {
        if (_shared) return DoubleIdExtensions::GetString(*_list, word, false);
        SyncIndex();
        const auto it = _index.find(word);
        if (it == _index.end()) return -1;
        return it->second;
    }
    void SyncIndex() {
        if (_indexed > _list->size()) {
            _index.clear();
            _indexed = 0;
        }
        for (; _indexed < _list->size(); ++_indexed) _index.emplace((*_list)[_indexed], static_cast<int>(_indexed));
    }

    static void CheckCount(int length, std::size_t arrayLength) {
        if (length == 0) throw IdentifierException(IdMessages::ArrayEmpty);
        if (length < 0 || length > DoubleIdExtensions::MaxParts)
            throw IdentifierException(fmt::format(fmt::runtime(IdMessages::ArrayExceeds), arrayLength, T::TypeName));
        if (static_cast<std::size_t>(length) > arrayLength)
            throw std::out_of_range(fmt::format("Length {} is beyond an array of {}", length, arrayLength));
    }

    template <class Text>
    T FromTexts(std::span<const Text> n, int length) {
        CheckCount(length, n.size());
        std::array<int, 8> numbers{};
        for (int i = 0; i < length; ++i) numbers[static_cast<std::size_t>(i)] = Add(n[static_cast<std::size_t>(i)]);
        return FromNumbers(numbers.data(), length);
    }

    // The id of `count` (1-8) word numbers; the first must be below 256.
    T FromNumbers(const int* numbers, int count) {
        if (numbers[0] > DoubleIdExtensions::MaxFirstWord)
            throw std::out_of_range(
                fmt::format("The first word '{}' of a {} has number {}; the first part holds at most {}",
                            UnsafeGet(numbers[0]), T::TypeName, numbers[0], DoubleIdExtensions::MaxFirstWord));
        std::uint64_t a = 0, b = 0;
        for (int i = 0; i < count; ++i) DoubleIdExtensions::SetPart(a, b, i, numbers[i]);
        DoubleIdExtensions::SetLength(a, static_cast<std::uint8_t>(count));
        return Create(a, b);
    }

    static void Publish(ADoubleIdFactory* instance) noexcept {
        _instance = instance;
        ++_generation;
    }

    inline static ADoubleIdFactory* _instance = nullptr;
    inline static std::uint64_t _generation = 0;
    inline static std::unordered_map<std::string, T, Detail::TextHash, std::equal_to<>> _parsingCache{};

    std::vector<std::string> _ownList;
    std::vector<std::string>* _list = &_ownList;
    int _listStartSize = 0;
    bool _shared = false;
    Detail::WordIndex _index;
    std::size_t _indexed = 0;
};

}  // namespace Tolvar::Identifier
