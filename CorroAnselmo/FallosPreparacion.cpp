#include "CorroAnselmo/FallosPreparacion.h"

#include "CorroAnselmo/ErrorDestinoCerebro.h"
#include "CorroCore/json/FechaISO.h"
#include "CorroCore/json/ErrorJson.h"
#include "CorroCore/json/Primitivas.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace corro {

FallosPreparacion::FallosPreparacion(QString carpeta, QString reserva)
    : fichero_(std::move(carpeta), std::move(reserva), QStringLiteral("fallos.json")) {}

QString FallosPreparacion::ruta() const { return fichero_.ruta(); }

QList<FalloCerebro> FallosPreparacion::leer() const {
    QList<FalloCerebro> fallos;
    const std::optional<QByteArray> datos = fichero_.leer();
    if (!datos) return fallos;
    const QJsonObject todos = QJsonDocument::fromJson(*datos).object();
    for (auto it = todos.begin(); it != todos.end(); ++it) {
        const QUuid id = QUuid::fromString(it.key());
        const QJsonObject entrada = it.value().toObject();
        const std::optional<FalloCerebro::Causa> causa =
            desdeTexto<FalloCerebro::Causa>(entrada.value(QStringLiteral("causa")).toString());
        // An entry written otherwise is no explanation: left out.
        if (id.isNull() || !causa) continue;
        QDateTime fecha;
        try {
            fecha = json::leerFechaISO(entrada.value(QStringLiteral("fecha")));
        } catch (const ErrorJson&) {
        }
        fallos.append(FalloCerebro{id, *causa, entrada.value(QStringLiteral("detalle")).toString(), fecha});
    }
    std::stable_sort(fallos.begin(), fallos.end(),
                     [](const FalloCerebro& a, const FalloCerebro& b) { return a.fecha > b.fecha; });
    return fallos;
}

void FallosPreparacion::apuntar(const FalloCerebro& fallo) {
    QList<FalloCerebro> fallos = leer();
    fallos.removeIf([&](const FalloCerebro& f) { return f.reunion == fallo.reunion; });
    fallos.append(fallo);
    escribir(fallos);
}

void FallosPreparacion::quitar(QUuid id) {
    QList<FalloCerebro> fallos = leer();
    if (fallos.removeIf([&](const FalloCerebro& f) { return f.reunion == id; }) > 0) escribir(fallos);
}

void FallosPreparacion::escribir(const QList<FalloCerebro>& fallos) {
    QJsonObject todos;
    for (const FalloCerebro& f : fallos) {
        todos.insert(json::textoUuid(f.reunion),
                     QJsonObject{{QStringLiteral("causa"), texto(f.causa)},
                                 {QStringLiteral("detalle"), f.detalle},
                                 {QStringLiteral("fecha"), json::textoFechaISO(f.fecha)}});
    }
    fichero_.escribir(QJsonDocument(todos).toJson(QJsonDocument::Compact));
}

FalloCerebro FallosPreparacion::de(QUuid id, std::exception_ptr error, const QString& entidades, const QDateTime& fecha) {
    using Causa = FalloCerebro::Causa;
    using Tipo = ErrorDestinoCerebro::Tipo;
    FalloCerebro fallo{id, Causa::servidor, {}, fecha};
    try {
        std::rethrow_exception(error);
    } catch (const ErrorDestinoCerebro& e) {
        fallo.detalle = e.detalle();
        switch (e.tipo()) {
        case Tipo::sinGrabadora:
            fallo.causa = QFileInfo::exists(entidades) ? Causa::entidadesIlegibles : Causa::faltanEntidades;
            break;
        case Tipo::escritura: fallo.causa = Causa::escritura; break;
        case Tipo::sinTranscripcion: fallo.causa = Causa::sinTranscripcion; break;
        case Tipo::servidorSinMaterial: fallo.causa = Causa::sinMaterial; break;
        case Tipo::sinVoz:
        case Tipo::sinPreparar: fallo.detalle = QString::fromUtf8(e.what()); break;
        }
    } catch (const std::exception& e) {
        fallo.detalle = QString::fromUtf8(e.what());
    } catch (...) {
    }
    return fallo;
}

}  // namespace corro
