/*
 * Teaches the scene document loader how to build the voxel tool components.
 * RegisterVoxelToolComponents ties a type name to a loader function that copies JSON fields into a
 * component, and the helpers above it read the list, triple, byte and noise type fields with their
 * own checks. A malformed value ends in ctx.Fail, and the code after a check relies on that call
 * not returning. Where a loader passes the component's own member as the fallback, an absent field
 * leaves that member as it was constructed.
 */
#include "voxels/tools/ToolComponents.hpp"

#include <nlohmann/json.hpp>

#include "platform/files/ResourceStore.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/SoftwareRenderer.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/ReferenceFields.hpp"
#include "platform/scene/ValueFields.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Graphics.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Widgets.hpp"
#include "voxels/ObjMeshFile.hpp"
#include "voxels/VoxelWorldBehaviour.hpp"
#include "voxels/tools/BlockPalleteBehaviour.hpp"
#include "voxels/tools/ChunkGenerators.hpp"
#include "voxels/tools/ChunkStreamBehaviour.hpp"
#include "voxels/tools/DatabaseEditor.hpp"
#include "voxels/tools/EditorControls.hpp"
#include "voxels/tools/FlyCameraBehaviour.hpp"
#include "voxels/tools/MeshConverterBehaviour.hpp"
#include "voxels/tools/VoxelConstructorBehaviour.hpp"
#include "voxels/tools/VoxelLevelFileBehaviour.hpp"
#include "voxels/tools/VoxelRaycastBehaviour.hpp"

