#include "CorroUI/pantallas/ProcesandoModelo.h"

#include "CorroCore/asincronia/Lanzador.h"
#include "CorroUI/textos/Textos.h"

#include <QVariantMap>

namespace corro {

ProcesandoModelo::ProcesandoModelo(QObject* parent) : QObject(parent) {}

void ProcesandoModelo::setApp(AppModel* app) {
    if (app == app_) return;
    for (const auto& c : conexiones_) disconnect(c);
    conexiones_.clear();
    app_ = app;
    if (app_) {
        for (auto senal : {&AppModel::enCursoChanged, &AppModel::progresoChanged}) {
            conexiones_ << connect(app_, senal, this, &ProcesandoModelo::estadoChanged);
        }
        for (auto senal : {&AppModel::derivadoChanged, &AppModel::orbLevelChanged}) {
            conexiones_ << connect(app_, senal, this, &ProcesandoModelo::orbeChanged);
        }
    }
    Q_EMIT appChanged();
    Q_EMIT estadoChanged();
    Q_EMIT orbeChanged();
}

QString ProcesandoModelo::encabezado() const {
    return conFallo() ? loc("El acta no ha salido") : loc("Preparando el acta");
}

QString ProcesandoModelo::textoFallo() const {
    const auto motivo = fallo();
    return motivo ? AppModel::texto(*motivo) : QString();
}

double ProcesandoModelo::avance() const {
    if (!app_) return 0;
    return Procesado::avance(subiendo(), app_->subida(), app_->progreso());
}

QList<Procesado::Fila> ProcesandoModelo::filasDePasos() const {
    const bool conFalloAhora = conFallo();
    const ProgresoProcesado progreso = app_ ? app_->progreso() : ProgresoProcesado{};
    QList<Procesado::Fila> filas{Procesado::filaSubida(subiendo(), conFalloAhora, app_ ? app_->subida() : std::nullopt)};
    for (const PasoProcesado paso : {PasoProcesado::transcribir, PasoProcesado::atribuir, PasoProcesado::acta,
                                     PasoProcesado::preguntas, PasoProcesado::cerrar}) {
        filas << Procesado::Fila{Procesado::titulo(paso), Procesado::estado(paso, progreso, conFalloAhora)};
    }
    return filas;
}

QVariantList ProcesandoModelo::filas() const {
    QVariantList lista;
    for (const Procesado::Fila& f : filasDePasos()) {
        lista << QVariantMap{{QStringLiteral("titulo"), f.titulo},
                             {QStringLiteral("estado"), int(f.estado)},
                             {QStringLiteral("valor"), Procesado::valor(f.estado)}};
    }
    return lista;
}

void ProcesandoModelo::setConfirmandoDescartar(bool confirmando) {
    if (confirmando == confirmandoDescartar_) return;
    confirmandoDescartar_ = confirmando;
    Q_EMIT confirmandoDescartarChanged();
}

void ProcesandoModelo::cerrar() {
    if (app_) app_->collapse();
}

void ProcesandoModelo::reintentar() {
    if (app_) lanzar(QStringLiteral("reintentar la reunión"), app_->reintentar());
}

void ProcesandoModelo::dejarParaLuego() {
    if (app_) app_->dejarParaLuego();
}

void ProcesandoModelo::descartar() {
    setConfirmandoDescartar(false);
    if (app_) lanzar(QStringLiteral("descartar la reunión"), app_->descartar());
}

}  // namespace corro
