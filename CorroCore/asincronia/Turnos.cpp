#include "CorroCore/asincronia/Turnos.h"

#include <QCoroSignal>

#include <memory>

namespace corro {

Turnos::Turno::Turno(Turno&& otro) noexcept : turnos_(std::move(otro.turnos_)), clave_(std::move(otro.clave_)) {
    otro.turnos_.clear();
}

Turnos::Turno& Turnos::Turno::operator=(Turno&& otro) noexcept {
    if (this != &otro) {
        soltar();
        turnos_ = std::move(otro.turnos_);
        clave_ = std::move(otro.clave_);
        otro.turnos_.clear();
    }
    return *this;
}

Turnos::Turno::~Turno() { soltar(); }

void Turnos::Turno::soltar() {
    if (turnos_) turnos_->liberar(clave_);
    turnos_.clear();
}

Turnos::~Turnos() {
    for (const Cola& cola : std::as_const(colas_)) {
        for (LlamadaTurno* llamada : cola.esperando) {
            QMetaObject::invokeMethod(llamada, &LlamadaTurno::llega, Qt::QueuedConnection);
        }
    }
}

QCoro::Task<Turnos::Turno> Turnos::esperar(QString clave) {
    Cola& cola = colas_[clave];
    if (cola.ocupada) {
        // The releasing task hands the turn straight to the first in line, so nobody can
        // overtake a waiting task between the release and its wake-up.
        const auto llamada = std::make_unique<LlamadaTurno>();
        cola.esperando.push_back(llamada.get());
        const QPointer<Turnos> yo(this);
        co_await qCoro(llamada.get(), &LlamadaTurno::llega);
        if (!yo) co_return Turno();
    } else {
        cola.ocupada = true;
    }
    co_return Turno(this, std::move(clave));
}

qint64 Turnos::enEspera(const QString& clave) const {
    const auto it = colas_.constFind(clave);
    if (it == colas_.cend()) return 0;
    return qint64(it->esperando.size()) + (it->ocupada ? 1 : 0);
}

void Turnos::liberar(const QString& clave) {
    const auto it = colas_.find(clave);
    if (it == colas_.end()) return;
    if (it->esperando.empty()) {
        colas_.erase(it);
        return;
    }
    LlamadaTurno* siguiente = it->esperando.front();
    it->esperando.pop_front();
    Q_EMIT siguiente->llega();
}

}  // namespace corro
