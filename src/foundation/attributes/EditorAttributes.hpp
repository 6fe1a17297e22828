// Inspector annotations that told the authoring editor how to show data. Data only: nothing at run
// time reads them, they keep the authored declarations expressible in the port.
#pragma once

#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

namespace Tolvar::Attributes {

// A title made of a name with optional text for either side. Given the name alone, Prefix and
// Postfix are empty and IsArray is false.
struct ArrayElementTitleAttribute {
    std::string Name, Prefix, Postfix;
    bool IsArray;
    explicit ArrayElementTitleAttribute(std::string name, std::string prefix = "", std::string postfix = "",
                                        bool isArray = false)
        : Name(std::move(name)), Prefix(std::move(prefix)), Postfix(std::move(postfix)), IsArray(isArray) {}
};

// Holds the same three texts as ArrayElementTitleAttribute but has no array flag; the two are
// unrelated types, so neither stands in for the other.
struct ArrayElementMonoTitleAttribute {
    std::string Name, Prefix, Postfix;
    explicit ArrayElementMonoTitleAttribute(std::string name, std::string prefix = "", std::string postfix = "")
        : Name(std::move(name)), Prefix(std::move(prefix)), Postfix(std::move(postfix)) {}
};

// Keeps the format and its arguments apart and unformatted. Nothing here checks that their number
// fits the format.
struct ArrayElementTitleFormatAttribute {
    std::string Format;
    std::vector<std::string> Args;
    ArrayElementTitleFormatAttribute(std::string format, std::vector<std::string> agrs)
        : Format(std::move(format)), Args(std::move(agrs)) {}
};

// Carries no data: its presence on a declaration is the whole message.
struct IdSourceAttribute {};

// Both names may be left out and then read as empty strings. They are private with read-only
// getters, unlike the public fields of the other attributes here.
struct ListAsStringAttribute {
    explicit ListAsStringAttribute(std::string stringGetter = "", std::string setSelectedFunction = "")
        : _stringGetter(std::move(stringGetter)), _setSelectedFunction(std::move(setSelectedFunction)) {}
    const std::string& StringGetter() const { return _stringGetter; }
    const std::string& SetSelectedFunction() const { return _setSelectedFunction; }

private:
    std::string _stringGetter;
    std::string _setSelectedFunction;
};

enum class EGeneratorGroup { Common = 0, Radio = 1 };
enum class EGeneratorProperty { Text = 0, Vector2 = 1, Vector3 = 2, Object = 3, Dropdown = 4, Color = 5 };

// Combines a group with an optional key list. Each constructor sets KeysArray to a real array, so
// it is not null after construction even when no keys were given.
struct PanelGeneratorElementAttribute {
    using Keys = std::shared_ptr<const std::vector<std::string>>;
    EGeneratorGroup Group = EGeneratorGroup::Common;
    // Set by the constructors that take keys, even when the list passed is empty, so it tells
    // "made with keys" rather than "has keys".
    bool IsValue = false;
    // Compared by identity: two attributes "contain" each other only when they share this very array.
    Keys KeysArray;

    // Shares the array from EmptyKeys, so all attributes made without keys match each other in
    // Contains.
    PanelGeneratorElementAttribute() : KeysArray(EmptyKeys()) {}
    explicit PanelGeneratorElementAttribute(EGeneratorGroup generatorGroup)
        : Group(generatorGroup), KeysArray(EmptyKeys()) {}
    // Allocates a new array each time: two attributes built separately from {"a"} do not contain
    // each other, while a copy of one does, because copying shares the pointer.
    explicit PanelGeneratorElementAttribute(std::vector<std::string> keys)
        : IsValue(true), KeysArray(std::make_shared<const std::vector<std::string>>(std::move(keys))) {}
    PanelGeneratorElementAttribute(EGeneratorGroup generatorGroup, std::vector<std::string> keys)
        : Group(generatorGroup),
          IsValue(true),
          KeysArray(std::make_shared<const std::vector<std::string>>(std::move(keys))) {}

    // Group takes no part: a keyless Common attribute contains a keyless Radio one. A null
    // argument gives false.
    bool Contains(const PanelGeneratorElementAttribute* other) const {
        return other != nullptr && other->IsValue == IsValue && other->KeysArray == KeysArray;
    }
    // The one shared empty array of the attributes made without keys.
    static Keys EmptyKeys() {
        // Created on the first call and then kept, so the pointer stays the same for every keyless
        // attribute, which the identity comparison relies on.
        static const Keys empty = std::make_shared<const std::vector<std::string>>();
        return empty;
    }
};

struct PanelGeneratorPropertyAttribute {
    EGeneratorProperty Property;
    explicit PanelGeneratorPropertyAttribute(EGeneratorProperty property) : Property(property) {}
};

struct SerializeReferenceButtonAttribute {};

struct SerializeReferencePathAttribute {
    std::string Path;
    explicit SerializeReferencePathAttribute(std::string path) : Path(std::move(path)) {}
};

struct SerializeReferenceNameAttribute {
    std::string Name;
    explicit SerializeReferenceNameAttribute(std::string name) : Name(std::move(name)) {}
};

// Holds type identities, not instances. The list is kept as given, with duplicates and order
// unchanged.
struct SerializeReferenceUIRestrictionIncludeTypes {
    std::vector<std::type_index> Types;
    explicit SerializeReferenceUIRestrictionIncludeTypes(std::vector<std::type_index> types)
        : Types(std::move(types)) {}
};

// Stores exactly what the include variant stores; only the attribute's own type tells a reader
// that the list excludes.
struct SerializeReferenceUIRestrictionExcludeTypes {
    std::vector<std::type_index> Types;
    explicit SerializeReferenceUIRestrictionExcludeTypes(std::vector<std::type_index> types)
        : Types(std::move(types)) {}
};

class IOnReferenceValueCreated {
public:
    virtual ~IOnReferenceValueCreated() = default;
    virtual void OnReferenceValueCreated() = 0;
};

// The value arrives as an untyped pointer, so an implementation must already know the concrete
// type before casting it. Both texts are returned by value and do not depend on the value's
// lifetime.
class IProvideNameAndTooltipForReferenceValue {
public:
    virtual ~IProvideNameAndTooltipForReferenceValue() = default;
    // Label, then tooltip.
    virtual std::pair<std::string, std::string> GetLabelAndTooltipForValue(const void* value) = 0;
};

}  // namespace Tolvar::Attributes

namespace Tolvar {

// An editor build utility; at run time it has only its constructor.
class FixJavaHomeHelper {
public:
    FixJavaHomeHelper() = default;
};

}  // namespace Tolvar
