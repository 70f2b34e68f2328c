// Following the server's processing until the notes arrive, and what is done with the notes.
#include "CorroUI/modelo/AppModel.h"

#include "CorroCore/asincronia/Lanzador.h"
#include "CorroUI/notas/VentanaActa.h"
#include "CorroUI/textos/Textos.h"

#include <algorithm>

namespace corro {

void AppModel::seguirProcesado(QUuid id) {
    tareaProcesado_.iniciar([this, id](Cancelacion cancelacion) { return bucleProcesado(id, cancelacion); });
}

QCoro::Task<void> AppModel::bucleProcesado(QUuid id, Cancelacion cancelacion) {
    QPointer<AppModel> yo(this);
    const auto nube = dependencias_.nube;
    const auto dormidor = dormidor_;
    // Network failures in a row; only they are retried, ever more slowly and without end.
    int fallosDeRed = 0;
    while (!cancelacion.cancelada() && yo) {
        const std::chrono::milliseconds intervalo = yo->intervaloProcesado;
        const std::chrono::milliseconds maxima = yo->esperaMaximaSinRed;
        std::optional<ProgresoProcesado> progreso;
        std::optional<ActaLista> acta;
        std::exception_ptr fallo;
        try {
            progreso = co_await nube->progreso(id, cancelacion);
            if (yo) yo->setProgreso(*progreso);
            if (yo && !progreso->fallo && progreso->terminado()) acta = co_await nube->acta(id, cancelacion);
        } catch (...) {
            fallo = std::current_exception();
        }
        // A stopped follow-up ends quietly, whatever its last call brought.
        if (!yo || cancelacion.cancelada()) co_return;
        if (progreso && progreso->fallo) {
            yo->fallar(*progreso->fallo);
            co_return;
        }
        if (acta) {
            yo->terminado(*acta);
            co_return;
        }
        std::chrono::milliseconds espera = intervalo;
        if (fallo) {
            const MotivoFallo motivo = yo->motivoDeError(fallo);
            if (!motivo.es<MotivoFallo::SinRed>()) {
                yo->fallar(motivo);
                co_return;
            }
            ++fallosDeRed;
            espera = std::min(intervalo * (1 << std::min(fallosDeRed, 5)), maxima);
        } else {
            fallosDeRed = 0;
        }
        try {
            co_await dormidor->dormir(espera, cancelacion);
        } catch (...) {
            // Cut short by cancellation: the loop's test ends it.
        }
    }
}

void AppModel::terminado(const ActaLista& acta) {
    if (!esEnCurso(acta.id)) return;
    Reunion reunion = *enCurso_;
    reunion.pasarSiSePuede(FaseReunion::Lista{});
    if (!acta.titulo.isEmpty()) reunion.titulo = acta.titulo;
    actas_.insert_or_assign(acta.id, acta);
    Q_EMIT actasChanged();
    // A meeting already listed (taken up again after a launch) is replaced, never listed twice.
    QList<Reunion> lista = reuniones_;
    lista.removeIf([&](const Reunion& r) { return r.id() == acta.id; });
    lista.prepend(reunion);
    setReuniones(std::move(lista));
    setEnCurso(std::nullopt);
    entregar(acta);
    if (const auto& audio = dependencias_.audio) {
        try {
            audio->marcarLista(acta.id);
        } catch (...) {
        }
        if (const QList<Trozo> borrar = reunion.trozosABorrar(AccionFinal::guardar); !borrar.isEmpty()) {
            try {
                audio->borrar(borrar);
            } catch (...) {
            }
        }
    }
    notificar(AvisoSistema::actaLista(acta.id, reunion.titulo));
    archivarEnCerebro(acta.id);
    lanzar(QStringLiteral("abrir el acta que llega"), abrirAlLlegar(acta.id));
}

QCoro::Task<void> AppModel::abrirAlLlegar(QUuid id) {
    // Not over a new recording: the notification and the list open the notes later.
    if (abrirAlTerminar()) co_await abrirActa(id);
}

void AppModel::entregar(const ActaLista& acta) {
    if (dependencias_.destinos.isEmpty()) return;
    lanzar(QStringLiteral("entregar el acta"), entregarA(dependencias_.destinos, acta));
}

QCoro::Task<void> AppModel::entregarA(QList<std::shared_ptr<DestinoActa>> destinos, ActaLista acta) {
    QPointer<AppModel> yo(this);
    // One delivery at a time: a destination's own bookkeeping (the Markdown file table) is a
    // read-modify-write that two overlapping deliveries would spoil.
    const auto turno = co_await turnos_.esperar(QStringLiteral("entregas"));
    bool algunoFallo = false;
    for (const auto& destino : destinos) {
        try {
            co_await destino->entregar(acta);
        } catch (...) {
            algunoFallo = true;
        }
    }
    if (algunoFallo && yo) {
        yo->setAviso(loc("No he podido guardar el acta en tu carpeta de Markdown. Mira que siga existiendo."));
    }
}

QCoro::Task<bool> AppModel::leerActa(QUuid id) {
    QPointer<AppModel> yo(this);
    const auto nube = dependencias_.nube;
    std::optional<ActaLista> acta;
    try {
        acta = co_await nube->acta(id);
    } catch (...) {
    }
    if (!yo || !acta) co_return false;
    // With the changes an earlier run left for the server, so the view shows them.
    actas_.insert_or_assign(id, conCambiosSinEnviar(id, *acta));
    Q_EMIT actasChanged();
    co_return true;
}

QCoro::Task<void> AppModel::abrirActa(QUuid id) {
    QPointer<AppModel> yo(this);
    if (!actas_.contains(id)) {
        const bool leida = co_await leerActa(id);
        if (!yo) co_return;
        if (!leida) {
            // The failure reasons of a meeting under way send the user to its Retry button,
            // which a past meeting does not show: this one says what to do here.
            setAviso(loc("No se ha podido abrir el acta. Mira la conexión y vuelve a abrirla."));
            co_return;
        }
    }
    const auto it = actas_.find(id);
    if (it == actas_.end()) co_return;
    setActaDelante(id);
    if (!ventanaActa_) ventanaActa_ = new VentanaActa(*this, this);
    OptReunion reunion;
    for (const Reunion& r : reuniones_) {
        if (r.id() == id) {
            reunion = r;
            break;
        }
    }
    ventanaActa_->enseñar(it->second, reunion);
}

}  // namespace corro
