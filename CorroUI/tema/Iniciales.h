#pragma once

#include <QString>

namespace corro::Iniciales {

// The first letters of the first two words of a meeting title, upper-cased, leaving out the
// small words ("de", "the", …); "·" when no word is left.
QString de(const QString& titulo);

}  // namespace corro::Iniciales
