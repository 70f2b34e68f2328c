#pragma once

#include "CorroUI/modelo/DondeVive.h"

#include <QPointF>
#include <QRectF>
#include <QString>

namespace corro {

// The texts of the step that chooses where the application lives and of the closing page, and
// the geometry of the drawn miniature of each choice. Lengths in points, y pointing down.
struct PasoDondeVive {
    static QString titulo(DondeVive opcion);
    static QString detalle(DondeVive opcion);
    // The closing page's instruction, for the choice just made.
    static QString textoListo(DondeVive opcion);

    // The miniature `ancho` wide and `alto` high under a menu bar `barra` high.
    static constexpr double altoMiniatura = 128;
    static constexpr double barraMiniatura = 11;
    // The video call behind it all.
    static QRectF llamada(double ancho, double alto, double barra);
    // The application's icon in the miniature's menu bar (its top-left corner).
    static QPointF icono(double ancho, double barra);
    // The floating orb (its top-left corner).
    static QPointF orbe(double ancho, double alto);
    // The panel dropped from the menu bar: centred under the icon, but kept 5 points from the
    // right edge when the miniature is narrow.
    static QRectF panel(double ancho, double alto, double barra);
};

}  // namespace corro
