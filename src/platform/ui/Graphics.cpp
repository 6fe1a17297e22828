#include "platform/ui/Graphics.hpp"

#include <algorithm>
#include <stdexcept>

namespace Platform::Ui {

void Image::SetFillAmount(float amount) {
    fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
    SetVerticesDirty();
}

void Label::SetText(std::string_view text) {
    text_.assign(text);
    SetVerticesDirty();
}

void Label::SetCharArray(const char* chars, int length) {
    if (length < 0 || (chars == nullptr && length > 0)) throw std::invalid_argument("length");
    text_.assign(chars != nullptr ? chars : "", static_cast<size_t>(length));
    SetVerticesDirty();
}

int Label::GetLineCount() const {
    if (text_.empty()) return 0;
    return 1 + static_cast<int>(std::count(text_.begin(), text_.end(), '\n'));
}

}  // namespace Platform::Ui
