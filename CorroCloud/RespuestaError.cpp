#include "CorroCloud/RespuestaError.h"

namespace corro {

RespuestaError::RespuestaError(int status_, QString codigo_, JSONValor::Objeto cuerpo_,
                               std::optional<double> retryAfter_)
    : status(status_),
      codigo(std::move(codigo_)),
      cuerpo(std::move(cuerpo_)),
      retryAfter(retryAfter_),
      texto_("respuesta " + QByteArray::number(status) + ' ' + codigo.toUtf8()) {}

}  // namespace corro
