#include "Plataforma/Preferencias/Preferencias.h"

#include "Plataforma/Carpetas/CarpetasXdg.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

namespace plataforma {

namespace {

bool leerJson(QIODevice& dispositivo, QSettings::SettingsMap& mapa) {
    const QByteArray datos = dispositivo.readAll();
    if (datos.trimmed().isEmpty()) return true;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(datos, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) return false;
    const QJsonObject objeto = doc.object();
    for (auto it = objeto.begin(); it != objeto.end(); ++it) mapa.insert(it.key(), it.value().toVariant());
    return true;
}

bool escribirJson(QIODevice& dispositivo, const QSettings::SettingsMap& mapa) {
    QJsonObject objeto;
    for (auto it = mapa.begin(); it != mapa.end(); ++it) objeto.insert(it.key(), QJsonValue::fromVariant(it.value()));
    const QByteArray datos = QJsonDocument(objeto).toJson(QJsonDocument::Indented);
    return dispositivo.write(datos) == datos.size();
}

QSettings::Format formatoJson() {
    static const QSettings::Format formato =
        QSettings::registerFormat(QStringLiteral("json"), leerJson, escribirJson, Qt::CaseSensitive);
    return formato;
}

bool esObjetoJson(const QString& ruta) {
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly)) return true;  // nothing to judge; QSettings starts empty
    QSettings::SettingsMap mapa;
    return leerJson(archivo, mapa);
}

}  // namespace

Preferencias::Preferencias(const QString& ruta) : ruta_(ruta) {
    if (QFileInfo::exists(ruta_) && !esObjetoJson(ruta_)) {
        const QString destino = ruta_ + QStringLiteral(".danado-") +
                                QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmsszzz"));
        if (QFile::rename(ruta_, destino)) apartado_ = destino;
    }
    CarpetasXdg::crearPrivada(QFileInfo(ruta_).path());
    ajustes_ = std::make_unique<QSettings>(ruta_, formatoJson());
}

Preferencias::~Preferencias() { sincronizar(); }

QJsonValue Preferencias::leer(const QString& ruta, const QString& clave) {
    QFile archivo(ruta);
    QSettings::SettingsMap mapa;
    if (!archivo.open(QIODevice::ReadOnly) || !leerJson(archivo, mapa) || !mapa.contains(clave)) {
        return QJsonValue(QJsonValue::Undefined);
    }
    return QJsonValue::fromVariant(mapa.value(clave));
}

QJsonValue Preferencias::valor(const QString& clave) const {
    if (!ajustes_->contains(clave)) return QJsonValue(QJsonValue::Undefined);
    return QJsonValue::fromVariant(ajustes_->value(clave));
}

std::optional<bool> Preferencias::booleano(const QString& clave) const {
    const QJsonValue v = valor(clave);
    return v.isBool() ? std::optional(v.toBool()) : std::nullopt;
}

std::optional<double> Preferencias::numero(const QString& clave) const {
    const QJsonValue v = valor(clave);
    return v.isDouble() ? std::optional(v.toDouble()) : std::nullopt;
}

std::optional<QString> Preferencias::texto(const QString& clave) const {
    const QJsonValue v = valor(clave);
    return v.isString() ? std::optional(v.toString()) : std::nullopt;
}

std::optional<QJsonArray> Preferencias::lista(const QString& clave) const {
    const QJsonValue v = valor(clave);
    return v.isArray() ? std::optional(v.toArray()) : std::nullopt;
}

std::optional<QJsonObject> Preferencias::objeto(const QString& clave) const {
    const QJsonValue v = valor(clave);
    return v.isObject() ? std::optional(v.toObject()) : std::nullopt;
}

void Preferencias::poner(const QString& clave, const QJsonValue& nuevo) {
    if (nuevo.isUndefined() || nuevo.isNull()) {
        quitar(clave);
        return;
    }
    ajustes_->setValue(clave, nuevo.toVariant());
}

void Preferencias::quitar(const QString& clave) { ajustes_->remove(clave); }

bool Preferencias::sincronizar() {
    ajustes_->sync();
    if (ajustes_->status() != QSettings::NoError) return false;
    if (QFileInfo::exists(ruta_)) QFile::setPermissions(ruta_, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

}  // namespace plataforma
