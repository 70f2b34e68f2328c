#include "CorroCloud/cuenta/LlaveroLicencia.h"

#include "CorroCloud/Servidor.h"
#include "CorroCore/CorroLanguage.h"

#include <QCoroFuture>
#include <QPromise>
#include <QStringDecoder>

namespace corro {

LlaveroLicencia::ErrorLlavero::ErrorLlavero(Tipo tipo, int codigo, QString mensaje)
    : tipo_(tipo), codigo_(codigo), mensaje_(std::move(mensaje)),
      what_(tipo == Tipo::vacia ? std::string("licencia vacía") : "llavero " + std::to_string(codigo)) {}

LlaveroLicencia::ErrorLlavero LlaveroLicencia::ErrorLlavero::llavero(int codigo, QString mensaje) {
    return ErrorLlavero(Tipo::llavero, codigo, std::move(mensaje));
}

LlaveroLicencia::ErrorLlavero LlaveroLicencia::ErrorLlavero::vacia() { return ErrorLlavero(Tipo::vacia, 0, {}); }

QString LlaveroLicencia::ErrorLlavero::descripcion() const {
    if (tipo_ == Tipo::vacia)
        return CorroLanguage::pick(QStringLiteral("La licencia está vacía."), QStringLiteral("The license is empty."));
    const QString causa = mensaje_.isEmpty() ? QString::number(codigo_) : mensaje_;
    return CorroLanguage::pick(QStringLiteral("El llavero del sistema no ha dejado guardar la sesión: "),
                               QStringLiteral("The system keyring did not let the session be stored: ")) +
           causa;
}

LlaveroLicencia::LlaveroLicencia(QString servicio, QString cuenta, std::chrono::milliseconds limite)
    : llavero_(std::move(servicio), std::move(cuenta), limite) {}

LlaveroLicencia LlaveroLicencia::deTertulio() {
    return LlaveroLicencia(Servidor::servicioLlavero, QStringLiteral("licencia"));
}

namespace {

// The token in the item's bytes: trimmed UTF-8; none when absent, blank or not UTF-8.
std::optional<QString> comoToken(const std::optional<QByteArray>& datos) {
    if (!datos) return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString texto = utf8.decode(*datos);
    if (utf8.hasError()) return std::nullopt;
    const QString token = texto.trimmed();
    if (token.isEmpty()) return std::nullopt;
    return token;
}

// The result of a keyring call already answered, its refusal thrown as this store's error.
template <typename T>
T resultadoDe(QFuture<T>& futuro) {
    try {
        futuro.waitForFinished();
        if constexpr (!std::is_void_v<T>) return futuro.result();
    } catch (const plataforma::ErrorLlavero& e) {
        throw LlaveroLicencia::ErrorLlavero::llavero(e.codigo(), e.mensaje());
    }
}

// A keyring call awaited without holding up the calling thread.
template <typename T>
QCoro::Task<T> esperarResultado(QFuture<T> futuro) {
    try {
        co_await qCoro(futuro).waitForFinished();
    } catch (const plataforma::ErrorLlavero& e) {
        throw LlaveroLicencia::ErrorLlavero::llavero(e.codigo(), e.mensaje());
    }
    if constexpr (std::is_void_v<T>) {
        resultadoDe(futuro);
    } else {
        co_return resultadoDe(futuro);
    }
}

}  // namespace

QFuture<std::optional<QString>> LlaveroLicencia::lectura() const {
    auto promesa = std::make_shared<QPromise<std::optional<QString>>>();
    QFuture<std::optional<QString>> futuro = promesa->future();
    {
        std::lock_guard bloqueo(memoria_->cerrojo);
        if (memoria_->lectura) return *memoria_->lectura;
        promesa->start();
        memoria_->lectura = futuro;
    }
    // Out of the lock: the continuation takes it, and runs here when the answer is already in.
    llavero_.leer().then([memoria = memoria_, promesa](QFuture<std::optional<QByteArray>> leido) {
        std::optional<QString> token;
        std::exception_ptr fallo;
        try {
            token = comoToken(resultadoDe(leido));
        } catch (...) {
            fallo = std::current_exception();
        }
        {
            std::lock_guard bloqueo(memoria->cerrojo);
            memoria->lectura.reset();
            // A failed reading leaves the token unknown, to be read again. A write or deletion
            // made while the keyring was being read is newer than what it gave.
            if (!fallo && !memoria->token) memoria->token = token;
        }
        if (fallo) {
            promesa->setException(fallo);
        } else {
            promesa->addResult(token);
        }
        promesa->finish();
    });
    return futuro;
}

std::optional<QString> LlaveroLicencia::recordado() const {
    std::lock_guard bloqueo(memoria_->cerrojo);
    return memoria_->token.value_or(std::nullopt);
}

QCoro::Task<std::optional<QString>> LlaveroLicencia::leerSinBloquear() {
    {
        std::lock_guard bloqueo(memoria_->cerrojo);
        if (memoria_->token) co_return *memoria_->token;
    }
    co_await esperarResultado(lectura());
    co_return recordado();
}

QFuture<void> LlaveroLicencia::escribir(const QString& limpio) {
    return llavero_.guardar(limpio.toUtf8()).then([memoria = memoria_, limpio] {
        std::lock_guard bloqueo(memoria->cerrojo);
        memoria->token = limpio;
    });
}

QCoro::Task<void> LlaveroLicencia::guardarSinBloquear(QString token) {
    const QString limpio = token.trimmed();
    if (limpio.isEmpty()) throw ErrorLlavero::vacia();
    co_await esperarResultado(escribir(limpio));
}

QFuture<void> LlaveroLicencia::quitar() {
    {
        std::lock_guard bloqueo(memoria_->cerrojo);
        memoria_->token.emplace(std::nullopt);
    }
    return llavero_.borrar();
}

QCoro::Task<void> LlaveroLicencia::borrarSinBloquear() {
    co_await esperarResultado(quitar());
}

}  // namespace corro
