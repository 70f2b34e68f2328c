#pragma once

#include "CorroUI/Arranque/ModeloArranque.h"
#include "tests/CorroUI/DoblesCuenta.h"
#include "tests/CorroUI/ModeloDePrueba.h"

#include <QCoroTimer>

namespace pruebas {

// The onboarding over the test doubles, in a temporary home, on the test's clock and sleeper.
class ConArranque : public ConModelo {
protected:
    std::shared_ptr<CuentaPrueba> cuenta = std::make_shared<CuentaPrueba>();
    std::shared_ptr<ConexionesPrueba> conexiones = std::make_shared<ConexionesPrueba>();

    corro::Dependencias dependenciasArranque() {
        corro::Dependencias d = dependencias();
        d.cuenta = cuenta;
        d.conexiones = conexiones;
        return d;
    }

    std::unique_ptr<corro::ModeloArranque> arranque(bool repitiendo = false) {
        return std::make_unique<corro::ModeloArranque>(dependenciasArranque(), preferencias, repitiendo, dormidor,
                                                       std::shared_ptr<corro::Reloj>(&reloj, [](corro::Reloj*) {}));
    }
};

}  // namespace pruebas
