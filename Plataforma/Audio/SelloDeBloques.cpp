#include "Plataforma/Audio/SelloDeBloques.h"

namespace plataforma {

std::int64_t SelloDeBloques::sellar(std::int64_t medidaNs, std::size_t frames) noexcept {
    const auto transcurrido = static_cast<std::int64_t>(contados_ * 1'000'000'000 / static_cast<std::uint64_t>(frecuencia_));
    const std::int64_t prevista = ancla_ + transcurrido;
    const std::int64_t desvio = medidaNs - prevista;
    std::int64_t sello;
    if (!anclado_ || desvio > saltoNs || desvio < -saltoNs) {
        anclado_ = true;
        contados_ = 0;
        ancla_ = medidaNs;
        sello = medidaNs;
    } else {
        ancla_ += desvio / suavidad;
        sello = prevista + desvio / suavidad;
    }
    contados_ += frames;
    return sello;
}

}  // namespace plataforma
