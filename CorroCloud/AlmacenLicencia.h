#pragma once

#include <QString>

#include <optional>

namespace corro {

// Where the server's session token is kept between launches. Any thread may call it.
class AlmacenLicencia {
public:
    virtual ~AlmacenLicencia() = default;
    // The stored token, or none when there is none or it cannot be read. Never fails.
    virtual std::optional<QString> leer() const = 0;
    // Stores the token, replacing any earlier one; throws when it cannot.
    virtual void guardar(const QString& token) = 0;
    // Removes the token; removing when nothing is stored succeeds. Throws when it cannot.
    virtual void borrar() = 0;
};

}  // namespace corro
