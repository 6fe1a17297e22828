/*
 * Carries the profiler overlay through its life: the registered reader fills the fields from
 * authored data, Start starts the counters and builds the panel, Update refreshes it and OnDestroy
 * releases the counters. The frame-rate meter runs on each frame, and its period decides when the
 * panel is written; memory and counter rows are read only then. Counter rows take part only while
 * _isValuesEnabled is set.
 */
#include "debug/zelbo/ZelboBehaviour.hpp"

#include <limits>

#include <nlohmann/json.hpp>

#include "platform/scene/ReferenceFields.hpp"
#include "platform/scene/ValueFields.hpp"

namespace Tolvar::Cheats::Zelbo {

using Platform::DocumentContext;
using Platform::Json;
namespace F = Platform::Fields;

void ZelboBehaviour::Start() {
    static const ZelboValues none;
    // Counters start before the drawer builds its rows: a value's Name depends on its recorder
    // being valid, and that name becomes the row's key.
    if (_isValuesEnabled)
        for (const auto& value : _values) value->Create();
    _fpsMeter.emplace(_updateEvery, _fpsSamples);
    _memoryMeter.emplace();
    // An empty list makes the drawer hide its row container. The list is static so that either one
    // can be passed by reference.
    if (_drawer) _drawer->Create(_isValuesEnabled ? _values : none);
}

void ZelboBehaviour::Update() {
    if (!_fpsMeter) return;
    _fpsMeter->Update();
    if (!_fpsMeter->IsUpdate()) return;
    if (!_drawer) return;
    _drawer->UpdateFps(_fpsMeter->Current(), _fpsMeter->Average(), _fpsMeter->Milliseconds());
    // Start emplaces both meters together, so the check on _fpsMeter at the top covers this one
    // too.
    _memoryMeter->Update();
    _drawer->UpdateMemory(_memoryMeter->Allocated(), _memoryMeter->Reserved(), _memoryMeter->Mono());
    if (_isValuesEnabled) _drawer->UpdateValues(_values);
}

void ZelboBehaviour::OnDestroy() {
    // Repeats the test made in Start, so the flag has to keep its value in between for started
    // recorders to be disposed here.
    if (_isValuesEnabled)
        for (const auto& value : _values) value->Dispose();
}

namespace {

// Relies on Fail not returning: after an unknown kind the value is still null, and after an
// unknown category the parse result is empty, yet both are dereferenced further down.
std::shared_ptr<AZelboValue> ReadValue(const Json& fields, DocumentContext& ctx) {
    if (!fields.is_object()) ctx.Fail("field 'values' must be a list of rows");
    const std::string kind = F::GetString(fields, "kind", "Stat", ctx);
    std::shared_ptr<AProfilerStatZelboValue> value;
    if (kind == "Stat") {
        value = std::make_shared<ProfilerStatZelboValue>();
    } else if (kind == "Colored") {
        auto colored = std::make_shared<ProfilerStatColoredZelboValue>();
        colored->Gradient = F::ReadGradient(fields, "gradient", ctx);
        colored->Minimum = F::GetFloat(fields, "minimum", 0, ctx);
        colored->Maximum = F::GetFloat(fields, "maximum", 0, ctx);
        value = colored;
    } else if (kind == "Average") {
        auto average = std::make_shared<ProfilerStatAverageZelboValue>();
        average->_capacity = F::GetInt(fields, "capacity", 1, ctx);
        value = average;
    } else {
        ctx.Fail("field 'kind' has the unknown row kind '" + kind + "'");
    }
    std::string category = "Render";
    // A number becomes its decimal text, so one parser handles both forms: 6 and "Animation" give
    // the same member. An absent field leaves Render.
    if (auto it = fields.find("category"); it != fields.end())
        category = it->is_number_integer() ? std::to_string(it->get<int>()) : F::GetString(fields, "category", "", ctx);
    const auto parsed = ParseProfilerCategory(category);
    if (!parsed) ctx.Fail("field 'category' has the unknown profiler category '" + category + "'");
    value->Category = *parsed;
    value->StatName = F::GetString(fields, "statName", "", ctx);
    value->_name = F::GetString(fields, "name", "", ctx);
    value->UnitShortName = F::GetString(fields, "unit", "", ctx);
    value->Delimiter = F::GetFloat(fields, "delimiter", 0, ctx);
    value->DigitsAfterDot = F::GetInt(fields, "digitsAfterDot", 0, ctx);
    return value;
}

}  // namespace

void ZelboBehaviour::Register(Platform::ComponentRegistry& registry) {
    registry.Register<ZelboBehaviour>("ZelboBehaviour", [](ZelboBehaviour& z, const Json& f, DocumentContext& ctx) {
        z._updateEvery = F::GetFloat(f, "updateEvery", 0, ctx);
        const int samples = F::GetInt(f, "fpsSamples", 60, ctx);
        // The bounds must hold before the narrowing cast: 40000 would become -25536 in 16 bits.
        if (samples < 1 || samples > std::numeric_limits<std::int16_t>::max())
            ctx.Fail("field 'fpsSamples' must be between 1 and 32767");
        z._fpsSamples = static_cast<std::int16_t>(samples);
        z._isValuesEnabled = F::GetBool(f, "isValuesEnabled", false, ctx);
        auto drawer = std::make_shared<VisualElementsZelboDrawer>();
        // A named object, so that the reference below stays valid through the reads when no drawer
        // is authored.
        const Json empty = Json::object();
        auto it = f.find("drawer");
        const Json& d = it != f.end() ? *it : empty;
        if (!d.is_object()) ctx.Fail("field 'drawer' must be an object");
        F::ReadReference(d, "document", drawer->_uiDocument, ctx, F::Need::Required);
        F::ReadObject(d, "entryPrefab", drawer->_entryPrefab, ctx);
        drawer->_goodFps = F::GetFloat(d, "goodFps", 0, ctx);
        drawer->_cautionFps = F::GetFloat(d, "cautionFps", 0, ctx);
        drawer->_goodColor = F::GetColor(d, "goodColor", Platform::Color::White(), ctx);
        drawer->_cautionColor = F::GetColor(d, "cautionColor", Platform::Color::White(), ctx);
        drawer->_criticalColor = F::GetColor(d, "criticalColor", Platform::Color::White(), ctx);
        z._drawer = drawer;
        if (auto values = f.find("values"); values != f.end()) {
            if (!values->is_array()) ctx.Fail("field 'values' must be a list of rows");
            for (const Json& row : *values) z._values.push_back(ReadValue(row, ctx));
        }
    });
}

}  // namespace Tolvar::Cheats::Zelbo
