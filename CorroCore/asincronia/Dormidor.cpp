#include "CorroCore/asincronia/Dormidor.h"

#include <QCoroTimer>

#include <algorithm>

namespace corro {

QCoro::Task<void> DormidorReal::dormir(std::chrono::milliseconds espera, Cancelacion cancelacion) {
    // The token has no way to wake a sleeper, so a long wait looks at it every so often: a
    // cancelled task stops within that step rather than at the end of its back-off.
    constexpr std::chrono::milliseconds paso(100);
    cancelacion.comprobar();
    for (std::chrono::milliseconds resta = espera; resta.count() > 0; resta -= paso) {
        co_await QCoro::sleepFor(std::min(resta, paso));
        cancelacion.comprobar();
    }
}

}  // namespace corro
