#include "Plataforma/Audio/ErrorPulso.h"

#include <pulse/def.h>
#include <pulse/error.h>

namespace plataforma {

namespace {

QByteArray texto(ErrorPulso::Tipo tipo, const QString& operacion, int estado) {
    if (tipo == ErrorPulso::Tipo::sinDispositivo) return (operacion + QStringLiteral(": no hay dispositivo")).toUtf8();
    return (operacion + QStringLiteral(": ") + QString::fromUtf8(pa_strerror(estado)) +
            QStringLiteral(" (%1)").arg(estado))
        .toUtf8();
}

}  // namespace

ErrorPulso::ErrorPulso(QString operacion, int estado)
    : ErrorPulso(estado == PA_ERR_ACCESS ? Tipo::sinAcceso : Tipo::fallo, std::move(operacion), estado) {}

ErrorPulso ErrorPulso::sinDispositivo(QString operacion) {
    return ErrorPulso(Tipo::sinDispositivo, std::move(operacion), PA_ERR_NOENTITY);
}

ErrorPulso::ErrorPulso(Tipo tipo, QString operacion, int estado)
    : tipo_(tipo), operacion_(std::move(operacion)), estado_(estado), texto_(texto(tipo_, operacion_, estado_)) {}

}  // namespace plataforma
