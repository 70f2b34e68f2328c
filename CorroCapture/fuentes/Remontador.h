#pragma once

#include "CorroCapture/fuentes/AvisoFuente.h"
#include "CorroCapture/fuentes/Temporizador.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

namespace corro {

// The remount loop of one capture source: one attempt at once when asked, then, while attempts
// fail, a retry every 0.5 s, slowing to every 2 s from the 40th failure in a row, when the source
// is reported down. A source that has lost its stream (its device or its sound server died) is
// reported down at its first failure instead: its track is already missing audio, and a server
// that is gone would otherwise go untold for twenty seconds. The first success reports it back
// (or remounted, if it was never reported down). A newer pass makes any step scheduled by an
// older one do nothing, so at most one retry chain per source is alive.
class Remontador : public std::enable_shared_from_this<Remontador> {
public:
    using Intentar = std::function<void()>;  // one attempt; throws on failure
    using AlAviso = std::function<void(const AvisoFuente&)>;

    static constexpr int fallosParaCaida = 40;
    static constexpr double esperaCorta = 0.5;
    static constexpr double esperaLarga = 2.0;

    static std::shared_ptr<Remontador> crear(Intentar intentar, AlAviso alAviso,
                                             Temporizador::Programar programar = &Temporizador::programar);

    // Starts a pass with an attempt on the calling thread. Nothing once stopped.
    void nuevaRonda();
    // The source's stream died under it: until the next success, a failure reports it down.
    void perdida();
    // Stops the loop for good: a running attempt's result is ignored and nothing is scheduled.
    void parar();

private:
    Remontador(Intentar intentar, AlAviso alAviso, Temporizador::Programar programar);
    void paso(std::int64_t ronda);

    const Intentar intentar_;
    const AlAviso alAviso_;
    const Temporizador::Programar programar_;
    std::mutex lock_;
    std::int64_t ronda_ = 0;
    int fallos_ = 0;  // in a row since the last success; a new pass does not reset it
    bool caida_ = false;
    bool perdida_ = false;  // told of a lost stream since the last success
    bool parado_ = false;
};

}  // namespace corro
