// The hand-off to the knowledge-base archive: the cached state of each meeting, the preparation
// when notes arrive and its retry at launch, saving with the user's entity and following the
// queued job, the hand mark, and what the user is told on the way.
#include "CorroUI/modelo/AppModel.h"

#include "CorroCapture/almacen/Diagnostico.h"
#include "CorroCore/asincronia/Lanzador.h"
#include "CorroUI/cerebro/TextoFalloCerebro.h"
#include "CorroUI/textos/Textos.h"

#include <algorithm>

namespace corro {

namespace {

QList<FalloCerebro> fallosDe(const CerebroAutomatico& cerebro) {
    return cerebro.fallos ? cerebro.fallos() : QList<FalloCerebro>{};
}

std::optional<FalloCerebro> falloDe(const QList<FalloCerebro>& fallos, QUuid id) {
    const auto it = std::find_if(fallos.cbegin(), fallos.cend(), [&](const FalloCerebro& f) { return f.reunion == id; });
    return it == fallos.cend() ? std::nullopt : std::optional(*it);
}

// Every failed attempt goes to the diagnostic log, told to the user or not.
void apuntarEnDiagnostico(const std::optional<FalloCerebro>& fallo) {
    if (!fallo) return;
    Diagnostico::apuntar(TextoFalloCerebro::diagnostico(*fallo), Diagnostico::fichero(), QDateTime::currentDateTimeUtc());
}

}  // namespace

void AppModel::ponerCerebro(QUuid id, const EstadoCerebro& estado) {
    // A deleted meeting has no state: a preparation or a follow-up that ends after the deletion
    // must not bring its card, banner or notification back.
    if (borradaDelCerebro(id)) return;
    cerebro_.insert_or_assign(id, estado);
    Q_EMIT cerebroChanged();
}

void AppModel::archivarEnCerebro(QUuid id) {
    if (!dependencias_.cerebro) return;
    ponerCerebro(id, EstadoCerebro::Preparando{});
    lanzar(QStringLiteral("archivar el acta"), archivar(QPointer<AppModel>(this), *dependencias_.cerebro, id));
}

QCoro::Task<void> AppModel::archivar(QPointer<AppModel> yo, CerebroAutomatico cerebro, QUuid reunion) {
    const EstadoCerebro estado = co_await cerebro.actaLista(reunion);
    if (!yo || yo->borradaDelCerebro(reunion)) co_return;
    yo->ponerCerebro(reunion, estado);
    if (estado.es<EstadoCerebro::Pendiente>()) {
        const std::optional<FalloCerebro> fallo = falloDe(fallosDe(cerebro), reunion);
        apuntarEnDiagnostico(fallo);
        yo->setAviso(TextoFalloCerebro::aviso(fallo));
    } else if (estado.es<EstadoCerebro::PorGuardar>()) {
        const std::optional<SugerenciaCerebro> sugerencia = cerebro.sugerencia(reunion);
        yo->notificar(AvisoSistema::cerebroElegir(reunion, yo->titulo(reunion),
                                                  sugerencia ? sugerencia->entidadSugerida : QString()));
    }
}

void AppModel::reintentarCerebro() {
    if (!dependencias_.cerebro) return;
    lanzar(QStringLiteral("reintentar el cerebro"), reintentoCerebro(QPointer<AppModel>(this), *dependencias_.cerebro));
}

QCoro::Task<void> AppModel::reintentoCerebro(QPointer<AppModel> yo, CerebroAutomatico cerebro) {
    const QList<FalloCerebro> antes = fallosDe(cerebro);
    const std::map<QUuid, EstadoCerebro> estados = co_await cerebro.reintentar();
    if (!yo) co_return;
    const QList<FalloCerebro> ahora = fallosDe(cerebro);
    // A failure the user was told of already (the same meeting, the same cause) brings no banner
    // at every launch; a new one, or a cause that changed, does. Without the archive's record of
    // causes, every failure counts as new.
    bool pendiente = false;
    std::optional<FalloCerebro> nuevo;
    for (const auto& [id, estado] : estados) {
        if (yo->borradaDelCerebro(id)) continue;
        yo->ponerCerebro(id, estado);
        if (!estado.es<EstadoCerebro::Pendiente>()) continue;
        const std::optional<FalloCerebro> fallo = falloDe(ahora, id);
        apuntarEnDiagnostico(fallo);
        const bool contado =
            fallo && std::any_of(antes.cbegin(), antes.cend(), [&](const FalloCerebro& f) { return f.mismoQue(*fallo); });
        if (contado) continue;
        pendiente = true;
        if (fallo && (!nuevo || fallo->fecha > nuevo->fecha)) nuevo = fallo;
    }
    if (cerebro.preparadas) {
        yo->recuperarDelCerebro(cerebro.preparadas(), cerebro.estado);
    } else {
        yo->recuperarDelCerebro(cerebro.sinGuardar(), [](QUuid) { return EstadoCerebro(EstadoCerebro::PorGuardar{}); });
    }
    if (pendiente) {
        yo->setAviso(TextoFalloCerebro::aviso(nuevo));
        co_return;
    }
    const int aparcadas = cerebro.aparcadas();
    if (aparcadas == 1) {
        yo->setAviso(loc("Una reunión no se ha guardado sola en tu cerebro: ábrela, elige su entidad y pulsa Guardar."));
    } else if (aparcadas > 1) {
        yo->setAviso(locf("%lld reuniones no se han guardado solas en tu cerebro: ábrelas, elige su entidad y pulsa Guardar.",
                          {qlonglong(aparcadas)}));
    }
}

void AppModel::recuperarDelCerebro(const QList<ActaSinGuardar>& actas,
                                   const std::function<EstadoCerebro(QUuid)>& estado) {
    for (const ActaSinGuardar& acta : actas) ponerCerebro(acta.id, estado(acta.id));
    // Signed out, the notes left in the archive belong to the account that left: listing them
    // again would undo "Cerrar sesión".
    const EstadoCuenta cuenta = dependencias_.cuenta ? dependencias_.cuenta->estado() : EstadoCuenta();
    if (!cuenta.es<EstadoCuenta::Dentro>() && !cuenta.es<EstadoCuenta::Entrando>()) return;

    QList<Reunion> lista = reuniones_;
    for (const ActaSinGuardar& acta : actas) {
        const bool listada =
            std::any_of(lista.cbegin(), lista.cend(), [&](const Reunion& r) { return r.id() == acta.id; });
        if (listada || borradaDelCerebro(acta.id)) continue;
        Reunion reunion(acta.id, acta.titulo, acta.fecha, 0, FaseReunion::Preparada{}, {}, true);
        reunion.pasarSiSePuede(FaseReunion::Grabando{});
        reunion.pasarSiSePuede(FaseReunion::Subiendo{});
        reunion.pasarSiSePuede(FaseReunion::Procesando{});
        reunion.pasarSiSePuede(FaseReunion::Lista{});
        lista.append(std::move(reunion));
    }
    std::stable_sort(lista.begin(), lista.end(), [](const Reunion& a, const Reunion& b) { return a.inicio > b.inicio; });
    setReuniones(std::move(lista));
}

void AppModel::mirarCerebro(QUuid id) {
    if (!dependencias_.cerebro || cerebro_.count(id)) return;
    // A meeting without archive files reads `pendiente`: nothing is kept, so its notes show no
    // card and the files are read again next time.
    const EstadoCerebro estado = dependencias_.cerebro->estado(id);
    if (!estado.es<EstadoCerebro::Pendiente>()) ponerCerebro(id, estado);
}

void AppModel::refrescarCerebro(const QList<QUuid>& ids) {
    if (!dependencias_.cerebro) return;
    for (const QUuid& id : ids) {
        const auto guardado = cerebro_.find(id);
        if (guardado != cerebro_.end() && !guardado->second.es<EstadoCerebro::PorGuardar>()) continue;
        const EstadoCerebro estado = dependencias_.cerebro->estado(id);
        if (estado.es<EstadoCerebro::Pendiente>() || (guardado != cerebro_.end() && guardado->second == estado)) continue;
        ponerCerebro(id, estado);
    }
}

QCoro::Task<void> AppModel::guardarEnCerebro(QUuid id, QString entidad, bool confirmada) {
    if (!dependencias_.cerebro) co_return;
    const CerebroAutomatico cerebro = *dependencias_.cerebro;
    ponerCerebro(id, EstadoCerebro::EnCola{});
    // Named before the note is queued: the notification names what the user chose.
    std::optional<QString> nombre;
    if (entidad != EntidadCerebro::automatico) {
        if (const std::optional<SugerenciaCerebro> sugerencia = cerebro.sugerencia(id)) nombre = sugerencia->nombre(entidad);
    }
    QPointer<AppModel> yo(this);
    const EstadoCerebro guardado = co_await cerebro.guardar(id, entidad, confirmada);
    if (!yo || borradaDelCerebro(id)) co_return;
    ponerCerebro(id, guardado);
    const EstadoCerebro final = co_await seguirCerebro(guardado, id, cerebro);
    if (!yo || borradaDelCerebro(id)) co_return;
    if (final.es<EstadoCerebro::Archivada>()) {
        notificar(AvisoSistema::cerebroGuardada(id, nombre, titulo(id)));
    } else if (final.es<EstadoCerebro::Aparcada>()) {
        notificar(AvisoSistema::cerebroAparcada(id, titulo(id)));
    }
}

QCoro::Task<EstadoCerebro> AppModel::seguirCerebro(EstadoCerebro estado, QUuid id, CerebroAutomatico cerebro) {
    QPointer<AppModel> yo(this);
    const std::shared_ptr<Dormidor> dormidor = dormidor_;
    const std::chrono::milliseconds intervalo = intervaloCerebro;
    const int vueltas = vueltasCerebro;
    for (int vuelta = 0; vuelta < vueltas && estado.es<EstadoCerebro::EnCola>(); ++vuelta) {
        co_await dormidor->dormir(intervalo, Cancelacion());
        // Deleted meanwhile: nothing more is read or shown for it.
        if (!yo || borradaDelCerebro(id)) co_return estado;
        estado = cerebro.estado(id);
        ponerCerebro(id, estado);
    }
    co_return estado;
}

void AppModel::marcarGuardadaEnCerebro(QUuid id) {
    if (!dependencias_.cerebro || !dependencias_.cerebro->marcarGuardada) return;
    const EstadoCerebro estado = dependencias_.cerebro->marcarGuardada(id);
    ponerCerebro(id, estado);
    if (!estado.es<EstadoCerebro::Archivada>()) setAviso(loc("No he podido marcarla como guardada. Vuelve a probar."));
}

QString AppModel::titulo(QUuid id) const {
    const auto listada = std::find_if(reuniones_.cbegin(), reuniones_.cend(), [&](const Reunion& r) { return r.id() == id; });
    if (listada != reuniones_.cend()) return listada->titulo;
    if (const auto acta = actas_.find(id); acta != actas_.end()) return acta->second.titulo;
    // Forgotten by the list (the account signed out meanwhile): the title of the prepared notes.
    if (dependencias_.cerebro && dependencias_.cerebro->preparadas) {
        for (const ActaSinGuardar& acta : dependencias_.cerebro->preparadas()) {
            if (acta.id == id) return acta.titulo;
        }
    }
    return loc("Nota de voz");
}

}  // namespace corro
