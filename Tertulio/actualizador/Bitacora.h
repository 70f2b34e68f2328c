#pragma once

#include <QString>

namespace tertulio {

// Notes an update outcome in the diagnostic log (and the program's own log), where a failed or
// postponed update can be looked at later. Never fails.
void apuntarActualizacion(const QString& texto);

}  // namespace tertulio
