#pragma once

#include <QNetworkReply>
#include <QString>

#include <exception>

namespace corro {

// A request that got no HTTP answer: no connection, time-out, cancellation.
class ErrorTransporte : public std::exception {
public:
    ErrorTransporte(QNetworkReply::NetworkError codigo, QString texto)
        : codigo_(codigo), texto_(std::move(texto).toUtf8()) {}
    QNetworkReply::NetworkError codigo() const { return codigo_; }
    const char* what() const noexcept override { return texto_.constData(); }

private:
    QNetworkReply::NetworkError codigo_;
    QByteArray texto_;
};

}  // namespace corro
