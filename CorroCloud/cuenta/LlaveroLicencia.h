#pragma once

#include "CorroCloud/AlmacenLicencia.h"
#include "Plataforma/Llavero/Llavero.h"

#include <QFuture>
#include <QString>

#include <chrono>
#include <exception>
#include <memory>
#include <mutex>
#include <string>

namespace corro {

// The session token in the desktop's Secret Service: one item per service and account, whose
// secret is the token's UTF-8 text. The keyring is read once; after that the token is served
// from memory, kept in step with every write and deletion made through this store (and its
// copies). A reading that fails is not remembered: the next call reads the keyring again. Nothing
// of the token is logged or written anywhere else; without a keyring, storing fails.
class LlaveroLicencia final : public AlmacenLicencia {
public:
    class ErrorLlavero : public std::exception {
    public:
        enum class Tipo { llavero, vacia };
        // The keyring refused a call; `mensaje` is its own explanation, possibly empty.
        static ErrorLlavero llavero(int codigo, QString mensaje);
        static ErrorLlavero vacia();

        Tipo tipo() const { return tipo_; }
        int codigo() const { return codigo_; }
        // The text shown to the user, in the interface language.
        QString descripcion() const;
        const char* what() const noexcept override { return what_.c_str(); }

        bool operator==(const ErrorLlavero& o) const {
            return tipo_ == o.tipo_ && codigo_ == o.codigo_ && mensaje_ == o.mensaje_;
        }

    private:
        ErrorLlavero(Tipo tipo, int codigo, QString mensaje);
        Tipo tipo_;
        int codigo_;
        QString mensaje_;
        std::string what_;
    };

    // `limite`: how long a call may wait for the keyring before it counts as failed.
    LlaveroLicencia(QString servicio, QString cuenta,
                    std::chrono::milliseconds limite = plataforma::Llavero::limitePorDefecto);
    // The program's own item: service "ai.brumaria.tertulio", account "licencia".
    static LlaveroLicencia deTertulio();

    // The stored token trimmed; none when absent, blank or not UTF-8. Only the first reading asks
    // the keyring, on its own thread. Throws ErrorLlavero (llavero) when the keyring refuses or
    // does not answer in time.
    QCoro::Task<std::optional<QString>> leerSinBloquear() override;
    // Trims the token; a blank one throws vacia without touching the keyring.
    QCoro::Task<void> guardarSinBloquear(QString token) override;
    // The token is forgotten at once; the keyring's item follows.
    QCoro::Task<void> borrarSinBloquear() override;

private:
    // What copies of this store share: the token once read, and the reading under way.
    struct Memoria {
        std::mutex cerrojo;
        std::optional<std::optional<QString>> token;  // empty until the keyring was read
        std::optional<QFuture<std::optional<QString>>> lectura;
    };

    // The reading under way, started if none is. Fails with ErrorLlavero.
    QFuture<std::optional<QString>> lectura() const;
    std::optional<QString> recordado() const;
    // The write of a token already trimmed and checked; the future fails with ErrorLlavero.
    QFuture<void> escribir(const QString& limpio);
    // Forgets the token now and starts removing the item.
    QFuture<void> quitar();

    plataforma::Llavero llavero_;
    std::shared_ptr<Memoria> memoria_ = std::make_shared<Memoria>();
};

}  // namespace corro
