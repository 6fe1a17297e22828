// fmt formatters for the math types: the format spec applies to every coordinate, and the text is the
// coordinates in parentheses separated by ", ": fmt::format("{:.1f}", Vector3{1, 2, 3}) == "(1.0, 2.0, 3.0)".
// An empty spec prints each coordinate as fmt's shortest round-trip form.
#pragma once

#include <fmt/format.h>

#include "platform/core/Color.hpp"
#include "platform/core/Int3.hpp"
#include "platform/core/Quaternion.hpp"
#include "platform/core/Vector4.hpp"

namespace Platform::Detail {

// Parses one float spec and applies it to each listed component.
struct ComponentFormatter : fmt::formatter<float> {
    template <typename Context>
    auto FormatAll(std::initializer_list<float> values, Context& ctx) const {
        auto out = ctx.out();
        *out++ = '(';
        bool first = true;
        for (float v : values) {
            if (!first) {
                *out++ = ',';
                *out++ = ' ';
            }
            first = false;
            ctx.advance_to(out);
            out = fmt::formatter<float>::format(v, ctx);
        }
        *out++ = ')';
        return out;
    }
};

}  // namespace Platform::Detail

template <>
struct fmt::formatter<Platform::Vector2> : Platform::Detail::ComponentFormatter {
    template <typename Context>
    auto format(Platform::Vector2 v, Context& ctx) const {
        return FormatAll({v.x, v.y}, ctx);
    }
};

template <>
struct fmt::formatter<Platform::Vector3> : Platform::Detail::ComponentFormatter {
    template <typename Context>
    auto format(Platform::Vector3 v, Context& ctx) const {
        return FormatAll({v.x, v.y, v.z}, ctx);
    }
};

template <>
struct fmt::formatter<Platform::Vector4> : Platform::Detail::ComponentFormatter {
    template <typename Context>
    auto format(Platform::Vector4 v, Context& ctx) const {
        return FormatAll({v.x, v.y, v.z, v.w}, ctx);
    }
};

template <>
struct fmt::formatter<Platform::Quaternion> : Platform::Detail::ComponentFormatter {
    template <typename Context>
    auto format(Platform::Quaternion q, Context& ctx) const {
        return FormatAll({q.x, q.y, q.z, q.w}, ctx);
    }
};

template <>
struct fmt::formatter<Platform::Color> : Platform::Detail::ComponentFormatter {
    template <typename Context>
    auto format(Platform::Color c, Context& ctx) const {
        return FormatAll({c.r, c.g, c.b, c.a}, ctx);
    }
};

template <>
struct fmt::formatter<Platform::int3> : fmt::formatter<std::string> {
    template <typename Context>
    auto format(Platform::int3 v, Context& ctx) const {
        return fmt::formatter<std::string>::format(v.ToString(), ctx);
    }
};
