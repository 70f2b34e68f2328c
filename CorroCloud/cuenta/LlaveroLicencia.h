#pragma once

#include "CorroCloud/AlmacenLicencia.h"
#include "Plataforma/Llavero/Llavero.h"

#include <QString>

#include <exception>
#include <string>

namespace corro {

// The session token in the desktop's Secret Service: one item per service and account, whose
// secret is the token's UTF-8 text. Nothing of the token is kept here, logged or written
// anywhere else; without a keyring, storing fails.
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

    LlaveroLicencia(QString servicio, QString cuenta);
    // The program's own item: service "ai.brumaria.tertulio", account "licencia".
    static LlaveroLicencia deTertulio();

    // The stored token trimmed; none when absent, blank, not UTF-8 or unreadable.
    std::optional<QString> leer() const override;
    // Trims the token; a blank one throws vacia without touching the keyring.
    void guardar(const QString& token) override;
    void borrar() override;

private:
    plataforma::Llavero llavero_;
};

}  // namespace corro
