#include "CorroCloud/SinRespuesta.h"

#include <QSet>

namespace corro {

bool SinRespuesta::noSeRepite(const QString& accion) {
    static const QSet<QString> acciones{QStringLiteral("pregunta_responder"), QStringLiteral("codigo_entrar"),
                                        QStringLiteral("codigo_pedir"), QStringLiteral("reunion_reintentar")};
    return acciones.contains(accion);
}

}  // namespace corro
