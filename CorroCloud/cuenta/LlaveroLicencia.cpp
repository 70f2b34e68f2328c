#include "CorroCloud/cuenta/LlaveroLicencia.h"

#include "CorroCloud/Servidor.h"
#include "CorroCore/CorroLanguage.h"

#include <QCoroFuture>
#include <QPromise>
#include <QStringDecoder>
#include <QThreadPool>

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

LlaveroLicencia::LlaveroLicencia(QString servicio, QString cuenta) : llavero_(std::move(servicio), std::move(cuenta)) {}

LlaveroLicencia LlaveroLicencia::deTertulio() {
    return LlaveroLicencia(Servidor::servicioLlavero, QStringLiteral("licencia"));
}

std::optional<QString> LlaveroLicencia::leer() const {
    {
        std::lock_guard bloqueo(memoria_->cerrojo);
        if (memoria_->token) return *memoria_->token;
    }
    lectura().waitForFinished();
    return recordado();
}

QCoro::Task<std::optional<QString>> LlaveroLicencia::leerSinBloquear() {
    {
        std::lock_guard bloqueo(memoria_->cerrojo);
        if (memoria_->token) co_return *memoria_->token;
    }
    co_await lectura();
    co_return recordado();
}

QFuture<std::optional<QString>> LlaveroLicencia::lectura() const {
    std::lock_guard bloqueo(memoria_->cerrojo);
    if (memoria_->lectura) return *memoria_->lectura;
    auto promesa = std::make_shared<QPromise<std::optional<QString>>>();
    QFuture<std::optional<QString>> futuro = promesa->future();
    memoria_->lectura = futuro;
    promesa->start();
    QThreadPool::globalInstance()->start([promesa, yo = *this] {
        const std::optional<QString> token = yo.leerDelLlavero();
        yo.recordar(token);
        promesa->addResult(token);
        promesa->finish();
    });
    return futuro;
}

std::optional<QString> LlaveroLicencia::recordado() const {
    std::lock_guard bloqueo(memoria_->cerrojo);
    return memoria_->token.value_or(std::nullopt);
}

void LlaveroLicencia::recordar(std::optional<QString> token) const {
    std::lock_guard bloqueo(memoria_->cerrojo);
    // A write or deletion made while the keyring was being read is newer than what it gave.
    if (!memoria_->token) memoria_->token = std::move(token);
}

std::optional<QString> LlaveroLicencia::leerDelLlavero() const {
    const std::optional<QByteArray> datos = llavero_.leer();
    if (!datos) return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString texto = utf8.decode(*datos);
    if (utf8.hasError()) return std::nullopt;
    const QString token = texto.trimmed();
    if (token.isEmpty()) return std::nullopt;
    return token;
}

void LlaveroLicencia::guardar(const QString& token) {
    const QString limpio = token.trimmed();
    if (limpio.isEmpty()) throw ErrorLlavero::vacia();
    try {
        llavero_.guardar(limpio.toUtf8());
    } catch (const plataforma::ErrorLlavero& e) {
        throw ErrorLlavero::llavero(e.codigo(), e.mensaje());
    }
    std::lock_guard bloqueo(memoria_->cerrojo);
    memoria_->token = limpio;
}

void LlaveroLicencia::borrar() {
    try {
        llavero_.borrar();
    } catch (const plataforma::ErrorLlavero& e) {
        throw ErrorLlavero::llavero(e.codigo(), e.mensaje());
    }
    std::lock_guard bloqueo(memoria_->cerrojo);
    memoria_->token.emplace(std::nullopt);
}

}  // namespace corro