namespace Voxels {

namespace {

using Platform::DocumentContext;
using Platform::Json;
using namespace Platform::Fields;

// An absent field and an empty array both give an empty list, so callers cannot tell them apart.
// Another kind of value fails instead of being skipped.
std::vector<int32_t> Ints(const Json& f, const char* name, DocumentContext& ctx) {
    std::vector<int32_t> values;
    const auto it = f.find(name);
    if (it == f.end()) return values;
    if (!it->is_array()) ctx.Fail(std::string("field '") + name + "' is not a list of whole numbers");
    for (const Json& v : *it) {
        // The JSON library keeps 3 and 3.0 as different kinds of number, so [1, 3.0] is refused
        // here although its value is whole.
        if (!v.is_number_integer()) ctx.Fail(std::string("field '") + name + "' is not a list of whole numbers");
        values.push_back(v.get<int32_t>());
    }
    return values;
}

// Works like Ints, but accepts both whole and fractional numbers: [1, 0.5] gives 1.0 and 0.5. An
// absent field again gives an empty list.
std::vector<float> Floats(const Json& f, const char* name, DocumentContext& ctx) {
    std::vector<float> values;
    const auto it = f.find(name);
    if (it == f.end()) return values;
    if (!it->is_array()) ctx.Fail(std::string("field '") + name + "' is not a list of numbers");
    for (const Json& v : *it) {
        if (!v.is_number()) ctx.Fail(std::string("field '") + name + "' is not a list of numbers");
        values.push_back(v.get<float>());
    }
    return values;
}

// The fallback serves only an absent field. One that is present but malformed fails, so a typing
// mistake in a document does not quietly become the default.
int3 Int3(const Json& f, const char* name, int3 fallback, DocumentContext& ctx) {
    const auto it = f.find(name);
    if (it == f.end()) return fallback;
    // The size test has to come before the element tests, because indexing a constant JSON array
    // past its end is not checked by the library. [1, 2] stops at the size, [1, 2.5, 3] at the
    // second element.
    if (!it->is_array() || it->size() != 3 || !(*it)[0].is_number_integer() || !(*it)[1].is_number_integer() ||
        !(*it)[2].is_number_integer())
        ctx.Fail(std::string("field '") + name + "' is not [x, y, z] in whole numbers");
    return {(*it)[0].get<int32_t>(), (*it)[1].get<int32_t>(), (*it)[2].get<int32_t>()};
}

uint8_t Byte(const Json& f, const char* name, uint8_t fallback, DocumentContext& ctx) {
    // Read as a full int and narrowed only after the range check. Narrowing first would turn 256
    // into 0 and -1 into 255, and the check could no longer see the mistake.
    const int value = GetInt(f, name, fallback, ctx);
    if (value < 0 || value > 255) ctx.Fail(std::string("field '") + name + "' must be 0 to 255");
    return static_cast<uint8_t>(value);
}

Platform::Spatial::NoiseType NoiseTypeOf(const Json& f, DocumentContext& ctx) {
    // A document without the field gets Perlin. Names are compared exactly, so "perlin" in lower
    // case is an unknown type.
    const std::string type = GetString(f, "type", "Perlin", ctx);
    using Platform::Spatial::NoiseType;
    if (type == "Perlin") return NoiseType::Perlin;
    if (type == "Billow") return NoiseType::Billow;
    if (type == "RidgedMulti") return NoiseType::RidgedMulti;
    if (type == "Voronoi") return NoiseType::Voronoi;
    if (type == "Value") return NoiseType::Value;
    // Nothing is returned after this line, so the function depends on Fail leaving by other means
    // than a return.
    ctx.Fail("field 'type' has the unknown noise type '" + type + "'");
}

}  // namespace

namespace Editor = DatabaseEditor;

// The strings given to Register and the field names inside the loaders are what scene documents
// contain, so changing one breaks documents that use it. C++ member names are free to differ from
// them, as "label" and _id do in BlockDrawerBehaviour.
void RegisterVoxelToolComponents(Platform::ComponentRegistry& registry) {
    registry.Register<FlyCameraBehaviour>(
        "FlyCameraBehaviour", [](FlyCameraBehaviour& c, const Json& f, DocumentContext& ctx) {
            c._acceleration = GetFloat(f, "acceleration", c._acceleration, ctx);
            c._accSprintMultiplier = GetFloat(f, "accSprintMultiplier", c._accSprintMultiplier, ctx);
            c._lookSensitivity = GetFloat(f, "lookSensitivity", c._lookSensitivity, ctx);
            c._dampingCoefficient = GetFloat(f, "dampingCoefficient", c._dampingCoefficient, ctx);
            // A starting value only: VoxelConstructorBehaviour::Frame moves it by the increment
            // below as the wheel turns with the speed key held, and keeps it at 1 or more from
            // then on.
            c._additionalMultiplier = GetFloat(f, "additionalMultiplier", c._additionalMultiplier, ctx);
            c._additionalMultiplierIncrement =
                GetFloat(f, "additionalMultiplierIncrement", c._additionalMultiplierIncrement, ctx);
            c._focusOnEnable = GetBool(f, "focusOnEnable", c._focusOnEnable, ctx);
        });
    registry.Register<VoxelConstructorBehaviour>(
        "VoxelConstructorBehaviour", [](VoxelConstructorBehaviour& c, const Json& f, DocumentContext& ctx) {
            // The constructor tests each of these references for null before using it, so an unset
            // one switches off just the part that needs it. Without levelFile the save key does
            // nothing; without worldBehaviour there is no world, and no editing at all.
            ReadReference(f, "worldBehaviour", c._worldBehaviour, ctx);
            ReadReference(f, "pallete", c._pallete, ctx);
            ReadReference(f, "camera", c._camera, ctx);
            ReadReference(f, "cameraControl", c._cameraControl, ctx);
            ReadReference(f, "undoRedoState", c._undoRedoState, ctx);
            ReadReference(f, "currentInstrumentState", c._currentInstrumentState, ctx);
            ReadReference(f, "positionLabel", c._positionLabel, ctx);
            ReadReference(f, "speedLabel", c._speedLabel, ctx);
            ReadReference(f, "levelFile", c._levelFile, ctx);
        });
    registry.Register<VoxelLevelFileBehaviour>(
        "VoxelLevelFileBehaviour", [](VoxelLevelFileBehaviour& l, const Json& f, DocumentContext& ctx) {
            l.File = GetString(f, "file", l.File, ctx);
            // Checked after the fallback is applied, so the default name is held to the same rule.
            // Both kinds of slash are refused whatever the platform, as are the two dot names, so
            // "level" passes while "maps/level" and ".." fail.
            if (l.File.empty() || l.File.find('/') != std::string::npos || l.File.find('\\') != std::string::npos ||
                l.File == "." || l.File == "..")
                ctx.Fail("field 'file' must be a plain file name");
        });
    registry.Register<BlockDrawerBehaviour>(
        "BlockDrawerBehaviour", [](BlockDrawerBehaviour& d, const Json& f, DocumentContext& ctx) {
            // The document key is "label" although the member is called _id.
            ReadReference(f, "label", d._id, ctx);
            d._size = GetFloat(f, "size", d._size, ctx);
            d._selectedColor = GetColor(f, "selectedColor", d._selectedColor, ctx);
            d._deselectedColor = GetColor(f, "deselectedColor", d._deselectedColor, ctx);
            ReadReference(f, "icon", d._icon, ctx);
            ReadReference(f, "frame", d._frame, ctx);
        });
    registry.Register<BlockPalleteBehaviour>("BlockPalleteBehaviour",
                                             [](BlockPalleteBehaviour& p, const Json& f, DocumentContext& ctx) {
                                                 ReadReferences(f, "slots", p._pallete, ctx);
                                                 ReadReference(f, "render", p._render, ctx);
                                             });
    registry.Register<CreateTextureFromCameraBehaviour>(
        "CreateTextureFromCameraBehaviour",
        [](CreateTextureFromCameraBehaviour& c, const Json& f, DocumentContext& ctx) {
            ReadReference(f, "camera", c._camera, ctx);
            c._index = GetInt(f, "index", c._index, ctx);
            c._filename = GetString(f, "filename", c._filename, ctx);
        });
    registry.Register<ChunkStreamBehaviour>(
        "ChunkStreamBehaviour", [](ChunkStreamBehaviour& s, const Json& f, DocumentContext& ctx) {
            s.Radius = GetInt(f, "radius", s.Radius, ctx);
            // Taken as a square of columns around a centre, radius 5 makes 11 by 11, or 121
            // columns, which fits in 128. Radius 6 would make 13 by 13, or 169.
            if (s.Radius < 0 || s.Radius > 5) ctx.Fail("field 'radius' must be 0 to 5 (the world holds 128 columns)");
        });

    // The block database editor and its controls.
    registry.Register<Editor::DatabaseEditorBehaviour>(
        "DatabaseEditorBehaviour", [](Editor::DatabaseEditorBehaviour& e, const Json& f, DocumentContext& ctx) {
            ReadReference(f, "canvas", e._canvasTransform, ctx);
            ReadReference(f, "listItemPrefab", e._listItemPrefab, ctx);
            ReadReference(f, "meshListItemPrefab", e._meshListItemPrefab, ctx);
            // The field is optional: without it no cells are added to _scene. When present it must
            // be an array, and its cells are appended in document order.
            if (const auto scene = f.find("scene"); scene != f.end()) {
                if (!scene->is_array()) ctx.Fail("field 'scene' is not a list of [x, y, z]");
                for (const Json& p : *scene) {
                    // Int3 looks its value up by name, so each bare element is wrapped in an
                    // object with the single key "p" to reuse the same checks. The key is always
                    // present, so the {} fallback is not used, and a malformed element is reported
                    // as field 'p'.
                    Json entry{{"p", p}};
                    e._scene.push_back(Int3(entry, "p", {}, ctx));
                }
            }
            e.MeshingWorkers = GetInt(f, "meshingWorkers", e.MeshingWorkers, ctx);
            // _database is dereferenced here, so the behaviour must already own one before its
            // fields are read. The whole field object is handed over, so the database is read from
            // the same JSON level as the fields above.
            ReadBlockDatabase(f, ctx, *e._database, e.Blocks);
        });
    registry.Register<Editor::ListElementBehaviour>(
        "DatabaseEditor.ListElementBehaviour",
        [](Editor::ListElementBehaviour& r, const Json& f, DocumentContext& ctx) {
            ReadReference(f, "button", r._button, ctx);
            ReadReference(f, "label", r._label, ctx);
            ReadReference(f, "background", r._background, ctx);
            // The component stores one gradient instead of two colours, so there is no member to
            // fall back on and the defaults are written here.
            const Platform::Color normal = GetColor(f, "normalColor", {0.2f, 0.2f, 0.2f, 1.0f}, ctx);
            const Platform::Color selected = GetColor(f, "selectedColor", {0.9f, 0.6f, 0.2f, 1.0f}, ctx);
            // The normal colour sits at position 0 and the selected one at position 1. Alpha is
            // given as keys of its own, so a transparent normal colour keeps its transparency at
            // that end.
            r._color = Platform::Tweening::Gradient({{normal, 0.0f}, {selected, 1.0f}},
                                                    {{normal.a, 0.0f}, {selected.a, 1.0f}});
        });
    registry.Register<Editor::ButtonGroupBehaviour>(
        "DatabaseEditor.ButtonGroupBehaviour",
        [](Editor::ButtonGroupBehaviour& g, const Json& f, DocumentContext& ctx) {
            g._unselected = GetColor(f, "unselected", g._unselected, ctx);
            g._selected = GetColor(f, "selected", g._selected, ctx);
            // Assigned outright: an absent field leaves an empty list, not the list the member
            // held before.
            g._values = Ints(f, "values", ctx);
            ReadReferences(f, "buttons", g._buttons, ctx);
            g._toggle = GetBool(f, "toggle", g._toggle, ctx);
        });
    registry.Register<Editor::IntInputBehaviour>("DatabaseEditor.IntInputBehaviour",
                                                 [](Editor::IntInputBehaviour& i, const Json& f, DocumentContext& ctx) {
                                                     i._minimum = GetInt(f, "minimum", i._minimum, ctx);
                                                     // The key is "maximum", unlike the spelling of the
                                                     // member. Documents depend on the key alone.
                                                     i._maxiumum = GetInt(f, "maximum", i._maxiumum, ctx);
                                                     ReadReference(f, "minus", i._minus, ctx);
                                                     ReadReference(f, "plus", i._plus, ctx);
                                                     ReadReference(f, "input", i._input, ctx);
                                                 });
    registry.Register<Editor::TexturePickerBehaviour>(
        "DatabaseEditor.TexturePickerBehaviour",
        [](Editor::TexturePickerBehaviour& t, const Json& f, DocumentContext& ctx) {
            ReadReference(f, "target", t._target, ctx);
            ReadReference(f, "button", t._button, ctx);
            t._multiplier = GetFloat(f, "multiplier", t._multiplier, ctx);
        });
    registry.Register<Editor::CameraTouchControlBehaviour>(
        "DatabaseEditor.CameraTouchControlBehaviour",
        [](Editor::CameraTouchControlBehaviour& t, const Json& f, DocumentContext& ctx) {
            ReadReference(f, "touchTransform", t._touchTransform, ctx);
        });
    registry.Register<Editor::CameraControlBehaviour>(
        "DatabaseEditor.CameraControlBehaviour",
        [](Editor::CameraControlBehaviour& c, const Json& f, DocumentContext& ctx) {
            ReadReference(f, "touch", c._touch, ctx);
            ReadReference(f, "camera", c._camera, ctx);
            c._multiplier = GetFloat(f, "multiplier", c._multiplier, ctx);
            // The key carries the same spelling as the member. A document that writes the word
            // differently is not read here, and the default stays.
            c._deccelerate = GetFloat(f, "deccelerate", c._deccelerate, ctx);
            c._verticalSensitivity = GetFloat(f, "verticalSensitivity", c._verticalSensitivity, ctx);
            c._additionalMultiplier = GetFloat(f, "additionalMultiplier", c._additionalMultiplier, ctx);
        });

    // Generators and inspection views.
    registry.Register<ChunkGeneratorBehaviour>(
        "ChunkGeneratorBehaviour", [](ChunkGeneratorBehaviour& g, const Json& f, DocumentContext& ctx) {
            g._x = GetInt(f, "x", g._x, ctx);
            g._y = GetInt(f, "y", g._y, ctx);
            g._up = GetInt(f, "up", g._up, ctx);
            g._width = GetInt(f, "width", g._width, ctx);
            g._height = GetInt(f, "height", g._height, ctx);
            // Tested once both values are known, defaults included. Zero is allowed, and at the
            // upper limits the two multiply to 1,048,576.
            if (g._width < 0 || g._height < 0 || g._width > 1024 || g._height > 1024)
                ctx.Fail("fields 'width' and 'height' must be 0 to 1024");
            // The id is held in one byte, hence Byte and not GetInt: 255 is the highest id a
            // document can give.
            g._blockId = Byte(f, "blockId", g._blockId, ctx);
            // NoiseTypeOf brings its own fallback, so an absent "type" sets Perlin whatever the
            // member held before.
            g.Type = NoiseTypeOf(f, ctx);
            ReadObject(f, "prefab", g._prefab, ctx);
            ReadReference(f, "previewParent", g._previewParent, ctx);
            g._frequency = GetFloat(f, "frequency", g._frequency, ctx);
            g._gridColor = GetColor(f, "gridColor", g._gridColor, ctx);
            g._gridOffset = GetVector3(f, "gridOffset", g._gridOffset, ctx);
        });
    registry.Register<BoxBlockChunkGenerator>("BoxBlockChunkGenerator",
                                              [](BoxBlockChunkGenerator& g, const Json& f, DocumentContext& ctx) {
                                                  g._blockId = Byte(f, "blockId", g._blockId, ctx);
                                                  g._light = Byte(f, "light", g._light, ctx);
                                                  // Int3 checks the form of the triple, not its range,
                                                  // so negative coordinates are accepted here.
                                                  g._start = Int3(f, "start", g._start, ctx);
                                                  g._size = Int3(f, "size", g._size, ctx);
                                              });
    registry.Register<SingleBlockChunkGenerator>("SingleBlockChunkGenerator",
                                                 [](SingleBlockChunkGenerator& g, const Json& f, DocumentContext& ctx) {
                                                     g._index = GetInt(f, "index", g._index, ctx);
                                                     g._blockId = Byte(f, "blockId", g._blockId, ctx);
                                                     g._light = Byte(f, "light", g._light, ctx);
                                                 });
    registry.Register<SphereChunkGenerator>("SphereChunkGenerator",
                                            [](SphereChunkGenerator& g, const Json& f, DocumentContext& ctx) {
                                                g._radius = GetFloat(f, "radius", g._radius, ctx);
                                                g._innerRadius = GetFloat(f, "innerRadius", g._innerRadius, ctx);
                                                // The same key as in the other generators, but here
                                                // it holds a list of ids and not a single one. An
                                                // absent field gives an empty list.
                                                g._blockId = Ints(f, "blockId", ctx);
                                            });
    registry.Register<BiomeChunkGenerator>("BiomeChunkGenerator",
                                           [](BiomeChunkGenerator& g, const Json& f, DocumentContext& ctx) {
                                               // Layers are optional, and their order in the
                                               // document is the order in _layers.
                                               if (const auto layers = f.find("layers"); layers != f.end()) {
                                                   if (!layers->is_array())
                                                       ctx.Fail("field 'layers' is not a list of noise layers");
                                                   for (const Json& layer : *layers) {
                                                       // The reads below look up names inside the layer, so
                                                       // it must be known to be an object first.
                                                       if (!layer.is_object())
                                                           ctx.Fail("field 'layers' is not a list of noise layers");
                                                       NoiseLayer noise;
                                                       noise.Offset = GetVector2(layer, "offset", {}, ctx);
                                                       noise.Scale = GetFloat(layer, "scale", 1.0f, ctx);
                                                       // An absent scale counts as 1, so this stops only a
                                                       // zero that the document states itself.
                                                       if (noise.Scale == 0.0f)
                                                           ctx.Fail("field 'layers': a layer's 'scale' must not be 0");
                                                       g._layers.push_back(noise);
                                                   }
                                               }
                                               g._thresholds = Floats(f, "thresholds", ctx);
                                               // Read after the layers because their number sets
                                               // the minimum. Three layers with two thresholds
                                               // fail; three or more thresholds pass, and without
                                               // layers an empty list is enough.
                                               if (g._thresholds.size() < g._layers.size())
                                                   ctx.Fail("field 'thresholds' needs one weight per layer");
                                               // Without a curve in the document a straight line
                                               // from (0, 0) to (1, 1) is used, which returns
                                               // inputs between 0 and 1 unchanged.
                                               g._curve = ReadCurve(
                                                   f, "curve",
                                                   Platform::Tweening::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f),
                                                   ctx);
                                               g._radius = GetFloat(f, "radius", g._radius, ctx);
                                               g._textureSize = GetInt(f, "textureSize", g._textureSize, ctx);
                                               // The lower bound is 1, unlike the grid size of
                                               // ChunkGeneratorBehaviour, where 0 is allowed.
                                               if (g._textureSize < 1 || g._textureSize > 1024)
                                                   ctx.Fail("field 'textureSize' must be 1 to 1024");
                                               ReadObject(f, "prefab", g._prefab, ctx);
                                           });
    registry.Register<MeshConverterBehaviour>("MeshConverterBehaviour", [](MeshConverterBehaviour& m, const Json& f,
                                                                           DocumentContext& ctx) {
        const std::string shape = GetString(f, "shape", "", ctx);
        // Without a shape nothing is loaded and _voxel is left alone. MeshConverterBehaviour
        // accepts that: Start and Create both do nothing while _voxel is null.
        if (!shape.empty()) {
            try {
                // The shape name is both the name of the prefab and part of the resource path:
                // "Stairs" would load "Shapes/Stairs.obj". The mesh is loaded while the document
                // is read, so a bad one shows up before Start runs.
                m._voxel = std::make_shared<MeshVoxelPrefab>(
                    shape, ObjMeshFile::Load(Platform::Files::ResourceStore::Default(), "Shapes/" + shape + ".obj"));
            } catch (const MeshFileError& error) {
                // Turns a mesh error into a document error that names the field. Only
                // MeshFileError is translated; other exceptions pass through as they are.
                ctx.Fail(std::string("field 'shape': ") + error.what());
            }
        }
        m._rotation = GetFloat(f, "rotation", m._rotation, ctx);
        if (const auto textures = f.find("textures"); textures != f.end()) {
            if (!textures->is_array()) ctx.Fail("field 'textures' is not a list of atlas tiles");
            for (const Json& tile : *textures) {
                // Wrapped under a key for the same reason as the scene cells above: GetVector2
                // reads a named field. The tiles keep their document order, and Create hands the
                // whole list to CreateTriangles.
                Json entry{{"t", tile}};
                m._textures.push_back(GetVector2(entry, "t", {}, ctx));
            }
        }
        m._noTextureTinkering = GetBool(f, "noTextureTinkering", m._noTextureTinkering, ctx);
        // Start reads this flag, so with false the conversion waits until something calls Create.
        m._createOnStart = GetBool(f, "createOnStart", m._createOnStart, ctx);
    });
    registry.Register<VoxelRaycastBehaviour>(
        "VoxelRaycastBehaviour", [](VoxelRaycastBehaviour& r, const Json& f, DocumentContext& ctx) {
            r._center = GetVector2(f, "center", r._center, ctx);
            r._length = GetFloat(f, "length", r._length, ctx);
            r._angle = GetFloat(f, "angle", r._angle, ctx);
            // Read as floats and then cut to whole numbers toward zero, so 16.9 becomes 16. An
            // absent field gives 16 by 16, whatever the member held before.
            const Platform::Vector2 size = GetVector2(f, "size", {16.0f, 16.0f}, ctx);
            r._size = {static_cast<int32_t>(size.x), static_cast<int32_t>(size.y)};
            r._step = GetInt(f, "step", r._step, ctx);
            // Comes last so that it sees the values from the document and not a mixture of new
            // ones and defaults.
            r.OnValidate();
        });
}

}  // namespace Voxels
