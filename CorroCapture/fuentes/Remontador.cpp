#include "CorroCapture/fuentes/Remontador.h"

#include "CorroCapture/FalloDe.h"

#include <optional>

namespace corro {

std::shared_ptr<Remontador> Remontador::crear(Intentar intentar, AlAviso alAviso, Temporizador::Programar programar) {
    return std::shared_ptr<Remontador>(new Remontador(std::move(intentar), std::move(alAviso), std::move(programar)));
}

Remontador::Remontador(Intentar intentar, AlAviso alAviso, Temporizador::Programar programar)
    : intentar_(std::move(intentar)), alAviso_(std::move(alAviso)), programar_(std::move(programar)) {}

void Remontador::nuevaRonda() {
    std::int64_t ronda = 0;
    {
        std::lock_guard lock(lock_);
        if (parado_) return;
        ronda = ++ronda_;
    }
    paso(ronda);
}

void Remontador::perdida() {
    std::lock_guard lock(lock_);
    perdida_ = true;
}

void Remontador::parar() {
    std::lock_guard lock(lock_);
    parado_ = true;
    ++ronda_;
}

void Remontador::paso(std::int64_t ronda) {
    {
        std::lock_guard lock(lock_);
        if (parado_ || ronda_ != ronda) return;
    }
    // The attempt runs without our lock: the source takes its own inside.
    std::optional<FalloCaptura> fallo;
    try {
        intentar_();
    } catch (...) {
        fallo = falloDe(std::current_exception());
    }
    enum class Nota { ninguna, caida, vuelta, remontada };
    Nota nota = Nota::ninguna;
    double espera = 0;
    {
        std::lock_guard lock(lock_);
        if (parado_ || ronda_ != ronda) return;
        if (!fallo) {
            fallos_ = 0;
            perdida_ = false;
            nota = caida_ ? Nota::vuelta : Nota::remontada;
            caida_ = false;
        } else {
            ++fallos_;
            if ((fallos_ == fallosParaCaida || perdida_) && !caida_) {
                caida_ = true;
                nota = Nota::caida;
            }
            espera = fallos_ < fallosParaCaida ? esperaCorta : esperaLarga;
        }
    }
    if (alAviso_) {
        switch (nota) {
            case Nota::ninguna: break;
            case Nota::caida: alAviso_(aviso_fuente::Caida{*fallo}); break;
            case Nota::vuelta: alAviso_(aviso_fuente::Vuelta{}); break;
            case Nota::remontada: alAviso_(aviso_fuente::Remontada{}); break;
        }
    }
    if (fallo) {
        programar_(espera, [debil = weak_from_this(), ronda] {
            if (const auto remontador = debil.lock()) remontador->paso(ronda);
        });
    }
}

}  // namespace corro
