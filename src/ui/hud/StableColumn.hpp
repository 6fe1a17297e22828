// The HUD's button column holds still under a player's finger: while a press that began on the column
// (or now lies on it) is held, a button that leaves keeps its place empty and one that arrives takes the
// first free place below the others, so the button under the finger is the one the player aimed at.
// When the press ends the column's layout group closes up again.
#pragma once

#include <vector>

#include "platform/scene/Component.hpp"
#include "platform/ui/Layout.hpp"

namespace Ui::HudWindow {

class StableColumnBehaviour final : public Platform::Behaviour {
public:
    std::string TypeName() const override { return "StableColumnBehaviour"; }
    void Awake() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;
    bool Holding() const { return _holding; }

private:
    bool PointerOnColumn() const;
    void Hold();
    void Release();

    // Looked up once: the column's own components live as long as the column.
    Platform::Ui::HorizontalOrVerticalLayoutGroup* _group = nullptr;
    const Platform::Ui::RectTransform* _rect = nullptr;
    bool _pressed = false;
    bool _pressBegunHere = false;
    bool _holding = false;
    // Children that have a place while the column holds, and the top of the next free place.
    std::vector<int> _placed;
    float _nextTop = 0.0f;
};

}  // namespace Ui::HudWindow
