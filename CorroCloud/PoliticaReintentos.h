#pragma once

#include "CorroCore/asincronia/Dormidor.h"

#include <chrono>
#include <memory>

namespace corro {

// How often and how patiently the client repeats a call, and how long one request may take.
struct PoliticaReintentos {
    int intentos = 4;             // the most requests one call may send
    double esperaBase = 0.5;      // seconds: the first back-off wait
    double esperaMaxima = 20.0;   // seconds: the cap of every wait
    std::shared_ptr<Dormidor> dormir = std::make_shared<DormidorReal>();
    std::chrono::milliseconds limitePeticion = std::chrono::seconds(30);       // one JSON call
    std::chrono::milliseconds limiteTransferencia = std::chrono::seconds(120); // one file transfer

    // The wait after failed attempt `intento` (counted from 1), in seconds.
    double espera(int intento) const;
};

}  // namespace corro
