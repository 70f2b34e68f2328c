#pragma once

#include "CorroCloud/ia/ConexionIA.h"
#include "CorroCore/servicios/ConexionesIA.h"

#include <memory>

namespace corro {

class ClienteAPI;

// The AI assistants connected to the user's meetings, as the server lists them, with one state
// per assistant. Without a client (no server configured) every assistant is unconnected and
// nothing is sent. Main thread only.
//
// A refresh answered before a disconnection completed is dropped, so that it never brings a
// removed connection back; the next refresh catches up.
class ConexionesTertulio final : public ConexionesIA {
    Q_OBJECT
public:
    explicit ConexionesTertulio(std::shared_ptr<ClienteAPI> cliente, QObject* padre = nullptr);

    EstadoConexionIA estado(IAConectable ia) const override;
    void conectar(IAConectable ia) override;
    QCoro::Task<void> refrescar() override;
    // Fails with ErrorNube sinEntrar without a client or session, else with the server's error.
    QCoro::Task<void> desconectar(IAConectable ia) override;

    // The list as last received, in the server's order.
    const QList<ConexionIA>& todas() const { return todas_; }

Q_SIGNALS:
    void todasCambiadas();

private:
    void poner(QList<ConexionIA> todas, QHash<IAConectable, EstadoConexionIA> estados);

    std::shared_ptr<ClienteAPI> cliente_;
    QHash<IAConectable, EstadoConexionIA> estados_;
    QList<ConexionIA> todas_;
    // Grows with every completed disconnection.
    quint64 desconexiones_ = 0;
    std::shared_ptr<int> vivo_ = std::make_shared<int>(0);
};

}  // namespace corro
