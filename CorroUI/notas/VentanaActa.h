#pragma once

#include "CorroCore/ActaLista.h"
#include "CorroCore/Reunion.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QUuid>

#include <memory>

#include <optional>

namespace corro {

class AppModel;

// The one notes window of the process: made on the first opening, reused for every later one
// (only its title and content change), hidden rather than destroyed when the user closes it.
class VentanaActa : public QObject {
    Q_OBJECT
    Q_PROPERTY(QUuid id READ id NOTIFY contenidoChanged)
    Q_PROPERTY(bool visible READ visible NOTIFY visibleChanged)

public:
    static constexpr int ancho = 620;
    static constexpr int alto = 760;
    static constexpr int anchoMinimo = 480;
    static constexpr int altoMinimo = 520;

    VentanaActa(AppModel& app, QObject* parent = nullptr);
    ~VentanaActa() override;

    // Shows these notes: the window is created the first time, restored when minimised, centred
    // only when it was not on screen, and brought to the front.
    void enseñar(const ActaLista& acta, const std::optional<Reunion>& reunion);
    // Hides the window; the next enseñar() shows it again.
    void cerrar();
    // The engine the window is made with; without one, the window makes its own.
    void setMotor(QQmlEngine* motor) { motor_ = motor; }
    // The window once it exists: none before the first opening, and none without a display.
    QQuickWindow* ventana() const { return ventana_; }

    // The meeting whose notes the window shows; null before the first opening.
    QUuid id() const { return id_; }
    const std::optional<Reunion>& reunion() const { return reunion_; }
    bool visible() const { return visible_; }

Q_SIGNALS:
    void contenidoChanged();
    void visibleChanged();

private:
    void setVisible(bool visible);
    void mostrar(const QString& titulo);
    bool crearVentana();

    AppModel& app_;
    std::unique_ptr<QQmlEngine> motorPropio_;
    QPointer<QQmlEngine> motor_;
    QPointer<QQuickWindow> ventana_;
    QUuid id_;
    std::optional<Reunion> reunion_;
    bool visible_ = false;
    // The window in front before the notes came on screen, given the front back when they close.
    std::optional<quint32> frenteAnterior_;
};

}  // namespace corro
