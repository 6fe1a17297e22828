#pragma once
// Readers of the game windows' view components: the engine's reference readers, and the fields every
// pooled list of the windows carries. Errors name the document and the field ("<document>: field ...").

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/scene/ReferenceFields.hpp"
#include "platform/ui/Layout.hpp"
#include "platform/ui/ScrollRect.hpp"
#include "ui/windows/PooledRows.hpp"

namespace Ui::ViewFields {

using Platform::DocumentContext;
using Platform::Json;

using Platform::Fields::ReadObject;
using Platform::Fields::ReadReference;
using Platform::Fields::ReadReferences;
using Platform::Fields::ReadTransform;

// A pooled list: "scrollRect", "elementSize", "prefab", "container" and "nullContainer" (all but the size needed).
template <class List>
void ReadRowList(List& list, const Json& fields, DocumentContext& ctx) {
    using Platform::Fields::Need;
    ReadReference(fields, "scrollRect", list._scrollRect, ctx, Need::Required);
    list._elementSize = Platform::Fields::GetFloat(fields, "elementSize", list._elementSize, ctx);
    ReadObject(fields, "prefab", list.Parts.Prefab, ctx, Need::Required);
    ReadTransform(fields, "container", list.Parts.Container, ctx, Need::Required);
    ReadTransform(fields, "nullContainer", list.Parts.NullContainer, ctx, Need::Required);
}

}  // namespace Ui::ViewFields
