// 4x4 float matrix, column vectors (points transform as M·p), stored column-major: m[column][row].
//
// Camera space looks along −Z: `WorldToCamera` flips the camera's +Z (its forward in world space).
// `Perspective` and `Ortho` give OpenGL clip space (z in [−1, 1]). Value type, no allocation.
#pragma once

#include "platform/core/Quaternion.hpp"
#include "platform/core/Vector4.hpp"

namespace Platform {

struct Matrix4x4 {
    float m[4][4] = {};

    static constexpr Matrix4x4 Identity() {
        Matrix4x4 r;
        r.m[0][0] = r.m[1][1] = r.m[2][2] = r.m[3][3] = 1.0f;
        return r;
    }
    static Matrix4x4 Translate(Vector3 t);
    static Matrix4x4 Rotate(Quaternion q);
    static Matrix4x4 Scale(Vector3 s);
    // Translation · rotation · scale.
    static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
    // Vertical field of view in degrees.
    static Matrix4x4 Perspective(float fovDegrees, float aspect, float zNear, float zFar);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    // View matrix of a camera at `position` with `rotation`; the camera looks along its +Z in the world.
    static Matrix4x4 WorldToCamera(Vector3 position, Quaternion rotation);

    constexpr float Get(int row, int column) const { return m[column][row]; }
    constexpr void Set(int row, int column, float v) { m[column][row] = v; }
    Vector4 GetColumn(int c) const { return {m[c][0], m[c][1], m[c][2], m[c][3]}; }
    Vector4 GetRow(int r) const { return {m[0][r], m[1][r], m[2][r], m[3][r]}; }

    // Full projective transform (divides by w).
    Vector3 MultiplyPoint(Vector3 p) const;
    // Affine transform: ignores the projective row.
    Vector3 MultiplyPoint3x4(Vector3 p) const;
    // Direction: no translation.
    Vector3 MultiplyVector(Vector3 v) const;
    Matrix4x4 Transposed() const;
    // General inverse; a singular matrix gives the zero matrix.
    Matrix4x4 Inverse() const;
    float Determinant() const;

    friend Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
    friend Vector4 operator*(const Matrix4x4& a, Vector4 v);
    friend bool operator==(const Matrix4x4& a, const Matrix4x4& b);
};

}  // namespace Platform
