#pragma once

#include "CorroCapture/fuentes/Temporizador.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace corro {

// A capture source's stall watchdog: samples the source's count of received buffers every
// `cada` seconds and asks for a remount when the count stayed the same at three samples in a
// row while the source claims to be mounted.
class Vigilante : public std::enable_shared_from_this<Vigilante> {
public:
    using Bloques = std::function<std::optional<std::int64_t>()>;
    using Montada = std::function<bool()>;
    using Remontar = std::function<void()>;

    static std::shared_ptr<Vigilante> crear(Temporizador::Programar programar = &Temporizador::programar);

    // Never called on a running watchdog.
    void empezar(double cada, Bloques bloques, Montada montada, Remontar remontar);
    void parar();

private:
    explicit Vigilante(Temporizador::Programar programar) : programar_(std::move(programar)) {}
    void programarMuestra(std::int64_t reloj);
    void muestra(std::int64_t reloj);

    const Temporizador::Programar programar_;
    std::mutex lock_;
    std::int64_t reloj_ = 0;     // the running timer's number; 0 when stopped
    std::int64_t relojes_ = 0;   // timers ever started
    double cada_ = 0;
    Bloques bloques_;
    Montada montada_;
    Remontar remontar_;
    std::int64_t ultimo_ = -1;
    int quieta_ = 0;
};

}  // namespace corro
