// Closing a meeting on the server, repairing what it reports missing, and reading its progress.
#include "CorroCloud/NubeTertulio.h"

#include "CorroCloud/SinRespuesta.h"
#include "CorroCore/json/Primitivas.h"

#include <QFileInfo>

#include <cmath>
#include <limits>

namespace corro {

namespace {

bool esConflicto(const RespuestaError& respuesta, const char* codigo) {
    return respuesta.status == 409 && respuesta.codigo == QLatin1String(codigo);
}

}  // namespace

QList<std::pair<Pista, qint64>> NubeTertulio::faltan(const RespuestaError& respuesta) {
    QList<std::pair<Pista, qint64>> resultado;
    const auto lista = respuesta.cuerpo.value(QStringLiteral("faltan")).lista();
    if (!lista) return resultado;
    for (const JSONValor& elemento : *lista) {
        const auto objeto = elemento.objeto();
        if (!objeto) continue;
        const auto nombre = objeto->value(QStringLiteral("pista")).texto();
        const auto pista = nombre ? desdeTexto<Pista>(*nombre) : std::nullopt;
        const auto indice = objeto->value(QStringLiteral("indice")).numero();
        // An index no chunk can have (beyond 64 bits) names nothing to send.
        if (!pista || !indice || !(std::abs(*indice) < 9.2e18)) continue;
        resultado.append({*pista, qint64(std::trunc(*indice))});
    }
    return resultado;
}

QCoro::Task<void> NubeTertulio::cerrarReunion(QUuid reunion, double segundos) {
    for (int intento = 1;; ++intento) {
        const DiarioSubidas::Entrada entrada = diario_.leer(reunion);
        const auto capturas = std::count_if(entrada.capturas.begin(), entrada.capturas.end(),
                                            [](const DiarioSubidas::Captura& c) { return c.subida; });
        QJsonObject trozos;
        const QMap<QString, qint64> cuentas = diario_.cuentas(reunion);
        for (auto it = cuentas.cbegin(); it != cuentas.cend(); ++it) trozos.insert(it.key(), it.value());
        const QJsonObject parametros{{QStringLiteral("reunionId"), json::textoUuid(reunion)},
                                     {QStringLiteral("segundos"), std::round(segundos * 10) / 10},
                                     {QStringLiteral("trozos"), trozos},
                                     {QStringLiteral("capturas"), qint64(capturas)}};

        const QJsonObject soloReunion{{QStringLiteral("reunionId"), json::textoUuid(reunion)}};
        std::optional<RespuestaError> incompleta;
        try {
            std::optional<RespuestaEstado> cierre;
            std::optional<RespuestaError> conflicto;
            try {
                cierre = co_await cliente_.llamar<RespuestaEstado>(QStringLiteral("reunion_cerrar"), parametros, true);
            } catch (const RespuestaError& respuesta) {
                if (!esConflicto(respuesta, "estado")) throw;
                conflicto = respuesta;
            }
            if (conflicto) {
                // Closed before (a close whose answer was lost, or a retry of a meeting whose
                // notes did not arrive): the meeting's state says whether it is closed.
                cierre = co_await yaCerrada(soloReunion);
                if (!cierre) throw *conflicto;
            }
            diario_.cambiar(reunion, [](DiarioSubidas::Entrada& e) { e.cerrada = true; });
            if (cierre->estado != QLatin1String("fallida")) co_return;
            try {
                co_await pedirReintento(soloReunion);
                co_return;
            } catch (const RespuestaError& respuesta) {
                // Already being processed again: the close did what it had to.
                if (esConflicto(respuesta, "estado")) co_return;
                if (!esConflicto(respuesta, "faltan")) throw ClienteAPI::traducir(respuesta, QDateTime::currentDateTimeUtc());
                incompleta = respuesta;
            }
        } catch (const RespuestaError& respuesta) {
            if (!esConflicto(respuesta, "faltan")) throw ClienteAPI::traducir(respuesta, QDateTime::currentDateTimeUtc());
            incompleta = respuesta;
        }

        if (intento == intentosCierre) throw ErrorNube(ErrorNube::Rechazado{QStringLiteral("faltan")});
        for (const auto& [pista, indice] : faltan(*incompleta)) {
            const std::optional<Trozo> trozo = diario_.trozo(reunion, pista, indice);
            if (!trozo || !trozo->archivo.isLocalFile() || !QFileInfo::exists(trozo->archivo.toLocalFile())) {
                throw ErrorNube(ErrorNube::FaltaAudio{});
            }
            co_await subir(*trozo);
        }
    }
}

QCoro::Task<std::optional<RespuestaEstado>> NubeTertulio::yaCerrada(QJsonObject soloReunion) {
    std::optional<RespuestaEstado> estado;
    try {
        estado = co_await cliente_.llamar<RespuestaEstado>(QStringLiteral("reunion_estado"), soloReunion, true);
    } catch (...) {
        co_return std::nullopt;
    }
    static const QStringList trasElCierre{QStringLiteral("procesando"), QStringLiteral("lista"), QStringLiteral("fallida")};
    if (!trasElCierre.contains(estado->estado)) co_return std::nullopt;
    co_return estado;
}

QCoro::Task<void> NubeTertulio::pedirReintento(QJsonObject soloReunion) {
    for (int intento = 1;; ++intento) {
        try {
            co_await cliente_.llamar<RespuestaEstado>(QStringLiteral("reunion_reintentar"), soloReunion, true);
            co_return;
        } catch (const SinRespuesta&) {
            if (intento >= cliente_.reintentos().intentos) throw;
        }
        // Sent twice, the meeting would be processed twice. A request that arrived has taken the
        // meeting out of its failure.
        const RespuestaEstado estado = co_await ClienteAPI::traducido(
            cliente_.llamar<RespuestaEstado>(QStringLiteral("reunion_estado"), soloReunion, true));
        if (estado.estado != QLatin1String("fallida") && !estado.fallo) co_return;
    }
}

QCoro::Task<ProgresoProcesado> NubeTertulio::progreso(QUuid reunion, Cancelacion cancelacion) {
    const QJsonObject parametros{{QStringLiteral("reunionId"), json::textoUuid(reunion)}};
    const RespuestaEstado estado =
        co_await llamar<RespuestaEstado>(QStringLiteral("reunion_estado"), parametros, std::move(cancelacion));
    if (estado.estado == QLatin1String("lista")) diario_.olvidar(reunion);
    co_return estado.progreso();
}

}  // namespace corro
