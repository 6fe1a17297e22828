/*
 * Turns parsed nlohmann JSON into typed C++ values and gathers mistakes as text lines instead of
 * stopping at the first one. A Fields object looks up members of one JSON object and passes each
 * found value to the shared Reader, whose Value overloads check it before writing the output.
 * Failures travel with a Place to the ProblemList. The bool results speak for single reads;
 * unknown fields show up only in the list, once Finish has run, so judge a document by the list
 * after its Fields objects are gone.
 */
#pragma once
// Strict reading of one JSON object of a data document: every field is asked for by name and type,
// a missing field, a wrong type and a field nobody asked for each add one problem line naming the
// document, the record and the field. Private to the data readers (the game data and the trade
// catalogue); it includes nlohmann/json.

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "foundation/extensions/EnumNames.hpp"
#include "foundation/identifier/DoubleId.hpp"
#include "platform/core/Color.hpp"
#include "platform/core/Vector2.hpp"
#include "platform/core/Vector3.hpp"
#include "platform/tween/AnimationCurve.hpp"

namespace Ecs::Game::Detail {

using Json = nlohmann::json;

// Lines stay in the order the problems were found, and adding one never interrupts the reading.
class ProblemList {
public:
    // An empty record or field is dropped together with its separator: document "items", no
    // record, field "cost[1]" and message "missing" give "items: cost[1]: missing".
    void Add(std::string_view document, std::string_view record, std::string_view field, std::string_view message) {
        std::string line(document);
        if (!record.empty()) line += fmt::format(": {}", record);
        if (!field.empty()) line += fmt::format(": {}", field);
        line += fmt::format(": {}", message);
        _lines.push_back(std::move(line));
    }
    const std::vector<std::string>& Lines() const { return _lines; }
    bool Empty() const { return _lines.empty(); }

private:
    std::vector<std::string> _lines;
};

// Where a value sits: the document, the record's label and the path of fields inside it.
struct Place {
    // A view, unlike the two owned strings below: the text behind it must outlive this Place and
    // every Place derived from it.
    std::string_view Document;
    std::string Record;
    std::string Field;

    // Inside "cost" the name "id" gives "cost.id"; at the top level, where Field is empty, it
    // gives plain "id".
    Place In(std::string_view name) const {
        return {Document, Record, Field.empty() ? std::string(name) : Field + "." + std::string(name)};
    }
    // "cost" at index 2 gives "cost[2]", and a following In("id") gives "cost[2].id".
    Place At(std::size_t index) const { return {Document, Record, fmt::format("{}[{}]", Field, index)}; }
};

// The words of the game database's word list, for telling which word of an id is missing.
using WordSet = std::set<std::string, std::less<>>;

// The type of `out` selects the Value overload, so supporting another field type means adding an
// overload here; Fields then accepts it without a change.
class Reader {
public:
    Reader(ProblemList& problems, const WordSet& words) : _problems(problems), _words(words) {}

    void Problem(const Place& place, std::string_view message) {
        _problems.Add(place.Document, place.Record, place.Field, message);
    }

    static std::string_view TypeName(const Json& value) {
        if (value.is_null()) return "null";
        if (value.is_boolean()) return "true/false";
        if (value.is_number()) return "a number";
        if (value.is_string()) return "a text";
        if (value.is_array()) return "a list";
        return "an object";
    }

    void Expected(const Place& place, std::string_view what, const Json& value) {
        Problem(place, fmt::format("expected {}, found {}", what, TypeName(value)));
    }

