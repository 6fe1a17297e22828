/*
 * Checks how curves and gradients are read from document fields, both the values they yield and
 * the errors they raise. Each case is reduced to one string: either the result sampled at a few
 * times or the text of the document error. A single parameterized test compares that string with
 * the expected one, so a new case is just one more row in the table. The small JSON helpers below
 * build the fields that the rows read.
 */
#include <cstdio>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/scene/ValueFields.hpp"

namespace Platform {
namespace {

using Fields::Need;
using Tweening::AnimationCurve;

enum class Kind { Curve, Gradient };

struct Case {
    const char* name;
    Kind kind;
    Need need;
    Json fields;
    // The values at a few times, or the document's error.
    std::string expected;
};

// Two decimals hide float noise and make samples comparable as text, so 0.15625 becomes 0.16.
std::string Format(float v) {
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", v);
    return text;
}

std::string Samples(const Case& c, const DocumentContext& ctx) {
    std::string out;
    if (c.kind == Kind::Curve) {
        const AnimationCurve curve =
            Fields::ReadCurve(c.fields, "value", AnimationCurve::Constant(0, 1, 7), ctx, c.need);
        for (float t : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) out += (out.empty() ? "" : " ") + Format(curve.Evaluate(t));
        return out;
    }
    // Gradients take no fallback argument; a missing optional one reads as opaque white.
    const Tweening::Gradient gradient = Fields::ReadGradient(c.fields, "value", ctx, c.need);
    for (float t : {0.0f, 0.5f, 1.0f}) {
        const Color color = gradient.Evaluate(t);
        // Prints red, blue and alpha. Green is left out, so a wrong green value would not show in
        // these cases.
        out += (out.empty() ? "" : " ") + Format(color.r) + "," + Format(color.b) + "," + Format(color.a);
    }
    return out;
}

class ValueFieldsTest : public ::testing::TestWithParam<Case> {};

TEST_P(ValueFieldsTest, ReadsOrFailsWithOneMessage) {
    const Case& c = GetParam();
    // The context name becomes the "View: " prefix of the expected messages.
    const DocumentContext ctx("View");
    std::string outcome;
    // Values and error text share one variable, so a read that succeeds where an error was
    // expected fails with its samples shown. Exceptions of other types are not caught here and
    // fail the test through gtest.
    try {
        outcome = Samples(c, ctx);
    } catch (const DocumentError& e) {
        outcome = e.what();
    }
    EXPECT_EQ(outcome, c.expected);
}

// An object without the field, as distinct from a field that is present but null; optional reads
// treat both as missing.
const Json None = Json::object();
Json Value(Json v) { return {{"value", std::move(v)}}; }
Json Key(float time, Json color) { return {{"time", time}, {"color", std::move(color)}}; }

const char* const Straight = "0.00 0.50 1.00 0.50 0.00";
// With zero tangents at both ends the curve follows 3t² - 2t³: at 0.25 that is 0.1875 - 0.03125 =
// 0.15625, printed as 0.16.
const char* const Flat = "0.00 0.16 0.50 0.84 1.00";
const char* const Sevens = "7.00 7.00 7.00 7.00 7.00";
const char* const White = "1.00,1.00,1.00 1.00,1.00,1.00 1.00,1.00,1.00";
// Keys are counted from zero, so key 1 is the second entry of the list.
const char* const BadKey = "View: field 'value': key 1 is not [time, value] or [time, value, in, out]";

// Optional forgives a missing or null field but not a malformed one, so wrong types, empty lists
// and unknown names still give errors. Keys may come in any order: the list 1, 0, 0.5 samples the
// same as the sorted one. A key has two or four numbers, so three are refused. In the gradient
// row, red with alpha 0 and blue with alpha 1 meet at 0.5 in each printed channel.
INSTANTIATE_TEST_SUITE_P(
    Cases, ValueFieldsTest,
    ::testing::Values(
        Case{"StraightBetweenKeys", Kind::Curve, Need::Required, Value({{0, 0}, {0.5, 1}, {1, 0}}), Straight},
        Case{"KeysJoinInTimeOrder", Kind::Curve, Need::Required, Value({{1, 0}, {0, 0}, {0.5, 1}}), Straight},
        Case{"AuthoredTangents", Kind::Curve, Need::Required, Value({{0, 0, 0, 0}, {1, 1, 0, 0}}), Flat},
        Case{"NamedLinear", Kind::Curve, Need::Required, Value("Linear"), "0.00 0.25 0.50 0.75 1.00"},
        Case{"NamedEaseInOut", Kind::Curve, Need::Required, Value("EaseInOut"), Flat},
        Case{"CurveMissingOptional", Kind::Curve, Need::Optional, None, Sevens},
        Case{"CurveNullOptional", Kind::Curve, Need::Optional, Value(nullptr), Sevens},
        Case{"CurveMissingRequired", Kind::Curve, Need::Required, None, "View: field 'value' is needed"},
        Case{"CurveNotAList", Kind::Curve, Need::Optional, Value(3), "View: field 'value' is not a list of keys"},
        Case{"CurveEmpty", Kind::Curve, Need::Optional, Value(Json::array()),
             "View: field 'value' is not a list of keys"},
        Case{"CurveUnknownName", Kind::Curve, Need::Optional, Value("Bouncy"),
             "View: field 'value' is not one of Linear, EaseInOut"},
        Case{"KeyTooShort", Kind::Curve, Need::Optional, Value({{0, 0}, {1}}), BadKey},
        Case{"KeyOfThree", Kind::Curve, Need::Optional, Value({{0, 0}, {1, 1, 0}}), BadKey},
        Case{"KeyNotNumbers", Kind::Curve, Need::Optional, Value({{0, 0}, {"a", 1}}), BadKey},
        Case{"Gradient", Kind::Gradient, Need::Required, Value({Key(1, {0, 0, 1, 1}), Key(0, {1, 0, 0, 0})}),
             "1.00,0.00,0.00 0.50,0.50,0.50 0.00,1.00,1.00"},
        Case{"GradientMissingOptional", Kind::Gradient, Need::Optional, None, White},
        Case{"GradientMissingRequired", Kind::Gradient, Need::Required, None, "View: field 'value' is needed"},
        Case{"GradientNotAList", Kind::Gradient, Need::Optional, Value(Key(0, {1, 1, 1, 1})),
             "View: field 'value' is not a list of keys"},
        Case{"GradientKeyNotAnObject", Kind::Gradient, Need::Optional, Value({Key(0, {1, 1, 1, 1}), 3}),
             "View: field 'value': key 1 is not an object"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Platform
