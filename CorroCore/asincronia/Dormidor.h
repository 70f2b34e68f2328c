#pragma once

#include "CorroCore/asincronia/Cancelacion.h"

#include <QCoroTask>

#include <chrono>

namespace corro {

// Waits of back-off and polling go through a Dormidor, so that tests replace it and never wait.
class Dormidor {
public:
    virtual ~Dormidor() = default;
    // Suspends for `espera`; throws TareaCancelada once `cancelacion` is cancelled, without
    // sleeping out the rest of the wait.
    virtual QCoro::Task<void> dormir(std::chrono::milliseconds espera, Cancelacion cancelacion) = 0;
};

class DormidorReal final : public Dormidor {
public:
    QCoro::Task<void> dormir(std::chrono::milliseconds espera, Cancelacion cancelacion) override;
};

}  // namespace corro
