#include "platform/render/ParticleSystem.hpp"

#include "platform/scene/GameObject.hpp"

namespace Platform::Render {

namespace {
// This system and, when asked, every system on the objects below it (depth first).
template <class F>
void ForEach(ParticleSystem& self, bool withChildren, F apply) {
    apply(self);
    if (!withChildren) return;
    const Transform& t = self.GetTransform();
    for (int i = 0; i < t.GetChildCount(); ++i)
        for (auto* child : t.GetChild(i).GetGameObject().GetComponents<ParticleSystem>()) ForEach(*child, true, apply);
}
}  // namespace

void ParticleSystem::Play(bool withChildren) {
    ForEach(*this, withChildren, [](ParticleSystem& p) {
        p._playing = true;
        ++p._plays;
    });
}

void ParticleSystem::Stop(bool withChildren) {
    ForEach(*this, withChildren, [](ParticleSystem& p) {
        p._playing = false;
        ++p._stops;
    });
}

}  // namespace Platform::Render
