#include "platform/ui/Graphics.hpp"

#include <algorithm>
#include <stdexcept>

namespace Platform::Ui {

void Image::SetFillAmount(float amount) {
    _fillAmount = std::clamp(amount, 0.0f, 1.0f);
    SetVerticesDirty();
}

void Label::SetText(std::string_view text) {
    _text.assign(text);
    SetVerticesDirty();
}

void Label::SetCharArray(const char* chars, int length) {
    if (length < 0 || (chars == nullptr && length > 0)) throw std::invalid_argument("length");
    _text.assign(chars != nullptr ? chars : "", static_cast<size_t>(length));
    SetVerticesDirty();
}

int Label::GetLineCount() const {
    if (_text.empty()) return 0;
    return 1 + static_cast<int>(std::count(_text.begin(), _text.end(), '\n'));
}

}  // namespace Platform::Ui
