#pragma once

#include "CorroUI/modelo/Notificador.h"
#include "Plataforma/Avisos/AvisosEscritorio.h"

#include <QHash>
#include <QObject>

namespace corro {

// The notifier over the desktop's notification server. A click reports the meeting the notice
// carries; the Terminar button, the meeting read from the question's id.
class NotificadorSistema : public QObject, public Notificador {
    Q_OBJECT
public:
    static inline const QString categoriaFin = QStringLiteral("x-tertulio.fin-reunion");
    static inline const QString accionTerminar = QStringLiteral("terminar");

    explicit NotificadorSistema(QDBusConnection bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);

    void enviar(const AvisoSistema& aviso) override;
    void retirar(QUuid reunion) override;

Q_SIGNALS:
    // The notification server took notice `id`.
    void enviado(const QString& id);
    // Notice `id` could not be shown (no server, or one that did not answer in time).
    void fallido(const QString& id);

private:
    void alAccion(const QString& id, const QString& clave);

    // Looked up once, when the notifier is made at start-up: the first look-up of a text loads the
    // whole table of the interface's language, work the moment a notice goes out must not wait for.
    const QString textoTerminar_;
    plataforma::AvisosEscritorio avisos_;
    // The meeting each notice sent carries, for its click.
    QHash<QString, QUuid> reuniones_;
};

}  // namespace corro
