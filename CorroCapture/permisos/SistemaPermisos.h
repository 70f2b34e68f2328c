#pragma once

#include "CorroCapture/permisos/AudioCapturePermission.h"
#include "CorroCore/asincronia/Dormidor.h"
#include "CorroCore/asincronia/Reloj.h"
#include "CorroCore/servicios/Permisos.h"
#include "Plataforma/Audio/ConsultaPulso.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

namespace plataforma {
class Pantalla;
}

namespace corro {

// The four permissions as far as Linux lets them be observed. There is no privacy database
// and no system prompt: the microphone and the system audio are granted when the sound server
// lets us in and has the device, refused when it turns us away, undecided otherwise; the
// screen is what the session allows (X11 grabs); notifications need a notification service on
// the session bus. Asking opens the desktop's settings where a user could change something.
// Main thread only.
class SistemaPermisos final : public Permisos {
    Q_OBJECT
public:
    using AbrirAjustes = std::function<void(Permiso)>;

    SistemaPermisos(bool enSandbox, const plataforma::Pantalla& pantalla, const Reloj& reloj, Dormidor& dormidor,
                    AbrirAjustes abrir = &SistemaPermisos::abrirAjustes, QObject* parent = nullptr);

    EstadoPermiso estado(Permiso permiso) const override;
    void pedir(Permiso permiso) override;
    // True when a program of ajustes() is installed.
    bool abreAjustes(Permiso permiso) const override;

    // The desktop settings that govern a permission: the programs to try, in order, each with
    // its arguments. None for the screen: no desktop setting grants X11 grabs.
    static QList<QStringList> ajustes(Permiso permiso);
    // Starts the first program of ajustes() that is installed; nothing when none is.
    static void abrirAjustes(Permiso permiso);

private:
    EstadoPermiso estadoAudioSistema() const;
    QCoro::Task<void> refrescarNotificaciones();
    QCoro::Task<void> pedirPantalla();
    void cambiarNotificaciones(EstadoPermiso estado);

    const bool usaTCC_;
    const plataforma::Pantalla& pantalla_;
    const Reloj& reloj_;
    Dormidor& dormidor_;
    AbrirAjustes abrir_;
    EstadoPermiso notificaciones_ = EstadoPermiso::sePideAlUsar;
    mutable std::optional<std::pair<EstadoPermiso, QDateTime>> audioRecordado_;
    QSet<Permiso> pedidos_;
    mutable plataforma::ConsultaPulso consulta_;
    mutable AudioCapturePermission audioSistema_{consulta_};
};

}  // namespace corro
