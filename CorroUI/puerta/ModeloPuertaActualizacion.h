#pragma once

#include "CorroUI/puerta/FaseActualizacion.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace corro {

// The state of the update gate and the texts it shows: the self-updater writes the phase and
// the version it is after, the window reads them and forwards the user's two actions.
class ModeloPuertaActualizacion : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("lo tiene el actualizador")
    Q_PROPERTY(QString titulo READ titulo CONSTANT)
    Q_PROPERTY(QString mensaje READ mensaje NOTIFY cambiado)
    Q_PROPERTY(QString leyenda READ leyenda NOTIFY cambiado)
    Q_PROPERTY(QString textoFallo READ textoFallo NOTIFY cambiado)
    Q_PROPERTY(bool fallida READ fallida NOTIFY cambiado)
    Q_PROPERTY(double progreso READ progreso NOTIFY cambiado)
    Q_PROPERTY(QString textoSalir READ textoSalir CONSTANT)
    Q_PROPERTY(QString textoReintentar READ textoReintentar CONSTANT)

public:
    explicit ModeloPuertaActualizacion(QObject* parent = nullptr);

    const FaseActualizacion& fase() const { return fase_; }
    void setFase(FaseActualizacion fase);
    const std::optional<QString>& versionExigida() const { return versionExigida_; }
    void setVersionExigida(std::optional<QString> version);

    QString titulo() const;
    // "This version can no longer be used." with the version when one is known.
    QString mensaje() const;
    // The caption under the bar; empty when the phase failed.
    QString leyenda() const;
    // The failure line with its reason; empty unless the phase failed.
    QString textoFallo() const;
    bool fallida() const { return fase_.tipo == FaseActualizacion::Tipo::fallida; }
    // From 0 to 1 while the download's size is known; -1 for a bar that only moves.
    double progreso() const;
    QString textoSalir() const;
    QString textoReintentar() const;

    // What the buttons do; set by the self-updater and the launch wiring.
    std::function<void()> alReintentar;
    std::function<void()> alSalir;

public Q_SLOTS:
    // Only in the failed phase; Return does nothing in the others.
    void reintentar();
    void salir();

Q_SIGNALS:
    void cambiado();

private:
    FaseActualizacion fase_;
    std::optional<QString> versionExigida_;
};

}  // namespace corro
