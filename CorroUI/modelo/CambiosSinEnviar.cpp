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
const QString claveVersion = QStringLiteral("version");
const QString clavePorEntregar = QStringLiteral("porEntregar");

QJsonObject aJson(const CambiosSinEnviar::Cambio& cambio) {
    QJsonObject objeto{{claveNumero, cambio.numero}};
    if (const auto* edicion = std::get_if<EdicionActa>(&cambio.que)) {
        objeto.insert(claveEdicion, edicion->json());
    } else {
        const auto& respuesta = std::get<CambiosSinEnviar::Respuesta>(cambio.que);
        objeto.insert(claveRespuesta, QJsonObject{{QStringLiteral("pregunta"), respuesta.pregunta},
                                                  {QStringLiteral("veces"), respuesta.veces},
                                                  {QStringLiteral("texto"), respuesta.texto},
                                                  {QStringLiteral("vez"), respuesta.vez}});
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
                                                 json::texto(json::requerido(respuesta, QStringLiteral("texto"))),
                                                 respuesta.contains(QStringLiteral("vez")) ? json::entero(respuesta.value(QStringLiteral("vez"))) : 0};
    }
    return cambio;
}

struct Leido {
    QList<CambiosSinEnviar::Cambio> cambios;
    bool porEntregar = false;
};

Leido leer(const QString& ruta) {
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly)) throw ErrorJson(archivo.errorString());
    QJsonParseError error;
    const QJsonDocument documento = QJsonDocument::fromJson(archivo.readAll(), &error);
    if (error.error != QJsonParseError::NoError) throw ErrorJson(error.errorString());
    const QJsonObject objeto = documento.object();
    // The first files carried no version.
    const qint64 version = objeto.contains(claveVersion) ? json::entero(objeto.value(claveVersion)) : 1;
    if (version != CambiosSinEnviar::version) throw ErrorJson(QStringLiteral("version ") + QString::number(version));
    Leido leido;
    for (const QJsonValue& valor : json::lista(json::requerido(objeto, claveCambios))) leido.cambios.append(cambioDe(valor));
    leido.porEntregar = objeto.value(clavePorEntregar).toBool(false);
    return leido;
}

}  // namespace

CambiosSinEnviar::CambiosSinEnviar(QString carpeta) : carpeta_(std::move(carpeta)) {
    const QDir dir(carpeta_);
    for (const QFileInfo& fichero : dir.entryInfoList({QStringLiteral("*.json")}, QDir::Files)) {
        const QUuid reunion = QUuid::fromString(fichero.completeBaseName());
        if (reunion.isNull()) continue;
        try {
            Leido leido = leer(fichero.filePath());
            for (const Cambio& c : leido.cambios) ultimo_ = std::max(ultimo_, c.numero);
            if (!leido.cambios.isEmpty()) cambios_.emplace(reunion, std::move(leido.cambios));
            if (leido.porEntregar) porEntregar_.insert(reunion);
            enDisco_[reunion] = true;
        } catch (const ErrorJson&) {
            // Kept for whoever can make sense of it; read as empty, it would be saved over.
            const QString aparte = fichero.filePath() + QStringLiteral(".ilegible-") +
                                   QString::number(QDateTime::currentSecsSinceEpoch());
            if (QFile::rename(fichero.filePath(), aparte)) {
                ilegibles_ << aparte;
            } else {
                intocables_.insert(reunion);
                ilegibles_ << fichero.filePath();
            }
        }
    }
}

QString CambiosSinEnviar::ruta(QUuid reunion) const {
    return carpeta_ + u'/' + json::textoUuid(reunion) + QStringLiteral(".json");
}

void CambiosSinEnviar::escribir(QUuid reunion) {
    if (intocables_.contains(reunion)) {
        enDisco_[reunion] = false;
        return;
    }
    const auto it = cambios_.find(reunion);
    if ((it == cambios_.end() || it->second.isEmpty()) && !porEntregar_.contains(reunion)) {
        cambios_.erase(reunion);
        const bool quitado = !QFileInfo::exists(ruta(reunion)) || QFile::remove(ruta(reunion));
        // A file that stays would send the changes again at the next launch; the saved notes
        // then hold them already, and the merge makes them again as they are.
        enDisco_[reunion] = quitado;
        return;
    }
    QJsonArray lista;
    if (it != cambios_.end()) {
        for (const Cambio& c : it->second) lista.append(aJson(c));
    }
    const QJsonObject objeto{{claveVersion, version}, {claveCambios, lista}, {clavePorEntregar, porEntregar_.contains(reunion)}};
    const QByteArray datos = QJsonDocument(objeto).toJson(QJsonDocument::Compact);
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
    porEntregar_.insert(reunion);
    escribir(reunion);
}

void CambiosSinEnviar::quitarEdicionesHasta(QUuid reunion, qint64 numero) {
    const auto it = cambios_.find(reunion);
    const auto enviada = [numero](const Cambio& c) { return c.numero <= numero && std::holds_alternative<EdicionActa>(c.que); };
    if (it == cambios_.end() || it->second.removeIf(enviada) == 0) return;
    porEntregar_.insert(reunion);
    escribir(reunion);
}

void CambiosSinEnviar::entregada(QUuid reunion) {
    if (porEntregar_.erase(reunion) > 0) escribir(reunion);
}

void CambiosSinEnviar::olvidar(QUuid reunion) {
    const bool habia = cambios_.erase(reunion) > 0;
    if (porEntregar_.erase(reunion) > 0 || habia) escribir(reunion);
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
    std::set<QUuid> todas(porEntregar_);
    for (const auto& [reunion, cambios] : cambios_) todas.insert(reunion);
    return QList<QUuid>(todas.cbegin(), todas.cend());
}

QList<QUuid> CambiosSinEnviar::soloEnMemoria() const {
    QList<QUuid> lista;
    for (const auto& [reunion, escrito] : enDisco_) {
        if (!escrito && cambios_.contains(reunion)) lista << reunion;
    }
    return lista;
}

}  // namespace corro
