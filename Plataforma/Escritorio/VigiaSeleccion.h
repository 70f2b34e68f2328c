#pragma once

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QObject>

namespace plataforma {

// Whether someone owns the X selection `prefijo` + the default screen's number ("_NET_WM_CM_S0",
// the compositing manager's; "_NET_SYSTEM_TRAY_S0", the tray's). False off X11.
bool tieneDueno(const QByteArray& prefijo);

// Follows the owner of such a selection: the X server reports every change of owner (XFixes),
// so nothing is polled and no owner is ever waited on. On the main thread; silent off X11 or
// without XFixes.
class VigiaSeleccion : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    explicit VigiaSeleccion(const QByteArray& prefijo, QObject* parent = nullptr);
    ~VigiaSeleccion() override;

    bool hay() const { return hay_; }

    bool nativeEventFilter(const QByteArray& tipo, void* mensaje, qintptr* resultado) override;

Q_SIGNALS:
    void cambiado(bool hay);

private:
    quint32 seleccion_ = 0;
    quint8 primerEvento_ = 0;
    bool vigilando_ = false;
    bool hay_ = false;
};

}  // namespace plataforma
