#include "CorroCapture/audio/Medidor.h"

#include <algorithm>
#include <cmath>

namespace corro {

double Medidor::nivelDe(double rms) {
    if (rms <= 0) return 0;
    return std::clamp((20.0 * std::log10(rms) - suelo) / -suelo, 0.0, 1.0);
}

void Medidor::medir(std::span<const float> muestras) {
    if (muestras.empty()) {
        nivel_ *= caida_;
        return;
    }
    double suma = 0;
    double maximo = 0;
    for (const float s : muestras) {
        suma += static_cast<double>(s) * s;
        maximo = std::max(maximo, std::abs(static_cast<double>(s)));
    }
    pico_ = std::max(pico_, std::min(maximo, 1.0));
    const double media = suma / static_cast<double>(muestras.size());
    double nuevo = media > 0 ? nivelDe(std::sqrt(media)) : 0;
    if (nuevo < nivel_) nuevo = std::max(nuevo, nivel_ * caida_);
    nivel_ = nuevo;
}

}  // namespace corro
