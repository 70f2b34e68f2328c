#include "CorroUI/Arranque/PasoDondeVive.h"

#include "CorroUI/textos/Textos.h"

#include <algorithm>

namespace corro {

QString PasoDondeVive::titulo(DondeVive opcion) {
    return opcion == DondeVive::barraYFlotante ? loc("Bandeja y flotante") : loc("Solo en la bandeja");
}

QString PasoDondeVive::detalle(DondeVive opcion) {
    return opcion == DondeVive::barraYFlotante
               ? loc("Además, el bicho flota junto a la llamada: se ve de un vistazo que grabas.")
               : loc("Un clic en el bicho y se despliega. No ocupa nada en la pantalla.");
}

QString PasoDondeVive::textoListo(DondeVive opcion) {
    return opcion == DondeVive::barraYFlotante
               ? loc("Cuando empiece una reunión, pulsa el bicho de la bandeja del sistema o el que flota en la pantalla.")
               : loc("Cuando empiece una reunión, pulsa el bicho de la bandeja del sistema, en la barra del escritorio.");
}

QRectF PasoDondeVive::llamada(double ancho, double alto, double barra) {
    return {ancho * 0.08, barra + 14, ancho * 0.56, alto * 0.58};
}

QPointF PasoDondeVive::icono(double ancho, double barra) { return {ancho - 30, (barra - 13) / 2}; }

QPointF PasoDondeVive::orbe(double ancho, double alto) { return {ancho - 26, alto * 0.52}; }

QRectF PasoDondeVive::panel(double ancho, double alto, double barra) {
    const double anchoPanel = ancho * 0.36;
    const double x = std::min(ancho - 30 + 6 - ancho * 0.18, ancho - anchoPanel - 5);
    return {x, barra + 3, anchoPanel, alto * 0.6};
}

}  // namespace corro
