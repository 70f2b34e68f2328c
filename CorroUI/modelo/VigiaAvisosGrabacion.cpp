#include "CorroUI/modelo/VigiaAvisosGrabacion.h"

#include "CorroCore/TextoEnum.h"

namespace corro {

QList<AvisoSistema> VigiaAvisosGrabacion::revisar(const QSet<Pista>& caidas, qint64 cambiosDeMicro,
                                                  const QDateTime& en) {
    QList<AvisoSistema> avisos;
    for (Pista pista : todos<Pista>()) {
        // Noticed once when the drop starts; a later drop of the same track counts again.
        if (caidas.contains(pista) && !caidas_.contains(pista)) {
            avisos << AvisoSistema::pistaCaida(pista, reunion_, ++veces_[pista]);
        }
    }
    caidas_ = caidas;
    if (cambiosDeMicro > cambiosVistos_) {
        // A rise not noticed now is absorbed and never noticed later.
        cambiosVistos_ = cambiosDeMicro;
        const bool hacePoco = ultimoMicro_ && ultimoMicro_->msecsTo(en) < 30'000;
        if (!hacePoco && !caidas.contains(Pista::mic)) {
            ultimoMicro_ = en;
            avisos << AvisoSistema::cambioDeMicro(reunion_, cambiosDeMicro);
        }
    }
    return avisos;
}

}  // namespace corro
