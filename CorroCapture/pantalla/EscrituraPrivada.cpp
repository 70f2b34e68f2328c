#include "CorroCapture/pantalla/EscrituraPrivada.h"

#include <QSaveFile>

namespace corro {

bool escribirPrivado(const QString& ruta, const QByteArray& datos) {
    QSaveFile archivo(ruta);
    if (!archivo.open(QIODevice::WriteOnly)) return false;
    // Applied to the temporary file, so the file never appears with wider permissions.
    if (!archivo.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) return false;
    if (archivo.write(datos) != datos.size()) return false;
    return archivo.commit();
}

}  // namespace corro
