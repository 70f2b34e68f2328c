#include "CorroCore/json/Primitivas.h"

#include "CorroCore/json/ErrorJson.h"

#include <QTimeZone>

#include <cmath>

namespace corro::json {

namespace {

const QDateTime& referencia2001() {
    static const QDateTime referencia(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    return referencia;
}

QString clase(const QJsonValue& valor) {
    switch (valor.type()) {
    case QJsonValue::Null: return QStringLiteral("null");
    case QJsonValue::Bool: return QStringLiteral("a boolean");
    case QJsonValue::Double: return QStringLiteral("a number");
    case QJsonValue::String: return QStringLiteral("a string");
    case QJsonValue::Array: return QStringLiteral("an array");
    case QJsonValue::Object: return QStringLiteral("an object");
    case QJsonValue::Undefined: break;
    }
    return QStringLiteral("nothing");
}

[[noreturn]] void tipoEquivocado(const char* esperado, const QJsonValue& valor) {
    throw ErrorJson(QStringLiteral("Expected to decode %1 but found %2 instead.")
                        .arg(QLatin1String(esperado), clase(valor)));
}

}  // namespace

double segundosDesde2001(const QDateTime& fecha) {
    return double(referencia2001().msecsTo(fecha)) / 1000.0;
}

QDateTime fechaDesde2001(double segundos) {
    return referencia2001().addMSecs(qint64(std::llround(segundos * 1000.0)));
}

QString textoUuid(const QUuid& uuid) {
    return uuid.toString(QUuid::WithoutBraces).toUpper();
}

QString textoUrl(const QUrl& url) {
    return url.toString(QUrl::FullyEncoded);
}

QJsonObject objeto(const QJsonValue& valor) {
    if (!valor.isObject()) tipoEquivocado("Dictionary", valor);
    return valor.toObject();
}

QJsonValue requerido(const QJsonObject& obj, const QString& clave) {
    const auto it = obj.constFind(clave);
    if (it == obj.constEnd()) {
        throw ErrorJson(QStringLiteral("No value associated with key \"%1\".").arg(clave));
    }
    return it.value();
}

QString texto(const QJsonValue& valor) {
    if (!valor.isString()) tipoEquivocado("String", valor);
    return valor.toString();
}

std::optional<QString> textoOpcional(const QJsonObject& obj, const QString& clave) {
    const QJsonValue valor = obj.value(clave);
    if (valor.isUndefined() || valor.isNull()) return std::nullopt;
    return texto(valor);
}

bool logico(const QJsonValue& valor) {
    if (!valor.isBool()) tipoEquivocado("Bool", valor);
    return valor.toBool();
}

double numero(const QJsonValue& valor) {
    if (!valor.isDouble()) tipoEquivocado("Double", valor);
    return valor.toDouble();
}

qint64 entero(const QJsonValue& valor) {
    if (!valor.isDouble()) tipoEquivocado("Int64", valor);
    // toInteger() answers its default for a fraction or a number beyond 64 bits: two different
    // defaults tell such a number from one that merely equals a default.
    const qint64 a = valor.toInteger(0);
    if (a != valor.toInteger(1)) {
        throw ErrorJson(QStringLiteral("Number %1 does not fit in Int64.").arg(valor.toDouble()));
    }
    return a;
}

QJsonArray lista(const QJsonValue& valor) {
    if (!valor.isArray()) tipoEquivocado("Array", valor);
    return valor.toArray();
}

QStringList textos(const QJsonValue& valor) {
    QStringList leidos;
    for (const QJsonValue& elemento : lista(valor)) leidos.append(texto(elemento));
    return leidos;
}

QUuid uuid(const QJsonValue& valor) {
    const QString t = texto(valor);
    static const QUuid nulo;
    const QUuid leido = QUuid::fromString(t);
    // Only the canonical 36-character form; QUuid alone would also take braces.
    if (t.size() != 36 || (leido.isNull() && t != nulo.toString(QUuid::WithoutBraces))) {
        throw ErrorJson(QStringLiteral("Attempted to decode UUID from invalid UUID string."));
    }
    return leido;
}

QUrl url(const QJsonValue& valor) {
    const QString t = texto(valor);
    const QUrl leida(t, QUrl::StrictMode);
    if (t.isEmpty() || !leida.isValid() || leida.isRelative()) {
        throw ErrorJson(QStringLiteral("Invalid URL string."));
    }
    return leida;
}

QDateTime fecha2001(const QJsonValue& valor) {
    const double segundos = numero(valor);
    // Far beyond any real date; also keeps the conversion to milliseconds defined.
    if (!std::isfinite(segundos) || std::abs(segundos) > 1e12) {
        throw ErrorJson(QStringLiteral("Date out of range."));
    }
    return fechaDesde2001(segundos);
}

CasoJson casoUnico(const QJsonValue& valor, const QStringList& casos) {
    const QJsonObject obj = objeto(valor);
    QString encontrado;
    int cuantos = 0;
    for (auto it = obj.constBegin(); it != obj.constEnd(); ++it) {
        if (casos.contains(it.key())) {
            encontrado = it.key();
            ++cuantos;
        }
    }
    if (cuantos != 1) throw ErrorJson(QString::fromLatin1(ErrorJson::claveDeCasoNoUnica));
    return {encontrado, objeto(obj.value(encontrado))};
}

QJsonObject enCaso(const QString& nombre, const QJsonObject& contenido) {
    return QJsonObject{{nombre, contenido}};
}

}  // namespace corro::json
