#pragma once

#include "CorroUI/modelo/Dependencias.h"

#include <QString>

#include <memory>

class QNetworkAccessManager;

namespace plataforma {
class Preferencias;
}

namespace tertulio {

// The one place that creates the implementations of every service and hands them over as one
// record. Called once, on the main thread, before the model or any window exists. `red` and
// `preferencias` must outlive the record. Recordings, the upload journal and the offline meetings
// are kept under the data folder `datos`.
corro::Dependencias construirDependencias(const QString& version, const QString& build, QNetworkAccessManager& red,
                                          std::shared_ptr<plataforma::Preferencias> preferencias,
                                          const QString& datos);

}  // namespace tertulio
