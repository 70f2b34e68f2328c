#pragma once

#include "CorroUI/panel/Geometria.h"

#include <QJsonValue>
#include <QString>

#include <optional>

namespace plataforma {
class Preferencias;
}

namespace corro {

// Where the orb rests: a vertical edge of a display and a height in the free band of its
// visible frame (0 lowest, 1 highest; kept as chosen, held in 0…1 wherever it is used).
struct OrbPlacement {
    enum class Edge { left, right };

    static constexpr auto clave = "orb.placement";
    static constexpr double lado = 76;    // side of the orb window
    static constexpr double margen = 10;  // from the edges of the visible frame

    Edge edge = Edge::right;
    double verticalFraction = 0.62;
    // The display's identity; none is the main display.
    std::optional<QString> screenID;

    bool operator==(const OrbPlacement&) const = default;

    // The unit point of `p` in `q` (each axis in 0…1, y counted from the top); the centre for an
    // empty rectangle.
    static Punto anchor(Punto p, const Rect& q);
    // The origin of the orb window resting on the visible frame `v`.
    Punto spot(const Rect& v) const;

    // JSON object: "edge", "verticalFraction" and, when there is one, "screenID".
    QJsonValue aJson() const;
    // None unless "edge" is "left" or "right" and "verticalFraction" a number; other keys ignored.
    static std::optional<OrbPlacement> deJson(const QJsonValue& valor);
    // The stored placement, or the default one when none can be read.
    static OrbPlacement cargar(const plataforma::Preferencias& preferencias);
    void guardar(plataforma::Preferencias& preferencias) const;
};

}  // namespace corro
