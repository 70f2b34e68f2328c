#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>

namespace corro {

// Where the server's session token is kept between launches. Any thread may call it.
class AlmacenLicencia {
public:
    virtual ~AlmacenLicencia() = default;
    // The stored token, or none when there is none or it cannot be read. Never fails.
    virtual std::optional<QString> leer() const = 0;
    // The same without holding up the calling thread while the store is slow to answer (a
    // keyring waiting for the user to unlock it); the main thread reads through this.
    virtual QCoro::Task<std::optional<QString>> leerSinBloquear() { co_return leer(); }
    // Stores the token, replacing any earlier one; throws when it cannot.
    virtual void guardar(const QString& token) = 0;
    // Removes the token; removing when nothing is stored succeeds. Throws when it cannot.
    virtual void borrar() = 0;
};

}  // namespace corro
