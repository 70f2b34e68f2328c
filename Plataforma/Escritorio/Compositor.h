#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

namespace plataforma {

// Whether a compositing manager runs on the display (someone owns the _NET_WM_CM_Sn selection of
// the default screen). Without one, a window drawn with alpha shows black where it is clear,
// so translucent windows are drawn opaque instead. False off X11.
bool hayCompositor();

// Tells when a compositing manager starts or stops on the display: the X server reports every
// change of the _NET_WM_CM_Sn selection's owner (XFixes), so nothing is polled. One per process,
// on the main thread; silent off X11 or without XFixes.
class VigiaCompositor : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    static VigiaCompositor& delProceso();
    bool hay() const { return hay_; }

    bool nativeEventFilter(const QByteArray& tipo, void* mensaje, qintptr* resultado) override;

Q_SIGNALS:
    void cambiado(bool hay);

private:
    VigiaCompositor();

    quint32 seleccion_ = 0;
    quint8 primerEvento_ = 0;
    bool vigilando_ = false;
    bool hay_ = false;
};

}  // namespace plataforma
