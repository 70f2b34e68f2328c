#include "CorroUI/puerta/VentanaActualizacion.h"

namespace corro {

void VentanaActualizacion::mostrar() {
    tapa_.mostrar([this] {
        return TapaVentanas::crearVentana(motor_, QStringLiteral("UpdateGateView"),
                                          {{QStringLiteral("modelo"), QVariant::fromValue(&modelo_)}});
    });
}

}  // namespace corro
