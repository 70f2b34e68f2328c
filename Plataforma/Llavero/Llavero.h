#pragma once

#include <QByteArray>
#include <QFuture>
#include <QString>

#include <chrono>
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
// fallback), named by service and account. Every call returns at once, from any thread: the work
// runs on one private thread with an event loop, which qtkeychain needs, and the future ends
// when the store answers, or fails with ErrorLlavero when it refuses or does not answer within
// the time limit (a store waiting for the user to unlock it may take long).
class Llavero {
public:
    static constexpr std::chrono::milliseconds limitePorDefecto = std::chrono::minutes(2);

    Llavero(QString servicio, QString cuenta, std::chrono::milliseconds limite = limitePorDefecto);

    const QString& servicio() const { return servicio_; }
    const QString& cuenta() const { return cuenta_; }

    // The stored bytes; none when there is no item. Fails when the store cannot be read.
    QFuture<std::optional<QByteArray>> leer() const;
    // Stores `datos` (UTF-8 text), replacing any earlier item.
    QFuture<void> guardar(const QByteArray& datos) const;
    // Removes the item; nothing stored counts as done.
    QFuture<void> borrar() const;

private:
    QString servicio_;
    QString cuenta_;
    std::chrono::milliseconds limite_;
};

}  // namespace plataforma
