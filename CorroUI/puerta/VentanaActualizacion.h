#pragma once

#include "CorroUI/puerta/ModeloPuertaActualizacion.h"
#include "CorroUI/puerta/TapaVentanas.h"
#include "CorroUI/puerta/VentanaPuerta.h"

class QQmlEngine;

namespace corro {

// The self-updater's gate window while a mandatory or forced update runs: the phase of the
// update, quit, and retry after a failure.
class VentanaActualizacion final : public VentanaPuerta {
public:
    VentanaActualizacion(QQmlEngine& motor, ModeloPuertaActualizacion& modelo) : motor_(motor), modelo_(modelo) {}

    bool mostrada() const override { return tapa_.mostrada(); }
    void mostrar() override;
    void quitar() override { tapa_.quitar(); }
    TapaVentanas& tapa() { return tapa_; }

private:
    QQmlEngine& motor_;
    ModeloPuertaActualizacion& modelo_;
    TapaVentanas tapa_;
};

}  // namespace corro
