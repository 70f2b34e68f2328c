#include "CorroUI/modelo/VigiaAvisosGrabacion.h"

#include "CorroCore/TextoEnum.h"

namespace corro {

QList<AvisoSistema> VigiaAvisosGrabacion::revisar(const QSet<Pista>& caidas, qint64 cambiosDeMicro,
                                                  const QDateTime& en) {
    QList<AvisoSistema> avisos;
    const bool todas = caidas.size() == qsizetype(todos<Pista>().size());
    for (Pista pista : todos<Pista>()) {
        // Counted when the drop starts; a later drop of the same track counts again.
        if (caidas.contains(pista) && !caidas_.contains(pista)) pendientes_[pista] = {++veces_[pista], en};
        const auto pendiente = pendientes_.find(pista);
        if (pendiente == pendientes_.end()) continue;
        if (!caidas.contains(pista)) {
            // Back before it was noticed: nothing to tell.
            pendientes_.erase(pendiente);
        } else if (todas) {
            // Nothing records alone while both are lost; the wait starts again when one returns.
            pendiente->second.desde = en;
        } else if (pendiente->second.desde.msecsTo(en) >= asentarseMs) {
            avisos << AvisoSistema::pistaCaida(pista, reunion_, pendiente->second.vez);
            pendientes_.erase(pendiente);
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
