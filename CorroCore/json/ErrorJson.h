#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace corro {

// A JSON form that cannot be read: what() is the description.
class ErrorJson : public std::exception {
public:
    explicit ErrorJson(const QString& descripcion) : descripcion_(descripcion.toUtf8()) {}
    const char* what() const noexcept override { return descripcion_.constData(); }
    QString descripcion() const { return QString::fromUtf8(descripcion_); }

    // Description of an enumeration object with zero or several case keys.
    static constexpr const char* claveDeCasoNoUnica = "Invalid number of keys found, expected one.";

private:
    QByteArray descripcion_;
};

}  // namespace corro
