// The user-interface entity world: every built window, panel and widget is one entity named by a dotted
// `Path` ("Hud.Message.Label"). Game code finds a widget by path, writes a component and calls
// `QuendleResources::Refresh`, which copies the components onto the view. Engine objects reachable from
// an entity sit in the handle tables of `QuendleResources`, the game scope's (GameState); entities carry
// only integer handles.
// Main thread only: the world, the path cache and the tables are not synchronised.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ecs/EcsTypes.hpp"
#include "app/ecs/InstanceId.hpp"
#include "foundation/identifier/Path.hpp"
#include "foundation/localization/LocalizationId.hpp"
#include "platform/core/Vector2.hpp"
#include "platform/di/EntryPoints.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Object.hpp"
#include "platform/scene/Transform.hpp"
#include "ui/framework/Panels.hpp"

namespace Ecs::Quendle {

using Tolvar::Identifier::Path;
using Tolvar::Identifier::PathFactory;
using Tolvar::Localization::LocalizationId;
using Tolvar::Quendle::EWindowState;

class ArchWidget;
class FactoryWidgetPart;

// Owns the user-interface world for the life of the process; `Static` is the world of the last context
// made, for code without an injected context.
class QuendleContext {
public:
    QuendleContext();
    ~QuendleContext();
    QuendleContext(const QuendleContext&) = delete;
    QuendleContext& operator=(const QuendleContext&) = delete;

    Ecs::World& World() const { return *_world; }
    static Ecs::World* Static() { return _static; }

private:
    Ecs::World* _world;
    inline static Ecs::World* _static = nullptr;
};

// Disposables kept with a window or panel entity.
class CompositeDisposable {
public:
    void Add(std::shared_ptr<Platform::Di::IDisposable> disposable) { _items->push_back(std::move(disposable)); }
    std::size_t Count() const { return _items->size(); }
    // Disposes every item once, in order, and forgets them.
    void Dispose();
    std::string ToString() const { return "CompositeDisposable(" + std::to_string(Count()) + ")"; }

private:
    std::shared_ptr<std::vector<std::shared_ptr<Platform::Di::IDisposable>>> _items =
        std::make_shared<std::vector<std::shared_ptr<Platform::Di::IDisposable>>>();
};

struct Name {
    std::string Value;
    std::string ToString() const { return Value; }
};

using RefreshWidget = std::function<void(Entity)>;

// Versioned handles into the tables of QuendleResources: a handle whose object was removed reads as
// absent, also once its slot holds another object.
struct BehaviourHandle {
    Ecs::Handle<Platform::Weak<Platform::Component>> Value;
};
struct WidgetHandle {
    Ecs::Handle<ArchWidget*> Value;
};
struct OnRefreshWidget {
    Ecs::Handle<RefreshWidget> Handle;
};
struct ActionHandle {
    Ecs::Handle<std::function<void()>> Value;
};
struct FactoryHandle {
    Ecs::Handle<FactoryWidgetPart*> Value;
};
struct RefreshCallbackHandle {
    Ecs::Handle<RefreshWidget> Value;
};

// The widget behaviour itself, for callers that hold a widget entity.
struct ArchWidgetComponent {
    ArchWidget* Value = nullptr;
};

// A text either as a string (`Length` -1) or as a character array with its used length.
struct LabelText {
    std::string Value;
    std::vector<char> Chars;
    bool HasChars = false;
    int Length = -1;

