/*
 * Checks how tween settings are read from JSON by turning the result into one line of text and
 * comparing it with the expected line. Each case goes through ReadTween and ReadVectorTween with
 * the same fields and the same Need. The two results differ only in the start value: the first can
 * say "current", where the second has zero. A document error takes the place of the text, so valid
 * and broken input share one table.
 */
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/world/AnimationFields.hpp"

namespace Ecs::Game {
namespace {

using Platform::DocumentContext;
using Platform::DocumentError;
using Platform::Json;
using Platform::Fields::Need;

struct Case {
    const char* name;
    Need need;
    // This is the parent object; the tween itself sits under "value". An empty object therefore
    // stands for a missing tween.
    Json fields;
    // "from|current to duration delay endDelay cycles", or the document's error.
    std::string expected;
};

std::string Text(const Platform::Vector3& v) {
    // Default stream formatting drops trailing zeros, so 1.0f is written as "1" and 0.4f as "0.4".
    // The expected texts depend on that.
    std::ostringstream out;
    out << v.x << "," << v.y << "," << v.z;
    return out.str();
}

std::string Describe(const Vector3TweenSettings& s) {
    std::ostringstream out;
    // When the tween starts from the current value, From is not printed, as it plays no part then.
    out << (s.FromCurrent ? "current" : Text(s.From)) << " " << Text(s.To) << " " << s.Duration << " " << s.StartDelay
        << " " << s.EndDelay << " " << s.Cycles;
    return out.str();
}

std::string Describe(const VectorTweenSettings& s) {
    std::ostringstream out;
    out << Text(s.StartValue) << " " << Text(s.EndValue) << " " << s.Duration << " " << s.StartDelay << " "
        << s.EndDelay << " " << s.Cycles;
    return out.str();
}

class AnimationFieldsTest : public ::testing::TestWithParam<Case> {};

// Both settings types read the same fields; a block animation's tween starts from zero without "from".
TEST_P(AnimationFieldsTest, TweensReadOrFailWithOneMessage) {
    const Case& c = GetParam();
    const DocumentContext ctx("Scene");
    std::string tween, vector;
    try {
        tween = Describe(ReadTween(c.fields, "value", ctx, c.need));
        vector = Describe(ReadVectorTween(c.fields, "value", ctx, c.need));
    } catch (const DocumentError& e) {
        // An error from either read fills both strings, so the message is compared in both checks
        // below.
        tween = vector = e.what();
    }
    EXPECT_EQ(tween, c.expected);
    // The rfind call tests for a leading "current", and substr(7) cuts off its seven letters:
    // "current 0,0,60 0.4 0 0 1" becomes "0,0,0 0,0,60 0.4 0 0 1". Error texts pass unchanged.
    const std::string zeroFrom = c.expected.rfind("current", 0) == 0 ? "0,0,0" + c.expected.substr(7) : c.expected;
    EXPECT_EQ(vector, zeroFrom);
}

Json Value(Json v) { return {{"value", std::move(v)}}; }

// Omitted numbers read as 0, except cycles, which reads as 1. Need matters only when the field is
// absent: a field of the wrong type fails even when optional. The case names become test names, so
// they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimationFieldsTest,
    ::testing::Values(Case{"Everything", Need::Required,
                           Value({{"from", {1, 2, 3}},
                                  {"to", {4, 5, 6}},
                                  {"duration", 0.5},
                                  {"delay", 0.25},
                                  {"endDelay", 1},
                                  {"cycles", 3}}),
                           "1,2,3 4,5,6 0.5 0.25 1 3"},
                      Case{"FromTheCurrentValue", Need::Required, Value({{"to", {0, 0, 60}}, {"duration", 0.4}}),
                           "current 0,0,60 0.4 0 0 1"},
                      Case{"NullFromIsAbsent", Need::Required, Value({{"from", nullptr}, {"to", {1, 1, 1}}}),
                           "current 1,1,1 0 0 0 1"},
                      Case{"MissingOptional", Need::Optional, Json::object(), "current 0,0,0 0 0 0 1"},
                      Case{"MissingRequired", Need::Required, Json::object(), "Scene: field 'value' is needed"},
                      Case{"NotAnObject", Need::Optional, Value({1, 2, 3}), "Scene: field 'value' is not an object"},
                      Case{"BadInnerField", Need::Optional, Value({{"duration", "long"}}),
                           "Scene: field 'duration' is not a number"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Ecs::Game
