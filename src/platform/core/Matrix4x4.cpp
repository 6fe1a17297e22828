/*
 * Builds, combines and inverts the transforms used to place objects and project them. The builders
 * fill columns directly, and the view matrix is composed from them with a product and an inverse.
 * In a product the right factor acts first, so the order of factors matters. Inversion and the
 * determinant work on a flat row-major copy, while the other operations index the column-major
 * storage.
 */
#include "platform/core/Matrix4x4.hpp"

#include <cmath>

namespace Platform {

Matrix4x4 Matrix4x4::Translate(Vector3 t) {
    Matrix4x4 r = Identity();
    // The fourth column is multiplied by w, so the offset moves points (w = 1) and leaves
    // directions (w = 0) alone.
    r.m[3][0] = t.x;
    r.m[3][1] = t.y;
    r.m[3][2] = t.z;
    return r;
}

Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
    Matrix4x4 r = Identity();
    // The columns of a rotation matrix are the images of the three axes, so rotating each axis
    // once gives the whole matrix.
    Vector3 cx = q * Vector3::Right(), cy = q * Vector3::Up(), cz = q * Vector3::Forward();
    r.m[0][0] = cx.x, r.m[0][1] = cx.y, r.m[0][2] = cx.z;
    r.m[1][0] = cy.x, r.m[1][1] = cy.y, r.m[1][2] = cy.z;
    r.m[2][0] = cz.x, r.m[2][1] = cz.y, r.m[2][2] = cz.z;
    return r;
}

Matrix4x4 Matrix4x4::Scale(Vector3 s) {
    Matrix4x4 r = Identity();
    r.m[0][0] = s.x;
    r.m[1][1] = s.y;
    r.m[2][2] = s.z;
    return r;
}

Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
    Matrix4x4 r = Rotate(rotation);
    // Scaling whole columns applies the scale before the rotation, the same as multiplying by
    // Scale on the right. With a rotation taking +X to +Y and scale (2, 1, 1), the first column
    // becomes (0, 2, 0).
    for (int row = 0; row < 3; ++row) {
        r.m[0][row] *= scale.x;
        r.m[1][row] *= scale.y;
        r.m[2][row] *= scale.z;
    }
    r.m[3][0] = position.x;
    r.m[3][1] = position.y;
    r.m[3][2] = position.z;
    return r;
}

Matrix4x4 Matrix4x4::Perspective(float fovDegrees, float aspect, float zNear, float zFar) {
    // Starts from zero, not identity: m[3][3] must stay 0 so that w is exactly −z.
    Matrix4x4 r;
    float f = 1.0f / std::tan(fovDegrees * Mathf::Deg2Rad * 0.5f);
    r.m[0][0] = f / aspect;
    r.m[1][1] = f;
    // With zNear = 1 and zFar = 3 this is −2 and the offset below is −3. A point at z = −1 gets z
    // = −1, w = 1, so −1 after the divide; one at z = −3 gets 3 / 3 = 1. The two planes must
    // differ.
    r.m[2][2] = (zFar + zNear) / (zNear - zFar);
    r.m[2][3] = -1.0f;
    r.m[3][2] = 2.0f * zFar * zNear / (zNear - zFar);
    return r;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    Matrix4x4 r = Identity();
    // Each axis is scaled to a width of 2 and then centred. For left = 0 and right = 10 the factor
    // is 0.2 and the offset −1, so 0 maps to −1 and 10 to 1. Opposite bounds must differ.
    r.m[0][0] = 2.0f / (right - left);
    r.m[1][1] = 2.0f / (top - bottom);
    r.m[2][2] = -2.0f / (zFar - zNear);
    r.m[3][0] = -(right + left) / (right - left);
    r.m[3][1] = -(top + bottom) / (top - bottom);
    r.m[3][2] = -(zFar + zNear) / (zFar - zNear);
    return r;
}

