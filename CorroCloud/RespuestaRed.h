#pragma once

#include <QNetworkReply>

#include <memory>
#include <optional>

namespace corro {

struct BorrarRespuestaDespues {
    void operator()(QNetworkReply* respuesta) const { respuesta->deleteLater(); }
};
// A finished network reply, deleted by the event loop once let go.
using RespuestaRed = std::unique_ptr<QNetworkReply, BorrarRespuestaDespues>;

// The HTTP status of a finished reply, 0 when the answer is not HTTP; none when no usable answer
// arrived (a network-layer or proxy failure, a time-out, or a malformed answer, whatever status
// line may have come before the connection broke). Qt reports a 400 answer as a protocol error
// of its own; that one is an answer.
inline std::optional<int> statusDe(const QNetworkReply& respuesta) {
    const QNetworkReply::NetworkError error = respuesta.error();
    const QVariant status = respuesta.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if ((error >= 1 && error < 200) || error == QNetworkReply::ProtocolUnknownError ||
        error == QNetworkReply::ProtocolFailure) {
        return std::nullopt;
    }
    if (!status.isValid()) return error == QNetworkReply::NoError ? std::optional(0) : std::nullopt;
    return status.toInt();
}

}  // namespace corro
