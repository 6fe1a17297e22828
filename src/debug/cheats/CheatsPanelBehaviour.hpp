// A panel object's icon table and open button. Its open step does nothing yet.
#pragma once

#include <string>
#include <vector>

#include "debug/cheats/CheatBuilders.hpp"

namespace Tolvar::Cheats {

class CheatsPanelBehaviour : public Platform::Behaviour, public ICheatIcons {
public:
    struct Icon {
        std::string Name;
        std::string Sprite;
    };
    std::string TypeName() const override { return "CheatsPanelBehaviour"; }

    std::vector<Icon> _icons;
    Platform::Weak<CheatButtonBehaviour> _prefab;
    Platform::Weak<Platform::Ui::Button> _openButton;

    void Start() override;
    void Open() {}
    // The sprite of the first entry of exactly that name; empty for none.
    std::string Find(const std::string& name) override;
};

}  // namespace Tolvar::Cheats
