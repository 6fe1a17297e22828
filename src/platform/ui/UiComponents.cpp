/*
 * Fills UI components from the JSON fields of a document. RegisterUiComponents ties a type name to
 * a function that reads the fields into a component of that type, with small shared readers for
 * rectangles, graphics, padding, linear groups, fit modes and alignments. Most fields are optional
 * and fall back to a fixed default or to the value the component already has. An unknown enum word
 * or a wrongly shaped padding or options field is reported through the context's Fail. Steps that
 * have to wait are handed to the context's Defer.
 */
#include "platform/ui/UiComponents.hpp"

#include <nlohmann/json.hpp>

#include "platform/scene/ReferenceFields.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Graphics.hpp"
#include "platform/ui/Layout.hpp"
#include "platform/ui/ScrollRect.hpp"
#include "platform/ui/UiDocument.hpp"
#include "platform/ui/Widgets.hpp"

namespace Platform::Ui {

namespace {

using Fields::GetBool;
using Fields::GetColor;
using Fields::GetFloat;
using Fields::GetInt;
using Fields::GetString;
using Fields::GetVector2;
using Fields::ReadReference;

// A missing field passes the current value back in, so it changes nothing. Each setter writes one
// property and re-applies the rectangle, so the order does not alter the final placement. The
// position comes last because SetAnchoredPosition can skip the subtree when the size is already
// applied.
void ReadRect(RectTransform& r, const Json& f, DocumentContext& ctx) {
    r.SetAnchorMin(GetVector2(f, "anchorMin", r.GetAnchorMin(), ctx));
    r.SetAnchorMax(GetVector2(f, "anchorMax", r.GetAnchorMax(), ctx));
    r.SetPivot(GetVector2(f, "pivot", r.GetPivot(), ctx));
    r.SetSizeDelta(GetVector2(f, "sizeDelta", r.GetSizeDelta(), ctx));
    r.SetAnchoredPosition(GetVector2(f, "anchoredPosition", r.GetAnchoredPosition(), ctx));
}

// Colour and raycastTarget keep the component's own defaults when absent, but a missing "enabled"
// switches the graphic on whatever its state was.
void ReadGraphic(Graphic& g, const Json& f, DocumentContext& ctx) {
    g.color = GetColor(f, "color", g.color, ctx);
    g.raycastTarget = GetBool(f, "raycastTarget", g.raycastTarget, ctx);
    g.SetEnabled(GetBool(f, "enabled", true, ctx));
}

// The result replaces the group's whole padding: without the field all four sides become 0, and
// {"left": 8} gives 8, 0, 0, 0.
Padding ReadPadding(const Json& f, DocumentContext& ctx) {
    Padding p;
    auto it = f.find("padding");
    if (it == f.end()) return p;
    if (!it->is_object()) ctx.Fail("field 'padding' is not an object");
    p.left = GetFloat(*it, "left", 0, ctx);
    p.right = GetFloat(*it, "right", 0, ctx);
    p.top = GetFloat(*it, "top", 0, ctx);
    p.bottom = GetFloat(*it, "bottom", 0, ctx);
    return p;
}

// A template so that each instantiation takes the concrete group type and can be registered
// directly as its reader. It writes plain members and asks for no layout; the group notices
// changed settings through its input hash in a late update.
template <class Group>
void ReadLinear(Group& g, const Json& f, DocumentContext& ctx) {
    g.padding = ReadPadding(f, ctx);
    g.spacing = GetFloat(f, "spacing", 0, ctx);
    g.childControlWidth = GetBool(f, "childControlWidth", false, ctx);
    g.childControlHeight = GetBool(f, "childControlHeight", false, ctx);
    g.childForceExpandWidth = GetBool(f, "childForceExpandWidth", false, ctx);
    g.childForceExpandHeight = GetBool(f, "childForceExpandHeight", false, ctx);
}

// The field name is a parameter so that both axes share this code and the error names the right
// one. Matching is case-sensitive.
ContentSizeFitter::FitMode ReadFit(const Json& f, const char* name, DocumentContext& ctx) {
    const std::string mode = GetString(f, name, "Unconstrained", ctx);
    if (mode == "Unconstrained") return ContentSizeFitter::FitMode::Unconstrained;
    if (mode == "MinSize") return ContentSizeFitter::FitMode::MinSize;
    if (mode == "PreferredSize") return ContentSizeFitter::FitMode::PreferredSize;
    // No return follows, so this function relies on Fail not returning.
    ctx.Fail(std::string("field '") + name + "' has the unknown fit mode '" + mode + "'");
}

// "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", ... "LowerRight".
void ReadAlignment(Label& label, const std::string& text, DocumentContext& ctx) {
    using H = Text::HorizontalAlignment;
    using V = Text::VerticalAlignment;
    // The vertical word comes first in the text, so rows are the outer table. "MiddleRight"
    // matches the second row with the third column and sets Middle and Right.
    static const std::pair<const char*, V> rows[] = {{"Upper", V::Top}, {"Middle", V::Middle}, {"Lower", V::Bottom}};
    static const std::pair<const char*, H> columns[] = {{"Left", H::Left}, {"Center", H::Center}, {"Right", H::Right}};
    for (const auto& [row, vertical] : rows)
        for (const auto& [column, horizontal] : columns)
            if (text == std::string(row) + column) {
                label.horizontalAlignment = horizontal;
                label.verticalAlignment = vertical;
                return;
            }
    // Reached only when none of the nine combinations match, with the label's alignment still
    // untouched.
    ctx.Fail("field 'alignment' has the unknown value '" + text + "'");
}

}  // namespace

// The strings given here are the type names documents use, so changing one breaks the documents
// that hold it.
void RegisterUiComponents(ComponentRegistry& registry) {
    registry.RegisterCustom<RectTransform>(
        "RectTransform",
        [](GameObject& o) -> Component& {
            // Reuses the rectangle an object already has, as one made by CreateUiObject does, so
            // the fields go to that one instead of a second RectTransform.
            auto* r = o.GetComponent<RectTransform>();
            return r != nullptr ? *r : o.AddComponent<RectTransform>();
        },
        [](Component& c, const Json& f, DocumentContext& ctx) { ReadRect(static_cast<RectTransform&>(c), f, ctx); });
    // Either screenSize or scaleFactor alone selects a fixed screen: {"scaleFactor": 2} means the
    // default size at factor 2. referenceResolution is read only when both are absent.
    registry.Register<Canvas>("Canvas", [](Canvas& c, const Json& f, DocumentContext& ctx) {
        c.SetSortingOrder(GetInt(f, "sortingOrder", 0, ctx));
        // A screen of its own, or the device's (scaled for a reference resolution when one is given).
        if (f.contains("screenSize") || f.contains("scaleFactor"))
            c.SetScreen(GetVector2(f, "screenSize", Canvas::DefaultScreenSize(), ctx),
                        GetFloat(f, "scaleFactor", 1, ctx));
        else
            c.FollowScreen(GetVector2(f, "referenceResolution", {}, ctx));
    });
    registry.Register<CanvasGroup>("CanvasGroup", [](CanvasGroup& g, const Json& f, DocumentContext& ctx) {
        g.alpha = GetFloat(f, "alpha", 1, ctx);
        g.interactable = GetBool(f, "interactable", true, ctx);
        g.blocksRaycasts = GetBool(f, "blocksRaycasts", true, ctx);
    });
    registry.Register<Image>("Image", [](Image& i, const Json& f, DocumentContext& ctx) {
        ReadGraphic(i, f, ctx);
        i.SetSprite(GetString(f, "sprite", "", ctx));
        i.SetFillAmount(GetFloat(f, "fillAmount", 1, ctx));
        // The type is assigned in every accepted case, so leaving it out resets the image to
        // Simple. The fill amount is stored for the other types as well.
        const std::string type = GetString(f, "type", "Simple", ctx);
        if (type == "Simple")
            i.type = Image::Type::Simple;
        else if (type == "Sliced")
            i.type = Image::Type::Sliced;
        else if (type == "Filled")
            i.type = Image::Type::Filled;
        else
            ctx.Fail("field 'type' has the unknown value '" + type + "'");
    });
    registry.Register<RawImage>("RawImage",
                                [](RawImage& i, const Json& f, DocumentContext& ctx) { ReadGraphic(i, f, ctx); });
    registry.Register<Label>("Label", [](Label& l, const Json& f, DocumentContext& ctx) {
        ReadGraphic(l, f, ctx);
        l.SetText(GetString(f, "text", "", ctx));
        l.fontSize = GetFloat(f, "fontSize", l.fontSize, ctx);
        l.richText = GetBool(f, "richText", true, ctx);
        l.wordWrap = GetBool(f, "wordWrap", true, ctx);
        // Always run, so a label without the field is set to UpperLeft.
        ReadAlignment(l, GetString(f, "alignment", "UpperLeft", ctx), ctx);
    });
    registry.Register<UiDocument>("UiDocument");
    registry.Register<Button>("Button", [](Button& b, const Json& f, DocumentContext& ctx) {
        b.SetInteractable(GetBool(f, "interactable", true, ctx));
        ReadReference(f, "targetGraphic", b.targetGraphic, ctx);
    });
    registry.Register<ScrollRect>("ScrollRect", [](ScrollRect& s, const Json& f, DocumentContext& ctx) {
        s.horizontal = GetBool(f, "horizontal", true, ctx);
        s.vertical = GetBool(f, "vertical", true, ctx);
        ReadReference(f, "content", s.content, ctx);
        ReadReference(f, "viewport", s.viewport, ctx);
    });
    registry.Register<HorizontalLayoutGroup>("HorizontalLayoutGroup", ReadLinear<HorizontalLayoutGroup>);
    registry.Register<VerticalLayoutGroup>("VerticalLayoutGroup", ReadLinear<VerticalLayoutGroup>);
    registry.Register<GridLayoutGroup>("GridLayoutGroup", [](GridLayoutGroup& g, const Json& f, DocumentContext& ctx) {
        g.padding = ReadPadding(f, ctx);
        g.cellSize = GetVector2(f, "cellSize", g.cellSize, ctx);
        g.spacing = GetVector2(f, "spacing", g.spacing, ctx);
        // Flexible assigns nothing and leaves the group's constraint as it was, which is Flexible
        // on a new component. The count is read whatever the constraint.
        const std::string constraint = GetString(f, "constraint", "Flexible", ctx);
        if (constraint == "FixedColumnCount")
            g.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
        else if (constraint == "FixedRowCount")
            g.constraint = GridLayoutGroup::Constraint::FixedRowCount;
        else if (constraint != "Flexible")
            ctx.Fail("field 'constraint' has the unknown value '" + constraint + "'");
        g.constraintCount = GetInt(f, "constraintCount", 2, ctx);
    });
    registry.Register<LayoutElement>("LayoutElement", [](LayoutElement& e, const Json& f, DocumentContext& ctx) {
        e.ignoreLayout = GetBool(f, "ignoreLayout", false, ctx);
        // -1 stands for not set, so a written 0 is a real size and differs from leaving the field
        // out.
        e.minWidth = GetFloat(f, "minWidth", -1, ctx);
        e.minHeight = GetFloat(f, "minHeight", -1, ctx);
        e.preferredWidth = GetFloat(f, "preferredWidth", -1, ctx);
        e.preferredHeight = GetFloat(f, "preferredHeight", -1, ctx);
    });
    registry.Register<Slider>("Slider", [](Slider& s, const Json& f, DocumentContext& ctx) {
        s.minValue = GetFloat(f, "minValue", 0, ctx);
        s.maxValue = GetFloat(f, "maxValue", 1, ctx);
        s.wholeNumbers = GetBool(f, "wholeNumbers", false, ctx);
        ReadReference(f, "fillRect", s.fillRect, ctx);
        // Comes after the range because minValue is its default: {"minValue": 5} without a value
        // passes 5.
        s.SetValueWithoutNotify(GetFloat(f, "value", s.minValue, ctx));
    });
    registry.Register<InputField>("InputField", [](InputField& i, const Json& f, DocumentContext& ctx) {
        i.characterLimit = GetInt(f, "characterLimit", 0, ctx);
        ReadReference(f, "textComponent", i.textComponent, ctx);
        const std::string text = GetString(f, "text", "", ctx);
        // The text is captured by value because the local ends with this reader. The component is
        // captured by reference, so it must still exist at the same address when the deferred call
        // runs.
        ctx.Defer([&i, text] { i.SetTextWithoutNotify(text); });
    });
    registry.Register<Dropdown>("Dropdown", [](Dropdown& d, const Json& f, DocumentContext& ctx) {
        // Options are appended to the list the component already holds, in document order; a
        // missing field leaves that list alone.
        if (auto it = f.find("options"); it != f.end()) {
            if (!it->is_array()) ctx.Fail("field 'options' is not a list");
            for (const auto& o : *it) {
                if (!o.is_string()) ctx.Fail("field 'options' holds a value that is not a text");
                d.options.push_back(o.get<std::string>());
            }
        }
        ReadReference(f, "captionText", d.captionText, ctx);
        const int value = GetInt(f, "value", 0, ctx);
        // The same capture rule as for the input field applies: the index is copied, the component
        // is not.
        ctx.Defer([&d, value] { d.SetValueWithoutNotify(value); });
    });
    registry.Register<ContentSizeFitter>("ContentSizeFitter",
                                         [](ContentSizeFitter& c, const Json& f, DocumentContext& ctx) {
                                             // The axes are independent: {"verticalFit":
                                             // "PreferredSize"} leaves the horizontal one
                                             // Unconstrained.
                                             c.horizontalFit = ReadFit(f, "horizontalFit", ctx);
                                             c.verticalFit = ReadFit(f, "verticalFit", ctx);
                                         });
}

}  // namespace Platform::Ui
