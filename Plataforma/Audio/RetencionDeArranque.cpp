#include "Plataforma/Audio/RetencionDeArranque.h"

#include <algorithm>

namespace plataforma {

RetencionDeArranque::RetencionDeArranque(std::size_t frames, int canales)
    : canales_(canales), muestras_(frames * static_cast<std::size_t>(canales)), bloques_(std::max<std::size_t>(256, frames / 128)) {}

bool RetencionDeArranque::guardar(const float* muestras, std::size_t frames, std::uint64_t primerFrame) noexcept {
    const std::size_t n = frames * static_cast<std::size_t>(canales_);
    if (cuantos_ == bloques_.size() || usados_ + n > muestras_.size()) return false;
    std::copy_n(muestras, n, muestras_.data() + usados_);
    usados_ += n;
    bloques_[cuantos_++] = {frames, primerFrame};
    return true;
}

}  // namespace plataforma
