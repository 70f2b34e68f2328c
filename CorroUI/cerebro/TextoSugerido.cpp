#include "CorroUI/cerebro/TextoSugerido.h"

#include "CorroUI/textos/Textos.h"

namespace corro {

QString textoSugerido(const QString& entidad, const QString& proyecto) {
    if (entidad.isEmpty()) return loc("Sin entidad sugerida: elígela tú.");
    QString texto = entidad;
    if (!proyecto.isEmpty()) texto += QStringLiteral(" \u00B7 ") + proyecto;
    return locf("Sugerido: %@", {texto});
}

}  // namespace corro
