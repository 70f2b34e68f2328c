#include "Tertulio/actualizador/Bitacora.h"

#include "CorroCapture/almacen/Diagnostico.h"

#include <QDateTime>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcBitacora, "tertulio.actualizacion")

namespace tertulio {

void apuntarActualizacion(const QString& texto) {
    qCInfo(lcBitacora).noquote() << texto;
    corro::Diagnostico::apuntar(QStringLiteral("actualización: ") + texto, corro::Diagnostico::fichero(),
                                QDateTime::currentDateTimeUtc());
}

}  // namespace tertulio
