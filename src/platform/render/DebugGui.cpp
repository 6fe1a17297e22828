/*
 * Records debug GUI calls into whichever recorder is current and answers buttons and toggles from
 * its queue of clicks. Controls all go through `Add`, which does nothing without a recorder.
 * `RunDebugGuiPass` installs a recorder for one pass and then puts the previous one back, so
 * passes can nest.
 */
#include "platform/render/DebugGui.hpp"

#include <algorithm>

#include "platform/scene/SceneManager.hpp"

namespace Platform::Render {

namespace {
DebugGuiRecorder*& Current() {
    static DebugGuiRecorder* recorder = nullptr;
    return recorder;
}
bool Add(DebugGuiCall::Kind kind, Rect rect, const std::string& text, float value, bool clickable) {
    DebugGuiRecorder* r = Current();
    if (r == nullptr) return false;
    // `clickable` is tested first, so a label with the same text does not use up a button's click.
    const bool clicked = clickable && r->TakeClick(text);
    r->calls.push_back({kind, rect, text, value, clicked});
    return clicked;
}
}  // namespace

bool DebugGuiRecorder::TakeClick(const std::string& text) {
    auto it = std::find(_clicks.begin(), _clicks.end(), text);
    if (it == _clicks.end()) return false;
    // Removes one entry, so a text queued twice answers two draws.
    _clicks.erase(it);
    return true;
}

namespace DebugGui {
void Label(Rect rect, const std::string& text) { Add(DebugGuiCall::Kind::Label, rect, text, 0, false); }
void Box(Rect rect, const std::string& text) { Add(DebugGuiCall::Kind::Box, rect, text, 0, false); }
bool Button(Rect rect, const std::string& text) { return Add(DebugGuiCall::Kind::Button, rect, text, 0, true); }
bool Toggle(Rect rect, bool value, const std::string& text) {
    // The recorded value is the state before the flip.
    return Add(DebugGuiCall::Kind::Toggle, rect, text, value ? 1.0f : 0.0f, true) ? !value : value;
}
std::string TextField(Rect rect, const std::string& text) {
    Add(DebugGuiCall::Kind::TextField, rect, text, 0, false);
    return text;
}
float HorizontalSlider(Rect rect, float value, float min, float max) {
    // Ordering the bounds allows a reversed slider, as `std::clamp` needs low before high: value
    // 12 from 10 to 0 gives 10.
    const float clamped = std::clamp(value, std::min(min, max), std::max(min, max));
    Add(DebugGuiCall::Kind::Slider, rect, "", clamped, false);
    return clamped;
}
void SetRecorder(DebugGuiRecorder* recorder) { Current() = recorder; }
DebugGuiRecorder* GetRecorder() { return Current(); }
}  // namespace DebugGui

void RunDebugGuiPass(SceneManager& scenes, DebugGuiRecorder& recorder) {
    recorder.Clear();
    DebugGuiRecorder* previous = DebugGui::GetRecorder();
    DebugGui::SetRecorder(&recorder);
    try {
        scenes.RunGuiPass();
    } catch (...) {
        // Without this, an exception would leave the global pointer on a recorder that may soon be
        // gone.
        DebugGui::SetRecorder(previous);
        throw;
    }
    DebugGui::SetRecorder(previous);
}

}  // namespace Platform::Render
