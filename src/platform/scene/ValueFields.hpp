// Animation values of scene, template and view documents: curves and colour gradients.
//
// A curve is a list of keys [time, value] or [time, value, inTangent, outTangent] (sorted by time;
// keys without tangents are joined to their neighbours by straight lines), or the name of a 0-to-1
// curve: "Linear" or "EaseInOut". A gradient is a list of keys {"time": t, "color": [r, g, b, a]}; the
// alpha of each key's colour is the gradient's alpha at that time.
//
// An absent or null field gives the fallback, unless the field is required. Each fault fails the
// document with one message that names the field:
//   "field 'f' is needed"                       required and absent or null
//   "field 'f' is not a list of keys"           not a list, or an empty curve
//   "field 'f' is not one of Linear, EaseInOut" a text that names no curve
//   "field 'f': key 2 is not [time, value] or [time, value, in, out]"
//   "field 'f': key 2 is not an object"         a gradient key
#pragma once

#include "platform/scene/ComponentRegistry.hpp"
#include "platform/scene/ReferenceFields.hpp"
#include "platform/tween/AnimationCurve.hpp"
#include "platform/tween/Gradient.hpp"

namespace Platform::Fields {

// The field's value; nullptr when it is absent or null and not required.
const Json* FieldValue(const Json& fields, const char* name, Need need, const DocumentContext& ctx);

Tweening::AnimationCurve ReadCurve(const Json& fields, const char* name, Tweening::AnimationCurve fallback,
                                   const DocumentContext& ctx, Need need = Need::Optional);
// Absent and not required: white and opaque throughout.
Tweening::Gradient ReadGradient(const Json& fields, const char* name, const DocumentContext& ctx,
                                Need need = Need::Optional);

}  // namespace Platform::Fields
