#include "CorroCore/version/PoliticaVersion.h"

#include "CorroCore/json/ErrorJson.h"

#include "CorroCore/version/VersionMinima.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace corro {

namespace {

QJsonObject objetoDe(const QByteArray& json) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError) throw ErrorJson(error.errorString());
    if (!doc.isObject()) throw ErrorJson(QStringLiteral("no es un objeto JSON"));
    return doc.object();
}

// A missing key and null both read as absent; any other type than text fails the reading.
std::optional<QString> textoOpcional(const QJsonObject& o, const QString& clave) {
    const QJsonValue v = o.value(clave);
    if (v.isUndefined() || v.isNull()) return std::nullopt;
    if (!v.isString()) throw ErrorJson(clave + QStringLiteral(": no es texto"));
    return v.toString();
}

std::optional<PoliticaVersion::Mensaje> mensajeOpcional(const QJsonObject& o, const QString& clave) {
    const QJsonValue v = o.value(clave);
    if (v.isUndefined() || v.isNull()) return std::nullopt;
    if (!v.isObject()) throw ErrorJson(clave + QStringLiteral(": no es un objeto"));
    const QJsonObject m = v.toObject();
    const QJsonValue es = m.value(QStringLiteral("es"));
    const QJsonValue en = m.value(QStringLiteral("en"));
    if (!es.isString() || !en.isString())
        throw ErrorJson(clave + QStringLiteral(": faltan los textos es y en"));
    return PoliticaVersion::Mensaje{es.toString(), en.toString()};
}

}  // namespace

PoliticaVersion PoliticaVersion::leer(const QByteArray& json) {
    const QJsonObject o = objetoDe(json);
    PoliticaVersion p;
    const auto minima = textoOpcional(o, QStringLiteral("min_version"));
    p.ultima = textoOpcional(o, QStringLiteral("latest_version"));
    const auto tienda = textoOpcional(o, QStringLiteral("store_url"));
    p.mensaje = mensajeOpcional(o, QStringLiteral("message"));

    if (minima && VersionMinima::partir(*minima)) p.minima = minima;
    if (tienda) {
        // The scheme is compared as written: QUrl would lower-case "HTTPS".
        const QUrl url(*tienda, QUrl::StrictMode);
        if (url.isValid() && tienda->section(u':', 0, 0) == QLatin1String("https")) p.urlTienda = url;
    }
    return p;
}

QByteArray PoliticaVersion::aJson() const {
    QJsonObject o;
    if (minima) o.insert(QStringLiteral("minima"), *minima);
    if (ultima) o.insert(QStringLiteral("ultima"), *ultima);
    if (urlTienda) o.insert(QStringLiteral("urlTienda"), urlTienda->toString(QUrl::FullyEncoded));
    if (mensaje)
        o.insert(QStringLiteral("mensaje"),
                 QJsonObject{{QStringLiteral("es"), mensaje->es}, {QStringLiteral("en"), mensaje->en}});
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

PoliticaVersion PoliticaVersion::desdeJson(const QByteArray& json) {
    const QJsonObject o = objetoDe(json);
    PoliticaVersion p;
    p.minima = textoOpcional(o, QStringLiteral("minima"));
    p.ultima = textoOpcional(o, QStringLiteral("ultima"));
    p.mensaje = mensajeOpcional(o, QStringLiteral("mensaje"));
    if (const auto tienda = textoOpcional(o, QStringLiteral("urlTienda"))) {
        const QUrl url(*tienda, QUrl::StrictMode);
        if (!url.isValid()) throw ErrorJson(QStringLiteral("urlTienda: no es una dirección"));
        p.urlTienda = url;
    }
    return p;
}

}  // namespace corro
