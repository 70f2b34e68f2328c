#pragma once

#include <cmath>

namespace corro {

// Screen geometry of the floating window, in points with y growing upwards: every placement rule
// is written that way. The window-system adapters convert from and to Qt's y-down coordinates at
// one boundary (voltear).
struct Punto {
    double x = 0;
    double y = 0;
    bool operator==(const Punto&) const = default;
};

struct Rect {
    double x = 0;
    double y = 0;
    double ancho = 0;
    double alto = 0;

    double minX() const { return x; }
    double maxX() const { return x + ancho; }
    double midX() const { return x + ancho / 2; }
    double minY() const { return y; }
    double maxY() const { return y + alto; }
    double midY() const { return y + alto / 2; }
    Punto origen() const { return {x, y}; }
    Punto centro() const { return {midX(), midY()}; }
    bool vacio() const { return ancho <= 0 || alto <= 0; }
    bool contiene(Punto p) const { return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY(); }
    bool corta(const Rect& o) const {
        return !vacio() && !o.vacio() && minX() < o.maxX() && o.minX() < maxX() && minY() < o.maxY() &&
               o.minY() < maxY();
    }
    // Area shared with `o`; 0 when they do not meet.
    double areaComun(const Rect& o) const {
        const double w = std::fmin(maxX(), o.maxX()) - std::fmax(minX(), o.minX());
        const double h = std::fmin(maxY(), o.maxY()) - std::fmax(minY(), o.minY());
        return w > 0 && h > 0 ? w * h : 0;
    }
    bool operator==(const Rect&) const = default;
};

// `v` held inside lo…hi; not a number becomes lo.
inline double acotar(double v, double lo, double hi) {
    if (std::isnan(v) || v < lo) return lo;
    return v > hi ? hi : v;
}

// Nearest whole point, halves away from zero.
inline double redondear(double v) { return std::round(v); }

// The same rectangle in the other vertical sense, mirrored about the line `alto` / 2: from y-down
// coordinates whose y runs 0…alto to y-up coordinates over the same range, and back.
inline Rect voltear(const Rect& r, double alto) { return {r.x, alto - r.y - r.alto, r.ancho, r.alto}; }
inline Punto voltear(Punto p, double alto) { return {p.x, alto - p.y}; }

}  // namespace corro
