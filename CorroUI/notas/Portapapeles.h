#pragma once

#include <QString>

namespace corro {

// Puts plain text on the desktop's clipboard, replacing what it held. Without a graphical
// session there is no clipboard and nothing happens; false then.
bool ponerEnPortapapeles(const QString& texto);

}  // namespace corro
