#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class QQmlEngine;

namespace corro {

// Shows one gate window over everything, on every workspace, and keeps every other window of
// the application hidden while it is up (one opened later too); takes it down and brings the
// hidden ones back, in the order they were hidden. Shared by both gate windows. Main thread.
class TapaVentanas : public QObject {
    Q_OBJECT
public:
    explicit TapaVentanas(QObject* parent = nullptr);
    ~TapaVentanas() override;

    // A frameless, always-on-top window of the QML module showing the view `vista`
    // (qml/puerta/<vista>.qml) with `propiedades`, sized to the view, centred; not yet shown.
    static std::unique_ptr<QQuickWindow> crearVentana(QQmlEngine& motor, const QString& vista,
                                                      const QVariantMap& propiedades);

    bool mostrada() const { return bool(ventana_); }
    QQuickWindow* ventana() const { return ventana_.get(); }
    // The windows hidden by the gate, in the order they were hidden.
    QList<QWindow*> escondidas() const;

    // Shows the window that `crear` makes, or, when one is up, brings that one to the front
    // (`crear` is not called: what the first call showed stays).
    void mostrar(const std::function<std::unique_ptr<QQuickWindow>()>& crear);
    // Takes the window down and shows the hidden ones again; nothing when none is up.
    void quitar();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void esconderLasDemas();

    std::unique_ptr<QQuickWindow> ventana_;
    QList<QPointer<QWindow>> escondidas_;
    // The window of another program that was in front when the gate came up.
    std::optional<quint32> frenteAnterior_;
    bool esconderPendiente_ = false;
};

}  // namespace corro
