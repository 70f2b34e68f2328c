// Launch recovery: a recording cut moments ago goes on as the same meeting; otherwise the newest
// recording never closed on the server is offered as a failed meeting; otherwise the newest one
// closed without notes is followed again until its notes come.
#include "CorroUI/modelo/AppModel.h"

#include "CorroCore/asincronia/FinPaso.h"
#include "CorroCore/asincronia/Lanzador.h"
#include "CorroUI/ajustes/PrivacidadForm.h"
#include "CorroUI/modelo/CreacionReunion.h"
#include "CorroUI/textos/Textos.h"
#include "Plataforma/Preferencias/Preferencias.h"

#include <QFileInfo>

#include <algorithm>

namespace corro {

namespace {

// The two dates of a recording, read from its chunk files; a file whose date cannot be read is
// left out.
struct Fechas {
    // The latest modification among the chunk files.
    std::optional<QDateTime> escrita;
    // The earliest moment a chunk began: its modification less its length. Creation dates are
    // not kept by every file system, and a chunk is written from its first second to its last.
    std::optional<QDateTime> empezada;
};

Fechas fechasDe(const QList<Trozo>& trozos) {
    Fechas f;
    for (const Trozo& t : trozos) {
        const QDateTime escrito = QFileInfo(t.archivo.toLocalFile()).lastModified().toUTC();
        if (!escrito.isValid()) continue;
        const QDateTime empezado = escrito.addMSecs(-qint64(t.segundos * 1000));
        if (!f.escrita || *f.escrita < escrito) f.escrita = escrito;
        if (!f.empezada || empezado < *f.empezada) f.empezada = empezado;
    }
    return f;
}

// The recording with the latest date; the first met wins a tie.
template <class Fecha>
std::optional<std::pair<QUuid, QDateTime>> laMasReciente(const AudioGuardado::PorReunion& grabaciones, Fecha fecha) {
    std::optional<std::pair<QUuid, QDateTime>> elegida;
    for (const auto& [id, trozos] : grabaciones) {
        const std::optional<QDateTime> f = fecha(id, trozos);
        if (f && (!elegida || elegida->second < *f)) elegida = std::pair{id, *f};
    }
    return elegida;
}

// Filled field by field: built in one expression, g++ 12 warns of an uninitialised text that
// the reason never holds.
FaseReunion faseRescatada(bool cortada) {
    FaseReunion::Fallida fallida;
    fallida.motivo = MotivoFallo::Rescatada{cortada};
    return fallida;
}

QString claveReanudada(QUuid id) { return QLatin1String(AppModel::prefijoReanudada) + textoId(id); }

}  // namespace

void AppModel::alAbrir() {
    if (!reanudar(reloj_->ahora())) {
        if (dependencias_.capturas) {
            const int borradas = dependencias_.capturas->limpiarHuerfanas();
            if (borradas == 1) {
                setAviso(loc("Se ha borrado 1 captura de una grabación que no terminó."));
            } else if (borradas > 1) {
                setAviso(locf("Se han borrado %lld capturas de una grabación que no terminó.", {qlonglong(borradas)}));
            }
        }
        rescatar(reloj_->ahora());
    }
    retomar(reloj_->ahora());
    reintentarCerebro();
    enviarCambiosGuardados();
}

Reunion AppModel::preparada(QUuid id, const QDateTime& inicio) const {
    // The user's choice; deleting is the default.
    const bool borrarAudio = PreferenciasPrivacidad::borrarAudio(*defaults_);
    return Reunion(id, tituloPorDefecto(inicio), inicio, 0, FaseReunion::Preparada{}, {}, borrarAudio);
}

Reunion AppModel::reconstruida(QUuid id, const QList<Trozo>& trozos, const QDateTime& inicio) const {
    // A recording on disk keeps neither the title nor the start: both come from its chunks.
    Reunion reunion = preparada(id, inicio);
    for (const Trozo& t : trozos) reunion.apuntar(t);
    return reunion;
}

std::optional<Reunion> AppModel::laMasRecienteReconstruida(const AudioGuardado::PorReunion& grabaciones,
                                                          const QDateTime& ahora) const {
    const auto elegida = laMasReciente(grabaciones, [&](QUuid, const QList<Trozo>& trozos) -> std::optional<QDateTime> {
        return fechasDe(trozos).empezada.value_or(ahora);
    });
    if (!elegida) return std::nullopt;
    const auto& [id, inicio] = *elegida;
    Reunion reunion = reconstruida(id, grabaciones.at(id), inicio);
    reunion.duracion = duracionGrabada(reunion);
    return reunion;
}

bool AppModel::reanudar(const QDateTime& ahora) {
    if (enCurso_ || !puedeGrabar() || !dependencias_.audio) return false;
    const std::shared_ptr<Grabadora> grabadora = dependencias_.grabadora;
    const QList<QUuid> cortadas = grabadora->interrumpidas();
    const AudioGuardado::PorReunion sinCerrar = dependencias_.audio->sinCerrar();
    const auto elegida = laMasReciente(sinCerrar, [&](QUuid id, const QList<Trozo>& trozos) -> std::optional<QDateTime> {
        if (!cortadas.contains(id)) return std::nullopt;
        return fechasDe(trozos).escrita;
    });
    if (!elegida) return false;
    const auto& [id, escrita] = *elegida;
    // Cut too long ago: the rescue that follows offers it as cut.
    if (escrita.msecsTo(ahora) >= qint64(plazoReanudar * 1000)) return false;
    const int veces = defaults_->valor(claveReanudada(id)).toInt(0);
    if (veces >= maximoReanudaciones) {
        grabadora->olvidarCorte(id);
        return false;
    }
    defaults_->poner(claveReanudada(id), veces + 1);

    const QList<Trozo>& trozos = sinCerrar.at(id);
    Reunion reunion = reconstruida(id, trozos, fechasDe(trozos).empezada.value_or(ahora));
    reunion.pasarSiSePuede(FaseReunion::Grabando{});
    setEnCurso(std::move(reunion));
    tareaCrear_.reset();
    setAviso({});
    setProgreso({});
    QPointer<AppModel> yo(this);
    grabadora->alTrozoListo = [yo](const Trozo& trozo) {
        if (yo) yo->trozoListo(trozo);
    };
    qint64 primero = 0;
    for (const Trozo& t : trozos) primero = std::max(primero, t.indice + 1);
    segundosAntesDelCorte = duracionGrabada(*enCurso_);
    Q_EMIT derivadoChanged();
    lanzar(QStringLiteral("reanudar una grabación cortada"), seguirReanudada(id, primero, trozos));
    return true;
}

QCoro::Task<void> AppModel::seguirReanudada(QUuid id, qint64 primerIndice, QList<Trozo> trozos) {
    QPointer<AppModel> yo(this);
    const std::shared_ptr<Grabadora> grabadora = dependencias_.grabadora;
    const bool empezada = (co_await finDe(grabadora->empezarDesde(id, primerIndice))).bien();
    if (!yo) co_return;
    if (!empezada) {
        // Offered instead, as a recording that ended: its cut mark goes, its counter stays.
        grabadora->olvidarCorte(id);
        if (esEnCurso(id)) setEnCurso(std::nullopt);
        rescatar(reloj_->ahora());
        co_return;
    }
    if (!esEnCurso(id) || enCurso_->fase().tipo() != FaseReunion::Tipo::grabando) {
        // The user acted while the recorder was starting.
        try {
            co_await grabadora->parar();
        } catch (...) {
        }
        co_return;
    }
    if (conCapturas_ && dependencias_.capturas) dependencias_.capturas->empezar(id);
    vigilarGrabadora(id);
    vigilarPistas(id);
    notificar(AvisoSistema::reanudada(id, reloj_->ahora().toSecsSinceEpoch()));
    setAviso(loc("Tertulio se cerró mientras grababas y he seguido grabando la misma reunión. Solo faltan los segundos que tardó en volver a abrirse."));
    for (const Trozo& trozo : trozos) {
        if (trozo.subido) continue;
        co_await subir(trozo);
        if (!yo) co_return;
    }
}

void AppModel::rescatar(const QDateTime& ahora) {
    if (enCurso_ || !dependencias_.audio) return;
    const AudioGuardado::PorReunion sinCerrar = dependencias_.audio->sinCerrar();
    std::optional<Reunion> reunion = laMasRecienteReconstruida(sinCerrar, ahora);
    if (!reunion) return;
    const QUuid id = reunion->id();
    const bool cortada = dependencias_.grabadora->interrumpidas().contains(id);
    reunion->pasarSiSePuede(faseRescatada(cortada));
    tareaCrear_.reset();
    setEnCurso(std::move(reunion));
    // Only the offered recording loses its cut mark: another cut recording is offered as cut later.
    if (cortada) dependencias_.grabadora->olvidarCorte(id);
}

void AppModel::retomar(const QDateTime& ahora) {
    if (enCurso_ || !dependencias_.audio) return;
    const AudioGuardado::PorReunion cerradas = dependencias_.audio->cerradasSinActa();
    // Each chunk keeps the upload state the disk shows: one never confirmed is never taken for
    // uploaded, so deleting the uploaded audio with the notes leaves it alone.
    std::optional<Reunion> reunion = laMasRecienteReconstruida(cerradas, ahora);
    if (!reunion) return;
    const QUuid id = reunion->id();
    reunion->pasarSiSePuede(FaseReunion::Grabando{});
    reunion->pasarSiSePuede(FaseReunion::Subiendo{});
    reunion->pasarSiSePuede(FaseReunion::Procesando{});
    creadas_.insert(id);
    tareaCrear_.reset();
    setProgreso({});
    setEnCurso(std::move(reunion));
    seguirProcesado(id);
}

}  // namespace corro
