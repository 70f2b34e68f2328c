#include "CorroCore/asincronia/Cancelacion.h"

#include <atomic>
#include <map>
#include <mutex>

namespace corro {

struct Cancelacion::Estado {
    std::atomic<bool> cancelada{false};
    std::mutex mutex;
    std::uint64_t siguiente = 0;
    std::map<std::uint64_t, Aviso> avisos;
};

Cancelacion::Cancelacion() : estado_(std::make_shared<Estado>()) {}

void Cancelacion::cancelar() const {
    std::lock_guard cerrojo(estado_->mutex);
    estado_->cancelada.store(true, std::memory_order_release);
    // Each aviso runs once: later cancels find the list empty.
    const auto avisos = std::move(estado_->avisos);
    estado_->avisos.clear();
    for (const auto& [id, aviso] : avisos) aviso();
}

bool Cancelacion::cancelada() const noexcept { return estado_->cancelada.load(std::memory_order_acquire); }

Cancelacion::Suscripcion Cancelacion::alCancelar(Aviso aviso) const {
    std::lock_guard cerrojo(estado_->mutex);
    if (cancelada()) {
        aviso();
        return {};
    }
    const std::uint64_t id = ++estado_->siguiente;
    estado_->avisos.emplace(id, std::move(aviso));
    return Suscripcion(estado_, id);
}

Cancelacion::Suscripcion::Suscripcion(Suscripcion&& otra) noexcept
    : estado_(std::move(otra.estado_)), id_(otra.id_) {}

Cancelacion::Suscripcion& Cancelacion::Suscripcion::operator=(Suscripcion&& otra) noexcept {
    if (this != &otra) {
        retirar();
        estado_ = std::move(otra.estado_);
        id_ = otra.id_;
    }
    return *this;
}

Cancelacion::Suscripcion::~Suscripcion() { retirar(); }

void Cancelacion::Suscripcion::retirar() noexcept {
    if (!estado_) return;
    std::lock_guard cerrojo(estado_->mutex);
    estado_->avisos.erase(id_);
    estado_.reset();
}

}  // namespace corro
