#pragma once

#include "CorroUI/orbe/OrbeDinamica.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QQuickItem>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

namespace corro {

// Drives one orb's shader: steps the orb's dynamics at the pace its phase and size ask for and
// hands the 30 values to the shader item (`efecto`) by name. Its clock stops whenever the orb
// cannot be seen: hidden, in a window that is not shown or not exposed, or idle when asked to
// sleep, and a sleeping orb shows one still frame in its final colours.
class MotorOrbe : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int phase READ phase WRITE setPhase NOTIFY entradasChanged)
    Q_PROPERTY(double level READ level WRITE setLevel NOTIFY entradasChanged)
    Q_PROPERTY(int textCount READ textCount WRITE setTextCount NOTIFY entradasChanged)
    Q_PROPERTY(bool pausedWhenIdle READ pausedWhenIdle WRITE setPausedWhenIdle NOTIFY entradasChanged)
    Q_PROPERTY(bool claro READ claro WRITE setClaro NOTIFY entradasChanged)
    Q_PROPERTY(bool reducirMovimiento READ reducirMovimiento WRITE setReducirMovimiento NOTIFY entradasChanged)
    Q_PROPERTY(QObject* efecto READ efecto WRITE setEfecto NOTIFY entradasChanged)
    // Frames per second while running; 0 while the clock is stopped.
    Q_PROPERTY(int fps READ fps NOTIFY ritmoChanged)

public:
    // The shader's uniform names, in the order of the 30 values.
    static const std::array<const char*, OrbeDinamica::numUniformes>& nombres();

    explicit MotorOrbe(QQuickItem* parent = nullptr);
    ~MotorOrbe() override;

    int phase() const { return int(dinamica_.phase()); }
    void setPhase(int fase);
    double level() const { return dinamica_.level; }
    void setLevel(double nivel);
    int textCount() const { return textCount_; }
    void setTextCount(int n);
    bool pausedWhenIdle() const { return pausedWhenIdle_; }
    void setPausedWhenIdle(bool p);
    bool claro() const { return dinamica_.claro(); }
    void setClaro(bool claro);
    bool reducirMovimiento() const { return reducir_; }
    void setReducirMovimiento(bool r);
    QObject* efecto() const { return efecto_; }
    void setEfecto(QObject* efecto);
    int fps() const { return temporizador_.isActive() ? fps_ : 0; }
    const OrbeDinamica& dinamica() const { return dinamica_; }
    // Frames drawn since creation, still frames included.
    qint64 fotogramas() const { return fotogramas_; }

    bool eventFilter(QObject* objeto, QEvent* evento) override;

Q_SIGNALS:
    void entradasChanged();
    void ritmoChanged();

protected:
    void itemChange(ItemChange cambio, const ItemChangeData& dato) override;
    void geometryChange(const QRectF& nueva, const QRectF& vieja) override;

private:
    void actualizarReloj();
    void vigilarAncestros();
    void fotograma();
    void pintar();
    bool seVe() const;

    OrbeDinamica dinamica_;
    QPointer<QObject> efecto_;
    QPointer<QQuickWindow> ventana_;
    QList<QMetaObject::Connection> ancestros_;
    QTimer temporizador_;
    QElapsedTimer reloj_;
    int textCount_ = 0;
    bool pausedWhenIdle_ = false;
    bool reducir_ = false;
    int fps_ = 0;
    qint64 fotogramas_ = 0;
};

}  // namespace corro
