/*
 * Turns fixed sets of joint positions into line figures and draws them under a target's transform.
 * Each pose function fills a set of joints, Build lays them out as point pairs plus a head point,
 * and the snapshot accessors keep the result in function-local statics, so a pose is built on
 * first use and shared afterwards. The gizmo forms pass a snapshot and a matrix to one routine
 * that draws a line per pair and a sphere for the head. The handle forms use the same snapshots
 * and also accept a position with an orientation.
 */
#include "debug/gizmos/HumanGizmos.hpp"

#include "platform/render/Gizmos.hpp"

namespace Tolvar::Extensions::HumanGizmos {

using Platform::Matrix4x4;
using Platform::Vector3;

namespace {

// The joints of one figure; the bones are built from them in the fixed bone order.
struct Joints {
    // Root of the figure: both legs and the spine start here.
    Vector3 hips;
    Vector3 aHip, aKnee, aAnkle, aToe;
    Vector3 bHip, bKnee, bAnkle, bToe;
    // The two collars and the neck branch off from upperChest, so moving it shifts the start of
    // three chains.
    Vector3 spine, chest, upperChest;
    Vector3 aCollar, aShoulder, aElbow, aHand;
    Vector3 neck, head;
    Vector3 bCollar, bShoulder, bElbow, bHand;
};

// Flattens the joint tree into 42 points, which are 21 pairs joining 22 joints. A joint between
// two bones is listed twice, once as the end of one pair and once as the start of the next:
// hips-aHip, then aHip-aKnee. An entry added or removed singly would shift the pairs after it and
// join unrelated joints.
HumanSnapshot Build(const Joints& j) {
    std::vector<Vector3> pose = {
        j.hips,       j.aHip,       j.aHip,       j.aKnee,     j.aKnee,     j.aAnkle,    j.aAnkle,
        j.aToe,       j.hips,       j.bHip,       j.bHip,      j.bKnee,     j.bKnee,     j.bAnkle,
        j.bAnkle,     j.bToe,       j.hips,       j.spine,     j.spine,     j.chest,     j.chest,
        j.upperChest, j.upperChest, j.aCollar,    j.aCollar,   j.aShoulder, j.aShoulder, j.aElbow,
        j.aElbow,     j.aHand,      j.upperChest, j.neck,      j.neck,      j.head,      j.upperChest,
        j.bCollar,    j.bCollar,    j.bShoulder,  j.bShoulder, j.bElbow,    j.bElbow,    j.bHand,
    };
    // The head point is passed a second time on its own, because the sphere needs a centre and the
    // pairs do not say which point is the head.
    return HumanSnapshot(std::move(pose), j.head);
}

// Reflects across the plane x = 0 and leaves height and depth alone: (-0.076, 0.864, 0) becomes
// (0.076, 0.864, 0).
Vector3 Mirror(Vector3 v) { return {-v.x, v.y, v.z}; }

// The symmetric pose: the arms are level at y = 1.282 and the centre joints have x = 0, so only
// side A is written out and side B is derived from it.
Joints TPoseJoints() {
    Joints j;
    j.hips = {0, 0.864f, 0};
    j.aHip = {-0.076f, 0.864f, 0};
    j.aKnee = {-0.099f, 0.481f, -0.004f};
    j.aAnkle = {-0.121f, 0.097f, -0.047f};
    j.aToe = {-0.126f, 0, 0.111f};
    j.spine = {0, 0.925f, 0.022f};
    j.chest = {0, 1.039f, 0.022f};
    j.upperChest = {0, 1.204f, 0.022f};
    j.aCollar = {-0.034f, 1.282f, 0.013f};
    j.aShoulder = {-0.211f, 1.282f, 0.013f};
    j.aElbow = {-0.442f, 1.282f, 0.013f};
    j.aHand = {-0.673f, 1.282f, 0.014f};
    j.neck = {0, 1.422f, 0.002f};
    j.head = {0, 1.493f, 0.001f};
    // These reads need the side-A joints above to be set already. A change to a side-A value
    // carries over to side B by itself.
    j.bHip = Mirror(j.aHip);
    j.bKnee = Mirror(j.aKnee);
    j.bAnkle = Mirror(j.aAnkle);
    j.bToe = Mirror(j.aToe);
    j.bCollar = Mirror(j.aCollar);
    j.bShoulder = Mirror(j.aShoulder);
    j.bElbow = Mirror(j.aElbow);
    j.bHand = Mirror(j.aHand);
    return j;
}

// Standing at ease, arms hanging.
Joints StayJoints() {
    Joints j;
    j.hips = {-0.006f, 0.848f, 0.026f};
    j.aHip = {-0.082f, 0.846f, 0.024f};
    j.aKnee = {-0.108f, 0.466f, 0.041f};
    j.aAnkle = {-0.127f, 0.088f, -0.006f};
    j.aToe = {-0.141f, 0, 0.149f};
    // Side B has its own numbers here, since the weight is slightly shifted and the two sides are
    // not mirror images. An edit to one side has to be matched by hand on the other.
    j.bHip = {0.070f, 0.850f, 0.028f};
    j.bKnee = {0.096f, 0.469f, 0.030f};
    j.bAnkle = {0.121f, 0.089f, -0.018f};
    j.bToe = {0.150f, 0, 0.132f};
    j.spine = {-0.006f, 0.909f, 0.046f};
    j.chest = {-0.007f, 1.022f, 0.047f};
    j.upperChest = {-0.008f, 1.186f, 0.040f};
    j.aCollar = {-0.041f, 1.262f, 0.026f};
    j.aShoulder = {-0.214f, 1.255f, 0.012f};
    j.aElbow = {-0.289f, 1.025f, -0.018f};
    j.aHand = {-0.315f, 0.781f, -0.001f};
    j.neck = {-0.008f, 1.398f, 0.018f};
    j.head = {-0.008f, 1.466f, 0.012f};
    j.bCollar = {0.026f, 1.262f, 0.024f};
    j.bShoulder = {0.199f, 1.254f, 0.006f};
    j.bElbow = {0.276f, 1.027f, -0.041f};
    j.bHand = {0.309f, 0.806f, -0.066f};
    return j;
}

// Working with both hands in front, leaning forward.
Joints ActJoints() {
    Joints j;
    j.hips = {-0.04f, 0.816f, -0.177f};
    j.aHip = {-0.116f, 0.812f, -0.180f};
    j.aKnee = {-0.139f, 0.440f, -0.080f};
    j.aAnkle = {-0.160f, 0.083f, -0.210f};
    j.aToe = {-0.170f, 0, -0.050f};
    j.bHip = {0.036f, 0.820f, -0.174f};
    j.bKnee = {0.070f, 0.448f, -0.060f};
    j.bAnkle = {0.090f, 0.085f, -0.170f};
    j.bToe = {0.110f, 0, -0.012f};
    j.spine = {-0.042f, 0.878f, -0.150f};
    j.chest = {-0.048f, 0.990f, -0.128f};
    j.upperChest = {-0.056f, 1.150f, -0.095f};
    j.aCollar = {-0.090f, 1.225f, -0.098f};
    j.aShoulder = {-0.255f, 1.215f, -0.105f};
    j.aElbow = {-0.270f, 1.010f, 0.020f};
    // Forward is +z: the hands at z 0.22 and 0.224 are well ahead of the upper chest at -0.095.
    j.aHand = {-0.130f, 0.950f, 0.220f};
    j.neck = {-0.062f, 1.350f, -0.070f};
    j.head = {-0.067f, 1.415f, -0.053f};
    j.bCollar = {-0.022f, 1.226f, -0.096f};
    j.bShoulder = {0.145f, 1.218f, -0.100f};
    j.bElbow = {0.170f, 1.012f, 0.025f};
    j.bHand = {0.040f, 0.952f, 0.224f};
    return j;
}

// Crouching, one hand at the floor.
Joints PickUpJoints() {
    Joints j;
    j.hips = {-0.049f, 0.439f, -0.133f};
    j.aHip = {-0.125f, 0.437f, -0.130f};
    // The knees differ on purpose of the pose: this one is up at y 0.42, while the side-B knee is
    // lower at 0.26.
    j.aKnee = {-0.170f, 0.420f, 0.240f};
    j.aAnkle = {-0.150f, 0.090f, 0.050f};
    j.aToe = {-0.160f, 0, 0.200f};
    j.bHip = {0.027f, 0.441f, -0.136f};
    j.bKnee = {0.110f, 0.260f, 0.180f};
    j.bAnkle = {0.100f, 0.090f, -0.180f};
    j.bToe = {0.110f, 0, -0.030f};
    j.spine = {-0.040f, 0.500f, -0.100f};
    j.chest = {-0.010f, 0.600f, -0.020f};
    j.upperChest = {0.030f, 0.720f, 0.090f};
    j.aCollar = {-0.010f, 0.770f, 0.140f};
    j.aShoulder = {-0.170f, 0.760f, 0.170f};
    j.aElbow = {-0.200f, 0.540f, 0.300f};
    j.aHand = {-0.150f, 0.330f, 0.420f};
    j.neck = {0.060f, 0.760f, 0.240f};
    j.head = {0.08f, 0.818f, 0.3f};
    j.bCollar = {0.070f, 0.772f, 0.140f};
    j.bShoulder = {0.230f, 0.764f, 0.160f};
    j.bElbow = {0.260f, 0.460f, 0.300f};
    // This is the hand at the floor, at y 0.03; the side-A hand stays at 0.33.
    j.bHand = {0.170f, 0.030f, 0.420f};
    return j;
}

// Lying on the side, knees drawn up.
Joints SleepJoints() {
    Joints j;
    // The body runs mainly along z, from the hips at -0.248 to the head at 0.333, and stays below
    // y = 0.3. Side B lies above side A, as the shoulders show: 0.290 against 0.040.
    j.hips = {-0.249f, 0.101f, -0.248f};
    j.aHip = {-0.262f, 0.040f, -0.256f};
    j.aKnee = {-0.120f, 0.060f, 0.050f};
    j.aAnkle = {-0.180f, 0.050f, -0.320f};
    j.aToe = {-0.120f, 0.040f, -0.460f};
    j.bHip = {-0.236f, 0.162f, -0.240f};
    j.bKnee = {-0.060f, 0.170f, 0.060f};
    j.bAnkle = {-0.110f, 0.160f, -0.300f};
    j.bToe = {-0.050f, 0.150f, -0.440f};
    j.spine = {-0.270f, 0.110f, -0.190f};
    j.chest = {-0.310f, 0.130f, -0.080f};
    j.upperChest = {-0.360f, 0.160f, 0.080f};
    j.aCollar = {-0.370f, 0.100f, 0.150f};
    j.aShoulder = {-0.380f, 0.040f, 0.140f};
    j.aElbow = {-0.250f, 0.030f, 0.300f};
    j.aHand = {-0.330f, 0.050f, 0.480f};
    j.neck = {-0.400f, 0.200f, 0.260f};
    j.head = {-0.427f, 0.247f, 0.333f};
    j.bCollar = {-0.350f, 0.220f, 0.150f};
    j.bShoulder = {-0.340f, 0.290f, 0.140f};
    j.bElbow = {-0.200f, 0.250f, 0.260f};
    j.bHand = {-0.180f, 0.200f, 0.460f};
    return j;
}

// Common path of the gizmo forms: the target's full local-to-world matrix places the figure, so a
// scaled target scales the bones as well.
void Draw(const Platform::Transform& target, const HumanSnapshot& snapshot) {
    HumanGizmo::DrawPose(target.GetLocalToWorldMatrix(), snapshot);
}

}  // namespace

// The static is initialised on the first call, which C++ makes thread-safe, and lives until the
// program ends. Callers can therefore keep the reference, and drawing every frame allocates no new
// point list. The other accessors work in the same way.
const HumanSnapshot& HumanSnapshots::Sleeping() {
    static const HumanSnapshot snapshot = Build(SleepJoints());
    return snapshot;
}
const HumanSnapshot& HumanSnapshots::PickingUpFromFloor() {
    static const HumanSnapshot snapshot = Build(PickUpJoints());
    return snapshot;
}
const HumanSnapshot& HumanSnapshots::Act() {
    static const HumanSnapshot snapshot = Build(ActJoints());
    return snapshot;
}
const HumanSnapshot& HumanSnapshots::Staying() {
    static const HumanSnapshot snapshot = Build(StayJoints());
    return snapshot;
}
const HumanSnapshot& HumanSnapshots::Pose() {
    static const HumanSnapshot snapshot = Build(TPoseJoints());
    return snapshot;
}

// Both ends of a bone are transformed to world space before drawing, so the routine does not
// depend on a gizmo matrix being set.
void HumanGizmo::DrawPose(const Matrix4x4& localToWorldMatrix, const HumanSnapshot& snapshot) {
    // Steps by two because points come in pairs. Testing i + 1 rather than size() - 1 avoids
    // unsigned wrap-around on an empty pose, and leaves out a last point that has no partner.
    for (std::size_t i = 0; i + 1 < snapshot.Pose.size(); i += 2)
        Platform::Render::Gizmos::DrawLine(localToWorldMatrix.MultiplyPoint3x4(snapshot.Pose[i]),
                                           localToWorldMatrix.MultiplyPoint3x4(snapshot.Pose[i + 1]));
    Platform::Render::Gizmos::DrawWireSphere(localToWorldMatrix.MultiplyPoint3x4(snapshot.Head), HeadRadius);
}

// The named forms differ only in the snapshot they choose.
void HumanGizmo::DrawTPoseAt(const Platform::Transform& target) { Draw(target, HumanSnapshots::Pose()); }
void HumanGizmo::DrawStayAt(const Platform::Transform& target) { Draw(target, HumanSnapshots::Staying()); }
void HumanGizmo::DrawSleeping(const Platform::Transform& target) { Draw(target, HumanSnapshots::Sleeping()); }
void HumanGizmo::DrawAct(const Platform::Transform& target) { Draw(target, HumanSnapshots::Act()); }
void HumanGizmo::DrawPickUpFromFloor(const Platform::Transform& target) {
    Draw(target, HumanSnapshots::PickingUpFromFloor());
}

// Turns the figure about its own origin, the point between the feet in the standing poses, and
// then moves it to the position. There is no scale part, so the pose keeps its own size.
Matrix4x4 HumanHandles::GetMatrix(Vector3 position, Platform::Quaternion orientation) {
    return Matrix4x4::Translate(position) * Matrix4x4::Rotate(orientation);
}

void HumanHandles::DrawPose(const Matrix4x4&, const HumanSnapshot&) {}

// Each pose has two overloads that differ in the source of the matrix: a transform brings its
// scale along, while a position with an orientation goes through GetMatrix and has none.
void HumanHandles::DrawTPoseAt(const Platform::Transform& target) {
    DrawPose(target.GetLocalToWorldMatrix(), HumanSnapshots::Pose());
}
void HumanHandles::DrawTPoseAt(Vector3 position, Platform::Quaternion orientation) {
    DrawPose(GetMatrix(position, orientation), HumanSnapshots::Pose());
}
void HumanHandles::DrawStayAt(const Platform::Transform& target) {
    DrawPose(target.GetLocalToWorldMatrix(), HumanSnapshots::Staying());
}
void HumanHandles::DrawStayAt(Vector3 position, Platform::Quaternion orientation) {
    DrawPose(GetMatrix(position, orientation), HumanSnapshots::Staying());
}
void HumanHandles::DrawSleeping(const Platform::Transform& target) {
    DrawPose(target.GetLocalToWorldMatrix(), HumanSnapshots::Sleeping());
}
void HumanHandles::DrawSleeping(Vector3 position, Platform::Quaternion orientation) {
    DrawPose(GetMatrix(position, orientation), HumanSnapshots::Sleeping());
}
void HumanHandles::DrawAct(const Platform::Transform& target) {
    DrawPose(target.GetLocalToWorldMatrix(), HumanSnapshots::Act());
}
void HumanHandles::DrawAct(Vector3 position, Platform::Quaternion orientation) {
    DrawPose(GetMatrix(position, orientation), HumanSnapshots::Act());
}
void HumanHandles::DrawPickUpFromFloor(const Platform::Transform& target) {
    DrawPose(target.GetLocalToWorldMatrix(), HumanSnapshots::PickingUpFromFloor());
}
void HumanHandles::DrawPickUpFromFloor(Vector3 position, Platform::Quaternion orientation) {
    DrawPose(GetMatrix(position, orientation), HumanSnapshots::PickingUpFromFloor());
}

}  // namespace Tolvar::Extensions::HumanGizmos
