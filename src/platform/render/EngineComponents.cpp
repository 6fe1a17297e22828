#include "platform/render/EngineComponents.hpp"

#include <stdexcept>

#include "platform/scene/GameObject.hpp"

namespace Platform::Render {

int Animator::StringToHash(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : name) {
        hash ^= c;
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

bool Animator::GetBool(int id) const {
    auto it = _bools.find(id);
    return it != _bools.end() && it->second;
}

int Animator::GetInteger(int id) const {
    auto it = _ints.find(id);
    return it != _ints.end() ? it->second : 0;
}

float Animator::GetFloat(int id) const {
    auto it = _floats.find(id);
    return it != _floats.end() ? it->second : 0.0f;
}

void Animator::FireEvent(const std::string& name) {
    for (auto* b : GetGameObject().GetComponents<Behaviour>())
        if (auto* receiver = dynamic_cast<IAnimationEventReceiver*>(b); receiver != nullptr && b->IsActiveAndEnabled())
            receiver->ExecuteEvent(name);
}

void LineRenderer::SetPosition(int index, Vector3 position) {
    if (index < 0 || index >= static_cast<int>(positions.size()))
        throw std::out_of_range("Line position index out of range: " + std::to_string(index));
    positions[static_cast<size_t>(index)] = position;
}

namespace {
std::set<std::string>& Keywords() {
    static std::set<std::string> keywords;
    return keywords;
}
}  // namespace

void Shader::EnableKeyword(const std::string& keyword) { Keywords().insert(keyword); }
void Shader::DisableKeyword(const std::string& keyword) { Keywords().erase(keyword); }
bool Shader::IsKeywordEnabled(const std::string& keyword) { return Keywords().count(keyword) != 0; }
void Shader::ResetKeywords() { Keywords().clear(); }

}  // namespace Platform::Render