Matrix4x4 Matrix4x4::WorldToCamera(Vector3 position, Quaternion rotation) {
    // The inverse first brings a world point into the camera's own axes, then the scale negates Z.
    // For an unrotated camera at the origin, (0, 0, 5) becomes (0, 0, −5), in front of the viewer.
    return Scale({1.0f, 1.0f, -1.0f}) * TRS(position, rotation, Vector3::One()).Inverse();
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    Vector4 r = *this * Vector4{p, 1.0f};
    // A point whose w comes out as 0 has no finite image, and the division then gives infinities
    // or NaN.
    float invW = 1.0f / r.w;
    return {r.x * invW, r.y * invW, r.z * invW};
}

// Agrees with MultiplyPoint only when the last row is (0, 0, 0, 1), as for translation, rotation
// and scale; a projection needs the full version.
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    return {m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0],
            m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1],
            m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2]};
}

// Scale still applies, so a unit vector may come back with another length.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z, m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
            m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
}

Matrix4x4 Matrix4x4::Transposed() const {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) r.m[c][row] = m[row][c];
    return r;
}

namespace {

// Flat row-major copy: a[row * 4 + column].
void ToRows(const Matrix4x4& m, float a[16]) {
    for (int row = 0; row < 4; ++row)
        for (int c = 0; c < 4; ++c) a[row * 4 + c] = m.m[c][row];
}

}  // namespace

// Adjugate method: each entry of `inv` is a signed 3x3 minor of the input, already transposed, and
// dividing by the determinant completes the inverse. For example inv[4], at row 1 and column 0,
// leaves out row 0 and column 1 of the input.
Matrix4x4 Matrix4x4::Inverse() const {
    float a[16], inv[16];
    ToRows(*this, a);
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] -
              a[8] * a[2] * a[5];
    // The first row times the first column of the adjugate is the determinant, so the minors are
    // reused.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Matrix4x4 r;
    // Tests for exactly zero, as Scale({0, 1, 1}) gives; `r` is still all zeros here. A nearly
    // singular matrix goes on and gets very large entries.
    if (det == 0.0f) return r;
    float invDet = 1.0f / det;
    for (int row = 0; row < 4; ++row)
        for (int c = 0; c < 4; ++c) r.m[c][row] = inv[row * 4 + c] * invDet;
    return r;
}

float Matrix4x4::Determinant() const {
    float a[16];
    ToRows(*this, a);
    // Determinant of the 3x3 block picked by three rows and three columns; the return below
    // expands along row 0 with alternating signs.
    auto det3 = [&](int r0, int r1, int r2, int c0, int c1, int c2) {
        return a[r0 * 4 + c0] * (a[r1 * 4 + c1] * a[r2 * 4 + c2] - a[r1 * 4 + c2] * a[r2 * 4 + c1]) -
               a[r0 * 4 + c1] * (a[r1 * 4 + c0] * a[r2 * 4 + c2] - a[r1 * 4 + c2] * a[r2 * 4 + c0]) +
               a[r0 * 4 + c2] * (a[r1 * 4 + c0] * a[r2 * 4 + c1] - a[r1 * 4 + c1] * a[r2 * 4 + c0]);
    };
    return a[0] * det3(1, 2, 3, 1, 2, 3) - a[1] * det3(1, 2, 3, 0, 2, 3) + a[2] * det3(1, 2, 3, 0, 1, 3) -
           a[3] * det3(1, 2, 3, 0, 1, 2);
}

// Translate({1, 0, 0}) * Scale({2, 2, 2}) takes x = 3 to 7; with the factors swapped it gives 8.
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0.0f;
            for (int k = 0; k < 4; ++k) s += a.m[k][row] * b.m[c][k];
            r.m[c][row] = s;
        }
    return r;
}

Vector4 operator*(const Matrix4x4& a, Vector4 v) {
    Vector4 r;
    for (int row = 0; row < 4; ++row)
        r[row] = a.m[0][row] * v.x + a.m[1][row] * v.y + a.m[2][row] * v.z + a.m[3][row] * v.w;
    return r;
}

// Exact comparison without tolerance: rounding differences count, and a matrix holding NaN does
// not equal itself.
bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row)
            if (a.m[c][row] != b.m[c][row]) return false;
    return true;
}

}  // namespace Platform
