#pragma once
// Generic operations over arrays, lists, forward-only sequences and dictionaries, with fixed failure
// messages. "Equal" is the element type's operator==.
//
// Arrays and lists are any sized random-access range (std::vector, std::array, std::span); a sequence
// is any input range, iterated once. Nothing here allocates except Copy and Debug (their results).
// Random and RandomSort draw from the engine's shared random source, Platform::Random::Shared().

#include <concepts>
#include <cstddef>
#include <functional>
#include <iterator>
#include <optional>
#include <ranges>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "foundation/extensions/TypeExtensions.hpp"
#include "platform/core/Random.hpp"

namespace Tolvar::Extensions {

// A missing argument of Any or AnyOf; the message is the argument's name.
class NullReferenceException : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// A missing array for Contains.
class ArgumentNullException : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// "IEnumerable is Empty!" and the other general failures of the sequence operations.
class CollectionException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace Detail {
template <class T>
std::string TypeName() {
    return TypeExtensions::CreateNiceName<T>();
}

template <class F>
bool IsNull(const F& f) {
    if constexpr (std::is_pointer_v<F> || requires { f == nullptr; })
        return f == nullptr;
    else
        return false;
}
template <class T>
bool IsNullValue(const T& value) {
    if constexpr (std::is_pointer_v<T> || std::is_null_pointer_v<T>)
        return value == nullptr;
    else if constexpr (requires { value.has_value(); })
        return !value.has_value();
    else
        return false;
}

template <class L>
concept List = std::ranges::random_access_range<L> && std::ranges::sized_range<L>;
template <class L>
concept GrowableList = List<L> && requires(L& l) {
    l.pop_back();
};
}  // namespace Detail

struct ArrayExtensions {
    // True as soon as `func` holds for an element, in sequence order. A null `self` or `func`
    // throws NullReferenceException ("self", then "func") before iterating.
    template <std::ranges::input_range R, class F>
    static bool Any(const R& self, const F& func) {
        if (Detail::IsNull(func)) throw NullReferenceException("func");
        for (const auto& element : self)
            if (std::invoke(func, element)) return true;
        return false;
    }
    template <std::ranges::input_range R, class F>
    static bool Any(const R* self, const F& func) {
        if (self == nullptr) throw NullReferenceException("self");
        return Any(*self, func);
    }

    // True when some element of `others` equals `self` (asked as self == element). A null `self`
    // (null pointer, empty optional) throws "self", a null `others` "others".
    template <class T, std::ranges::input_range R>
    static bool AnyOf(const T& self, const R& others) {
        if (Detail::IsNullValue(self)) throw NullReferenceException("self");
        for (const auto& element : others)
            if (self == element) return true;
        return false;
    }
    template <class T, std::ranges::input_range R>
    static bool AnyOf(const T& self, const R* others) {
        if (Detail::IsNullValue(self)) throw NullReferenceException("self");
        if (others == nullptr) throw NullReferenceException("others");
        return AnyOf(self, *others);
    }

    // True when the array holds an element equal to `item`; a null array throws ArgumentNullException.
    template <Detail::List R, class T>
    static bool Contains(const R& array, const T& item) {
        for (const auto& element : array)
            if (element == item) return true;
        return false;
    }
    template <Detail::List R, class T>
    static bool Contains(const R* array, const T& item) {
        if (array == nullptr) throw ArgumentNullException("array");
        return Contains(*array, item);
    }

    // A new list of the elements in sequence order.
    template <std::ranges::input_range R>
    static std::vector<std::ranges::range_value_t<R>> Copy(const R& self) {
        std::vector<std::ranges::range_value_t<R>> list;
        for (const auto& element : self) list.push_back(element);
        return list;
    }

    // Calls getElement(index, element) once per element; returns the joined text (a line break, then
    // one line per element). `name` is not read. The pair form calls getElement(index, key, value).
    template <std::ranges::input_range R, class F>
    static std::string Debug(const R& values, const F& getElement, std::string_view name = {}) {
        (void)name;
        std::string text = "\n";
        int index = 0;
        for (const auto& element : values) {
            if constexpr (requires { std::invoke(getElement, index, element.first, element.second); })
                text += std::string_view(std::invoke(getElement, index, element.first, element.second));
            else
                text += std::string_view(std::invoke(getElement, index, element));
            text += '\n';
            ++index;
        }
        return text;
    }

    // Stores `value` under `key`: a missing key is added, a present one overwritten.
    template <class Map, class K, class V>
    static void Set(Map& self, K&& key, V&& value) {
        self.insert_or_assign(std::forward<K>(key), std::forward<V>(value));
    }
    template <class Map, class K, class V>
    static void DebugSafeAdd(Map& self, K&& key, V&& value) {
        Set(self, std::forward<K>(key), std::forward<V>(value));
    }

    // Elements 0 and 1 (and 2); a shorter list throws std::out_of_range.
    template <Detail::List L, class T>
    static void Deconstruct(const L& list, T& first, T& second) {
        first = At(list, 0);
        second = At(list, 1);
    }
    template <Detail::List L, class T>
    static void Deconstruct(const L& list, T& first, T& second, T& third) {
        first = At(list, 0);
        second = At(list, 1);
        third = At(list, 2);
    }

