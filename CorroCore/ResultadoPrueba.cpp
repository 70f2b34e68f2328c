#include "CorroCore/ResultadoPrueba.h"

namespace corro {

QList<Pista> ResultadoPrueba::pistasMudas() const {
    QList<Pista> mudas;
    if (fallo) return mudas;
    if (picoMic <= umbral) mudas.append(Pista::mic);
    if (picoSistema <= umbral) mudas.append(Pista::sistema);
    return mudas;
}

}  // namespace corro
