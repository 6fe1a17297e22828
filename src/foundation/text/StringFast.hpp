#pragma once
// Allocation-light text builder for the numbers, amounts and times the game shows.
//
// Costs: appends write into a reusable buffer and allocate only when it grows (it never shrinks);
// numbers are formatted without the platform's formatting. ToString caches its text until the next
// change. ToCharArray hands out an exact-length array from a process-wide cache of four arrays per
// length: the array is overwritten by the fifth request of the same length, so a caller that keeps
// text copies it. Text is UTF-8; lengths and positions count bytes. Shared() and Id() are global
// builders: build and take the result before other code uses the same one. Main thread only.

#include <array>
#include <concepts>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace Tolvar::Text {

template <class T>
concept HasToString = requires(const T& value) {
    { value.ToString() } -> std::convertible_to<std::string_view>;
};

class StringFast {
public:
    static constexpr int CacheDepth = 4;

    explicit StringFast(int initialCapacity);
    StringFast(const StringFast&) = delete;
    StringFast& operator=(const StringFast&) = delete;
    StringFast(StringFast&&) noexcept = default;
    StringFast& operator=(StringFast&&) noexcept = default;

    // The builder for everything that owns none, and the one that builds identifiers' text.
    static StringFast& Shared();
    static StringFast& Id();

    StringFast& Append(std::string_view value);
    StringFast& Append(const std::string& value) { return Append(std::string_view(value)); }
    StringFast& Append(const char* value) { return Append(value ? std::string_view(value) : std::string_view()); }
    StringFast& A(std::string_view value) { return Append(value); }
    StringFast& A(const std::string& value) { return Append(std::string_view(value)); }
    StringFast& A(const char* value) { return Append(value); }
    StringFast& Append(char value);
    StringFast& A(char value) { return Append(value); }
    // A line feed.
    StringFast& Eol() { return Append('\n'); }
    // All characters of the array, or its first `length`.
    StringFast& Append(std::span<const char> values);
    StringFast& Append(std::span<const char> values, int length);
    // Decimal digits, '-' first for a negative value.
    StringFast& Append(int value);
    // At most `digitsAfterZero` decimals, trailing zero decimals dropped, halves rounded to even.
    StringFast& Append(float valueF, int digitsAfterZero);
    // Narrowed to float first.
    StringFast& Append(double value, int digitsAfterZero) { return Append(static_cast<float>(value), digitsAfterZero); }
    StringFast& A(double value, int digitsAfterZero) { return Append(value, digitsAfterZero); }
    // Any value with a ToString().
    template <HasToString T>
    StringFast& Append(const T& value) {
        return Append(std::string_view(value.ToString()));
    }
    // An amount abbreviated with k, M, B or T.
    StringFast& Price(double value);

    // Clears, appends `str` and keeps it as the cached result of ToString.
    StringFast& Set(std::string str);
    StringFast& Set(const char* str) { return Set(std::string(str ? str : "")); }
    template <HasToString T>
    StringFast& Set(const T& str) {
        return Set(std::string(str.ToString()));
    }
    // Clears, then appends each element's text form.
    template <class T>
    StringFast& Set(std::span<const T> str) {
        Clear();
        for (const T& value : str) AppendText(value);
        return *this;
    }
    template <class T>
    StringFast& Set(const std::vector<T>& str) {
        return Set(std::span<const T>(str));
    }
    // Clears, then appends each value's text form in order.
    template <class T1, class T2, class... Rest>
    requires(sizeof...(Rest) <= 2) StringFast& Set(const T1& str1, const T2& str2, const Rest&... rest) {
        Clear();
        AppendText(str1);
        AppendText(str2);
        (AppendText(rest), ...);
        return *this;
    }

    // Replaces every non-overlapping occurrence of `oldStr` (not empty), scanning from the start.
    StringFast& Replace(std::string_view oldStr, std::string_view newStr);
    // Drops the last `count` characters (at most the whole text).
    StringFast& Back(int count);
    StringFast& Clear();
    bool IsEmpty() const noexcept { return _position == 0; }

    // True when `newControlValue` differs from the remembered one, which it then remembers.
    bool IsModified(int newControlValue);
    template <class T>
    requires(!std::is_same_v<std::decay_t<T>, int>) bool IsModified(const T& newControlValue) {
        if (_valueControl && _valueControl->Equals(&newControlValue, typeid(T))) return false;
        _valueControl = std::make_unique<Control<T>>(newControlValue);
        return true;
    }

    // The text, cached until the next change (the reference is valid until then).
    const std::string& ToString();
    std::string ToStringAndClear();
    // A cached array of exactly the text's length holding the text; see the header comment.
    std::span<char> ToCharArray();
    std::span<char> ToCharArray(int& length);
    std::span<char> ToCharArrayAndClear();
    std::span<char> ToCharArrayAndClear(int& length);

    int Capacity() const noexcept { return _capacity; }
    int Length() const noexcept { return _position; }

private:
    struct ControlBase {
        virtual ~ControlBase() = default;
        virtual bool Equals(const void* value, const std::type_info& type) const = 0;
    };
    template <class T>
    struct Control final : ControlBase {
        explicit Control(const T& v) : value(v) {}
        bool Equals(const void* other, const std::type_info& type) const override {
            return type == typeid(T) && *static_cast<const T*>(other) == value;
        }
        T value;
    };

    template <class T>
    void AppendText(const T& value) {
        if constexpr (std::is_same_v<T, char>)
            Append(value);
        else if constexpr (std::is_same_v<T, bool>)
            Append(value ? "True" : "False");
        else if constexpr (std::is_convertible_v<const T&, std::string_view>)
            Append(std::string_view(value));
        else if constexpr (std::is_integral_v<T>) {
            Changed();
            Grow(20);
            AppendInteger(static_cast<long long>(value));
        } else if constexpr (std::is_floating_point_v<T>)
            AppendShortest(static_cast<double>(value));
        else if constexpr (HasToString<T>)
            Append(std::string_view(value.ToString()));
        else
            static_assert(sizeof(T) == 0, "StringFast: no text form for this type");
    }

    void Grow(int needed);
    void Write(const char* chars, int count);
    void AppendInteger(long long value);
    void AppendShortest(double value);
    void Changed() noexcept { _isStringGenerated = false; }

    std::string _generatedString;
    bool _isStringGenerated = false;
    std::vector<char> _buffer;
    int _position = 0;
    int _capacity = 0;
    std::vector<char> _replacement;
    std::unique_ptr<ControlBase> _valueControl;
    int _valueControlInt = INT32_MIN;
};

}  // namespace Tolvar::Text
