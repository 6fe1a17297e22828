#pragma once
// Component types: any movable C++ type, registered on first use with a process-wide id, a short
// name (demangled, namespaces dropped), a byte size (0 for an empty tag type) and a text form
// (a `ToString()` member, numbers, enums as their number, `operator<<`, else the type's name).
// Bare bool/float/double are refused: one use, one type; wrap them in `Boxed<T, Tag>`.
// Registration allocates once per type; lookups are an array index.

#include <cstddef>
#include <cstdint>
#include <new>
#include <ostream>
#include <sstream>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace Platform::Ecs {

struct ComponentInfo {
    int Id = -1;
    std::string Name;
    std::size_t ByteSize = 0;  // 0: tag, not stored
    std::size_t Align = 1;
    bool Trivial = false;  // trivially copyable: storage moves it with memcpy
    std::type_index Type = std::type_index(typeid(void));
    void (*MoveConstruct)(void* dst, void* src) = nullptr;
    void (*MoveAssign)(void* dst, void* src) = nullptr;
    void (*Destroy)(void* p) = nullptr;
    void (*DefaultConstruct)(void* p) = nullptr;  // null when T has no default constructor
    std::string (*ToText)(const void* p) = nullptr;
};

// One component type, as handed around in type arrays. Cheap to copy.
struct ComponentType {
    int Id = -1;

    const ComponentInfo& Info() const;
    const std::string& Name() const { return Info().Name; }
    std::size_t ByteSize() const { return Info().ByteSize; }
    std::string ToString() const { return Name(); }
    friend bool operator==(ComponentType, ComponentType) = default;
};

using ComponentTypes = std::vector<ComponentType>;

// A distinct component type around a bare value: `using LoopFlag = Boxed<bool, struct LoopFlagTag>;`
template <class T, class Tag>
struct Boxed {
    T Value{};
    Boxed() = default;
    Boxed(T v) : Value(v) {}  // NOLINT: implicit on purpose, reads like the bare value
    operator T() const { return Value; }
    std::string ToString() const {
        std::ostringstream s;
        if constexpr (std::is_same_v<T, bool>)
            s << (Value ? "True" : "False");
        else
            s << Value;
        return s.str();
    }
};

namespace Detail {
std::string ShortTypeName(const std::type_index& type);
int RegisterComponent(ComponentInfo info);

template <class T>
std::string TextOf(const void* p) {
    const T& v = *static_cast<const T*>(p);
    if constexpr (requires {
                      { v.ToString() } -> std::convertible_to<std::string>;
                  }) {
        return std::string(v.ToString());
    } else if constexpr (std::is_arithmetic_v<T>) {
        std::ostringstream s;
        s << v;
        return s.str();
    } else if constexpr (std::is_enum_v<T>) {
        return std::to_string(static_cast<long long>(v));
    } else if constexpr (std::is_convertible_v<const T&, std::string>) {
        return std::string(v);
    } else if constexpr (requires(std::ostream & o) { o << v; }) {
        std::ostringstream s;
        s << v;
        return s.str();
    } else {
        return ShortTypeName(std::type_index(typeid(T)));
    }
}

template <class T>
ComponentInfo MakeInfo() {
    ComponentInfo info;
    info.Name = ShortTypeName(std::type_index(typeid(T)));
    info.Type = std::type_index(typeid(T));
    info.ByteSize = std::is_empty_v<T> ? 0 : sizeof(T);
    info.Align = alignof(T);
    info.Trivial = std::is_trivially_copyable_v<T>;
    info.MoveConstruct = [](void* d, void* s) { ::new (d) T(std::move(*static_cast<T*>(s))); };
    if constexpr (std::is_move_assignable_v<T>) {
        info.MoveAssign = [](void* d, void* s) { *static_cast<T*>(d) = std::move(*static_cast<T*>(s)); };
    } else {  // const members: replace the object instead
        info.MoveAssign = [](void* d, void* s) {
            static_cast<T*>(d)->~T();
            ::new (d) T(std::move(*static_cast<T*>(s)));
        };
    }
    info.Destroy = [](void* p) { static_cast<T*>(p)->~T(); };
    if constexpr (std::is_default_constructible_v<T>) info.DefaultConstruct = [](void* p) { ::new (p) T(); };
    info.ToText = &TextOf<T>;
    return info;
}
}  // namespace Detail

template <class T>
inline int ComponentId() {
    static_assert(!std::is_reference_v<T> && !std::is_const_v<T>, "components are plain value types");
    static_assert(!std::is_same_v<T, bool> && !std::is_same_v<T, float> && !std::is_same_v<T, double>,
                  "wrap bare bool/float/double components in Platform::Ecs::Boxed<T, Tag>");
    static_assert(std::is_move_constructible_v<T>, "components must be movable");
    static const int id = Detail::RegisterComponent(Detail::MakeInfo<T>());
    return id;
}

template <class T>
inline ComponentType TypeOf() {
    return ComponentType{ComponentId<T>()};
}

// Number of component types registered so far.
int ComponentTypeCount();
const ComponentInfo& ComponentInfoOf(int id);

// The registry entry of T, looked up (under the registry's lock) once per type.
template <class T>
inline const ComponentInfo& ComponentInfoFor() {
    static const ComponentInfo& info = ComponentInfoOf(ComponentId<T>());
    return info;
}

}  // namespace Platform::Ecs
