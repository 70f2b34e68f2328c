#pragma once

#include <QByteArray>
#include <QString>

namespace corro {

// Writes `datos` to `ruta` atomically, readable by the owner only (0600): a screenshot is as
// private as the recording beside it. Returns whether the file is in place.
bool escribirPrivado(const QString& ruta, const QByteArray& datos);

}  // namespace corro
