#pragma once

#include "CorroCore/ConexionIA.h"
#include "CorroCore/Permiso.h"
#include "CorroCore/Usuario.h"
#include "CorroCore/asincronia/Dormidor.h"
#include "CorroCore/asincronia/RanuraTarea.h"
#include "CorroCore/asincronia/Reloj.h"
#include "CorroUI/Arranque/DiagnosticoPrueba.h"
#include "CorroUI/Arranque/EstadoPrueba.h"
#include "CorroUI/Arranque/PasoArranque.h"
#include "CorroUI/modelo/Dependencias.h"
#include "CorroUI/modelo/DondeVive.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace plataforma {
class Preferencias;
}

namespace corro {

class CarpetaMarkdown;
class ConectaIAModelo;

// The first-run onboarding: ten steps from the welcome to the closing page, with sign-in, the
// four permissions, a five-second recording test and the choice of where the application lives.
// It holds the state and the logic; the screens only draw it. One instance per run, main thread
// only; observed fields signal only when an assignment changes them.
class ModeloArranque : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("El modelo del arranque lo crea el modelo de la aplicación")
    Q_PROPERTY(QString correo READ correo WRITE setCorreo NOTIFY correoChanged)
    Q_PROPERTY(QString codigo READ codigo WRITE ponerCodigo NOTIFY codigoChanged)
    Q_PROPERTY(bool codigoEnviado READ codigoEnviado NOTIFY codigoEnviadoChanged)
    Q_PROPERTY(bool trabajandoCuenta READ trabajandoCuenta NOTIFY trabajandoCuentaChanged)
    Q_PROPERTY(QString avisoCuenta READ avisoCuenta NOTIFY avisoCuentaChanged)
    Q_PROPERTY(bool correoValido READ correoValido NOTIFY correoChanged)
    Q_PROPERTY(bool codigoValido READ codigoValido NOTIFY codigoChanged)
    Q_PROPERTY(QList<double> ondaMic READ ondaMic NOTIFY ondasChanged)
    Q_PROPERTY(QList<double> ondaSistema READ ondaSistema NOTIFY ondasChanged)
    Q_PROPERTY(int segundosQuedan READ segundosQuedan NOTIFY segundosQuedanChanged)
    Q_PROPERTY(bool repitiendo READ repitiendo CONSTANT)

public:
    static constexpr auto terminadoKey = "corro.arranque.terminado";
    static constexpr double segundosPrueba = 5.0;
    // The meters keep this many samples of each track: five seconds at twenty a second.
    static constexpr int maximoMuestras = 100;
    static constexpr std::chrono::milliseconds intervaloMuestras{50};
    static constexpr std::chrono::milliseconds intervaloPermisos{1000};

    // `dormidor` and `reloj` carry the sampler's and the permission refresh's waits and the
    // countdown's reading of the time.
    ModeloArranque(Dependencias dependencias, std::shared_ptr<plataforma::Preferencias> defaults, bool repitiendo,
                   std::shared_ptr<Dormidor> dormidor = std::make_shared<DormidorReal>(),
                   std::shared_ptr<Reloj> reloj = std::make_shared<RelojSistema>(), QObject* parent = nullptr);
    ~ModeloArranque() override;

    // The onboarding is due: nothing at all is stored under terminadoKey, whatever its type.
    static bool hayQueEnsenar(const plataforma::Preferencias& defaults);

    const Dependencias& dependencias() const { return dependencias_; }
    const std::shared_ptr<plataforma::Preferencias>& defaults() const { return defaults_; }
    // Repeated from the settings or the orb: it may be cancelled, and then stores nothing.
    bool repitiendo() const { return repitiendo_; }

    // --- Set once by the application model; called, never replaced ---
    // The onboarding finished (after storing that and applying the placement) or, when
    // repeating, was cancelled.
    std::function<void()> alTerminar;
    std::function<void(DondeVive)> alElegirDondeVive;
    // The user chose to use another account; the onboarding has already signed out.
    std::function<void()> alSalirDeLaCuenta;
    // A meeting is being recorded, uploaded or processed: signing out now would lose it.
    std::function<bool()> hayReunionEnCurso;
    // The Markdown folder that the AI step shares with the settings.
    QPointer<CarpetaMarkdown> carpetaMarkdown;
    // The AI-connection model that the AI step shares with the settings.
    QPointer<ConectaIAModelo> conectaIA;

    // --- Steps ---
    PasoArranque paso() const { return paso_; }
    bool esPrimerPaso() const { return paso_ == PasoArranque::bienvenida; }
    bool esUltimoPaso() const { return paso_ == PasoArranque::listo; }
    // Makes the step current; entering a permission step or the test refreshes the permissions,
    // also when the step does not change.
    void ir(PasoArranque paso);
    // On the last step this finishes; it checks nothing, the screen decides when it may be pressed.
    void siguiente();
    void atras();
    // Stores the finish, hands over the placement, then ends.
    void terminar();
    // Repeated runs only: ends without storing anything.
    void cancelar();

    // --- Permissions ---
    const QMap<Permiso, EstadoPermiso>& estadosPermisos() const { return estadosPermisos_; }
    const QSet<Permiso>& pedidos() const { return pedidos_; }
    void refrescarPermisos();
    EstadoPermiso estado(Permiso permiso) const;
    // Granted, or system audio that will be asked for on first use.
    bool permisoResuelto(Permiso permiso) const;
    // A refused permission whose request opens the system's settings (the screen's only after it
    // was asked for once in this run).
    bool vaAAjustes(Permiso permiso) const;
    // Whether asking for a refused permission opens a place on this desktop where it is changed.
    bool abreAjustes(Permiso permiso) const;
    void pedir(Permiso permiso);
    // While a permission step of the onboarding is on screen it reads the permissions every
    // second, so a change made in the desktop's settings shows without a click.
    void mirarPermisos(bool enPantalla);

