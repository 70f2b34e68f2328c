#include "CorroUI/modelo/VigiaOtrosCallados.h"

#include <algorithm>

namespace corro {

std::optional<AvisoSistema> VigiaOtrosCallados::revisar(const NivelesPistas& niveles, const QDateTime& en) {
    // A clock set back gives 0, never a negative length.
    const double duracion =
        ultimaMuestra_ ? std::clamp(segundosEntre(*ultimaMuestra_, en), 0.0, 1.0) : 0.25;
    ultimaMuestra_ = en;
    if (niveles.sistema > umbral) otrosRecientes_.append({en, duracion});
    otrosRecientes_.removeIf([&](const Muestra& m) { return segundosEntre(m.fecha, en) > 10.0; });

    double oidos = 0;
    for (const Muestra& m : otrosRecientes_) oidos += m.segundos;
    if (oidos >= 2.0) {
        ultimoOtros_ = en;
        ultimaVozTuya_.reset();
        turnosTuyos_ = 0;
        callados_ = false;
        return std::nullopt;
    }
    if (!ultimoOtros_) return std::nullopt;

    if (niveles.mic > umbral) {
        // A new turn starts after more than 2 s without the user's voice.
        if (!ultimaVozTuya_ || segundosEntre(*ultimaVozTuya_, en) - duracion > 2.0) ++turnosTuyos_;
        ultimaVozTuya_ = en;
    }
    if (!callados_ && segundosEntre(*ultimoOtros_, en) >= plazo_ && turnosTuyos_ >= 3) {
        callados_ = true;
        if (ultimoAviso_ && segundosEntre(*ultimoAviso_, en) < 300.0) return std::nullopt;
        ultimoAviso_ = en;
        return AvisoSistema::otrosCallados(reunion_, ++veces_);
    }
    return std::nullopt;
}

}  // namespace corro