    template <std::ranges::input_range R>
    static std::ranges::range_value_t<R> First(const R& enumerable) {
        for (const auto& element : enumerable) return element;
        throw CollectionException("IEnumerable is Empty!");
    }
    template <std::ranges::input_range R, std::predicate<const std::ranges::range_value_t<R>&> F>
    static std::ranges::range_value_t<R> First(const R& enumerable, const F& filter) {
        for (const auto& element : enumerable)
            if (std::invoke(filter, element)) return element;
        throw CollectionException("IEnumerable is Empty!");
    }

    template <std::ranges::input_range R>
    static std::ranges::range_value_t<R> FirstOrDefault(const R& enumerable,
                                                        std::ranges::range_value_t<R> defaultValue = {}) {
        for (const auto& element : enumerable) return element;
        return defaultValue;
    }
    template <std::ranges::input_range R, std::predicate<const std::ranges::range_value_t<R>&> F>
    static std::ranges::range_value_t<R> FirstOrDefault(const R& enumerable, const F& filter,
                                                        std::ranges::range_value_t<R> defaultValue = {}) {
        for (const auto& element : enumerable)
            if (std::invoke(filter, element)) return element;
        return defaultValue;
    }

    // A list gives its element at count - 1 (an empty list throws std::out_of_range); a forward-only
    // sequence is iterated to its end (empty: "IEnumerable<{0}> is Empty!").
    template <std::ranges::input_range R>
    static std::ranges::range_value_t<R> Last(const R& list) {
        if constexpr (Detail::List<R>) {
            return At(list, static_cast<std::ptrdiff_t>(std::ranges::size(list)) - 1);
        } else {
            std::optional<std::ranges::range_value_t<R>> last;
            for (const auto& element : list) last = element;
            if (!last)
                throw CollectionException(
                    fmt::format("IEnumerable<{}> is Empty!", Detail::TypeName<std::ranges::range_value_t<R>>()));
            return *last;
        }
    }

    // Removes and returns the element at count - 1; an empty list throws std::out_of_range.
    template <Detail::GrowableList L>
    static std::ranges::range_value_t<L> Pop(L& list) {
        const auto size = static_cast<std::ptrdiff_t>(std::ranges::size(list));
        if (size == 0) ThrowOutOfRange(-1, 0);
        auto element = std::move(std::ranges::begin(list)[size - 1]);
        list.pop_back();
        return element;
    }
    template <Detail::GrowableList L>
    static std::ranges::range_value_t<L> RemoveLast(L& list) {
        return Pop(list);
    }

    // The element at an index drawn from [0, count); an empty list throws std::out_of_range.
    template <Detail::List L>
    static std::ranges::range_value_t<L> Random(const L& list) {
        const int index = Platform::Random::Shared().Range(0, static_cast<int>(std::ranges::size(list)));
        return At(list, index);
    }

    // In-place shuffle: for each i in order, j is drawn from the whole [0, n), then element i takes
    // element j's value and element j takes element i's (a biased shuffle, kept as specified).
    template <Detail::List L>
    static void RandomSort(L& list) {
        const auto n = static_cast<int>(std::ranges::size(list));
        if (n < 1) return;
        auto& random = Platform::Random::Shared();
        for (int i = 0; i < n; ++i) {
            const int j = random.Range(0, n);
            auto a = list[static_cast<std::size_t>(j)];
            auto b = list[static_cast<std::size_t>(i)];
            list[static_cast<std::size_t>(i)] = std::move(a);
            list[static_cast<std::size_t>(j)] = std::move(b);
        }
    }

    // The single element, or `defaultValue` for none; two or more throw after the whole sequence was read.
    template <std::ranges::input_range R>
    static std::ranges::range_value_t<R> SingleOrDefault(const R& enumerable,
                                                         std::ranges::range_value_t<R> defaultValue = {}) {
        std::optional<std::ranges::range_value_t<R>> last;
        long long count = 0;
        for (const auto& element : enumerable) {
            last = element;
            ++count;
        }
        if (count == 0) return defaultValue;
        if (count == 1) return *last;
        throw CollectionException(fmt::format("Enumerable<{}> has [{}] elements, but must be 1!",
                                              Detail::TypeName<std::ranges::range_value_t<R>>(), count));
    }

private:
    template <Detail::List L>
    static std::ranges::range_value_t<L> At(const L& list, std::ptrdiff_t index) {
        const auto size = static_cast<std::ptrdiff_t>(std::ranges::size(list));
        if (index < 0 || index >= size) ThrowOutOfRange(index, size);
        return std::ranges::begin(list)[index];
    }
    [[noreturn]] static void ThrowOutOfRange(std::ptrdiff_t index, std::ptrdiff_t size) {
        throw std::out_of_range(fmt::format("Index {} was out of range of a list of {}", index, size));
    }
};

}  // namespace Tolvar::Extensions
