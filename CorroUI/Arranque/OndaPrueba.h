#pragma once

#include "CorroCore/Pista.h"
#include "CorroUI/Arranque/EstadoPrueba.h"
#include "CorroUI/Arranque/Rotulo.h"

#include <QList>
#include <QRectF>

namespace corro {

// The level meter of one track in the recording test: its verdict label and the geometry of its
// strip of bars, which grow from the middle with the square root of each level.
class OndaPrueba {
public:
    enum class Resultado { esperando, escuchando, bien, mudo, fallo };

    static constexpr int barras = 100;
    static constexpr double hueco = 1.5;
    static constexpr double altoMinimo = 1.5;
    static constexpr double altoTira = 44;

    // What the meter of `pista` says in that state of the test.
    static Resultado resultado(const EstadoPrueba& prueba, Pista pista);
    // The label beside the title; its text is empty while waiting.
    static Rotulo etiqueta(Resultado resultado);
    // What accessibility reads as the meter's value.
    static QString textoResultado(Resultado resultado);

    // The width of each bar in a strip `ancho` wide: the 99 gaps take their share first.
    static double anchoBarra(double ancho);
    // Bar number `indice` (0 on the left) for a level `nivel` in 0...1, in a strip of that size;
    // a place without a sample is drawn as a level 0.
    static QRectF barra(int indice, double nivel, double ancho, double alto = altoTira);
};

}  // namespace corro
