#include "CorroCloud/ia/ConexionesTertulio.h"

#include "CorroCloud/ClienteAPI.h"
#include "CorroCloud/ErrorNube.h"
#include "CorroCore/asincronia/Cancelacion.h"
#include "CorroCore/asincronia/Lanzador.h"

namespace corro {

ConexionesTertulio::ConexionesTertulio(std::shared_ptr<ClienteAPI> cliente, QObject* padre)
    : ConexionesIA(padre), cliente_(std::move(cliente)) {}

EstadoConexionIA ConexionesTertulio::estado(IAConectable ia) const {
    return estados_.value(ia, EstadoConexionIA::sinConectar);
}

void ConexionesTertulio::conectar(IAConectable) {
    // The assistant connects itself to the server; the list only has to catch up.
    lanzar(QStringLiteral("conexiones: refrescar"), refrescar());
}

QCoro::Task<void> ConexionesTertulio::refrescar() {
    bool conLicencia = false;
    if (cliente_) conLicencia = co_await cliente_->hayLicencia();
    if (!conLicencia) {
        poner({}, {});
        co_return;
    }
    const std::weak_ptr<int> vivo = vivo_;
    const quint64 desconexiones = desconexiones_;
    const QString accion = QStringLiteral("conexiones");
    std::optional<ListaConexiones> lista;
    try {
        lista = co_await cliente_->llamar<ListaConexiones>(accion, {}, true);
    } catch (const TareaCancelada&) {
        throw;
    } catch (...) {
        // No network, a server error or an unreadable answer: what is shown stays.
    }
    if (!lista || vivo.expired() || desconexiones != desconexiones_) co_return;
    const QHash<IAConectable, EstadoConexionIA> estados = ConexionIA::estados(lista->conexiones);
    poner(std::move(lista->conexiones), estados);
}

QCoro::Task<void> ConexionesTertulio::desconectar(IAConectable ia) {
    if (!cliente_) throw ErrorNube(ErrorNube::SinEntrar{});
    const std::weak_ptr<int> vivo = vivo_;
    const QString accion = QStringLiteral("conexion_quitar");
    const QJsonObject parametros{{QStringLiteral("ia"), texto(ia)}};
    try {
        co_await cliente_->llamarEnBruto(accion, parametros, true);
    } catch (...) {
        std::rethrow_exception(ClienteAPI::traducir(std::current_exception()));
    }
    if (vivo.expired()) co_return;
    ++desconexiones_;
    QHash<IAConectable, EstadoConexionIA> estados = estados_;
    estados.insert(ia, EstadoConexionIA::sinConectar);
    QList<ConexionIA> quedan = todas_;
    quedan.removeIf([nombre = texto(ia)](const ConexionIA& c) { return c.ia == nombre; });
    poner(std::move(quedan), std::move(estados));
}

void ConexionesTertulio::poner(QList<ConexionIA> todas, QHash<IAConectable, EstadoConexionIA> estados) {
    if (todas != todas_) {
        todas_ = std::move(todas);
        Q_EMIT todasCambiadas();
    }
    if (estados != estados_) {
        estados_ = std::move(estados);
        Q_EMIT estadosCambiados();
    }
}

}  // namespace corro