    // --- Account ---
    const QString& correo() const { return correo_; }
    void setCorreo(const QString& correo);
    const QString& codigo() const { return codigo_; }
    // Keeps the first six ASCII digits of what was typed or pasted.
    void ponerCodigo(const QString& texto);
    bool codigoEnviado() const { return codigoEnviado_; }
    bool trabajandoCuenta() const { return trabajandoCuenta_; }
    // Empty when there is no warning.
    const QString& avisoCuenta() const { return avisoCuenta_; }
    bool correoValido() const;
    bool codigoValido() const;
    std::optional<Usuario> dentro() const;
    // Signing out is refused while a meeting is under way.
    bool puedeUsarOtraCuenta() const;
    QCoro::Task<void> pedirCodigo();
    QCoro::Task<void> entrarConCodigo();
    void cambiarCorreo();
    // False, with nothing done, while a meeting is under way.
    bool usarOtraCuenta();
    QCoro::Task<void> entrarConApple();
    QCoro::Task<void> entrarConGoogle();
    bool conApple() const { return dependencias_.extras.conApple; }
    bool conGoogle() const { return dependencias_.extras.conGoogle; }
    // This copy has no server: no e-mail goes out and no code is asked for; the user goes on
    // with an account of this computer only.
    bool sinServidor() const { return dependencias_.extras.sinServidor; }
    // Without a server: signs in on this computer and, still on the account step, goes on.
    QCoro::Task<void> seguirEnEsteOrdenador();
    const std::function<QCoro::Task<void>(QString)>& cambiarNombre() const { return dependencias_.extras.cambiarNombre; }

    // --- AI connection ---
    // The assistants that already read the meetings, in their own order.
    QList<IAConectable> iasQueYaVen() const;

    // --- Recording test ---
    const EstadoPrueba& prueba() const { return prueba_; }
    const QList<double>& ondaMic() const { return ondaMic_; }
    const QList<double>& ondaSistema() const { return ondaSistema_; }
    // Seconds left of the test while it records: 5 down to 0, never below.
    int segundosQuedan() const { return segundosQuedan_; }
    // Runs one test; returns when it has ended. A second start while one runs does nothing.
    QCoro::Task<void> empezarPrueba();
    // After a finished test with something to fix: a granted permission that brought no sound
    // opens the desktop's sound settings where it has them (the verdict stays); otherwise resets
    // the test and goes to the step that fixes it.
    void arreglar();
    // The verdict while the test is finished; none otherwise.
    std::optional<arranque::DiagnosticoPrueba> diagnostico() const;

    // --- Where the application lives ---
    DondeVive dondeVive() const { return dondeVive_; }
    void setDondeVive(DondeVive donde);

Q_SIGNALS:
    void pasoChanged();
    void permisosChanged();
    void correoChanged();
    void codigoChanged();
    void codigoEnviadoChanged();
    void trabajandoCuentaChanged();
    void avisoCuentaChanged();
    void cuentaChanged();
    void conexionesChanged();
    void pruebaChanged();
    void ondasChanged();
    void segundosQuedanChanged();
    void dondeViveChanged();

private:
    void setPaso(PasoArranque paso);
    // Starts or stops the reading every second as the screen and the step require.
    void seguirRefresco();
    void setCodigoEnviado(bool enviado);
    void setTrabajandoCuenta(bool trabajando);
    void setAvisoCuenta(const QString& aviso);
    void setPrueba(EstadoPrueba prueba);
    void setSegundosQuedan(int segundos);
    // One sample of both levels for the meters, and the countdown.
    void anotarNiveles();
    QString correoLimpio() const { return correo_.trimmed(); }
    static QCoro::Task<void> muestrear(QPointer<ModeloArranque> yo, std::shared_ptr<Dormidor> dormidor,
                                       Cancelacion cancelacion);
    static QCoro::Task<void> refrescarCadaSegundo(QPointer<ModeloArranque> yo, std::shared_ptr<Dormidor> dormidor,
                                                  Cancelacion cancelacion);

    Dependencias dependencias_;
    std::shared_ptr<plataforma::Preferencias> defaults_;
    bool repitiendo_;
    std::shared_ptr<Dormidor> dormidor_;
    std::shared_ptr<Reloj> reloj_;

    PasoArranque paso_ = PasoArranque::bienvenida;
    QMap<Permiso, EstadoPermiso> estadosPermisos_;
    QSet<Permiso> pedidos_;
    QString correo_;
    QString codigo_;
    bool codigoEnviado_ = false;
    bool trabajandoCuenta_ = false;
    QString avisoCuenta_;
    EstadoPrueba prueba_;
    QList<double> ondaMic_;
    QList<double> ondaSistema_;
    QDateTime inicioPrueba_;
    int segundosQuedan_ = int(segundosPrueba);
    DondeVive dondeVive_ = DondeVive::barraYFlotante;
    RanuraTarea muestreo_{QStringLiteral("muestrear la prueba")};
    RanuraTarea refresco_{QStringLiteral("mirar los permisos")};
    bool enPantalla_ = false;
};

}  // namespace corro
