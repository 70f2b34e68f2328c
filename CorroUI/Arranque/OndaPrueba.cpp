#include "CorroUI/Arranque/OndaPrueba.h"

#include "CorroUI/textos/Textos.h"

#include <algorithm>
#include <cmath>

namespace corro {

OndaPrueba::Resultado OndaPrueba::resultado(const EstadoPrueba& prueba, Pista pista) {
    if (prueba.es<EstadoPrueba::SinEmpezar>()) return Resultado::esperando;
    const auto* terminada = prueba.como<EstadoPrueba::Terminada>();
    if (!terminada) return Resultado::escuchando;
    const ResultadoPrueba& r = terminada->resultado;
    if (r.fallo) return Resultado::fallo;
    const double pico = pista == Pista::mic ? r.picoMic : r.picoSistema;
    return pico > ResultadoPrueba::umbral ? Resultado::bien : Resultado::mudo;
}

Rotulo OndaPrueba::etiqueta(Resultado resultado) {
    switch (resultado) {
    case Resultado::esperando: return {};
    case Resultado::escuchando: return {loc("Escuchando"), {}, Tono::secundario};
    case Resultado::bien: return {loc("Se oye"), QStringLiteral("check"), Tono::positivo};
    case Resultado::mudo: return {loc("Sin sonido"), QStringLiteral("altavoz"), Tono::precaucion};
    case Resultado::fallo: return {loc("No graba"), QStringLiteral("cerrar"), Tono::peligro};
    }
    return {};
}

QString OndaPrueba::textoResultado(Resultado resultado) {
    return resultado == Resultado::esperando ? loc("Sin probar") : etiqueta(resultado).texto;
}

double OndaPrueba::anchoBarra(double ancho) { return std::max(1.0, (ancho - hueco * (barras - 1)) / barras); }

QRectF OndaPrueba::barra(int indice, double nivel, double ancho, double alto) {
    const double b = anchoBarra(ancho);
    const double v = std::isnan(nivel) ? 0.0 : std::clamp(nivel, 0.0, 1.0);
    const double h = std::max(altoMinimo, (alto - 4) * std::sqrt(v));
    return {(b + hueco) * indice, alto / 2 - h / 2, b, h};
}

}  // namespace corro
