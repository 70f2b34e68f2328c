#pragma once

#include <QString>

#include <exception>
#include <string>

namespace corro {

// A failed call into the audio system (sound server, codec, chunk file): what was being done,
// as a Spanish operation text, and the status code the library returned.
class ErrorCoreAudio : public std::exception {
public:
    ErrorCoreAudio(QString operacion, int estado)
        : operacion_(std::move(operacion)),
          estado_(estado),
          texto_(descripcion().toStdString()) {}

    const QString& operacion() const { return operacion_; }
    int estado() const { return estado_; }
    QString descripcion() const { return operacion_ + QStringLiteral(": OSStatus ") + QString::number(estado_); }
    const char* what() const noexcept override { return texto_.c_str(); }

private:
    QString operacion_;
    int estado_;
    std::string texto_;
};

}  // namespace corro