    // Values of every supported field type; false (and a problem) when the value does not fit.
    bool Value(const Place& place, const Json& value, bool& out) {
        // The comma expression reports first and then yields false, so `out` keeps its old content
        // on failure. The other overloads use the same form.
        if (!value.is_boolean()) return Expected(place, "true or false", value), false;
        out = value.get<bool>();
        return true;
    }
    bool Value(const Place& place, const Json& value, std::string& out) {
        if (!value.is_string()) return Expected(place, "a text", value), false;
        out = value.get<std::string>();
        return true;
    }
    template <class T>
    requires std::is_floating_point_v<T>
    bool Value(const Place& place, const Json& value, T& out) {
        // Whole numbers pass too, so 3 is read as 3.0.
        if (!value.is_number()) return Expected(place, "a number", value), false;
        const double number = value.get<double>();
        // The check is made on the double, before narrowing: 1e39 is finite as a double but above
        // the largest float, about 3.4e38, so it is reported instead of being cast.
        if (!std::isfinite(number) || std::abs(number) > std::numeric_limits<T>::max())
            return Problem(place, fmt::format("{} does not fit", number)), false;
        out = static_cast<T>(number);
        return true;
    }
    template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) bool Value(const Place& place, const Json& value,
                                                                           T& out) {
        // The test looks at how the number was written: 3 passes, while 3.0 is stored as a
        // floating-point number and refused.
        if (!value.is_number_integer()) return Expected(place, "a whole number", value), false;
        // The parser stores non-negative whole numbers as unsigned and negative ones as signed, so
        // each is compared in its own signedness. For an 8-bit unsigned T, 300 fails against 255
        // in the first branch and -1 fails against 0 in the second.
        const bool fits =
            value.is_number_unsigned()
                ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<T>::max())
                : value.get<std::int64_t>() >= static_cast<std::int64_t>(std::numeric_limits<T>::min()) &&
                      value.get<std::int64_t>() <= static_cast<std::int64_t>(std::numeric_limits<T>::max());
        // The unary plus promotes the limits to at least int, so those of an 8-bit type print as
        // numbers and not as characters.
        if (!fits)
            return Problem(place, fmt::format("{} is outside {} to {}", value.dump(), +std::numeric_limits<T>::min(),
                                              +std::numeric_limits<T>::max())),
                   false;
        out = value.get<T>();
        return true;
    }
    template <Tolvar::Extensions::NamedEnum T>
    bool Value(const Place& place, const Json& value, T& out) {
        if (!value.is_string())
            return Expected(place, fmt::format("a name of {}", Tolvar::Extensions::EnumNames<T>::TypeName), value),
                   false;
        const auto found = Tolvar::Extensions::FindEnumByName<T>(value.get<std::string>());
        if (!found) {
            // The message lists every accepted name, separated by commas, so the author of the
            // data can pick one.
            std::string names;
            for (const auto& entry : Tolvar::Extensions::EnumNames<T>::Entries)
                names += (names.empty() ? "" : ", ") + std::string(entry.Name);
            return Problem(place, fmt::format("'{}' is not one of {}", value.get<std::string>(), names)), false;
        }
        out = *found;
        return true;
    }
    // An id in dotted text, read through its kind's factory without adding words.
    template <class Kind>
    bool Value(const Place& place, const Json& value, Tolvar::Identifier::DoubleId<Kind>& out) {
        if (!value.is_string()) return Expected(place, "an id text", value), false;
        const auto text = value.get<std::string>();
        if (text.empty()) {
            // Whether an empty text means "no id" is decided per Kind at compile time; for other
            // kinds it is a problem.
            if constexpr (Kind::None == Tolvar::Identifier::NoneRule::Empty) {
                out = {};
                return true;
            }
            return Problem(place, "the id is empty"), false;
        }
        // Each missing word gets its own line. "wood.oak" checks "wood" (0 to 4), then "oak" (5 to
        // 8), and ends at start 9. Because the condition is <=, a trailing dot, as in "wood.",
        // still leads to a check of the empty last word.
        bool known = true;
        for (std::size_t start = 0; start <= text.size();) {
            const auto end = std::min(text.find('.', start), text.size());
            const std::string_view word = std::string_view(text).substr(start, end - start);
            if (!_words.contains(word)) {
                Problem(place, fmt::format("the word '{}' of '{}' is not in the word list", word, text));
                known = false;
            }
            start = end + 1;
        }
        if (!known) return false;
        // Require is inside the try as well, so an exception from finding the factory or from
        // parsing becomes a problem line on this field and reading goes on.
        try {
            out = Tolvar::Identifier::DoubleId<Kind>::Factory::Require().Parse(text, '.', false);
        } catch (const std::exception& error) {
            return Problem(place, fmt::format("'{}': {}", text, error.what())), false;
        }
        return true;
    }
    bool Value(const Place& place, const Json& value, Platform::Vector2& out) {
        float v[2];
        // On failure `v` may be partly unset, so it is copied to `out` only after Numbers
        // succeeds.
        if (!Numbers(place, value, v)) return false;
        out = {v[0], v[1]};
        return true;
    }
    bool Value(const Place& place, const Json& value, Platform::Vector3& out) {
        float v[3];
        if (!Numbers(place, value, v)) return false;
        out = {v[0], v[1], v[2]};
        return true;
    }
    bool Value(const Place& place, const Json& value, Platform::Color& out) {
        float v[4];
        if (!Numbers(place, value, v)) return false;
        out = {v[0], v[1], v[2], v[3]};
        return true;
    }
    // A curve: a list of keys [time, value] (straight between neighbours) or [time, value, in, out].
    bool Value(const Place& place, const Json& value, Platform::Tweening::AnimationCurve& out);

    // N comes from the array the caller passes, and the length must match exactly: a colour needs
    // all four numbers. Reading stops at the first bad element, whose place reads like "tint[1]";
    // earlier elements are already written by then.
    template <std::size_t N>
    bool Numbers(const Place& place, const Json& value, float (&out)[N]) {
        if (!value.is_array() || value.size() != N)
            return Expected(place, fmt::format("a list of {} numbers", N), value), false;
        for (std::size_t i = 0; i < N; ++i)
            if (!Value(place.At(i), value[i], out[i])) return false;
        return true;
    }

