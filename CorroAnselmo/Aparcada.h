#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace corro {

// A job that the archiving worker parked until the user confirms its entity, as read back from
// the two files it leaves in the outbox's "failed" folder: "<base>.needs-confirmation.json" (the
// job) and "<base>.needs-confirmation.reason.json" ({"reason": ...}).
struct Aparcada {
    QString id;
    QString titulo;
    QString motivo;
    QString entidadSugerida;
    std::optional<QString> entidadPropuestaId;  // none for the automatic entity

    bool operator==(const Aparcada&) const = default;

    static inline const QString sufijo = QStringLiteral(".needs-confirmation.json");

    // Reads a file's text; none when it cannot be read.
    using Lector = std::function<std::optional<QString>(const QString& ruta)>;

    // The parked jobs among `ficheros` (names in the folder `dir`), sorted by name. Unreadable
    // or malformed files still give an entry, with fallbacks.
    static QList<Aparcada> enDisco(const QStringList& ficheros, const QString& dir, const Lector& leer);
};

}  // namespace corro
