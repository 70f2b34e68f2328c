#pragma once

#include "Plataforma/Escritorio/VigiaSeleccion.h"

#include <QObject>

namespace plataforma {

// Whether the desktop has a tray to show the program's item in, followed without ever waiting on
// the tray: a tray of StatusNotifierItems is the owner of the watcher's name on the session bus
// (one asynchronous first look, then the bus's own notices of a new or gone owner); an XEmbed tray
// owns the manager selection _NET_SYSTEM_TRAY_Sn on the X server. A tray host that hangs holds
// nothing here. Main thread.
class PresenciaBandeja : public QObject {
    Q_OBJECT

public:
    static constexpr char vigilanteSni[] = "org.kde.StatusNotifierWatcher";

    explicit PresenciaBandeja(QObject* parent = nullptr);

    bool hay() const { return sni_ || xembed_.hay(); }

Q_SIGNALS:
    void cambiado(bool hay);

private:
    void ponerSni(bool hay);
    void avisar();

    bool sni_ = false;
    // Set once the bus has told of an owner change: a first look answered later is older.
    bool sniSabido_ = false;
    VigiaSeleccion xembed_;
    bool avisado_;
};

}  // namespace plataforma
