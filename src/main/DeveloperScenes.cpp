/*
 * Fades the splash screen out when a developer scene's scope starts, and marks which scene of the
 * database loads first. The scope registers a single entry point, whose Initialize does the fade;
 * SelectFirstScene works on the scene list alone, before anything reads IsFirst from it.
 */
#include "main/DeveloperScenes.hpp"

#include "app/scenes/SplashScreen.hpp"
#include "main/Application.hpp"
#include "platform/di/Scope.hpp"

namespace Tolvar::Composition {

namespace {
class DeveloperSceneStart : public Platform::Di::IInitializable {
public:
    explicit DeveloperSceneStart(std::shared_ptr<Ecs::Scenes::ISplashScreenView> splash) : _splash(std::move(splash)) {}
    void Initialize() override {
        if (!_splash) return;
        _splash->FadeOut();
    }

private:
    std::shared_ptr<Ecs::Scenes::ISplashScreenView> _splash;
};
}  // namespace

void DeveloperSceneScope::Configure(Platform::Di::ContainerBuilder& builder) {
    builder.RegisterEntryPoint<DeveloperSceneStart>([](Platform::Di::Resolver& r) {
        // The lookup may find no splash view; Initialize then returns without doing anything.
        return std::make_shared<DeveloperSceneStart>(r.Owner().TryResolve<Ecs::Scenes::ISplashScreenView>());
    });
}

void SelectFirstScene(Ecs::Scenes::ScenesDatabaseAsset& scenes, const std::string& scene) {
    bool found = false;
    for (const auto& entry : scenes.List) found = found || entry.Scene.ToString() == scene;
    if (!found) {
        std::string names;
        for (const auto& entry : scenes.List) names += (names.empty() ? "" : ", ") + entry.Scene.ToString();
        throw StartError("--scene: no scene \"" + scene + "\" (the scenes are: " + names + ")");
    }
    // Each entry is written, so a first scene already marked in the data loses its mark.
    for (auto& entry : scenes.List) entry.IsFirst = entry.Scene.ToString() == scene;
}

}  // namespace Tolvar::Composition
