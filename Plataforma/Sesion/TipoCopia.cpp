#include "Plataforma/Sesion/TipoCopia.h"

#include "Plataforma/Carpetas/CarpetasXdg.h"

#include <QFileInfo>

namespace plataforma {

TipoCopia tipoCopia(const QString& programa) {
    const QString propio = QFileInfo(programa).canonicalFilePath();
    const QString versiones = QFileInfo(CarpetasXdg::versiones()).canonicalFilePath();
    if (!versiones.isEmpty() && propio.startsWith(versiones + QLatin1Char('/'))) return TipoCopia::deUsuario;
    if (propio.startsWith(QLatin1String("/usr/")) || propio.startsWith(QLatin1String("/opt/"))) return TipoCopia::paqueteSistema;
    return TipoCopia::compilacion;
}

}  // namespace plataforma
