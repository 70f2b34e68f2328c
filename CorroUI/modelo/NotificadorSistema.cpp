#include "CorroUI/modelo/NotificadorSistema.h"

#include "CorroUI/textos/Textos.h"

#include <QLoggingCategory>

namespace corro {

namespace {
Q_LOGGING_CATEGORY(lcAvisos, "tertulio.avisos")
}  // namespace

NotificadorSistema::NotificadorSistema(QDBusConnection bus, QObject* parent)
    : QObject(parent), textoTerminar_(loc("Terminar")), avisos_(QStringLiteral("Tertulio"), std::move(bus)) {
    connect(&avisos_, &plataforma::AvisosEscritorio::accion, this, &NotificadorSistema::alAccion);
    connect(&avisos_, &plataforma::AvisosEscritorio::enviado, this, &NotificadorSistema::enviado);
    connect(&avisos_, &plataforma::AvisosEscritorio::fallido, this, [this](const QString& id, const QString& motivo) {
        qCInfo(lcAvisos).noquote() << "aviso sin mostrar:" << id << motivo;
        Q_EMIT fallido(id);
    });
}

void NotificadorSistema::enviar(const AvisoSistema& aviso) {
    plataforma::AvisosEscritorio::Aviso a{aviso.id, aviso.titulo, aviso.cuerpo,
                                          {{plataforma::AvisosEscritorio::accionPorDefecto, aviso.titulo}}, {}};
    if (aviso.conTerminar) {
        a.acciones.append({accionTerminar, textoTerminar_});
        a.categoria = categoriaFin;
    }
    if (aviso.reunion) reuniones_.insert(aviso.id, *aviso.reunion);
    avisos_.enviar(a);
}

void NotificadorSistema::retirar(QUuid reunion) {
    for (const QString& id : avisos_.mostrados()) {
        if (AvisoSistema::reunionDeFin(id) == reunion) avisos_.cerrar(id);
    }
}

void NotificadorSistema::alAccion(const QString& id, const QString& clave) {
    if (clave == accionTerminar) {
        if (alTerminar) alTerminar(AvisoSistema::reunionDeFin(id));
        return;
    }
    if (alPulsar) alPulsar(reuniones_.contains(id) ? std::optional(reuniones_.value(id)) : std::nullopt);
}

}  // namespace corro
