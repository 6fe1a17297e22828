// Where a layout put its rows: each active child's distance from the parent's top edge, in sibling
// order, as "A@0".
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "platform/scene/GameObject.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/ui/RectTransform.hpp"

namespace Testing {

inline std::vector<std::string> LaidOutTops(Platform::GameObject& of) {
    auto& rect = *of.GetComponent<Platform::Ui::RectTransform>();
    std::vector<std::string> out;
    const Platform::Transform& t = of.GetTransform();
    for (int i = 0; i < t.GetChildCount(); ++i) {
        Platform::GameObject& child = t.GetChild(i).GetGameObject();
        if (!child.IsActiveSelf()) continue;
        auto& r = *child.GetComponent<Platform::Ui::RectTransform>();
        const float top = rect.GetRect().yMax() - (r.GetTransform().GetLocalPosition().y + r.GetRect().yMax());
        out.push_back(child.GetName() + "@" + std::to_string(int(std::lround(top))));
    }
    return out;
}

}  // namespace Testing