private:
    // Both references are borrowed, so the list and the word set must outlive the Reader.
    ProblemList& _problems;
    const WordSet& _words;
};

// One JSON object read field by field; the destructor's Finish reports fields nobody read.
class Fields {
public:
    Fields(Reader& reader, Place place, const Json& object)
        : _reader(reader), _place(std::move(place)), _object(object) {
        // A value that is no object is reported once here. After that Find returns null silently
        // and Finish does nothing, so its fields do not add a "missing" line each.
        if (!object.is_object()) {
            _reader.Expected(_place, "an object", object);
            _valid = false;
        }
    }
    // A copy would keep its own set of read names and run its own Finish, reporting the same
    // fields again or ones read through the other copy.
    Fields(const Fields&) = delete;
    ~Fields() { Finish(); }

    bool Valid() const { return _valid; }
    Reader& GetReader() { return _reader; }
    const Place& GetPlace() const { return _place; }

    // The name is noted before the lookup, so a field with a wrong value is not reported a second
    // time as unknown. The pointer leads into the document and lives no longer than it.
    const Json* Find(std::string_view name, bool required = true) {
        if (!_valid) return nullptr;
        _read.insert(std::string(name));
        const auto found = _object.find(name);
        if (found == _object.end()) {
            if (required) _reader.Problem(_place.In(name), "missing");
            return nullptr;
        }
        return &*found;
    }

    template <class T>
    bool Read(std::string_view name, T& out) {
        const Json* value = Find(name);
        return value != nullptr && _reader.Value(_place.In(name), *value, out);
    }
    // A field that may be left out: the default stays.
    template <class T>
    bool ReadOptional(std::string_view name, T& out) {
        // An explicit null counts as present and goes to Value; only an absent field leaves the
        // default with a true result.
        const Json* value = Find(name, false);
        return value == nullptr || _reader.Value(_place.In(name), *value, out);
    }
    // A list of values or records; `element` reads one (place, json, out).
    template <class T, class Element>
    bool ReadList(std::string_view name, std::vector<T>& out, Element&& element, bool required = true) {
        const Json* value = Find(name, required);
        // An absent optional list counts as success and `out` keeps what it held; a list that is
        // present replaces it.
        if (value == nullptr) return !required;
        const Place place = _place.In(name);
        if (!value->is_array()) return _reader.Expected(place, "a list", *value), false;
        out.clear();
        out.reserve(value->size());
        bool ok = true;
        for (std::size_t i = 0; i < value->size(); ++i) {
            T item{};
            // A bad element does not stop the loop, so all of them are reported in one pass.
            // Reading [1, "x", 3] as integers leaves {1, 3} and returns false, so positions in
            // `out` may differ from those in the document.
            if (element(place.At(i), (*value)[i], item))
                out.push_back(std::move(item));
            else
                ok = false;
        }
        return ok;
    }
    template <class T>
    bool ReadValues(std::string_view name, std::vector<T>& out) {
        return ReadList(name, out,
                        [this](const Place& p, const Json& v, T& item) { return _reader.Value(p, v, item); });
    }

    // May be called early; the destructor's call then adds nothing. Call it after the last read,
    // since a field asked for later has already been reported as unknown.
    void Finish() {
        if (!_valid || _finished) return;
        _finished = true;
        for (const auto& [key, value] : _object.items())
            if (!_read.contains(key)) _reader.Problem(_place.In(key), "unknown field");
    }

private:
    Reader& _reader;
    Place _place;
    // Borrowed, and still used by the destructor, so the JSON must outlive this object.
    const Json& _object;
    std::set<std::string, std::less<>> _read;
    bool _valid = true;
    bool _finished = false;
};

}  // namespace Ecs::Game::Detail
