#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace corro {

// One entry of the knowledge base's entity list ("entities.json"), which the archive only reads.
struct Entity {
    QString id;
    QString name;
    std::optional<QString> scope;  // "personal" marks the owner's own entity

    bool operator==(const Entity&) const = default;

    // The list in `json`; none unless it is a JSON array whose every entry is an object with a
    // string "id" and "name" and a "scope" that is a string, null or absent.
    static std::optional<QList<Entity>> leerLista(const QByteArray& json);
};

}  // namespace corro
