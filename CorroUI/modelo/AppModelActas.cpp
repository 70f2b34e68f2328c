// Saving edited notes, answering the server's questions, and deleting a meeting.
#include "CorroUI/modelo/AppModel.h"

#include "CorroCapture/almacen/Diagnostico.h"
#include "CorroCloud/ErrorNube.h"
#include "CorroCloud/RespuestaSinComprobar.h"
#include "CorroCore/asincronia/FinPaso.h"
#include "CorroCore/asincronia/Lanzador.h"
#include "CorroUI/notas/VentanaActa.h"
#include "CorroUI/textos/Textos.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <chrono>

namespace corro {

namespace {

QString claveActa(QUuid id) { return QStringLiteral("acta ") + id.toString(QUuid::WithoutBraces); }

// Pauses between reads of the notes while an answer is checked or kept changes wait to go out.
constexpr std::chrono::milliseconds primeraPausa{1000};
constexpr std::chrono::milliseconds pausaMaxima{30'000};

}  // namespace

QCoro::Task<void> AppModel::guardar(ActaLista desde, ActaLista acta) {
    const QUuid id = acta.id;
    desde.id = id;
    // Built apart: GCC 12 destroys a braced temporary of a co_await expression twice.
    EdicionActa edicion{std::move(desde), std::move(acta)};
    co_await guardarCon(id, std::move(edicion));
}

QCoro::Task<void> AppModel::cambiarActa(QUuid id, CambioActa cambio) {
    const auto it = actas_.find(id);
    if (it == actas_.end()) co_return;
    EdicionActa edicion{it->second, cambio(it->second)};
    edicion.hasta.id = id;
    co_await guardarCon(id, std::move(edicion));
}

ActaLista AppModel::conCambiosSinEnviar(QUuid id, ActaLista notas) const {
    for (const CambiosSinEnviar::Cambio& cambio : sinEnviar_->de(id)) {
        if (const auto* edicion = std::get_if<EdicionActa>(&cambio.que)) notas = edicion->sobre(std::move(notas));
    }
    notas.id = id;
    return notas;
}

QCoro::Task<void> AppModel::guardarCon(QUuid id, EdicionActa edicion) {
    // The views show the edit before the server answers; notes never fetched here start from the
    // copy the edit started from.
    ActaLista ahora = edicion.desde;
    if (const auto it = actas_.find(id); it != actas_.end()) ahora = it->second;
    ActaLista cambiada = edicion.sobre(std::move(ahora));
    cambiada.id = id;
    actas_.insert_or_assign(id, std::move(cambiada));
    Q_EMIT actasChanged();
    // On disk before anything goes out, so a quit or a crash before the server has it loses nothing.
    const qint64 numero = sinEnviar_->apuntar(id, std::move(edicion));

    QPointer<AppModel> yo(this);
    const auto turno = co_await turnos_.esperar(claveActa(id));
    if (!yo) co_return;
    // An earlier save carried it already, or the meeting was deleted meanwhile.
    if (!sinEnviar_->contiene(id, numero) || !actas_.contains(id)) co_return;
    const std::optional<ActaLista> sinLeer;
    co_await enviarEdiciones(id, sinLeer);
}

QCoro::Task<void> AppModel::enviarEdiciones(QUuid id, std::optional<ActaLista> leidas) {
    QPointer<AppModel> yo(this);
    // The notes as this run knows them hold every kept edit already, made on the latest notes
    // the server gave (an answer's included); notes just read get them made again.
    ActaLista enviar;
    if (leidas) {
        enviar = conCambiosSinEnviar(id, *leidas);
    } else if (const auto aqui = actas_.find(id); aqui != actas_.end()) {
        enviar = aqui->second;
    } else {
        co_return;
    }
    const qint64 hasta = sinEnviar_->ultimo();
    const auto nube = dependencias_.nube;
    const bool guardada = (co_await finDe(nube->guardarActa(enviar))).bien();
    if (!yo) co_return;
    if (!guardada) {
        // Kept on disk: the next save of these notes, or the next launch, sends it.
        setAviso(loc("No se ha guardado el cambio. Prueba otra vez."));
        co_return;
    }
    sinEnviar_->quitarEdicionesHasta(id, hasta);
    // Changes made while this save was on its way stay shown; their own saves send them.
    actas_.insert_or_assign(id, conCambiosSinEnviar(id, enviar));
    Q_EMIT actasChanged();
    entregar(enviar);
}

QCoro::Task<bool> AppModel::responder(qint64 pregunta, QUuid id, QString respuesta, std::function<void()> alComprobar) {
    if (!dependencias_.extras.responder) co_return false;
    // The question by its text: by the time this answer goes out, an earlier one may have taken
    // another question out of the list and moved this one up.
    const auto it = actas_.find(id);
    if (it == actas_.end() || pregunta < 0 || pregunta >= it->second.preguntas.size()) co_return false;
    const QString cual = it->second.preguntas.at(pregunta);
    const CambiosSinEnviar::Respuesta guardada{cual, it->second.preguntas.count(cual), std::move(respuesta)};
    const qint64 numero = sinEnviar_->apuntar(id, guardada);

    QPointer<AppModel> yo(this);
    // Held until the answer is known to be in the notes or not: every save of these notes waits.
    const auto turno = co_await turnos_.esperar(claveActa(id));
    if (!yo) co_return false;
    const std::optional<ActaLista> acta = co_await enviarRespuesta(id, guardada, std::move(alComprobar));
    // Gone while its fate was unknown: the answer stays on disk for the next launch.
    if (!yo) co_return false;
    // Taken, or known not to be: the user has it back to send again.
    sinEnviar_->quitar(id, numero);
    if (!acta) co_return false;
    // Changes made while the answer was on its way are made again on the refined notes; their
    // own saves, waiting for this turn, send them.
    const ActaLista refinada = conCambiosSinEnviar(id, *acta);
    actas_.insert_or_assign(id, refinada);
    Q_EMIT actasChanged();
    entregar(refinada);
    co_return true;
}

QCoro::Task<std::optional<ActaLista>> AppModel::enviarRespuesta(QUuid id, CambiosSinEnviar::Respuesta respuesta,
                                                                std::function<void()> alComprobar) {
    QPointer<AppModel> yo(this);
    const auto responderEnNube = dependencias_.extras.responder;
    std::optional<ActaLista> acta;
    RespuestaSinComprobar::Comprobar comprobar;
    try {
        acta = co_await responderEnNube(id, respuesta.pregunta, respuesta.texto);
    } catch (const RespuestaSinComprobar& incierta) {
        comprobar = incierta.comprobar();
    } catch (...) {
    }
    if (!yo || !comprobar) co_return acta;
    if (alComprobar) alComprobar();
    // Kept alive for as long as the check runs: the server parts that made it.
    const auto nube = dependencias_.nube;
    // A read under way when the model goes is cut short, not left to the server parts alone.
    const Cancelacion alIrse;
    const QObject vigia;
    connect(this, &QObject::destroyed, &vigia, [alIrse] { alIrse.cancelar(); });
    std::function<QCoro::Task<std::optional<ActaLista>>()> leer = [comprobar, alIrse] { return comprobar(alIrse); };
    co_return co_await leerHastaSaber(yo, dormidor_, std::move(leer));
}

QCoro::Task<std::optional<ActaLista>> AppModel::leerHastaSaber(QPointer<AppModel> yo, std::shared_ptr<Dormidor> dormidor,
                                                               std::function<QCoro::Task<std::optional<ActaLista>>()> leer) {
    std::chrono::milliseconds pausa = primeraPausa;
    for (;;) {
        try {
            co_return co_await leer();
        } catch (...) {
            // The read failed too: still unknown.
        }
        if (!yo) co_return std::nullopt;
        co_await dormidor->dormir(pausa, Cancelacion{});
        if (!yo) co_return std::nullopt;
        pausa = std::min(pausa * 2, pausaMaxima);
    }
}

void AppModel::enviarCambiosGuardados() {
    const QStringList& ilegibles = sinEnviar_->ilegibles();
    for (const QString& aparte : ilegibles) {
        Diagnostico::apuntar(QStringLiteral("cambios de un acta que no se pueden leer, apartados en ") + aparte,
                             Diagnostico::fichero(), QDateTime::currentDateTimeUtc());
    }
    // Changes made here that can no longer be sent: the user hears of them, and where they lie.
    if (!ilegibles.isEmpty()) {
        setAviso(locf("Hay cambios de un acta guardados en este ordenador que no se pueden leer. Están apartados en %@.",
                      {QDir::toNativeSeparators(QFileInfo(ilegibles.constFirst()).absolutePath())}));
    }
    for (const QUuid& id : sinEnviar_->reuniones()) lanzar(QStringLiteral("enviar los cambios guardados"), enviarGuardados(id));
}

QCoro::Task<void> AppModel::enviarGuardados(QUuid id) {
    QPointer<AppModel> yo(this);
    // Answers given in this run send themselves.
    const qint64 deAntes = sinEnviar_->ultimo();
    const auto turno = co_await turnos_.esperar(claveActa(id));
    if (!yo) co_return;
    const auto nube = dependencias_.nube;
    // Read again, pausing longer each time, until the server answers; a meeting it no longer has
    // (or has no notes of) leaves the changes on disk.
    std::function<QCoro::Task<std::optional<ActaLista>>()> leer = [nube, id]() -> QCoro::Task<std::optional<ActaLista>> {
        try {
            co_return co_await nube->acta(id);
        } catch (const ErrorNube& error) {
            if (!error.es<ErrorNube::NoExiste>() && !error.es<ErrorNube::NoLista>()) throw;
        }
        co_return std::nullopt;
    };
    std::optional<ActaLista> notas = co_await leerHastaSaber(yo, dormidor_, leer);
    if (!yo || !notas) co_return;
    // Answers first: the edits made after one were made on the notes it refined.
    const QList<CambiosSinEnviar::Cambio> guardados = sinEnviar_->de(id);
    for (const CambiosSinEnviar::Cambio& cambio : guardados) {
        const auto* respuesta = std::get_if<CambiosSinEnviar::Respuesta>(&cambio.que);
        if (!respuesta || cambio.numero > deAntes) continue;
        // Open fewer times than when it was answered: it arrived (or nothing is left to answer).
        if (notas->preguntas.count(respuesta->pregunta) >= respuesta->veces) {
            const std::function<void()> nadieMira;
            const std::optional<ActaLista> refinadas = co_await enviarRespuesta(id, *respuesta, nadieMira);
            if (!yo) co_return;
            // Not taken: it waits on disk for the next launch, and the edits after it with it.
            if (!refinadas) co_return;
            notas = refinadas;
        }
        sinEnviar_->quitar(id, cambio.numero);
    }
    const QList<CambiosSinEnviar::Cambio> quedan = sinEnviar_->de(id);
    if (std::any_of(quedan.cbegin(), quedan.cend(), [](const auto& c) { return std::holds_alternative<EdicionActa>(c.que); })) {
        co_await enviarEdiciones(id, notas);
        co_return;
    }
    actas_.insert_or_assign(id, *notas);
    Q_EMIT actasChanged();
    entregar(*notas);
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
    sinEnviar_->olvidar(id);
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
