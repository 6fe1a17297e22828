/*
 * Rebuilds a camera from a JSON entry inside a scene manager of its own and projects world points
 * through it. The constructor places an object, gives it a camera and copies the lens and screen
 * size over. Pixel only reads that camera, so one instance serves any number of points.
 */
#pragma once
// Where a run report's camera draws a world point: a camera made from the report's "camera" entry.
#include <nlohmann/json.hpp>

#include "platform/render/Camera.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/scene/Transform.hpp"

namespace ReportView {

inline Platform::Vector3 VectorOf(const nlohmann::json& v) {
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

struct ReportCamera {
    Platform::SceneManager scenes;
    Platform::Render::Camera* camera = nullptr;
    explicit ReportCamera(const nlohmann::json& c) {
        Platform::GameObject& eye = scenes.CreateGameObject("ReportCamera");
        eye.GetTransform().SetPosition(VectorOf(c["position"]));
        const nlohmann::json& q = c["rotation"];
        // A rotation needs unit length, which four numbers read from text need not have exactly.
        eye.GetTransform().SetRotation(
            Platform::Quaternion{q[0].get<float>(), q[1].get<float>(), q[2].get<float>(), q[3].get<float>()}
                .Normalized());
        camera = &eye.AddComponent<Platform::Render::Camera>();
        camera->fieldOfView = c["fieldOfView"].get<float>();
        camera->nearClipPlane = c["nearClipPlane"].get<float>();
        camera->farClipPlane = c["farClipPlane"].get<float>();
        camera->pixelSize = {c["screen"][0].get<float>(), c["screen"][1].get<float>()};
    }
    // Pixels from the top-left of the picture.
    Platform::Vector2 Pixel(Platform::Vector3 world) const {
        const Platform::Vector3 s = camera->WorldToScreenPoint(world);
        // Screen y counts from the bottom, so it is flipped: at height 720, y 700 becomes 20.
        return {s.x, camera->pixelSize.y - s.y};
    }
};

}  // namespace ReportView
