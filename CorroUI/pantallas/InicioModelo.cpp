#include "CorroUI/pantallas/InicioModelo.h"

#include "CorroCore/asincronia/Lanzador.h"

namespace corro {

InicioModelo::InicioModelo(QObject* parent) : QObject(parent) {
    connect(&recientes_, &QAbstractItemModel::modelReset, this, &InicioModelo::estadoChanged);
}

void InicioModelo::setApp(AppModel* app) {
    if (app == app_) return;
    for (const auto& c : conexiones_) disconnect(c);
    conexiones_.clear();
    app_ = app;
    if (app_) {
        for (auto senal : {&AppModel::derivadoChanged, &AppModel::conCapturasChanged, &AppModel::avisoChanged}) {
            conexiones_ << connect(app_, senal, this, &InicioModelo::estadoChanged);
        }
    }
    recientes_.setApp(app);
    Q_EMIT appChanged();
    Q_EMIT estadoChanged();
}

void InicioModelo::setConCapturas(bool con) {
    if (app_) app_->setConCapturas(con);
}

void InicioModelo::grabar() {
    if (puedeGrabar()) lanzar(QStringLiteral("grabar una reunión"), app_->grabar());
}

void InicioModelo::importar() {
    if (puedeGrabar() && conImportar()) lanzar(QStringLiteral("importar audio"), app_->importarAudio());
}

void InicioModelo::abrir(const QString& id) {
    if (app_) lanzar(QStringLiteral("abrir un acta"), app_->abrirActa(QUuid::fromString(id)));
}

void InicioModelo::listaEnPantalla() {
    if (app_ && recientes_.rowCount() > 0) app_->refrescarCerebro(recientes_.ids());
}

}  // namespace corro
