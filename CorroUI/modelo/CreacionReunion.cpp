#include "CorroUI/modelo/CreacionReunion.h"

#include "CorroCore/asincronia/Lanzador.h"

#include <QCoroSignal>

namespace corro {

std::shared_ptr<CreacionReunion> CreacionReunion::empezar(std::shared_ptr<Nube> nube, Reunion reunion) {
    std::shared_ptr<CreacionReunion> creacion(new CreacionReunion(reunion.id()));
    lanzar(QStringLiteral("crear reunión"), correr(creacion, std::move(nube), std::move(reunion)));
    return creacion;
}

QCoro::Task<void> CreacionReunion::correr(std::shared_ptr<CreacionReunion> yo, std::shared_ptr<Nube> nube,
                                          Reunion reunion) {
    try {
        co_await nube->crearReunion(std::move(reunion), yo->cancelacion_);
        yo->cancelacion_.comprobar();
    } catch (...) {
        yo->fallo_ = std::current_exception();
    }
    yo->terminada_ = true;
    Q_EMIT yo->acabada();
}

QCoro::Task<void> CreacionReunion::resultado() {
    // The caller holds this object for as long as it awaits.
    if (!terminada_) co_await qCoro(this, &CreacionReunion::acabada);
    if (fallo_) std::rethrow_exception(fallo_);
}

QCoro::Task<void> CreacionReunion::deshacer(std::shared_ptr<CreacionReunion> creacion, std::shared_ptr<Nube> nube) {
    try {
        co_await creacion->resultado();
    } catch (...) {
        // Failed or cancelled: the server may hold the meeting all the same.
    }
    co_await nube->borrarReunion(creacion->reunion());
}

}  // namespace corro
