#include "CorroUI/textos/RutaCorta.h"

#include "Plataforma/Carpetas/CarpetasXdg.h"

namespace corro {

QString rutaCorta(const QString& ruta) {
    const QString inicio = plataforma::CarpetasXdg::inicio();
    if (ruta == inicio) return QStringLiteral("~");
    if (ruta.startsWith(inicio + u'/')) return u'~' + ruta.mid(inicio.size());
    return ruta;
}

}  // namespace corro
