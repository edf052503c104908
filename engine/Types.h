/*
 * Small value types for positions, colours and rectangles, passed by copy and combined without
 * side effects. Their equality is exact, member by member, so results of float arithmetic may
 * differ where they look the same.
 */
#pragma once
#include <cmath>
#include <cstdint>

namespace talvenor::engine {

struct Vec2 {
    float x = 0, y = 0;
    Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
    bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    bool operator==(const Vec3&) const = default;
    Vec2 xy() const { return {x, y}; }
};

// Colour channels in 0..1, as the game's rules speak of them (alpha 0.5, "pure black").
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
    // Maps 0 to 0.0 and 255 to 1.0; 128 becomes about 0.502, not exactly one half.
    static constexpr Color FromRGBA8(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
};

// Axis-aligned rectangle given by its centre and full size.
struct Rect {
    Vec2 center;
    Vec2 size;
    // Points on the edge count as inside: centre 10 and width 4 accept x from 8 to 12.
    bool Contains(Vec2 p) const {
        return std::fabs(p.x - center.x) <= size.x * 0.5f &&
               std::fabs(p.y - center.y) <= size.y * 0.5f;
    }
};

}  // namespace talvenor::engine
