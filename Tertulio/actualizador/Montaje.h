#pragma once

#include "Tertulio/actualizador/Updater.h"

#include "CorroUI/puerta/VentanaActualizacion.h"

#include <QPointer>
#include <QString>
#include <QUrl>

#include <memory>

class QNetworkAccessManager;
class QQmlEngine;

namespace corro {
class AppModel;
class GrabadoraNativa;
}  // namespace corro

namespace tertulio {

// The self-updater of this copy: the per-user installation, the update list on `sitio` (none
// without one), the build's key (or, for a build made without one, the key its installed folder carries),
// and the recorder's own test of a recording under way (one going, or one
// cut less than 600 seconds ago). `red` and the recorder outlive it.
std::shared_ptr<Updater> crearUpdater(const QString& build, const QString& claveDeLaBuild, const QUrl& sitio,
                                      QNetworkAccessManager& red,
                                      std::shared_ptr<plataforma::Preferencias> preferencias,
                                      std::shared_ptr<corro::GrabadoraNativa> grabadora);

// Once the application model and the QML engine exist: a meeting being uploaded or processed
// keeps the update off as well, "Salir" goes through the model's quit path, and the update gate
// gets its window, which the caller keeps as long as the updater.
std::unique_ptr<corro::VentanaActualizacion> conectarConLaInterfaz(Updater& updater, corro::AppModel& modelo,
                                                                   QQmlEngine& motor);

}  // namespace tertulio
