#pragma once

#include <QString>

namespace corro {

// A path as the interface shows it: the home folder written as "~".
QString rutaCorta(const QString& ruta);

}  // namespace corro
