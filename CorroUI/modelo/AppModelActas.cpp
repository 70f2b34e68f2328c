// Saving edited notes, answering the server's questions, and deleting a meeting.
#include "CorroUI/modelo/AppModel.h"

#include "CorroCloud/RespuestaSinComprobar.h"
#include "CorroCore/asincronia/FinPaso.h"
#include "CorroUI/notas/VentanaActa.h"
#include "CorroUI/textos/Textos.h"

#include <algorithm>
#include <chrono>

namespace corro {

namespace {

QString claveActa(QUuid id) { return QStringLiteral("acta ") + id.toString(QUuid::WithoutBraces); }

// `ahora` with every part that `editada` changed from `antes`, the copy it was made from.
ActaLista conLoEditado(ActaLista ahora, const ActaLista& antes, const ActaLista& editada) {
    const auto tomar = [&](auto ActaLista::*parte) {
        if (editada.*parte != antes.*parte) ahora.*parte = editada.*parte;
    };
    tomar(&ActaLista::titulo);
    tomar(&ActaLista::fecha);
    tomar(&ActaLista::resumen);
    tomar(&ActaLista::decisiones);
    tomar(&ActaLista::acciones);
    tomar(&ActaLista::preguntas);
    tomar(&ActaLista::markdown);
    return ahora;
}

// Pauses between reads of the notes while an answer is checked.
constexpr std::chrono::milliseconds primeraPausa{1000};
constexpr std::chrono::milliseconds pausaMaxima{30'000};

}  // namespace

QCoro::Task<void> AppModel::guardar(ActaLista acta) {
    const QUuid id = acta.id;
    std::optional<ActaLista> antes;
    if (const auto it = actas_.find(id); it != actas_.end()) antes = it->second;
    CambioActa editada = [acta = std::move(acta), antes = std::move(antes)](ActaLista ahora) {
        return antes ? conLoEditado(std::move(ahora), *antes, acta) : acta;
    };
    co_await guardarCon(id, std::move(editada));
}

QCoro::Task<void> AppModel::cambiarActa(QUuid id, CambioActa cambio) {
    if (!actas_.contains(id)) co_return;
    co_await guardarCon(id, std::move(cambio));
}

QCoro::Task<void> AppModel::guardarCon(QUuid id, CambioActa cambio) {
    // The views show the edit before the server answers.
    // No conditional expression over a temporary here: GCC 12 destroys it twice in a coroutine.
    ActaLista previa;
    if (const auto it = actas_.find(id); it != actas_.end()) previa = it->second;
    ActaLista cambiada = cambio(std::move(previa));
    cambiada.id = id;
    actas_.insert_or_assign(id, std::move(cambiada));
    Q_EMIT actasChanged();
    const qint64 numero = ++cambiosHechos_;
    cambiosSinEnviar_[id].append({numero, std::move(cambio)});

    QPointer<AppModel> yo(this);
    const auto turno = co_await turnos_.esperar(claveActa(id));
    if (!yo) co_return;
    auto& sinEnviar = cambiosSinEnviar_[id];
    sinEnviar.removeIf([numero](const auto& par) { return par.first == numero; });
    if (sinEnviar.isEmpty()) cambiosSinEnviar_.erase(id);
    // Deleted meanwhile: nothing left to save.
    const auto it = actas_.find(id);
    if (it == actas_.end()) co_return;
    // The notes as they are now: this change, the changes made after it and any refinement
    // that arrived while this save waited.
    const ActaLista enviar = it->second;
    const auto nube = dependencias_.nube;
    const bool guardada = (co_await finDe(nube->guardarActa(enviar))).bien();
    if (!yo) co_return;
    if (guardada) {
        entregar(enviar);
    } else {
        setAviso(loc("No se ha guardado el cambio. Prueba otra vez."));
    }
}

QCoro::Task<bool> AppModel::responder(qint64 pregunta, QUuid id, QString respuesta, std::function<void()> alComprobar) {
    const auto responderEnNube = dependencias_.extras.responder;
    if (!responderEnNube) co_return false;
    QPointer<AppModel> yo(this);
    // Held until the answer is known to be in the notes or not: every save of these notes waits.
    const auto turno = co_await turnos_.esperar(claveActa(id));
    if (!yo) co_return false;
    std::optional<ActaLista> acta;
    RespuestaSinComprobar::Comprobar comprobar;
    try {
        acta = co_await responderEnNube(id, pregunta, std::move(respuesta));
    } catch (const RespuestaSinComprobar& incierta) {
        comprobar = incierta.comprobar();
    } catch (...) {
    }
    if (!yo) co_return false;
    if (comprobar) {
        if (alComprobar) alComprobar();
        // Kept alive for as long as the check runs: the server parts that made it.
        const auto nube = dependencias_.nube;
        acta = co_await comprobarRespuesta(yo, dormidor_, std::move(comprobar));
    }
    if (!acta || !yo) co_return false;
    // Changes made while the answer was on its way are kept over the refined notes; their own
    // saves, waiting for this turn, send them.
    ActaLista refinada = *acta;
    if (const auto pendientes = cambiosSinEnviar_.find(id); pendientes != cambiosSinEnviar_.end()) {
        for (const auto& [numero, cambio] : pendientes->second) refinada = cambio(refinada);
        refinada.id = id;
    }
    actas_.insert_or_assign(id, refinada);
    Q_EMIT actasChanged();
    entregar(refinada);
    co_return true;
}

QCoro::Task<std::optional<ActaLista>> AppModel::comprobarRespuesta(QPointer<AppModel> yo, std::shared_ptr<Dormidor> dormidor,
                                                                   RespuestaSinComprobar::Comprobar comprobar) {
    std::chrono::milliseconds pausa = primeraPausa;
    for (;;) {
        try {
            co_return co_await comprobar();
        } catch (...) {
            // The read failed too: still unknown.
        }
        if (!yo) co_return std::nullopt;
        co_await dormidor->dormir(pausa, Cancelacion{});
        if (!yo) co_return std::nullopt;
        pausa = std::min(pausa * 2, pausaMaxima);
    }
}

QCoro::Task<void> AppModel::importarAudio() {
    // The builder never wires an import function, and the import button shows only with one.
    co_return;
}

QCoro::Task<bool> AppModel::borrarReunion(QUuid id) {
    QPointer<AppModel> yo(this);
    const auto nube = dependencias_.nube;
    const bool borrada = (co_await finDe(nube->borrarReunion(id))).bien();
    if (!yo) co_return false;
    if (!borrada) {
        setAviso(loc("No se ha podido borrar la reunión. Mira la conexión y vuelve a probar."));
        co_return false;
    }

    // The folder is found by the meeting's id, so a meeting of an earlier run loses its audio
    // and screenshots too, although saved meetings carry no chunk list.
    QList<Trozo> trozos;
    const auto listada = std::find_if(reuniones_.cbegin(), reuniones_.cend(), [&](const Reunion& r) { return r.id() == id; });
    if (listada != reuniones_.cend()) trozos = listada->trozosABorrar(AccionFinal::descartar);
    const bool sinRastro = borrarDelDisco(id, trozos);

    QList<Reunion> lista = reuniones_;
    lista.removeIf([&](const Reunion& r) { return r.id() == id; });
    setReuniones(std::move(lista));
    accionesGuardadas_.erase(id);
    if (actas_.erase(id) > 0) Q_EMIT actasChanged();
    borradasCerebro_.insert(id);
    if (cerebro_.erase(id) > 0) Q_EMIT cerebroChanged();
    if (dependencias_.cerebro && dependencias_.cerebro->olvidar) {
        const auto olvidar = dependencias_.cerebro->olvidar;
        try {
            co_await olvidar(id);
        } catch (...) {
        }
        if (!yo) co_return false;
    }
    if (ventanaActa_) ventanaActa_->cerrar();
    if (!sinRastro) {
        setAviso(loc("La reunión se ha borrado, pero su audio o sus capturas siguen en este ordenador."));
        co_return false;
    }
    co_return true;
}

}  // namespace corro
