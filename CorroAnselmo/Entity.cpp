#include "CorroAnselmo/Entity.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace corro {

std::optional<QList<Entity>> Entity::leerLista(const QByteArray& json) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray()) return std::nullopt;
    QList<Entity> lista;
    for (const QJsonValue& entrada : doc.array()) {
        if (!entrada.isObject()) return std::nullopt;
        const QJsonObject objeto = entrada.toObject();
        const QJsonValue id = objeto.value(QStringLiteral("id"));
        const QJsonValue name = objeto.value(QStringLiteral("name"));
        const QJsonValue scope = objeto.value(QStringLiteral("scope"));
        if (!id.isString() || !name.isString()) return std::nullopt;
        if (!scope.isString() && !scope.isNull() && !scope.isUndefined()) return std::nullopt;
        lista.append(Entity{id.toString(), name.toString(),
                            scope.isString() ? std::optional(scope.toString()) : std::nullopt});
    }
    return lista;
}

}  // namespace corro
