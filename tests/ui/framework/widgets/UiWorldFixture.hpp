// A user-interface world with its path and key factories, a scene to hang widget views on, and helpers
// that build a widget with its parts.
#pragma once

#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "foundation/localization/LocalizationProvider.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/ui/Graphics.hpp"
#include "platform/ui/RectTransform.hpp"
#include "ui/framework/widgets/ArchWidgets.hpp"
#include "ui/framework/widgets/WidgetParts.hpp"

namespace Ecs::Quendle::Testing {

// Texts by key; a key without a text fails as the real localization does.
class KeyTexts final : public Tolvar::Localization::ILocalization {
public:
    std::map<std::string, std::string> texts;
    bool Has(const LocalizationId& id) const override { return texts.count(id.ToString()) != 0; }
    std::string Get(const LocalizationId& id) const override {
        auto it = texts.find(id.ToString());
        if (it == texts.end())
            throw std::out_of_range("Localization key with \"" + id.ToString() + "\" (maybe) was not found!");
        return it->second;
    }
    bool TryGet(const LocalizationId& id, std::string& result) const override {
        if (!Has(id)) return false;
        result = Get(id);
        return true;
    }
};

class UiWorldFixture : public ::testing::Test {
protected:
    World& world() { return context->World(); }

    // A widget object under `parent` (a root when null) with an ArchWidget.
    ArchWidget& MakeWidget(const std::string& objectName, Platform::Transform* parent = nullptr) {
        Platform::GameObject& object = Platform::Ui::CreateUiObject(objectName, parent, scenes);
        return object.AddComponent<ArchWidget>();
    }
    // A widget with one label part.
    ArchWidget& LabelWidget(const std::string& objectName, bool hideWhenEmpty = false,
                            Platform::Transform* parent = nullptr) {
        ArchWidget& widget = MakeWidget(objectName, parent);
        auto& label = widget.GetGameObject().AddComponent<Platform::Ui::Label>();
        widget.AddPart(std::make_unique<LabelArchWidgetPart>(&label, hideWhenEmpty));
        return widget;
    }
    static Platform::Ui::Label& LabelOf(ArchWidget& widget) {
        return *widget.GetGameObject().GetComponent<Platform::Ui::Label>();
    }

    PathFactory paths;
    Tolvar::Identifier::LocalizationIdFactory keys;
    Platform::SceneManager scenes;
    std::unique_ptr<QuendleContext> context = std::make_unique<QuendleContext>();
};

}  // namespace Ecs::Quendle::Testing
