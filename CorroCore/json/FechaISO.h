#pragma once

#include <QDateTime>
#include <QJsonValue>
#include <QString>

// Dates on the wire to the server: ISO 8601 internet date-time texts.
namespace corro::json {

// Reads "2026-03-05T09:07:02.250Z" (fractional seconds) or "2026-03-05T09:07:02Z", with "Z" or a
// "+hh:mm" offset; anything else (a date without a time of day included) throws ErrorJson
// "fecha <text>".
QDateTime leerFechaISO(const QString& texto);
// The same from a JSON value, which must be a string.
QDateTime leerFechaISO(const QJsonValue& valor);
// UTC, whole seconds, zone written as Z.
QString textoFechaISO(const QDateTime& fecha);

}  // namespace corro::json
