// What the panel, the orb and the menu show, condensed from the recorder and the meeting.
#include "CorroUI/modelo/AppModel.h"

#include "CorroCore/TextoEnum.h"
#include "CorroUI/textos/Textos.h"

namespace corro {

namespace {

struct Fila {
    PantallaPanel pantalla;
    OrbPhase orbe;
    bool abrirAlTerminar;
};

// By the phase of the meeting under way (none counts as preparada), when the recorder is not recording.
Fila filaDe(const OptReunion& enCurso) {
    using T = FaseReunion::Tipo;
    switch (enCurso ? enCurso->fase().tipo() : T::preparada) {
    case T::preparada:
        return {PantallaPanel::inicio, OrbPhase::idle, true};
    case T::grabando:
        return {PantallaPanel::grabando, OrbPhase::recording, false};
    case T::subiendo:
        return {PantallaPanel::procesando, OrbPhase::uploading, true};
    case T::procesando:
        return {PantallaPanel::procesando, OrbPhase::processing, true};
    case T::lista:
        return {PantallaPanel::inicio, OrbPhase::ready, true};
    case T::fallida:
        return {PantallaPanel::procesando, OrbPhase::idle, true};
    }
    return {PantallaPanel::inicio, OrbPhase::idle, true};
}

}  // namespace

bool AppModel::grabando() const { return dependencias_.grabadora->estado().es<EstadoGrabadora::Grabando>(); }

QDateTime AppModel::grabandoDesde() const {
    // The state is a value: the case is read from a copy held here, not from the temporary.
    const EstadoGrabadora estado = dependencias_.grabadora->estado();
    const auto* grabando = estado.como<EstadoGrabadora::Grabando>();
    if (!grabando) return {};
    // A recording resumed after a cut shows its whole length.
    return grabando->desde.addMSecs(-qint64(segundosAntesDelCorte * 1000));
}

PantallaPanel AppModel::pantalla() const { return grabando() ? PantallaPanel::grabando : filaDe(enCurso_).pantalla; }

OrbPhase AppModel::orbPhase() const { return grabando() ? OrbPhase::recording : filaDe(enCurso_).orbe; }

bool AppModel::abrirAlTerminar() const { return !grabando() && filaDe(enCurso_).abrirAlTerminar; }

bool AppModel::puedeGrabar() const { return !enCurso_ && !grabando(); }

QList<Reunion> AppModel::recientes() const { return reuniones_.first(std::min<qsizetype>(4, reuniones_.size())); }

std::optional<Subida> AppModel::subida() const {
    if (!enCurso_ || enCurso_->trozos().isEmpty()) return std::nullopt;
    const qint64 total = enCurso_->trozos().size();
    return Subida{total - enCurso_->pendientesDeSubir().size(), total};
}

double AppModel::orbLevel() const {
    return orbPhase() == OrbPhase::recording ? dependencias_.grabadora->niveles().mayor() : 0;
}

bool AppModel::necesitaAlgo() const {
    using T = FaseReunion::Tipo;
    const auto tipo = enCurso_ ? std::optional(enCurso_->fase().tipo()) : std::nullopt;
    if (dependencias_.grabadora->estado().es<EstadoGrabadora::Fallo>() && (tipo == T::preparada || tipo == T::grabando)) {
        return true;
    }
    if (tipo == T::fallida) return true;
    if (!dependencias_.permisos) return false;
    for (Permiso permiso : todos<Permiso>()) {
        if (!esOpcional(permiso) && dependencias_.permisos->estado(permiso) == EstadoPermiso::falta) return true;
    }
    return false;
}

QString AppModel::statusText() const {
    const OrbPhase fase = orbPhase();
    if (configurando && fase == OrbPhase::idle) return loc("Configurando");
    if (necesitaAlgo()) return loc("Necesita algo de ti");
    switch (fase) {
    case OrbPhase::idle:
        return loc("Listo");
    case OrbPhase::recording:
        return loc("Grabando");
    case OrbPhase::uploading:
        return loc("Subiendo");
    case OrbPhase::processing:
        return loc("Sacando el acta");
    case OrbPhase::ready:
        return loc("Acta lista");
    }
    return loc("Listo");
}

bool AppModel::ocupadoParaActualizar() const {
    using T = FaseReunion::Tipo;
    if (grabando()) return true;
    if (!enCurso_) return false;
    const T tipo = enCurso_->fase().tipo();
    return tipo != T::lista && tipo != T::fallida;
}

}  // namespace corro
