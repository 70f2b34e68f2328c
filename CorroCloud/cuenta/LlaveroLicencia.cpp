#include "CorroCloud/cuenta/LlaveroLicencia.h"

#include "CorroCloud/Servidor.h"
#include "CorroCore/CorroLanguage.h"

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

LlaveroLicencia::LlaveroLicencia(QString servicio, QString cuenta) : llavero_(std::move(servicio), std::move(cuenta)) {}

LlaveroLicencia LlaveroLicencia::deTertulio() {
    return LlaveroLicencia(Servidor::servicioLlavero, QStringLiteral("licencia"));
}

std::optional<QString> LlaveroLicencia::leer() const {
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
}

void LlaveroLicencia::borrar() {
    try {
        llavero_.borrar();
    } catch (const plataforma::ErrorLlavero& e) {
        throw ErrorLlavero::llavero(e.codigo(), e.mensaje());
    }
}

}  // namespace corro
