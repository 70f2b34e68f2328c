#include "CorroCapture/almacen/Carpetas.h"

#include "Plataforma/Carpetas/CarpetasXdg.h"

namespace corro {

QString Carpetas::base() { return plataforma::CarpetasXdg::datos(); }
QString Carpetas::trozos() { return plataforma::CarpetasXdg::trozos(); }

}  // namespace corro
