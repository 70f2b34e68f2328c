#include "CorroUI/panel/MuestrasArrastre.h"

namespace corro {

void MuestrasArrastre::anadir(double t, Punto p) {
    muestras_.emplace_back(t, p);
    while (!muestras_.empty() && t - muestras_.front().first > ventana) muestras_.pop_front();
}

Punto MuestrasArrastre::velocidad(double soltar) const {
    auto primera = muestras_.begin();
    while (primera != muestras_.end() && soltar - primera->first > ventana) ++primera;
    if (primera == muestras_.end()) return {};
    const auto& [ta, a] = *primera;
    const auto& [tb, b] = muestras_.back();
    if (!(ta < tb)) return {};
    return {(b.x - a.x) / (tb - ta), (b.y - a.y) / (tb - ta)};
}

}  // namespace corro