    LabelText() = default;
    explicit LabelText(std::string value) : Value(std::move(value)) {}
    explicit LabelText(std::span<const char> chars)
        : Chars(chars.begin(), chars.end()), HasChars(true), Length(static_cast<int>(chars.size())) {}
    LabelText(std::span<const char> chars, int length)
        : Chars(chars.begin(), chars.end()), HasChars(true), Length(length) {}
    std::string ToString() const;
};

// Target alpha of a canvas-group part or fill of a progress-bar part.
using SingleValue = Boxed<float, struct SingleValueTag>;
// Value of a number label.
using DoubleValue = Boxed<double, struct DoubleValueTag>;

struct Joystick {
    Platform::Vector2 Value;
    float Distance = 0.0f;
    float Pressed = -100.0f;
    float Released = -1.0f;
    // Held while the last press is not older than the last release.
    bool IsHeld() const { return Pressed >= Released; }
    std::string ToString() const { return "Joystick"; }
};

enum class EArrowPointer : std::int32_t { Default = 0, Name = 1, Index = 2, IndexName = 3, UpgradeElement = 4 };

struct ArrowPointer {
    EArrowPointer Type = EArrowPointer::Default;
    Ecs::Quendle::Path Path;
    std::int32_t Index = 0;
    std::string Name;
    std::int32_t Quadrant = 0;
    float Rotation = 0.0f;
    // Placement (quadrant, rotation) does not tell two targets apart.
    friend bool operator==(const ArrowPointer& a, const ArrowPointer& b) {
        return a.Type == b.Type && a.Path == b.Path && a.Index == b.Index && a.Name == b.Name;
    }
};

class QuendleResources {
public:
    static std::vector<ArrowPointer>& Pointers();
    static HandleTable<RefreshWidget>& OnRefreshWidgetCallbacks();
    static HandleTable<FactoryWidgetPart*>& Factories();
    static HandleTable<ArchWidget*>& ArchWidgets();
    static HandleTable<Platform::Weak<Platform::Transform>>& Transforms();
    static HandleTable<std::function<void()>>& Callbacks();
    static HandleTable<Platform::Weak<Platform::Component>>& Behaviours();

    // Runs the widget's refreshable parts; the entity must carry OnRefreshWidget.
    static void Refresh(Entity widget);
    static ArchWidget& GetWidget(Entity widget);
    // The entity's behaviour when it is a T (and still exists), else null.
    template <class T>
    static T* GetBehaviour(Entity entity) {
        World& world = *World::Get(entity.WorldId);
        const BehaviourHandle* handle = world.TryGet<BehaviourHandle>(entity);
        if (!handle) return nullptr;
        auto* slot = Behaviours().TryGet(handle->Value);
        return slot ? dynamic_cast<T*>(slot->Get()) : nullptr;
    }
    static void AddBehaviour(Entity entity, Platform::Component* behaviour);
    static void RemoveBehaviour(Entity entity);
    static FactoryWidgetPart& GetFactory(Entity widget);
    // One callback per entity; a second Subscribe is a caller error (std::logic_error).
    static void Subscribe(Entity entity, std::function<void()> callback);
    // std::logic_error when the entity holds no callback.
    static void Unsubscribe(Entity entity);
    static void SubscribeRefresh(Entity entity, RefreshWidget callback);
    static void UnsubscribeRefresh(Entity entity, const RefreshWidget& callback);
};

class QuendleArchetypes {
public:
    static Entity CreateWindow(World& world, const std::string& name);
    static Entity CreatePanel(World& world, const Path& parent, const std::string& name,
                              Platform::Component* behaviour);
    // Creates the entity and spawns the widget, so its parts' components exist when this returns.
    static Entity CreateWidget(World& world, const Path& parent, ArchWidget& widget);
    static Entity CreateWidgetAt(World& world, ArchWidget& widget, const Path& path);
    // Destroys every entity at or under `path`, freeing the widgets' table entries (a window whose
    // scope is gone must not answer path lookups).
    static void DestroyUnder(World& world, const Path& path);
};

class QuendleExtensions {
public:
    // The single entity with the path, the null entity for none; EntityLookupException for several.
    static Entity FindSingleEntityWithPath(World& world, const Path& path);
    // The same, but none is an error too.
    static Entity GetSingleEntityWithPath(World& world, const Path& path);
    // Sets the HUD message label's key; its text follows at the next user-interface tick.
    static void ShowMessage(World& world, const LocalizationId& key);
    // Sets the HUD message label's text and redraws it at once.
    static void ShowMessage(World& world, const std::string& text);
};

}  // namespace Ecs::Quendle

template <>
struct std::hash<Ecs::Quendle::ArrowPointer> {
    std::size_t operator()(const Ecs::Quendle::ArrowPointer& p) const noexcept {
        std::size_t h = std::hash<Ecs::Quendle::Path>{}(p.Path);
        h = h * 31 + static_cast<std::size_t>(p.Type);
        h = h * 31 + static_cast<std::size_t>(p.Index);
        return h * 31 + std::hash<std::string>{}(p.Name);
    }
};
