#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>

namespace corro {

// Where the server's session token is kept between launches. No call holds up the calling
// thread: a keyring may be slow, or wait for the user to unlock it.
class AlmacenLicencia {
public:
    virtual ~AlmacenLicencia() = default;
    // The stored token, or none when there is none. Throws when the store cannot be read now:
    // that is not a signed-out user, and the next call reads the store again.
    virtual QCoro::Task<std::optional<QString>> leerSinBloquear() = 0;
    // Stores the token, replacing any earlier one; throws when it cannot.
    virtual QCoro::Task<void> guardarSinBloquear(QString token) = 0;
    // Removes the token; removing when nothing is stored succeeds. Throws when it cannot.
    virtual QCoro::Task<void> borrarSinBloquear() = 0;
};

}  // namespace corro
