#pragma once

#include "CorroCore/Casos.h"
#include "CorroCore/ResultadoPrueba.h"

namespace corro {

namespace estado_prueba {
// No test yet in this run of the onboarding, or reset to go and fix something.
struct SinEmpezar {
    bool operator==(const SinEmpezar&) const = default;
};
struct Grabando {
    bool operator==(const Grabando&) const = default;
};
struct Terminada {
    ResultadoPrueba resultado;
    bool operator==(const Terminada&) const = default;
};
}  // namespace estado_prueba

// Where the onboarding's recording test stands.
class EstadoPrueba : public Casos<estado_prueba::SinEmpezar, estado_prueba::Grabando, estado_prueba::Terminada> {
public:
    using SinEmpezar = estado_prueba::SinEmpezar;
    using Grabando = estado_prueba::Grabando;
    using Terminada = estado_prueba::Terminada;
    using Casos::Casos;
    EstadoPrueba() : Casos(SinEmpezar{}) {}

    bool operator==(const EstadoPrueba&) const = default;
};

}  // namespace corro
