// What the user can do with a failed meeting: retry it, leave it for later, or discard it.
#include "CorroUI/modelo/AppModel.h"

#include "CorroUI/modelo/CreacionReunion.h"

namespace corro {

bool AppModel::sePuedeReintentar() const {
    if (!enCurso_) return false;
    const auto* fallida = enCurso_->fase().como<FaseReunion::Fallida>();
    // A silent track would fail the same way again.
    return fallida && !fallida->motivo.es<MotivoFallo::PistaMuda>();
}

QCoro::Task<void> AppModel::reintentar() {
    if (!sePuedeReintentar()) co_return;
    Reunion reunion = *enCurso_;
    setAviso({});
    setProgreso({});
    reunion.pasarSiSePuede(FaseReunion::Subiendo{});
    setEnCurso(std::move(reunion));
    co_await subirYProcesar();
}

void AppModel::dejarParaLuego() {
    if (enCurso_ && enCurso_->fase().tipo() == FaseReunion::Tipo::fallida) liberar();
}

void AppModel::liberar() {
    tareaProcesado_.cancelar();
    // Dropped, not cancelled: nothing waits for it any more.
    tareaCrear_.reset();
    setEnCurso(std::nullopt);
    setProgreso({});
    setAviso({});
}

bool AppModel::borrarDelDisco(QUuid id, const QList<Trozo>& trozos) {
    const auto& audio = dependencias_.audio;
    if (!audio) return true;
    try {
        if (audio->borrarReunion) {
            audio->borrarReunion(id);
        } else if (!trozos.isEmpty()) {
            audio->borrar(trozos);
        }
    } catch (...) {
        return false;
    }
    return true;
}

QCoro::Task<void> AppModel::descartar() {
    if (!enCurso_ || enCurso_->fase().tipo() != FaseReunion::Tipo::fallida) co_return;
    const Reunion reunion = *enCurso_;
    // The whole folder goes, screenshots included; the discard goes on whatever stays.
    borrarDelDisco(reunion.id(), reunion.trozosABorrar(AccionFinal::descartar));
    liberar();
    const auto nube = dependencias_.nube;
    try {
        co_await nube->borrarReunion(reunion.id());
    } catch (...) {
        // The server copy is left; nothing here depends on it any more.
    }
}

}  // namespace corro
