// The track watch of a recording, its health notices and the end-of-meeting question.
#include "CorroUI/modelo/AppModel.h"

#include "CorroCore/TextoEnum.h"
#include "CorroUI/modelo/EstadoVigiaPistas.h"
#include "CorroUI/textos/Textos.h"

#include <algorithm>
#include <utility>

namespace corro {

namespace {

bool pasaron(const std::optional<QDateTime>& desde, const QDateTime& ahora, double segundos) {
    return !desde || segundosEntre(*desde, ahora) >= segundos;
}

}  // namespace

void AppModel::vigilarPistas(QUuid id) {
    setPistaMuda(std::nullopt);
    setOtrosCallados(false);
    setPreguntaFin(std::nullopt);
    const qint64 generacion = ++generacionPistas_;
    tareaPistas_.iniciar([this, id, generacion](Cancelacion cancelacion) {
        return bucleVigiaPistas(id, generacion, cancelacion);
    });
}

QCoro::Task<void> AppModel::bucleVigiaPistas(QUuid id, qint64 generacion, Cancelacion cancelacion) {
    QPointer<AppModel> yo(this);
    const auto dormidor = dormidor_;
    EstadoVigiaPistas estado(id, reloj_->ahora(), plazosFin, intervaloLlamada, esperaPistaMuda, esperaOtrosCallados);
    while (!cancelacion.cancelada() && yo && yo->esEnCurso(id) &&
           yo->enCurso_->fase().tipo() == FaseReunion::Tipo::grabando) {
        yo->pasadaPistas(estado, yo->reloj_->ahora());
        try {
            co_await dormidor->dormir(std::chrono::milliseconds(250), cancelacion);
        } catch (...) {
            // Cut short by cancellation: the loop's test ends it.
        }
    }
    // A watch that was replaced leaves the state to its successor.
    if (yo && yo->generacionPistas_ == generacion) yo->limpiarVigiaPistas();
}

void AppModel::limpiarVigiaPistas() {
    setPistaMuda(std::nullopt);
    setOtrosCallados(false);
    setLlamadaFaceTime(false);
    setPreguntaFin(std::nullopt);
}

void AppModel::pasadaPistas(EstadoVigiaPistas& e, const QDateTime& ahora) {
    const auto& grabadora = dependencias_.grabadora;
    if (dependencias_.llamada && !e.consultaLlamada && pasaron(e.ultimaLlamada, ahora, e.intervaloLlamada)) {
        e.consultaLlamada = dependencias_.llamada();
        e.ultimaLlamada = ahora;
    }
    // The answer counts from the first pass that finds it.
    if (e.consultaLlamada && e.consultaLlamada->isFinished()) {
        const QFuture<std::optional<bool>> consulta = *std::exchange(e.consultaLlamada, std::nullopt);
        e.llamada = consulta.resultCount() > 0 ? consulta.result() : std::nullopt;
    }
    revisarFin(e.fin, e.reunion, e.llamada, ahora);

    for (const AvisoSistema& aviso : e.avisos.revisar(grabadora->pistasCaidas(), grabadora->cambiosDeMicro(), ahora)) {
        notificar(aviso);
    }

    const NivelesPistas niveles = grabadora->niveles();
    notificar(e.callados.revisar(niveles, ahora));
    const bool callados = e.callados.callados();
    if (callados != otrosCallados_) {
        setOtrosCallados(callados);
        if (callados) {
            grabadora->otrosCallados();
            e.ultimoReinicio = ahora;
        }
    }
    // While they stay silent, the system-audio capture is restarted every 120 s.
    if (callados && pasaron(e.ultimoReinicio, ahora, 120)) {
        grabadora->otrosCallados();
        e.ultimoReinicio = ahora;
    }

    if (niveles.mic > EstadoVigiaPistas::umbral) e.oidas.insert(Pista::mic);
    if (niveles.sistema > EstadoVigiaPistas::umbral) {
        // A stalled pass counts for at most one second.
        e.segundosSistema += std::clamp(segundosEntre(e.ultimaMuestraSistema, ahora), 0.0, 1.0);
    }
    e.ultimaMuestraSistema = ahora;
    if (e.segundosSistema >= 2.0) e.oidas.insert(Pista::sistema);

    if (dependencias_.faceTime && pasaron(e.ultimoFaceTime, ahora, e.intervaloLlamada)) {
        e.ultimoFaceTime = ahora;
        setLlamadaFaceTime(dependencias_.faceTime());
    }

    OptPista muda;
    if (e.inicio.msecsTo(ahora) >= e.esperaPistaMuda.count()) {
        for (Pista pista : todos<Pista>()) {
            if (!e.oidas.contains(pista)) {
                muda = pista;
                break;
            }
        }
    }
    setPistaMuda(muda);
}

void AppModel::revisarFin(VigiaFinReunion& fin, QUuid reunion, std::optional<bool> llamada, const QDateTime& en) {
    const NivelesPistas niveles = dependencias_.grabadora->niveles();
    if (VigiaFinReunion::haySonido(niveles)) setPreguntaFin(std::nullopt);
    const auto accion = fin.revisar(niveles, llamada, en);
    if (!accion) return;
    setPreguntaFin(accion->preguntar);
    ++vecesPreguntado_;
    const bool silencio = accion->preguntar == VigiaFinReunion::Motivo::silencio;
    notificar(AvisoSistema{
        QStringLiteral("fin-") + textoId(reunion) + u'-' + QString::number(vecesPreguntado_),
        loc("¿Has terminado la reunión?"),
        silencio ? loc("Sigo grabando, pero hace un rato que no se oye nada.")
                 : loc("Sigo grabando, pero la videollamada ya no usa el micro."),
        std::nullopt, true});
}

}  // namespace corro
