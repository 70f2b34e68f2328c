#include "Tertulio/actualizador/Montaje.h"

#include "CorroCapture/grabadora/GrabadoraNativa.h"
#include "CorroCore/asincronia/Lanzador.h"
#include "CorroUI/modelo/AppModel.h"
#include "Plataforma/Escritorio/InstanciaUnica.h"
#include "Tertulio/actualizador/Instalacion.h"
#include "Tertulio/actualizador/MotorActualizacion.h"

#include <QCoreApplication>

namespace tertulio {

std::shared_ptr<Updater> crearUpdater(const QString& build, const QString& claveDeLaBuild, const QUrl& sitio,
                                      QNetworkAccessManager& red,
                                      std::shared_ptr<plataforma::Preferencias> preferencias,
                                      std::shared_ptr<corro::GrabadoraNativa> grabadora) {
    const Instalacion instalacion = Instalacion::deUsuario();
    const std::optional<QString> propia = instalacion.buildDe(QCoreApplication::applicationFilePath());
    Updater::Entorno entorno;
    entorno.instalada = propia.has_value();
    // A build made without a key takes the one its own installed folder carries: it came in the
    // signed archive of that build, or with the first installation.
    const QString clave = claveDeLaBuild.isEmpty() && propia ? instalacion.clave(*propia) : claveDeLaBuild;
    entorno.clave = clave;
    entorno.buildInstalada = build;
    entorno.defaults = std::move(preferencias);
    entorno.crearMotor = [instalacion, build, clave, sitio, &red](ConductorMotor& conductor) -> std::unique_ptr<Motor> {
        // The engine belongs to its driver, who knows whether a meeting is under way.
        const Updater* updater = dynamic_cast<const Updater*>(&conductor);
        MotorActualizacion::Config config{
            .instalacion = instalacion,
            .buildInstalada = build,
            .clave = *ClavePublica::desdeTexto(clave),
            .lista = sitio.isValid() ? sitio.resolved(QUrl(QStringLiteral("/actualizaciones/linux-x86_64.json"))) : QUrl(),
            .red = &red,
            .permitido = [updater] { return updater && !updater->grabando(); },
            .lanzar = [](const QString& programa, const QStringList& args) {
                return plataforma::InstanciaUnica::relanzar(programa, args);
            },
            .argumentos = QCoreApplication::arguments().mid(1),
            .salir = [] { QCoreApplication::quit(); },
        };
        return std::make_unique<MotorActualizacion>(conductor, std::move(config));
    };
    auto updater = std::make_shared<Updater>(std::move(entorno));
    updater->grabando = [grabadora] {
        const corro::EstadoGrabadora estado = grabadora->estado();
        return estado.es<corro::EstadoGrabadora::Preparando>() || estado.es<corro::EstadoGrabadora::Grabando>() ||
               grabadora->cortadaHaceMenosDe(600, QDateTime::currentDateTimeUtc());
    };
    return updater;
}

std::unique_ptr<corro::VentanaActualizacion> conectarConLaInterfaz(Updater& updater, corro::AppModel& modelo,
                                                                   QQmlEngine& motor) {
    const QPointer<corro::AppModel> debil(&modelo);
    updater.grabando = [grabadora = std::move(updater.grabando), debil] {
        return grabadora() || (debil && debil->ocupadoParaActualizar());
    };
    updater.modelo().alSalir = [debil] {
        if (debil) corro::lanzar(QStringLiteral("salir desde la puerta de actualización"), debil->quit());
    };
    auto ventana = std::make_unique<corro::VentanaActualizacion>(motor, updater.modelo());
    updater.setVentana(ventana.get());
    return ventana;
}

}  // namespace tertulio
