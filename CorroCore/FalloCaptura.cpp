#include "CorroCore/FalloCaptura.h"

#include "CorroCore/TextoEnum.h"

namespace corro {

QByteArray FalloCaptura::describir(const Caso& caso) {
    if (const auto* sinPermiso = caso.como<SinPermiso>()) {
        return "sin permiso: " + texto(sinPermiso->permiso).toUtf8();
    }
    if (const auto* interno = caso.como<Interno>()) return interno->texto.toUtf8();
    return "sin dispositivo de entrada";
}

}  // namespace corro
