#include "CorroCore/asincronia/Dormidor.h"

#include <QCoroTimer>
#include <QTimer>

#include <algorithm>

namespace corro {

QCoro::Task<void> DormidorReal::dormir(std::chrono::milliseconds espera, Cancelacion cancelacion) {
    // A timer counts at most about 24 days in milliseconds; longer waits go in days.
    constexpr std::chrono::milliseconds tramo = std::chrono::hours(24);
    cancelacion.comprobar();
    // One timer per wait, not a step loop: an idle program wakes only when a wait ends. A cancel,
    // from any thread, fires the timer at once on the sleeper's thread; an event posted to a
    // timer already gone is dropped with it.
    QTimer reloj;
    reloj.setSingleShot(true);
    const Cancelacion::Suscripcion suscripcion = cancelacion.alCancelar([&reloj] {
        QMetaObject::invokeMethod(&reloj, [&reloj] { reloj.start(0); }, Qt::QueuedConnection);
    });
    for (std::chrono::milliseconds resta = espera; resta.count() > 0 && !cancelacion.cancelada(); resta -= tramo) {
        reloj.start(std::min(resta, tramo));
        co_await reloj;
    }
    cancelacion.comprobar();
}

}  // namespace corro
