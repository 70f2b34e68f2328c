#include "CorroCloud/PoliticaReintentos.h"

#include <algorithm>
#include <cmath>

namespace corro {

double PoliticaReintentos::espera(int intento) const {
    return std::min(esperaBase * std::pow(2.0, intento - 1), esperaMaxima);
}

}  // namespace corro
