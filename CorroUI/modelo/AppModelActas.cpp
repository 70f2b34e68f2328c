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

// Pauses between reads of the notes while an answer is checked.
constexpr std::chrono::milliseconds primeraPausa{1000};
constexpr std::chrono::milliseconds pausaMaxima{30'000};
// The longest pause between tries while kept changes wait for the server to answer again: they
// go out soon after it does, at the price of one small read every few seconds meanwhile.
constexpr std::chrono::milliseconds pausaSinConexion{5000};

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

bool AppModel::sinConexion(std::exception_ptr fallo) const {
    if (!fallo) return false;
    try {
        std::rethrow_exception(fallo);
    } catch (const ErrorNube& error) {
        // The server failing in itself passes as a lost connection does; a refusal that needs the
        // user (signed out, a meeting it does not have), or an answer it gave that cannot be
        // used, does not.
        if (const auto* servidor = error.como<ErrorNube::Servidor>()) return servidor->codigo != QLatin1String("respuesta");
    } catch (...) {
    }
    return motivoDeError(fallo).es<MotivoFallo::SinRed>();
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
    sinEnviar_->apuntar(id, std::move(edicion));
    co_await seguirEnviando(id, false);
}

QCoro::Task<AppModel::Respondida> AppModel::responder(qint64 pregunta, QUuid id, QString respuesta,
                                                      std::function<void()> alComprobar) {
    if (!dependencias_.extras.responder) co_return Respondida::rechazada;
    const auto it = actas_.find(id);
    if (it == actas_.end() || pregunta < 0 || pregunta >= it->second.preguntas.size()) co_return Respondida::rechazada;
    // The question by its text and its place among those with that text: by the time this answer
    // goes out, earlier ones may have taken other questions out of the list. Those still kept
    // are in the notes shown, and will be gone from the server's when this one goes out.
    const QStringList& abiertas = it->second.preguntas;
    const QString cual = abiertas.at(pregunta);
    const qint64 aqui = abiertas.mid(0, pregunta).count(cual);
    qint64 antes = 0;
    qint64 delante = 0;
    for (const CambiosSinEnviar::Cambio& cambio : sinEnviar_->de(id)) {
        const auto* otra = std::get_if<CambiosSinEnviar::Respuesta>(&cambio.que);
        if (!otra || otra->pregunta != cual) continue;
        ++antes;
        if (otra->vez < aqui) ++delante;
    }
    const CambiosSinEnviar::Respuesta guardada{cual, abiertas.count(cual) - antes, std::move(respuesta), aqui - delante};
    const qint64 numero = sinEnviar_->apuntar(id, guardada);

    QPointer<AppModel> yo(this);
    std::optional<Respondida> suerte;
    {
        // Held until the answer is known to be in the notes or not: every save of these notes waits.
        const auto turno = co_await turnos_.esperar(claveActa(id));
        if (!yo) co_return Respondida::guardada;
        // A try of the kept changes carried it meanwhile: the notes shown hold its outcome.
        if (!sinEnviar_->contiene(id, numero)) co_return Respondida::tomada;
        const EnvioRespuesta envio = co_await enviarRespuesta(id, guardada, std::move(alComprobar));
        // Gone while its fate was unknown: the answer stays on disk for the next launch.
        if (!yo) co_return envio.suerte;
        suerte = envio.suerte;
        if (envio.suerte != Respondida::guardada) sinEnviar_->quitar(id, numero);
        if (envio.notas) {
            // Changes made while the answer was on its way are made again on the refined notes;
            // their own saves, waiting for this turn, send them.
            actas_.insert_or_assign(id, conCambiosSinEnviar(id, *envio.notas));
            Q_EMIT actasChanged();
            co_await entregarYa(*envio.notas);
            if (!yo) co_return envio.suerte;
        }
        if (envio.suerte != Respondida::guardada) sinEnviar_->entregada(id);
    }
    if (*suerte == Respondida::guardada) lanzar(QStringLiteral("enviar los cambios guardados"), seguirEnviando(id, true));
    co_return *suerte;
}

QCoro::Task<AppModel::EnvioRespuesta> AppModel::enviarRespuesta(QUuid id, CambiosSinEnviar::Respuesta respuesta,
                                                                std::function<void()> alComprobar) {
    QPointer<AppModel> yo(this);
    const auto responderEnNube = dependencias_.extras.responder;
    const auto nube = dependencias_.nube;
    EnvioRespuesta envio;
    RespuestaSinComprobar::Comprobar comprobar;
    std::exception_ptr fallo;
    try {
        envio.notas = co_await responderEnNube(id, respuesta.pregunta, respuesta.texto, respuesta.vez, respuesta.veces);
        envio.suerte = Respondida::tomada;
    } catch (const RespuestaSinComprobar& incierta) {
        comprobar = incierta.comprobar();
    } catch (const ErrorNube& error) {
        if (error.es<ErrorNube::Estado>()) envio.suerte = Respondida::yaRespondida;
        fallo = std::current_exception();
    } catch (...) {
        fallo = std::current_exception();
    }
    if (!yo) co_return envio;
    if (fallo && sinConexion(fallo)) envio.suerte = Respondida::guardada;
    if (envio.suerte == Respondida::yaRespondida) {
        // Its question is gone from the server's notes: they are read again, so that the user
        // sees the questions still open.
        try {
            envio.notas = co_await nube->acta(id);
        } catch (...) {
        }
        co_return envio;
    }
    if (!comprobar) co_return envio;
    if (alComprobar) alComprobar();
    // A read under way when the model goes is cut short, not left to the server parts alone.
    const Cancelacion alIrse;
    const QObject vigia;
    connect(this, &QObject::destroyed, &vigia, [alIrse] { alIrse.cancelar(); });
    std::function<QCoro::Task<std::optional<ActaLista>>()> leer = [comprobar, alIrse] { return comprobar(alIrse); };
    envio.notas = co_await leerHastaSaber(yo, dormidor_, std::move(leer));
    // Not there, or still unknown when no read could say: kept, and the next try, which reads
    // the open questions first, sends it only when it did not arrive.
    envio.suerte = envio.notas ? Respondida::tomada : Respondida::guardada;
    co_return envio;
}

QCoro::Task<std::optional<ActaLista>> AppModel::leerHastaSaber(QPointer<AppModel> yo, std::shared_ptr<Dormidor> dormidor,
                                                               std::function<QCoro::Task<std::optional<ActaLista>>()> leer) {
    std::chrono::milliseconds pausa = primeraPausa;
    for (;;) {
        std::exception_ptr fallo;
        try {
            co_return co_await leer();
        } catch (...) {
            fallo = std::current_exception();
        }
        // Only a server out of reach (or failing) is waited for; a refused read (signed out)
        // would hold the meeting's turn for as long as the user stays away.
        if (!yo || !yo->sinConexion(fallo)) co_return std::nullopt;
        co_await dormidor->dormir(pausa, Cancelacion{});
        if (!yo) co_return std::nullopt;
        pausa = std::min(pausa * 2, pausaMaxima);
    }
}

QCoro::Task<void> AppModel::entregarYa(ActaLista acta) {
    if (!dependencias_.destinos.isEmpty()) co_await entregarA(dependencias_.destinos, std::move(acta));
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
    for (const QUuid& id : sinEnviar_->reuniones()) lanzar(QStringLiteral("enviar los cambios guardados"), seguirEnviando(id, false));
}

QCoro::Task<void> AppModel::seguirEnviando(QUuid id, bool pausaPrimero) {
    // One loop per meeting: a later change waits on disk, and the loop's next try takes it.
    if (!reenviando_.insert(id).second) co_return;
    QPointer<AppModel> yo(this);
    const std::shared_ptr<Dormidor> dormidor = dormidor_;
    std::chrono::milliseconds pausa = primeraPausa;
    for (bool pausar = pausaPrimero;;) {
        if (pausar) {
            co_await dormidor->dormir(pausa, Cancelacion{});
            if (!yo) co_return;
            pausa = std::min(pausa * 2, pausaSinConexion);
        }
        const Envio envio = co_await enviarGuardados(id);
        if (!yo) co_return;
        // A change made while this try was on its way waits on disk: one more try, at once, sends it.
        if (envio == Envio::parado || (envio == Envio::hecho && sinEnviar_->de(id).isEmpty())) break;
        pausar = envio == Envio::sinConexion;
    }
    reenviando_.erase(id);
}

void AppModel::avisar(Envio envio) {
    const QString sinRed = loc("Sin conexión. Envío tus cambios del acta en cuanto vuelva.");
    if (envio == Envio::sinConexion) {
        setAviso(sinRed);
    } else if (envio == Envio::parado) {
        setAviso(loc("No se ha guardado el cambio. Prueba otra vez."));
    } else if (aviso() == sinRed) {
        // The server answers again and has everything: the banner about it is over.
        setAviso({});
    }
}

QCoro::Task<AppModel::Envio> AppModel::enviarGuardados(QUuid id) {
    QPointer<AppModel> yo(this);
    const auto turno = co_await turnos_.esperar(claveActa(id));
    if (!yo) co_return Envio::parado;
    // An earlier try carried them, or the meeting was deleted meanwhile.
    if (sinEnviar_->reuniones().indexOf(id) < 0) co_return Envio::hecho;
    const auto nube = dependencias_.nube;
    // Made again on the notes as the server has them, never on an older copy of this run: what
    // another writer changed since, and the user did not touch, stays.
    std::optional<ActaLista> notas;
    std::exception_ptr fallo;
    try {
        notas = co_await nube->acta(id);
    } catch (...) {
        fallo = std::current_exception();
    }
    if (!yo) co_return Envio::parado;
    if (!notas) {
        // A meeting the server no longer has (or has no notes of), or a read it refused (signed
        // out), leaves the changes on disk for the next save or launch.
        const Envio envio = sinConexion(fallo) ? Envio::sinConexion : Envio::parado;
        avisar(envio);
        co_return envio;
    }

    // Answers first: the edits made after one were made on the notes it refined.
    for (const CambiosSinEnviar::Cambio& cambio : sinEnviar_->de(id)) {
        const auto* respuesta = std::get_if<CambiosSinEnviar::Respuesta>(&cambio.que);
        if (!respuesta) continue;
        // Open fewer times than when it was answered: it arrived (or another computer answered it).
        if (notas->preguntas.count(respuesta->pregunta) >= respuesta->veces) {
            const EnvioRespuesta envio = co_await enviarRespuesta(id, *respuesta, {});
            if (!yo) co_return Envio::parado;
            if (envio.suerte == Respondida::guardada) {
                // Not taken yet: it waits, and the edits after it with it.
                actas_.insert_or_assign(id, conCambiosSinEnviar(id, *notas));
                Q_EMIT actasChanged();
                co_return Envio::sinConexion;
            }
            if (envio.suerte == Respondida::rechazada) {
                setAviso(locf("El servidor no ha aceptado tu respuesta a «%@». Escríbela otra vez si aún hace falta.",
                              {respuesta->pregunta}));
            }
            if (envio.notas) notas = envio.notas;
        }
        sinEnviar_->quitar(id, cambio.numero);
    }

    const QList<CambiosSinEnviar::Cambio> quedan = sinEnviar_->de(id);
    Envio resultado = Envio::hecho;
    if (std::any_of(quedan.cbegin(), quedan.cend(), [](const auto& c) { return std::holds_alternative<EdicionActa>(c.que); })) {
        const qint64 hasta = quedan.constLast().numero;
        const ActaLista enviar = conCambiosSinEnviar(id, *notas);
        std::exception_ptr noGuardada;
        try {
            co_await nube->guardarActa(enviar);
        } catch (...) {
            noGuardada = std::current_exception();
        }
        if (!yo) co_return Envio::parado;
        if (noGuardada) {
            // Kept on disk; shown as the user left them, over the notes just read.
            actas_.insert_or_assign(id, conCambiosSinEnviar(id, *notas));
            Q_EMIT actasChanged();
            resultado = sinConexion(noGuardada) ? Envio::sinConexion : Envio::parado;
        } else {
            sinEnviar_->quitarEdicionesHasta(id, hasta);
            notas = enviar;
        }
    }
    avisar(resultado);
    if (resultado != Envio::hecho && !sinEnviar_->porEntregar(id)) co_return resultado;
    // Changes made while this try was on its way stay shown; the next try sends them.
    actas_.insert_or_assign(id, conCambiosSinEnviar(id, *notas));
    Q_EMIT actasChanged();
    co_await entregarYa(*notas);
    if (!yo) co_return Envio::parado;
    sinEnviar_->entregada(id);
    co_return resultado;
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
