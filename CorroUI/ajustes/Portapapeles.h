#pragma once

#include <QString>

namespace corro {

// Puts `texto` on the desktop's clipboard as plain text. A secret (a sign-in code) carries the
// hint that tells clipboard managers not to keep it in their history.
void copiarAlPortapapeles(const QString& texto, bool secreto);

}  // namespace corro
