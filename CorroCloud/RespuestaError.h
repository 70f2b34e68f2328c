#pragma once

#include "CorroCloud/JSONValor.h"

#include <QByteArray>
#include <QString>

#include <exception>
#include <optional>

namespace corro {

// A non-200 answer of the server, as the client got it; callers turn it into an ErrorNube with
// ClienteAPI::traducir.
class RespuestaError : public std::exception {
public:
    RespuestaError(int status, QString codigo, JSONValor::Objeto cuerpo, std::optional<double> retryAfter);

    int status;                          // 0 when the answer was not HTTP
    QString codigo;                      // the body's "error" when it is a text, else empty
    JSONValor::Objeto cuerpo;            // empty when the body is not a JSON object
    std::optional<double> retryAfter;    // "Retry-After" in seconds, when it is a number

    const char* what() const noexcept override { return texto_.constData(); }

private:
    QByteArray texto_;
};

}  // namespace corro
