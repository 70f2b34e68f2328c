#include "CorroAnselmo/ErrorDestinoCerebro.h"

namespace corro {

namespace {

const char* nombre(ErrorDestinoCerebro::Tipo tipo) {
    switch (tipo) {
    case ErrorDestinoCerebro::Tipo::sinGrabadora: return "sinGrabadora";
    case ErrorDestinoCerebro::Tipo::escritura: return "escritura";
    case ErrorDestinoCerebro::Tipo::sinVoz: return "sinVoz";
    case ErrorDestinoCerebro::Tipo::sinTranscripcion: return "sinTranscripcion";
    case ErrorDestinoCerebro::Tipo::servidorSinMaterial: return "servidorSinMaterial";
    case ErrorDestinoCerebro::Tipo::sinPreparar: return "sinPreparar";
    }
    return "?";
}

}  // namespace

ErrorDestinoCerebro::ErrorDestinoCerebro(Tipo tipo, QString detalle)
    : tipo_(tipo), detalle_(std::move(detalle)) {
    // Paths and causes only: the archive never puts note or transcript text into an error.
    texto_ = QByteArray("ErrorDestinoCerebro.") + nombre(tipo_);
    if (!detalle_.isEmpty()) texto_ += ": " + detalle_.toUtf8();
}

}  // namespace corro
