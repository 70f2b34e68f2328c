#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>

namespace corro {

// Where the server's session token is kept between launches. Any thread may call it; the
// interface thread uses only the forms that do not wait for the store (a keyring may be slow, or
// wait for the user to unlock it).
class AlmacenLicencia {
public:
    virtual ~AlmacenLicencia() = default;
    // The stored token, or none when there is none or it cannot be read. Never fails. May wait
    // for the store.
    virtual std::optional<QString> leer() const = 0;
    // The stored token, or none when there is none, without holding up the calling thread. Throws
    // when the store cannot be read now: that is not a signed-out user, and the next call reads
    // the store again.
    virtual QCoro::Task<std::optional<QString>> leerSinBloquear() { co_return leer(); }
    // Stores the token, replacing any earlier one; throws when it cannot. May wait for the store.
    virtual void guardar(const QString& token) = 0;
    // Removes the token; removing when nothing is stored succeeds. Throws when it cannot. May
    // wait for the store.
    virtual void borrar() = 0;
    // The same two without holding up the calling thread.
    virtual QCoro::Task<void> guardarSinBloquear(QString token) {
        guardar(token);
        co_return;
    }
    virtual QCoro::Task<void> borrarSinBloquear() {
        borrar();
        co_return;
    }
};

}  // namespace corro
