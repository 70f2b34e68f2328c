#include "CorroCapture/fuentes/Vigilante.h"

namespace corro {

std::shared_ptr<Vigilante> Vigilante::crear(Temporizador::Programar programar) {
    return std::shared_ptr<Vigilante>(new Vigilante(std::move(programar)));
}

void Vigilante::empezar(double cada, Bloques bloques, Montada montada, Remontar remontar) {
    std::int64_t reloj = 0;
    {
        std::lock_guard lock(lock_);
        cada_ = cada;
        bloques_ = std::move(bloques);
        montada_ = std::move(montada);
        remontar_ = std::move(remontar);
        reloj = reloj_ = ++relojes_;
    }
    programarMuestra(reloj);
}

void Vigilante::parar() {
    std::lock_guard lock(lock_);
    reloj_ = 0;
}

void Vigilante::programarMuestra(std::int64_t reloj) {
    double cada = 0;
    {
        std::lock_guard lock(lock_);
        cada = cada_;
    }
    programar_(cada, [debil = weak_from_this(), reloj] {
        if (const auto vigilante = debil.lock()) vigilante->muestra(reloj);
    });
}

void Vigilante::muestra(std::int64_t reloj) {
    Bloques bloques;
    Montada montada;
    Remontar remontar;
    {
        std::lock_guard lock(lock_);
        if (reloj_ != reloj) return;  // stopped or restarted: this timer is gone
        bloques = bloques_;
        montada = montada_;
        remontar = remontar_;
    }
    programarMuestra(reloj);
    // The source's own lock is taken inside these; never with ours held.
    if (!montada()) return;
    const auto cuenta = bloques();
    if (!cuenta) return;
    int q = 0;
    {
        std::lock_guard lock(lock_);
        q = *cuenta == ultimo_ ? quieta_ + 1 : 0;
        ultimo_ = *cuenta;
        quieta_ = q < 2 ? q : 0;
    }
    if (q >= 2) remontar();
}

}  // namespace corro
