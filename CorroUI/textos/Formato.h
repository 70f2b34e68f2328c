#pragma once

#include <QLocale>
#include <QString>
#include <QVariantList>

namespace corro {

// printf-style formats as the interface texts write them: "%@" (text), "%d", "%lld", "%02lld",
// "%.0f", "%%", and positional "%1$@" so that a translation may reorder its arguments.
// Numbers follow `idioma` (its decimal separator), without digit grouping.
QString formatear(const QString& formato, const QVariantList& argumentos, const QLocale& idioma);

}  // namespace corro
