#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <functional>

struct xcb_connection_t;

namespace plataforma {

// The system-wide shortcut Ctrl+Alt+Super+C, grabbed on the X root window whatever the state of
// Caps Lock and Num Lock. Only X11 (a Wayland session's X11 clients included) offers a grab.
// Main thread only.
class AtajoGlobal : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    explicit AtajoGlobal(QObject* parent = nullptr);
    ~AtajoGlobal() override;

    // Keeps `accion` (replacing an earlier one) and grabs the shortcut once. False when there is
    // no X display or another program holds the combination; a later call tries again.
    bool registrar(std::function<void()> accion);
    bool registrado() const { return registrado_; }

    bool nativeEventFilter(const QByteArray& tipo, void* mensaje, qintptr* resultado) override;

private:
    // The modifier combinations grabbed: the shortcut's own with every Lock and Num Lock mix.
    QList<quint16> combinaciones() const;
    void soltar();

    xcb_connection_t* conexion_ = nullptr;
    quint32 raiz_ = 0;
    quint8 tecla_ = 0;
    quint16 numLock_ = 0;
    QList<quint16> cogidas_;  // the combinations this program holds now
    bool registrado_ = false;
    bool filtrando_ = false;
    std::function<void()> accion_;
};

}  // namespace plataforma
