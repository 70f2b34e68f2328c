#include "CorroCore/asincronia/Dormidor.h"

#include <QCoroTimer>

namespace corro {

QCoro::Task<void> DormidorReal::dormir(std::chrono::milliseconds espera, Cancelacion cancelacion) {
    cancelacion.comprobar();
    co_await QCoro::sleepFor(espera);
    cancelacion.comprobar();
}

}  // namespace corro
