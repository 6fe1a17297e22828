#pragma once
// The value type of every identifier kind, made from one template: a kind is a tag type that names
// the kind and gives its None rule, its parsing rule and its few optional members.
//
// Ids are 16-byte values: equality is two integer compares, the hash mixes A and B without text.
// Static Create/Parse/None go through the kind's factory Instance (std::logic_error when none).
//
// A new kind (see ItemId.hpp):
//   struct FooIdKind : KindDefaults {
//     static constexpr std::string_view TypeName = "Tolvar.Foo.FooId";  // used in messages
//     static constexpr std::string_view FactoryName = "Tolvar.Foo.FooIdFactory";
//     static constexpr NoneRule None = NoneRule::WordNone;
//     static constexpr ParseRule Parsing = ParseRule::ExistingWords;
//   };
//   using FooId = DoubleId<FooIdKind>;
//   using FooIdFactory = DoubleIdFactory<FooIdKind>;

#include <cstdint>
#include <functional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "foundation/identifier/ADoubleIdFactory.hpp"
#include "foundation/identifier/DoubleIdExtensions.hpp"
#include "foundation/identifier/IIdDatabase.hpp"

namespace Tolvar::Identifier {

enum class NoneRule {
    Empty,     // None is the all-zero id
    WordNone,  // None is the one-part id of the word "None", appended to the list when missing
    Undefined  // the kind has no None
};

enum class ParseRule {
    Unsupported,     // no text parsing
    ExistingWords,   // Parse finds words, never adds them
    AddMissingWords  // Parse appends unknown words
};

// Defaults a kind's tag overrides.
struct KindDefaults {
    static constexpr bool HasLength = false;           // Length() / SetLength()
    static constexpr bool HasIsNull = false;           // IsNull(): A == 0
    static constexpr bool HasShrink = false;           // Shrink(length) on the value
    static constexpr bool OwnWordList = false;         // true: not started from IIdDatabase
    static constexpr bool ListStartsWithNone = false;  // the parameterless factory starts with "None"
    // Kinds named alike whose values this kind converts to implicitly, A and B unchanged.
    template <class OtherKind>
    static constexpr bool ConvertsTo = false;
};

template <class TKind>
struct DoubleId {
    using Kind = TKind;
    static constexpr std::string_view TypeName = Kind::TypeName;
    static constexpr std::string_view FactoryName = Kind::FactoryName;
    using Factory = ADoubleIdFactory<DoubleId>;

    std::uint64_t A = 0;
    std::uint64_t B = 0;

    static DoubleId None() requires(Kind::None != NoneRule::Undefined) {
        if constexpr (Kind::None == NoneRule::Empty)
            return DoubleId{};
        else
            return Factory::Require().Create("None");
    }

    bool IsNull() const noexcept requires Kind::HasIsNull { return A == 0; }

    std::uint8_t Length() const noexcept requires Kind::HasLength { return DoubleIdExtensions::GetLength(A); }
    void SetLength(std::uint8_t value) noexcept requires Kind::HasLength { DoubleIdExtensions::SetLength(A, value); }

    // True when this id begins with every part of `other`.
    bool Contains(const DoubleId& other) const noexcept { return DoubleIdExtensions::Contains(*this, other); }
    // The words joined by '.'; a kind may give its own text form as `static std::string ToString(const Id&)`.
    std::string ToString() const {
        if constexpr (requires { Kind::ToString(*this); })
            return Kind::ToString(*this);
        else
            return DoubleIdExtensions::ToString(*this);
    }

    friend bool operator==(const DoubleId&, const DoubleId&) = default;
    // By the two words, so ordered maps of ids (a structure's recipe start times) are usable.
    friend bool operator<(const DoubleId& a, const DoubleId& b) { return a.A != b.A ? a.A < b.A : a.B < b.B; }

    template <class OtherKind>
    requires(Kind::template ConvertsTo<OtherKind>) operator DoubleId<OtherKind>() const noexcept {
        return DoubleId<OtherKind>{A, B};
    }

    template <class... Words>
    requires(sizeof...(Words) >= 1 && sizeof...(Words) <= 8 &&
             (std::convertible_to<Words, std::string_view> && ...)) static DoubleId Create(const Words&... words) {
        return Factory::Require().Create(words...);
    }
    static DoubleId Create(std::span<const std::string> n) { return Factory::Require().Create(n); }
    static DoubleId Create(std::span<const std::string> n, int length) { return Factory::Require().Create(n, length); }
    static DoubleId Create(std::span<const std::string_view> n) { return Factory::Require().Create(n); }
    static DoubleId Create(std::span<const std::string_view> n, int length) {
        return Factory::Require().Create(n, length);
    }
    static DoubleId Create(const DoubleId& exists, std::string_view name) {
        return Factory::Require().Create(exists, name);
    }

    static DoubleId Parse(std::string_view text) requires(Kind::Parsing != ParseRule::Unsupported) {
        return Factory::Require().Parse(text, '.', Kind::Parsing == ParseRule::AddMissingWords);
    }

    DoubleId Shrink(std::uint8_t length) const requires Kind::HasShrink {
        return Factory::Require().Shrink(*this, length);
    }

    friend std::ostream& operator<<(std::ostream& os, const DoubleId& id) {
        os << Kind::TypeName << '(';
        if (Factory::Instance() != nullptr) {
            try {
                os << id.ToString();
            } catch (const std::exception&) {
                os << "?";
            }
        }
        return os << " A=" << id.A << " B=" << id.B << ')';
    }
};

// The factory of one kind: a copy of IIdDatabase's words, or (parameterless) an empty list of 256
// that makes the "only one factory" check. Create and Deconstruct are plain copies of A and B.
template <class Kind>
class DoubleIdFactory final : public ADoubleIdFactory<DoubleId<Kind>> {
    using Base = ADoubleIdFactory<DoubleId<Kind>>;

public:
    DoubleIdFactory() : Base(256) {
        if constexpr (Kind::ListStartsWithNone) this->Add("None");
    }
    explicit DoubleIdFactory(const IIdDatabase& database) requires(!Kind::OwnWordList)
        : Base(std::vector<std::string>(database.IdParts())) {
        this->RegisterInstance();
    }
};

}  // namespace Tolvar::Identifier

template <class Kind>
struct std::hash<Tolvar::Identifier::DoubleId<Kind>> {
    std::size_t operator()(const Tolvar::Identifier::DoubleId<Kind>& id) const noexcept {
        std::uint64_t h = id.A * 0x9E3779B97F4A7C15ull;
        h ^= id.B + 0x7F4A7C159E3779B9ull + (h << 6) + (h >> 2);
        return static_cast<std::size_t>(h ^ (h >> 32));
    }
};
