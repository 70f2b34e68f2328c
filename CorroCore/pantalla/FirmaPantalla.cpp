#include "CorroCore/pantalla/FirmaPantalla.h"

#include <cstdlib>

namespace corro {

double FirmaPantalla::distancia(const FirmaPantalla& otra, int umbralCelda) const {
    const std::size_t n = valores.size();
    if (n == 0 || otra.valores.size() != n) return 1.0;
    std::size_t distintas = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (std::abs(int{valores[i]} - int{otra.valores[i]}) > umbralCelda) ++distintas;
    }
    return static_cast<double>(distintas) / static_cast<double>(n);
}

}  // namespace corro
