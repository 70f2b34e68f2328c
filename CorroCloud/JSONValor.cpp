#include "CorroCloud/JSONValor.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace corro {

JSONValor JSONValor::desdeJson(const QJsonValue& valor) {
    JSONValor resultado;
    if (!valor.isUndefined()) resultado.valor_ = valor;
    return resultado;
}

std::optional<JSONValor::Objeto> JSONValor::objetoDe(const QByteArray& cuerpo) {
    QJsonParseError error{};
    const QJsonDocument documento = QJsonDocument::fromJson(cuerpo, &error);
    if (error.error != QJsonParseError::NoError || !documento.isObject()) return std::nullopt;
    return desdeJson(documento.object()).objeto();
}

std::optional<QString> JSONValor::texto() const {
    if (!valor_.isString()) return std::nullopt;
    return valor_.toString();
}

std::optional<double> JSONValor::numero() const {
    if (!valor_.isDouble()) return std::nullopt;
    return valor_.toDouble();
}

std::optional<bool> JSONValor::booleano() const {
    if (!valor_.isBool()) return std::nullopt;
    return valor_.toBool();
}

std::optional<JSONValor::Lista> JSONValor::lista() const {
    if (!valor_.isArray()) return std::nullopt;
    Lista lista;
    for (const QJsonValue& elemento : valor_.toArray()) lista.append(desdeJson(elemento));
    return lista;
}

std::optional<JSONValor::Objeto> JSONValor::objeto() const {
    if (!valor_.isObject()) return std::nullopt;
    Objeto objeto;
    const QJsonObject origen = valor_.toObject();
    for (auto it = origen.begin(); it != origen.end(); ++it) objeto.insert(it.key(), desdeJson(it.value()));
    return objeto;
}

}  // namespace corro
