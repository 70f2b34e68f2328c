#include "CorroUI/cerebro/TextoFalloCerebro.h"

#include "CorroUI/textos/RutaCorta.h"
#include "CorroUI/textos/Textos.h"

namespace corro {

QString TextoFalloCerebro::aviso(const std::optional<FalloCerebro>& fallo) {
    const QString sinPreparar = loc("No he podido preparar el acta para tu cerebro. Lo vuelvo a intentar al abrir la app.");
    return fallo ? sinPreparar + u' ' + causa(*fallo) : sinPreparar;
}

QString TextoFalloCerebro::causa(const FalloCerebro& fallo) {
    using Causa = FalloCerebro::Causa;
    switch (fallo.causa) {
    case Causa::faltanEntidades:
        return locf("Falta %@: pon ahí la lista de entidades de tu cerebro.", {rutaCorta(fallo.detalle)});
    case Causa::entidadesIlegibles:
        return locf("%@ no tiene una lista de entidades que pueda leer: corrígela.", {rutaCorta(fallo.detalle)});
    case Causa::escritura:
        return locf("No he podido escribir en la carpeta de tu cerebro (%@): mira que quede sitio y que puedas escribir en ella.",
                    {fallo.detalle});
    case Causa::sinTranscripcion: return loc("El servidor no ha mandado la transcripción de la reunión.");
    case Causa::sinMaterial: return loc("Esta copia no sabe traer del servidor el acta con su transcripción.");
    case Causa::servidor: break;
    }
    return loc("No he podido traer el acta del servidor: mira la conexión.");
}

QString TextoFalloCerebro::diagnostico(const FalloCerebro& fallo) {
    QString linea = QStringLiteral("cerebro: el acta de ") + fallo.reunion.toString(QUuid::WithoutBraces).toUpper() +
                    QStringLiteral(" no se ha preparado: ") + texto(fallo.causa);
    if (!fallo.detalle.isEmpty()) linea += QStringLiteral(" (") + fallo.detalle + u')';
    return linea;
}

}  // namespace corro
