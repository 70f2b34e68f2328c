#include "Plataforma/Audio/RetencionDeArranque.h"

#include <algorithm>

namespace plataforma {

RetencionDeArranque::RetencionDeArranque(std::size_t frames, int canales)
    : canales_(canales), muestras_(frames * static_cast<std::size_t>(canales)), bloques_(std::max<std::size_t>(256, frames / 128)) {}

bool RetencionDeArranque::guardar(const float* muestras, std::size_t frames, std::uint64_t primerFrame) noexcept {
    const std::size_t n = frames * static_cast<std::size_t>(canales_);
    const bool unir = frames < framesMinimos && !vacia() && !bloques_[cuantos_ - 1].sellado &&
                      bloques_[cuantos_ - 1].primerFrame + bloques_[cuantos_ - 1].frames == primerFrame;
    if ((!unir && cuantos_ == bloques_.size()) || usados_ + n > muestras_.size()) compactar();
    if ((!unir && cuantos_ == bloques_.size()) || usados_ + n > muestras_.size()) return false;
    std::copy_n(muestras, n, muestras_.data() + usados_);
    usados_ += n;
    if (unir)
        bloques_[cuantos_ - 1].frames += frames;
    else
        bloques_[cuantos_++] = {usados_ - n, frames, primerFrame, 0, false};
    return true;
}

void RetencionDeArranque::compactar() noexcept {
    if (vacia()) vaciar();
    if (primero_ == 0) return;
    // A copy within storage taken at construction.
    const std::size_t desde = bloques_[primero_].inicio;
    std::copy(muestras_.begin() + static_cast<std::ptrdiff_t>(desde), muestras_.begin() + static_cast<std::ptrdiff_t>(usados_),
              muestras_.begin());
    std::copy(bloques_.begin() + static_cast<std::ptrdiff_t>(primero_), bloques_.begin() + static_cast<std::ptrdiff_t>(cuantos_),
              bloques_.begin());
    cuantos_ -= primero_;
    primero_ = 0;
    usados_ -= desde;
    for (std::size_t i = 0; i < cuantos_; ++i) bloques_[i].inicio -= desde;
}

}  // namespace plataforma
