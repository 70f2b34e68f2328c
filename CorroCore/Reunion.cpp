#include "CorroCore/Reunion.h"

#include <algorithm>

namespace corro {

Reunion::Reunion(QUuid id, QString titulo_, QDateTime inicio_, double duracion_, FaseReunion fase,
                 QList<Trozo> trozos, bool borrarAudio_)
    : titulo(std::move(titulo_)),
      inicio(std::move(inicio_)),
      duracion(duracion_),
      borrarAudio(borrarAudio_),
      id_(id),
      fase_(std::move(fase)),
      trozos_(std::move(trozos)) {}

void Reunion::pasar(FaseReunion nueva) {
    const FaseReunion::Tipo a = nueva.tipo();
    if (!pasarSiSePuede(std::move(nueva))) throw ErrorDeFase(fase_.tipo(), a);
}

bool Reunion::pasarSiSePuede(FaseReunion nueva) {
    if (!fase_.siguientesPosibles().contains(nueva.tipo())) return false;
    fase_ = std::move(nueva);
    return true;
}

void Reunion::apuntar(const Trozo& trozo) {
    if (trozo.reunion != id_) return;
    const QString id = trozo.id();
    const auto igual = std::find_if(trozos_.begin(), trozos_.end(),
                                    [&](const Trozo& t) { return t.id() == id; });
    if (igual != trozos_.end()) {
        *igual = trozo;
    } else {
        trozos_.append(trozo);
    }
}

QList<Trozo> Reunion::pendientesDeSubir() const {
    QList<Trozo> pendientes;
    std::copy_if(trozos_.begin(), trozos_.end(), std::back_inserter(pendientes),
                 [](const Trozo& t) { return !t.subido; });
    return pendientes;
}

QList<Trozo> Reunion::trozosABorrar(AccionFinal accion) const {
    if (accion == AccionFinal::descartar) return trozos_;
    // A chunk that never reached the server is the only copy of that audio: never deleted here.
    QList<Trozo> subidos;
    if (!borrarAudio || !fase_.es<FaseReunion::Lista>()) return subidos;
    std::copy_if(trozos_.begin(), trozos_.end(), std::back_inserter(subidos),
                 [](const Trozo& t) { return t.subido; });
    return subidos;
}

}  // namespace corro
