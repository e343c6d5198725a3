// Small pure helpers on the host's rectangles and points, and the Win32
// rounding rule for scaled integers.
#pragma once

#include <algorithm>
#include <cstdint>

#include "host/host.h"

namespace winapi {

using host::Point;
using host::Rect;

constexpr int right(const Rect &r) { return r.x + r.width; }
constexpr int bottom(const Rect &r) { return r.y + r.height; }

constexpr bool contains(const Rect &r, Point p) {
    return p.x >= r.x && p.y >= r.y && p.x < right(r) && p.y < bottom(r);
}

constexpr bool isEmpty(const Rect &r) { return r.width <= 0 || r.height <= 0; }

constexpr Rect intersect(const Rect &a, const Rect &b) {
    int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    int x1 = std::min(right(a), right(b)), y1 = std::min(bottom(a), bottom(b));
    if (x1 <= x0 || y1 <= y0) return Rect{x0, y0, 0, 0};
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

constexpr Rect offset(Rect r, int dx, int dy) { return Rect{r.x + dx, r.y + dy, r.width, r.height}; }

constexpr Rect inset(Rect r, int by) { return Rect{r.x + by, r.y + by, r.width - 2 * by, r.height - 2 * by}; }

constexpr bool sameRect(const Rect &a, const Rect &b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// a * b / c rounded to the nearest integer, halves away from zero, as the
// platform scales dialog units (its MulDiv); 0 when c is 0.
constexpr int mulDiv(int a, int b, int c) {
    if (c == 0) return 0;
    int64_t product = int64_t{a} * b;
    int64_t half = (c > 0 ? c : -c) / 2;
    bool negative = (product < 0) != (c < 0);
    int64_t magnitude = (product < 0 ? -product : product) + half;
    int64_t quotient = magnitude / (c > 0 ? c : -c);
    return static_cast<int>(negative ? -quotient : quotient);
}

}  // namespace winapi
