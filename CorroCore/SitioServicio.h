#pragma once

#include <QUrl>

namespace corro {

// The address of the service's site, a setting of the build. Empty (not valid) when the build
// names none or names something that is not an http(s) address with a host: the program then
// runs without a server.
QUrl sitioServicio();

}  // namespace corro
