#pragma once

#include <QObject>
#include <QTcpServer>
#include <QUrl>

#include <optional>

namespace corro {

// Receives the browser's redirect at the end of a sign-in: a listener on 127.0.0.1 only, on a
// port the system picks. The first GET of "/" ends it; the browser is told it may go back to the
// program. Any other request is answered 404 and the wait goes on.
class EscuchaRedireccion : public QObject {
    Q_OBJECT
public:
    explicit EscuchaRedireccion(QObject* padre = nullptr);

    // False when no port could be opened.
    bool escuchando() const { return servidor_.isListening(); }
    // "http://127.0.0.1:<port>", the redirect address to give the provider.
    QUrl direccion() const;

    // Ends the wait without an address (a newer sign-in replaced this one).
    void cancelar();

Q_SIGNALS:
    // Once: the address the browser was sent to, or none when cancelled.
    void terminada(std::optional<QUrl> redireccion);

private:
    void atender(QTcpSocket* conexion);
    void terminar(std::optional<QUrl> redireccion);

    QTcpServer servidor_;
    bool terminada_ = false;
};

}  // namespace corro
