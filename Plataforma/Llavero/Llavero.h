#pragma once

#include <QByteArray>
#include <QString>

#include <exception>
#include <optional>
#include <string>

namespace plataforma {

// A refusal of the desktop's secret store, with the store's own message (or none).
class ErrorLlavero : public std::exception {
public:
    ErrorLlavero(int codigo, QString mensaje);
    int codigo() const { return codigo_; }
    // The secret store's explanation; empty when it gave none.
    const QString& mensaje() const { return mensaje_; }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    int codigo_;
    QString mensaje_;
    std::string what_;
};

// One secret in the desktop's Secret Service (through qtkeychain, never its plain-file
// fallback), named by service and account. Every call is synchronous and may come from any
// thread but the keyring's own: the work runs on one private thread with an event loop, which
// qtkeychain needs, while the caller waits.
class Llavero {
public:
    Llavero(QString servicio, QString cuenta);

    const QString& servicio() const { return servicio_; }
    const QString& cuenta() const { return cuenta_; }

    // The stored bytes; none when there is no item or it cannot be read.
    std::optional<QByteArray> leer() const;
    // Stores `datos` (UTF-8 text), replacing any earlier item. Throws ErrorLlavero.
    void guardar(const QByteArray& datos) const;
    // Removes the item; nothing stored counts as done. Throws ErrorLlavero.
    void borrar() const;

private:
    QString servicio_;
    QString cuenta_;
};

}  // namespace plataforma
