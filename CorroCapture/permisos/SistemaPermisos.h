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
#include <memory>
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
// Main thread only, and the main thread never waits on the sound server: its two answers are
// read on a thread of their own, at most every two seconds while someone asks, and estado()
// gives the last reading (undecided before the first); a new reading that changes something
// emits estadosCambiados().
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
    void mostrarAjustes(Permiso permiso) override;

    // The desktop settings that govern a permission: the programs to try, in order, each with
    // its arguments. None for the screen: no desktop setting grants X11 grabs.
    static QList<QStringList> ajustes(Permiso permiso);
    // Starts the first program of ajustes() that is installed; nothing when none is.
    static void abrirAjustes(Permiso permiso);

private:
    // The sound server's two answers.
    struct LecturaAudio {
        EstadoPermiso microfono = EstadoPermiso::sePideAlUsar;
        EstadoPermiso sistema = EstadoPermiso::sePideAlUsar;
        bool operator==(const LecturaAudio&) const = default;
    };

    // Starts a reading of the sound server unless one runs or the last is recent.
    void leerAudioSiHaceFalta();
    // A reading on a thread of its own; the answer goes to the object if it still exists.
    static QCoro::Task<LecturaAudio> leerAudio(std::shared_ptr<plataforma::ConsultaPulso> consulta, bool conSistema);
    QCoro::Task<void> refrescarAudio();
    QCoro::Task<void> pedirAudioSistema();
    void ponerAudio(const LecturaAudio& leida);
    QCoro::Task<void> refrescarNotificaciones();
    QCoro::Task<void> pedirPantalla();
    void cambiarNotificaciones(EstadoPermiso estado);

    const bool usaTCC_;
    const plataforma::Pantalla& pantalla_;
    const Reloj& reloj_;
    Dormidor& dormidor_;
    AbrirAjustes abrir_;
    EstadoPermiso notificaciones_ = EstadoPermiso::sePideAlUsar;
    LecturaAudio audio_;
    // When the last reading of the sound server started; none: never, or forgotten by a request.
    std::optional<QDateTime> audioLeidoEn_;
    bool leyendoAudio_ = false;
    QSet<Permiso> pedidos_;
    // Shared with the reading under way, which may outlive this object.
    std::shared_ptr<plataforma::ConsultaPulso> consulta_ = std::make_shared<plataforma::ConsultaPulso>();
};

}  // namespace corro
