#include "CorroUI/modelo/CambiosSinEnviar.h"

#include "CorroCore/json/ErrorJson.h"
#include "CorroCore/json/Primitivas.h"
#include "Plataforma/Carpetas/CarpetasXdg.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

#include <algorithm>

namespace corro {

namespace {

const QString claveCambios = QStringLiteral("cambios");
const QString claveNumero = QStringLiteral("numero");
const QString claveEdicion = QStringLiteral("edicion");
const QString claveRespuesta = QStringLiteral("respuesta");

QJsonObject aJson(const CambiosSinEnviar::Cambio& cambio) {
    QJsonObject objeto{{claveNumero, cambio.numero}};
    if (const auto* edicion = std::get_if<EdicionActa>(&cambio.que)) {
        objeto.insert(claveEdicion, edicion->json());
    } else {
        const auto& respuesta = std::get<CambiosSinEnviar::Respuesta>(cambio.que);
        objeto.insert(claveRespuesta, QJsonObject{{QStringLiteral("pregunta"), respuesta.pregunta},
                                                  {QStringLiteral("veces"), respuesta.veces},
                                                  {QStringLiteral("texto"), respuesta.texto}});
    }
    return objeto;
}

CambiosSinEnviar::Cambio cambioDe(const QJsonValue& valor) {
    const QJsonObject objeto = json::objeto(valor);
    CambiosSinEnviar::Cambio cambio{json::entero(json::requerido(objeto, claveNumero)), EdicionActa{}};
    if (objeto.contains(claveEdicion)) {
        cambio.que = EdicionActa::deJson(json::objeto(objeto.value(claveEdicion)));
    } else {
        const QJsonObject respuesta = json::objeto(json::requerido(objeto, claveRespuesta));
        cambio.que = CambiosSinEnviar::Respuesta{json::texto(json::requerido(respuesta, QStringLiteral("pregunta"))),
                                                 json::entero(json::requerido(respuesta, QStringLiteral("veces"))),
                                                 json::texto(json::requerido(respuesta, QStringLiteral("texto")))};
    }
    return cambio;
}

QList<CambiosSinEnviar::Cambio> leer(const QString& ruta) {
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly)) throw ErrorJson(archivo.errorString());
    QJsonParseError error;
    const QJsonDocument documento = QJsonDocument::fromJson(archivo.readAll(), &error);
    if (error.error != QJsonParseError::NoError) throw ErrorJson(error.errorString());
    QList<CambiosSinEnviar::Cambio> cambios;
    for (const QJsonValue& valor : json::lista(json::requerido(documento.object(), claveCambios))) {
        cambios.append(cambioDe(valor));
    }
    return cambios;
}

}  // namespace

CambiosSinEnviar::CambiosSinEnviar(QString carpeta) : carpeta_(std::move(carpeta)) {
    const QDir dir(carpeta_);
    for (const QFileInfo& fichero : dir.entryInfoList({QStringLiteral("*.json")}, QDir::Files)) {
        const QUuid reunion = QUuid::fromString(fichero.completeBaseName());
        if (reunion.isNull()) continue;
        try {
            QList<Cambio> cambios = leer(fichero.filePath());
            for (const Cambio& c : cambios) ultimo_ = std::max(ultimo_, c.numero);
            if (!cambios.isEmpty()) cambios_.emplace(reunion, std::move(cambios));
            enDisco_[reunion] = true;
        } catch (const ErrorJson&) {
            // Kept for whoever can make sense of it; read as empty, it would be saved over.
            const QString aparte = fichero.filePath() + QStringLiteral(".ilegible-") +
                                   QString::number(QDateTime::currentSecsSinceEpoch());
            QFile::rename(fichero.filePath(), aparte);
            ilegibles_ << aparte;
        }
    }
}

QString CambiosSinEnviar::ruta(QUuid reunion) const {
    return carpeta_ + u'/' + json::textoUuid(reunion) + QStringLiteral(".json");
}

void CambiosSinEnviar::escribir(QUuid reunion) {
    const auto it = cambios_.find(reunion);
    if (it == cambios_.end() || it->second.isEmpty()) {
        cambios_.erase(reunion);
        const bool quitado = !QFileInfo::exists(ruta(reunion)) || QFile::remove(ruta(reunion));
        // A file that stays would send the changes again at the next launch; the saved notes
        // then hold them already, and the merge makes them again as they are.
        enDisco_[reunion] = quitado;
        return;
    }
    QJsonArray lista;
    for (const Cambio& c : it->second) lista.append(aJson(c));
    const QByteArray datos = QJsonDocument(QJsonObject{{claveCambios, lista}}).toJson(QJsonDocument::Compact);
    QSaveFile archivo(ruta(reunion));
    enDisco_[reunion] = plataforma::CarpetasXdg::crearPrivada(carpeta_) && archivo.open(QIODevice::WriteOnly) &&
                        archivo.write(datos) == datos.size() && archivo.commit();
}

qint64 CambiosSinEnviar::apuntar(QUuid reunion, std::variant<EdicionActa, Respuesta> que) {
    const qint64 numero = ++ultimo_;
    cambios_[reunion].append({numero, std::move(que)});
    escribir(reunion);
    return numero;
}

void CambiosSinEnviar::quitar(QUuid reunion, qint64 numero) {
    const auto it = cambios_.find(reunion);
    if (it == cambios_.end() || it->second.removeIf([numero](const Cambio& c) { return c.numero == numero; }) == 0) return;
    escribir(reunion);
}

void CambiosSinEnviar::quitarEdicionesHasta(QUuid reunion, qint64 numero) {
    const auto it = cambios_.find(reunion);
    const auto enviada = [numero](const Cambio& c) { return c.numero <= numero && std::holds_alternative<EdicionActa>(c.que); };
    if (it == cambios_.end() || it->second.removeIf(enviada) == 0) return;
    escribir(reunion);
}

void CambiosSinEnviar::olvidar(QUuid reunion) {
    if (cambios_.erase(reunion) > 0) escribir(reunion);
}

bool CambiosSinEnviar::contiene(QUuid reunion, qint64 numero) const {
    const auto it = cambios_.find(reunion);
    return it != cambios_.end() &&
           std::any_of(it->second.cbegin(), it->second.cend(), [numero](const Cambio& c) { return c.numero == numero; });
}

QList<CambiosSinEnviar::Cambio> CambiosSinEnviar::de(QUuid reunion) const {
    const auto it = cambios_.find(reunion);
    return it == cambios_.end() ? QList<Cambio>{} : it->second;
}

QList<QUuid> CambiosSinEnviar::reuniones() const {
    QList<QUuid> lista;
    for (const auto& [reunion, cambios] : cambios_) lista << reunion;
    return lista;
}

QList<QUuid> CambiosSinEnviar::soloEnMemoria() const {
    QList<QUuid> lista;
    for (const auto& [reunion, escrito] : enDisco_) {
        if (!escrito && cambios_.contains(reunion)) lista << reunion;
    }
    return lista;
}

}  // namespace corro
