#include "CorroUI/orbe/FasesOrbe.h"

#include "CorroUI/modelo/AppModel.h"
#include "CorroUI/textos/Textos.h"

namespace corro {

static_assert(int(FasesOrbe::Ready) == int(OrbPhase::ready) && int(FasesOrbe::Recording) == int(OrbPhase::recording));

double FasesOrbe::carga(int fase) {
    switch (OrbPhase(fase)) {
    case OrbPhase::idle: return 0.22;
    case OrbPhase::recording: return 0.45;
    case OrbPhase::uploading: return 0.62;
    case OrbPhase::processing: return 0.75;
    case OrbPhase::ready: return 0.5;
    }
    return 0.22;
}

QString FasesOrbe::estado(int fase, bool necesitaAlgo) {
    if (necesitaAlgo) return loc("Necesita algo de ti");
    switch (OrbPhase(fase)) {
    case OrbPhase::idle: return loc("Listo");
    case OrbPhase::recording: return loc("Grabando");
    case OrbPhase::uploading: return loc("Subiendo");
    case OrbPhase::processing: return loc("Sacando el acta");
    case OrbPhase::ready: return loc("Acta lista");
    }
    return loc("Listo");
}

}  // namespace corro
