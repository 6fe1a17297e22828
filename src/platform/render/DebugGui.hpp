// The immediate-mode debug GUI pass, headless: calls are recorded, and buttons or toggles answer from a
// script of clicks the test (or a debug command) queued.
//
// Calls go to the recorder set with `SetRecorder` (the pass sets one while it runs); with none set they
// record nothing and controls answer "not clicked". A queued click is consumed by the first Button or
// Toggle whose text matches it, in the next pass that draws it.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/core/Rect.hpp"

namespace Platform {
class SceneManager;
}

namespace Platform::Render {

struct DebugGuiCall {
    enum class Kind { Label, Box, Button, Toggle, TextField, Slider };
    Kind kind = Kind::Label;
    Rect rect;
    std::string text;
    float value = 0;
    bool answered = false;  // a click the script delivered
};

class DebugGuiRecorder {
public:
    std::vector<DebugGuiCall> calls;
    // Queues a click on the control with this text.
    void QueueClick(std::string text) { _clicks.push_back(std::move(text)); }
    bool TakeClick(const std::string& text);
    void Clear() { calls.clear(); }

private:
    std::deque<std::string> _clicks;
};

namespace DebugGui {
void Label(Rect rect, const std::string& text);
void Box(Rect rect, const std::string& text);
bool Button(Rect rect, const std::string& text);
// Returns the new state: flipped when clicked.
bool Toggle(Rect rect, bool value, const std::string& text);
// Returns the text unchanged (headless there is no typing).
std::string TextField(Rect rect, const std::string& text);
float HorizontalSlider(Rect rect, float value, float min, float max);
void SetRecorder(DebugGuiRecorder* recorder);
DebugGuiRecorder* GetRecorder();
}  // namespace DebugGui

// Runs every active behaviour's OnGui into `recorder` (calls cleared first, queued clicks kept).
void RunDebugGuiPass(SceneManager& scenes, DebugGuiRecorder& recorder);

}  // namespace Platform::Render
