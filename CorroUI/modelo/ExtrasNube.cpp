#include "CorroUI/modelo/ExtrasNube.h"

namespace corro {

ExtrasNube ExtrasNube::de(const PiezasNube& p) {
    return {p.motivo,
            p.responder,
            p.subirCaptura,
            p.cambiarNombre,
            p.guardaTranscripcion,
            p.cambiarGuardarTranscripcion,
            p.transcripcion,
            p.pasoDelTope,
            p.fueraDelTope,
            p.codigoWeb,
            p.conApple,
            p.conGoogle,
            p.sinServidor};
}

}  // namespace corro
