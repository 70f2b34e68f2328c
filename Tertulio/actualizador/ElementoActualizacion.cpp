#include "Tertulio/actualizador/ElementoActualizacion.h"

#include <QRegularExpression>

namespace tertulio {

QByteArray ElementoActualizacion::mensajeFirmado() const {
    QByteArray m("tertulio-update\n");
    for (const QByteArray& campo : {build.toUtf8(), version.toUtf8(), QByteArray(critica ? "true" : "false"),
                                    url.toString(QUrl::FullyEncoded).toUtf8(), QByteArray::number(longitud), sha256})
        m += campo + '\n';
    return m;
}

std::optional<ElementoActualizacion> ElementoActualizacion::leer(const QJsonObject& o) {
    static const QRegularExpression numeros(QStringLiteral("^[0-9]{1,9}(\\.[0-9]{1,9}){0,3}$"));
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{64}$"));
    const auto texto = [&](const char* clave) -> std::optional<QString> {
        const QJsonValue v = o.value(QLatin1String(clave));
        if (!v.isString() || v.toString().isEmpty() || v.toString().contains(QLatin1Char('\n'))) return std::nullopt;
        return v.toString();
    };
    const std::optional<QString> build = texto("build");
    const std::optional<QString> version = texto("version");
    const std::optional<QString> url = texto("url");
    const std::optional<QString> sha = texto("sha256");
    const std::optional<QString> firma = texto("signature");
    const QJsonValue critica = o.value(QLatin1String("critical"));
    const QJsonValue longitud = o.value(QLatin1String("length"));
    if (!build || !version || !url || !sha || !firma || !critica.isBool() || !longitud.isDouble()) return std::nullopt;
    if (!numeros.match(*build).hasMatch() || !hex.match(*sha).hasMatch()) return std::nullopt;
    const double bytes = longitud.toDouble();
    if (bytes < 1 || bytes > 4e9 || bytes != double(qint64(bytes))) return std::nullopt;
    const QByteArray::FromBase64Result decodificada =
        QByteArray::fromBase64Encoding(firma->toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decodificada) return std::nullopt;
    ElementoActualizacion e{*build, *version, critica.toBool(), QUrl(*url, QUrl::StrictMode), qint64(bytes),
                            sha->toLatin1(), *decodificada};
    if (!e.url.isValid()) return std::nullopt;
    return e;
}

}  // namespace tertulio
