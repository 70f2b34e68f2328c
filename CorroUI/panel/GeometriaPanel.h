#pragma once

#include "CorroUI/panel/OrbPlacement.h"
#include "CorroUI/panel/Puertos.h"

namespace corro {

// Where the floating window goes: pure rules over y-up points.
namespace geometria {

inline constexpr double anchoPanel = 484;  // the panel with its 32-point shadow margin
inline constexpr double altoPanel = 704;
// The drawn panel keeps 6 points from the visible frame: the 32-point margin minus 6.
inline constexpr double sobrante = 26;

// The panel beside the orb whose window is `orbe`, flush with the placement's edge of `v`,
// centred on the orb's height and kept inside `v`.
Rect junto(const Rect& orbe, const Rect& v, OrbPlacement::Edge edge);
// The tray's edge that a panel opened from its item `item` leans on: the bottom of a tray at the
// top of `pantalla` (the panel hangs under it), the top of one at the bottom (the panel stands on
// it), never inside the visible frame `v`. An item in the upper half of its display is at the top.
struct BordeBarra {
    double y = 0;
    bool arriba = true;
    bool operator==(const BordeBarra&) const = default;
};
BordeBarra bordeBarra(const Rect& item, const Rect& pantalla, const Rect& v);
// The panel opened from the tray item `item`: centred on it across, its drawn part 6 points off
// the tray's edge and off both sides of `v`, so it never covers the item.
Rect deLaBarra(const Rect& item, const BordeBarra& borde, const Rect& v);
// The placement the orb takes when a panel the user moved to `panel` closes.
OrbPlacement donde(const Rect& panel, const Rect& v, std::optional<QString> pantalla);

// Where a thrown orb settles: its edge and height on `v`, and its window's origin there.
struct Lanzamiento {
    OrbPlacement placement;
    Punto destino;
};
Lanzamiento lanzar(const Rect& orbe, Punto velocidad, const Rect& v, std::optional<QString> pantalla);

// The display that holds most of `marco`; none when it meets none.
std::optional<PantallaEscritorio> pantallaDe(const QList<PantallaEscritorio>& pantallas, const Rect& marco);
std::optional<PantallaEscritorio> pantallaConId(const QList<PantallaEscritorio>& pantallas, const std::optional<QString>& id);
std::optional<PantallaEscritorio> pantallaConPunto(const QList<PantallaEscritorio>& pantallas, Punto p);
// The visible frame of `pantalla`, else of the main display, else of the first; else empty.
Rect visibleDe(const std::optional<PantallaEscritorio>& pantalla, const Escritorio& escritorio);

}  // namespace geometria

}  // namespace corro
