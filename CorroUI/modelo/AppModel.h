#pragma once

#include "CorroCore/ActaLista.h"
#include "CorroCore/ProgresoProcesado.h"
#include "CorroCore/Reunion.h"
#include "CorroCore/VigiaFinReunion.h"
#include "CorroCore/asincronia/Dormidor.h"
#include "CorroCore/asincronia/RanuraTarea.h"
#include "CorroCore/asincronia/Turnos.h"
#include "CorroCore/asincronia/Reloj.h"
#include "CorroUI/Arranque/ModeloArranque.h"
#include "CorroUI/ajustes/PantallaAjustes.h"
#include "CorroUI/ajustes/PrivacidadForm.h"
#include "CorroUI/apariencia/ControlApariencia.h"
#include "CorroUI/modelo/CambiosSinEnviar.h"
#include "CorroUI/modelo/Dependencias.h"
#include "CorroUI/modelo/DondeVive.h"
#include "CorroUI/modelo/Panel.h"
#include "CorroUI/modelo/Notificador.h"
#include "CorroUI/notas/CarpetaMarkdown.h"
#include "CorroUI/notas/VentanaActa.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUuid>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <set>

namespace plataforma {
class Preferencias;
}

namespace corro {

class ConfirmacionSalida;
class ConectaIAModelo;
class LanguageSettings;
class CreacionReunion;
struct EstadoVigiaPistas;
struct TextoSalida;

// Which main screen the expanded panel shows.
enum class PantallaPanel { inicio, grabando, procesando };
// What the orb shows.
enum class OrbPhase { idle, recording, uploading, processing, ready };

using MapaActas = std::map<QUuid, ActaLista>;
using MapaCerebro = std::map<QUuid, EstadoCerebro>;
using OptReunion = std::optional<Reunion>;
using OptPista = std::optional<Pista>;
using OptMotivoFin = std::optional<VigiaFinReunion::Motivo>;

// The upload progress of the meeting under way: chunks confirmed of all its chunks.
struct Subida {
    qint64 hechos = 0;
    qint64 total = 0;
    bool operator==(const Subida&) const = default;
};

// The application model: takes a meeting from the first click through recording, chunk
// upload, closing and the server's processing to the finished notes, watching the tracks and
// sending notifications on the way. Main thread only. Observed fields signal only when an
// assignment changes them; the side effects tied to a field run on every assignment.
class AppModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QList<corro::Reunion> reuniones READ reuniones NOTIFY reunionesChanged)
    Q_PROPERTY(corro::OptReunion enCurso READ enCurso NOTIFY enCursoChanged)
    Q_PROPERTY(bool parando READ parando NOTIFY parandoChanged)
    Q_PROPERTY(corro::ProgresoProcesado progreso READ progreso NOTIFY progresoChanged)
    Q_PROPERTY(corro::MapaActas actas READ actas NOTIFY actasChanged)
    Q_PROPERTY(QString aviso READ aviso WRITE setAviso NOTIFY avisoChanged)
    Q_PROPERTY(corro::MapaCerebro cerebro READ cerebro NOTIFY cerebroChanged)
    Q_PROPERTY(bool conCapturas READ conCapturas WRITE setConCapturas NOTIFY conCapturasChanged)
    Q_PROPERTY(corro::OptPista pistaMuda READ pistaMuda NOTIFY pistaMudaChanged)
    Q_PROPERTY(bool otrosCallados READ otrosCallados NOTIFY otrosCalladosChanged)
    Q_PROPERTY(bool llamadaFaceTime READ llamadaFaceTime NOTIFY llamadaFaceTimeChanged)
    Q_PROPERTY(corro::OptMotivoFin preguntaFin READ preguntaFin NOTIFY preguntaFinChanged)
    Q_PROPERTY(int capturasAMano READ capturasAMano NOTIFY capturasAManoChanged)
    Q_PROPERTY(QUuid actaDelante READ actaDelante NOTIFY actaDelanteChanged)
    // Derived, recomputed on every read.
    Q_PROPERTY(bool grabando READ grabando NOTIFY derivadoChanged)
    Q_PROPERTY(QDateTime grabandoDesde READ grabandoDesde NOTIFY derivadoChanged)
    Q_PROPERTY(corro::PantallaPanel pantalla READ pantalla NOTIFY derivadoChanged)
    Q_PROPERTY(bool abrirAlTerminar READ abrirAlTerminar NOTIFY derivadoChanged)
    Q_PROPERTY(bool puedeGrabar READ puedeGrabar NOTIFY derivadoChanged)
    Q_PROPERTY(QList<corro::Reunion> recientes READ recientes NOTIFY derivadoChanged)
    Q_PROPERTY(corro::OrbPhase orbPhase READ orbPhase NOTIFY derivadoChanged)
    Q_PROPERTY(double orbLevel READ orbLevel NOTIFY orbLevelChanged)
    Q_PROPERTY(bool necesitaAlgo READ necesitaAlgo NOTIFY derivadoChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY derivadoChanged)
    // Preferences, onboarding, notes, screenshots and the failed meeting.
    Q_PROPERTY(corro::PreferenciaApariencia apariencia READ apariencia NOTIFY aparienciaChanged)
    Q_PROPERTY(corro::DondeVive dondeVive READ dondeVive NOTIFY dondeViveChanged)
    Q_PROPERTY(corro::ModeloArranque* arranque READ arranque NOTIFY arranqueChanged)
    Q_PROPERTY(bool respondeElServidor READ respondeElServidor CONSTANT)
    Q_PROPERTY(bool puedeCapturarAMano READ puedeCapturarAMano CONSTANT)
    Q_PROPERTY(int capturasHechas READ capturasHechas NOTIFY capturasHechasChanged)
    Q_PROPERTY(bool sePuedeReintentar READ sePuedeReintentar NOTIFY enCursoChanged)
    Q_PROPERTY(corro::CarpetaMarkdown* carpetaMarkdown READ carpetaMarkdownDeVista CONSTANT)

public:
    static constexpr auto claveReuniones = "corro.reuniones";
    // Where a saved list that could not be read whole is kept before it is saved over.
    static constexpr auto claveReunionesIlegibles = "corro.reuniones.ilegibles";
    static constexpr auto claveCapturas = "corro.withScreenshots";
    static constexpr auto claveBorrarAudio = PreferenciasPrivacidad::borrarAudioKey;
    static constexpr int maximoGuardadas = 30;

    // `dormidor` and `reloj` carry every wait and every reading of the time.
    AppModel(Dependencias dependencias, std::shared_ptr<plataforma::Preferencias> defaults,
             std::shared_ptr<Dormidor> dormidor = std::make_shared<DormidorReal>(),
             std::shared_ptr<Reloj> reloj = std::make_shared<RelojSistema>(), QObject* parent = nullptr);
    ~AppModel() override;

    const Dependencias& dependencias() const { return dependencias_; }
    const std::shared_ptr<plataforma::Preferencias>& defaults() const { return defaults_; }

    // --- Observed state ---
    const QList<Reunion>& reuniones() const { return reuniones_; }
    void setReuniones(QList<Reunion> reuniones);
    const OptReunion& enCurso() const { return enCurso_; }
    void setEnCurso(OptReunion reunion);
    bool parando() const { return parando_; }
    const ProgresoProcesado& progreso() const { return progreso_; }
    void setProgreso(ProgresoProcesado progreso);
    const MapaActas& actas() const { return actas_; }
    // How many actions a meeting's notes hold: from the notes fetched in this run, else as saved
    // with the meeting; none when neither knows.
    std::optional<qint64> acciones(QUuid id) const;
    // The one-line banner; empty when there is none.
    QString aviso() const { return aviso_; }
    void setAviso(const QString& aviso);
    const MapaCerebro& cerebro() const { return cerebro_; }
    bool conCapturas() const { return conCapturas_; }
    void setConCapturas(bool con);
    OptPista pistaMuda() const { return pistaMuda_; }
    bool otrosCallados() const { return otrosCallados_; }
    bool llamadaFaceTime() const { return llamadaFaceTime_; }
    OptMotivoFin preguntaFin() const { return preguntaFin_; }
    int capturasAMano() const { return capturasAMano_; }
    QUuid actaDelante() const { return actaDelante_; }

    // --- Settings of the watches and the polling, set when the model is made ---
    double segundosAntesDelCorte = 0;
    double esperaOtrosCallados = 45;
    std::chrono::milliseconds esperaPistaMuda{45'000};
    VigiaFinReunion::Plazos plazosFin{180, 20};
    double intervaloLlamada = 2;
    std::chrono::milliseconds intervaloProcesado{3'000};
    std::chrono::milliseconds esperaMaximaSinRed{60'000};
    // The one notes window, made by the first abrirActa() and kept for the life of the model.
    VentanaActa* ventanaActa() const { return ventanaActa_; }
    // The onboarding is due or being repeated.
    bool configurando = false;

    std::shared_ptr<Notificador> notificador() const { return notificador_; }
    void setNotificador(std::shared_ptr<Notificador> notificador);
    // Identifiers of the notifications sent in this run.
    const QSet<QString>& avisados() const { return avisados_; }
    int vecesPreguntado() const { return vecesPreguntado_; }
    // Meetings known to exist on the server.
    const QSet<QUuid>& creadas() const { return creadas_; }

    // --- Saved meetings ---
    void guardarReuniones();
    // Merges the saved meetings into `reuniones` and turns saving on. Called once at launch.
    void recordarReunionesDeEsteOrdenador();

    // --- The road of a meeting ---
    QCoro::Task<void> grabar();
    void trozoListo(const Trozo& trozo);
    QCoro::Task<bool> subir(Trozo trozo);
    QCoro::Task<void> asegurarCreada(Reunion reunion);
    QCoro::Task<void> terminar();
    QCoro::Task<void> subirYProcesar();
    QCoro::Task<void> subirCapturas(Reunion reunion);
    QCoro::Task<void> abrirActa(QUuid id);
    // Reads the meeting's notes from the server into `actas`, with the changes still waiting for
    // it made on them; false when the server did not give them.
    QCoro::Task<bool> leerActa(QUuid id);
    void entregar(const ActaLista& acta);
    void notificar(const std::optional<AvisoSistema>& aviso);

    // --- Failure reasons and texts ---
    static MotivoFallo motivo(std::exception_ptr error);
    static QString texto(const MotivoFallo& motivo);
    static std::optional<QString> textoPistasCaidas(const QSet<Pista>& caidas);
    static double duracionGrabada(const Reunion& reunion);
    static QString tituloPorDefecto(const QDateTime& fecha);
    QString textoFin(VigiaFinReunion::Motivo motivo) const;

    // --- Derived state for the views ---
    bool grabando() const;
    QDateTime grabandoDesde() const;
    PantallaPanel pantalla() const;
    bool abrirAlTerminar() const;
    bool puedeGrabar() const;
    QList<Reunion> recientes() const;
    std::optional<Subida> subida() const;
    OrbPhase orbPhase() const;
    double orbLevel() const;
    bool necesitaAlgo() const;
    QString statusText() const;
    // True while a recording or a meeting on its way to notes must not be interrupted by an update.
    bool ocupadoParaActualizar() const;

    // --- Launch recovery ---
    // A cut recording is resumed only when it was last written less than this many seconds ago.
    static constexpr double plazoReanudar = 600;
    // How often one meeting may be resumed after a cut, counted under this key and its UUID.
    static constexpr int maximoReanudaciones = 3;
    static constexpr auto prefijoReanudada = "corro.reanudada.";
    // Once per launch, after the services are wired: resume, offer or take up a recording left on disk.
    void alAbrir();
    bool reanudar(const QDateTime& ahora);
    void rescatar(const QDateTime& ahora);
    void retomar(const QDateTime& ahora);

    // --- The knowledge-base archive: one cached state per meeting, none stored ---
    // The pause between two reads of a queued job, and the most reads after one save.
    std::chrono::milliseconds intervaloCerebro{5'000};
    int vueltasCerebro = 60;
    // The notes of a meeting are ready: the archive prepares them and asks the user to choose.
    void archivarEnCerebro(QUuid id);
    // At launch: the archive prepares again what it could not prepare before, and meetings
    // whose prepared notes remain come back into the list.
    void reintentarCerebro();
    // A notes view came on screen: reads the meeting's state when none is cached.
    void mirarCerebro(QUuid id);
    // The recent list came on screen: reads again the meetings not cached or waiting for a choice.
    void refrescarCerebro(const QList<QUuid>& ids);
    // Queues the note with the chosen entity and follows its job until the worker is done with
    // it (at most `vueltasCerebro` reads); returns then.
    QCoro::Task<void> guardarEnCerebro(QUuid id, QString entidad, bool confirmada);
    // The user says the note was archived by other means.
    void marcarGuardadaEnCerebro(QUuid id);

    // --- Quitting ---
    // What to ask before quitting; none when nothing would be interrupted. `cambiosSoloAqui`: the
    // user's changes to notes that the server does not have could not be kept on disk either.
    static std::optional<TextoSalida> textoAlSalir(bool grabando, std::optional<FaseReunion::Tipo> fase,
                                                   bool cambiosSoloAqui = false);
    // The one quit action: asks when needed, then stops a recording (5 seconds at most) and ends
    // the program. `antesDeTerminar` runs right before the end; when it answers false the
    // program stays open (a restart whose new copy did not start).
    QCoro::Task<void> quit(std::function<bool()> antesDeTerminar = {});
    bool saliendo() const { return saliendo_; }
    // Asks before quitting; none: the standard dialog.
    std::shared_ptr<ConfirmacionSalida> confirmacionSalida;
    // Ends the program; none: the application's quit.
    std::function<void()> terminarPrograma;
    std::chrono::milliseconds esperaMaximaAlSalir{5'000};

    // Starts the track watch of the meeting being recorded, replacing the one running.
    void vigilarPistas(QUuid id);
    // One pass of the track watch (also driven directly by tests).
    void pasadaPistas(EstadoVigiaPistas& estado, const QDateTime& ahora);
    void revisarFin(VigiaFinReunion& fin, QUuid reunion, std::optional<bool> llamada, const QDateTime& en);

    // --- Appearance: the choice stored under "corro.appearance" and the automatic switch ---
    PreferenciaApariencia apariencia() const { return controlApariencia_->apariencia(); }
    ControlApariencia& controlApariencia() { return *controlApariencia_; }
    // At launch and on every wake: applies the choice and, in automatic mode, arms the switch.
    void aplicarApariencia(const QDateTime& ahora) { controlApariencia_->aplicar(ahora); }
    void elegir(PreferenciaApariencia preferencia) { controlApariencia_->elegir(preferencia); }

    // --- Placement, account, onboarding, notifications and the orb ---
    DondeVive dondeVive() const { return dondeVive_; }
    void elegir(DondeVive donde);
    std::shared_ptr<Panel> panel() const { return panel_; }
    // Set once by the application when the floating panel exists.
    void setPanel(std::shared_ptr<Panel> panel) { panel_ = std::move(panel); }
    // Signs out and forgets the remembered meetings and notes; the meeting under way stays.
    void cerrarSesion();
    void restartOnboarding();
    // A new onboarding model, owned by this model, wired to it.
    ModeloArranque* crearArranque(bool repitiendo);
    // The onboarding while it runs; none otherwise.
    ModeloArranque* arranque() const { return arranque_; }
    // The user's Markdown folder, shared by the settings and the onboarding.
    CarpetaMarkdown& carpetaMarkdown();
    // The same, for the views that show its form.
    CarpetaMarkdown* carpetaMarkdownDeVista() { return &carpetaMarkdown(); }
    // The AI-connection model, shared by the settings and the onboarding; made on first use.
    ConectaIAModelo& conectaIA();
    // The interface-language choice.
    LanguageSettings& idioma() { return *idioma_; }

    // --- Settings: which of their screens the panel shows; none when they are closed ---
    std::optional<PantallaAjustes> ajustes() const { return ajustes_; }
    void setAjustes(std::optional<PantallaAjustes> pantalla);
    // Shows the settings on `pantalla`, expands the panel and fetches the account again.
    void abrirAjustes(PantallaAjustes pantalla);
    void cerrarAjustes() { setAjustes(std::nullopt); }
    // The Terminar action of an end-of-meeting notification: stops only the meeting it names,
    // and only while it is being recorded.
    QCoro::Task<void> terminarDesdeAviso(std::optional<QUuid> id);
    // The orb's gestures, passed to the panel when there is one.
    void expand();
    void collapse();
    void dragChanged();
    void dragEnded();

    // --- Notes operations ---
    // Saves an edit of the copy `desde`: what the edit changed against that copy is made on the
    // notes as they are (shown at once, then saved on the server after every earlier save or
    // answer of the meeting, then handed to the destinations); whatever the server added or
    // changed in what the edit left alone stays. Kept on disk until the server has it.
    QCoro::Task<void> guardar(ActaLista desde, ActaLista acta);
    bool respondeElServidor() const { return bool(dependencias_.extras.responder); }
    // How an answer fared.
    enum class Respondida {
        tomada,        // the server has it; the notes it returned replace the meeting's
        guardada,      // the server could not be reached: kept on disk, sent once it answers again
        yaRespondida,  // the question was answered elsewhere first; the meeting's notes were read again
        rechazada,     // the server refused it, or there is no such question: the user has it back
    };
    // Answers open question number `pregunta` of the meeting's notes as they are at the call.
    // The answer goes out to that one of the open questions with its text, wherever it stands by
    // then (an earlier answer may have removed another). Taken, the notes the server returns
    // replace the meeting's, with the changes still waiting made again on them. An answer whose
    // reply was lost is checked by reading the notes again, with growing pauses, until one read
    // says whether it arrived; `alComprobar` is called when that checking starts. Saves of the
    // meeting's notes wait for it, so none goes out over the answer. Kept on disk from the call
    // until the server has it or refuses it, like an edit.
    QCoro::Task<Respondida> responder(qint64 pregunta, QUuid id, QString respuesta, std::function<void()> alComprobar = {});
    // Deletes the meeting on the server, then its recording, screenshots, notes and archive
    // state here. False when the server refused, or when its files stay on this computer.
    QCoro::Task<bool> borrarReunion(QUuid id);
    // A change to one meeting's notes, made on the notes as they are at the call.
    using CambioActa = std::function<ActaLista(ActaLista)>;
    // Saves what the change makes of the shown notes as guardar() does. Does nothing when the
    // meeting has no notes here.
    QCoro::Task<void> cambiarActa(QUuid id, CambioActa cambio);
    // At launch: sends what an earlier run kept on disk and the server did not have yet,
    // meeting by meeting, answers first, and then for as long as the server cannot be reached;
    // the notes then go to the destinations.
    void enviarCambiosGuardados();
    const CambiosSinEnviar& cambiosSinEnviar() const { return *sinEnviar_; }
    // Imports an audio file as a meeting. This build wires no import function, so it does nothing.
    QCoro::Task<void> importarAudio();

    // --- Manual screenshots ---
    bool puedeCapturarAMano() const { return bool(dependencias_.capturaManual); }
    // Automatic ones (when switched on) plus those taken by hand, in the current meeting.
    int capturasHechas() const;
    QCoro::Task<ResultadoCapturaManual> capturarPantalla();
    // The floating notice of an outcome.
    static QString texto(const ResultadoCapturaManual& resultado);
    // Shows the short floating notice: its text and whether it reports a success.
    std::function<void(const QString&, bool)> avisoFlotante;

    // --- A failed meeting: retry, leave for later, discard ---
    bool sePuedeReintentar() const;
    QCoro::Task<void> reintentar();
    // The recording stays on disk, where the next launch finds it.
    void dejarParaLuego();
    // Deletes the meeting's folder here, frees the model, then deletes it on the server.
    QCoro::Task<void> descartar();

Q_SIGNALS:
    void reunionesChanged();
    void enCursoChanged();
    void parandoChanged();
    void progresoChanged();
    void actasChanged();
    void avisoChanged();
    void cerebroChanged();
    void conCapturasChanged();
    void pistaMudaChanged();
    void otrosCalladosChanged();
    void llamadaFaceTimeChanged();
    void preguntaFinChanged();
    void capturasAManoChanged();
    void actaDelanteChanged();
    void derivadoChanged();
    void orbLevelChanged();
    void aparienciaChanged();
    void dondeViveChanged();
    void arranqueChanged();
    void capturasHechasChanged();
    void ajustesChanged();

private:
    // The reason of an error on the road of a meeting: the server parts' own rule first.
    MotivoFallo motivoDeError(std::exception_ptr error) const;
    void fallar(const MotivoFallo& motivo);
    void fallarCon(std::exception_ptr error) { fallar(motivoDeError(error)); }
    void setParando(bool parando);
    void setPistaMuda(OptPista pista);
    void setOtrosCallados(bool callados);
    void setLlamadaFaceTime(bool llamada);
    void setPreguntaFin(OptMotivoFin motivo);
    void setCapturasAMano(int n);
    void setActaDelante(QUuid id);
    // The only writer of the archive states: answers about a meeting deleted in this run are dropped.
    void ponerCerebro(QUuid id, const EstadoCerebro& estado);
    bool borradaDelCerebro(QUuid id) const { return borradasCerebro_.contains(id); }
    static QCoro::Task<void> archivar(QPointer<AppModel> yo, CerebroAutomatico cerebro, QUuid reunion);
    QCoro::Task<EstadoCerebro> seguirCerebro(EstadoCerebro estado, QUuid id, CerebroAutomatico cerebro);
    // Lists again, finished, the meetings whose prepared notes remain, while someone is signed in.
    void recuperarDelCerebro(const QList<ActaSinGuardar>& actas, const std::function<EstadoCerebro(QUuid)>& estado);
    // The meeting's title for the archive's notifications; never empty-handed.
    QString titulo(QUuid id) const;
    // Records the chunk in the meeting under way when it is that chunk's meeting.
    void apuntarEnCurso(const Trozo& trozo);
    bool esEnCurso(QUuid id) const { return enCurso_ && enCurso_->id() == id; }

    void vigilarGrabadora(QUuid id);
    void revisarGrabadora(QUuid id);
    QCoro::Task<void> bucleVigiaPistas(QUuid id, qint64 generacion, Cancelacion cancelacion);
    void limpiarVigiaPistas();

    QCoro::Task<void> seguirReanudada(QUuid id, qint64 primerIndice, QList<Trozo> trozos);
    // A meeting in `preparada` with no chunks: the default title for its start and the user's
    // choice of deleting audio.
    Reunion preparada(QUuid id, const QDateTime& inicio) const;
    Reunion reconstruida(QUuid id, const QList<Trozo>& trozos, const QDateTime& inicio) const;
    // The recording that began last, rebuilt with its recorded length; none when there is none.
    std::optional<Reunion> laMasRecienteReconstruida(const AudioGuardado::PorReunion& grabaciones,
                                                     const QDateTime& ahora) const;
    static QCoro::Task<void> reintentoCerebro(QPointer<AppModel> yo, CerebroAutomatico cerebro);
    static QCoro::Task<void> pararYTerminar(QPointer<AppModel> yo, std::shared_ptr<Grabadora> grabadora, qint64 ronda);
    static QCoro::Task<void> terminarAlPlazo(QPointer<AppModel> yo, std::shared_ptr<Dormidor> dormidor,
                                             std::chrono::milliseconds plazo, qint64 ronda);
    // Ends the program for quit number `ronda`; a late call of an abandoned quit does nothing.
    void pedirTerminar(qint64 ronda);

    void seguirProcesado(QUuid id);
    QCoro::Task<void> bucleProcesado(QUuid id, Cancelacion cancelacion);
    void terminado(const ActaLista& acta);
    QCoro::Task<void> entregarA(QList<std::shared_ptr<DestinoActa>> destinos, ActaLista acta);
    QCoro::Task<void> guardarCon(QUuid id, EdicionActa edicion);
    // Sends a kept answer to its question: how it fared, and the notes the server returned when
    // it took it (none when the model is gone). `alComprobar` as responder().
    struct EnvioRespuesta {
        Respondida suerte = Respondida::rechazada;
        std::optional<ActaLista> notas;
    };
    QCoro::Task<EnvioRespuesta> enviarRespuesta(QUuid id, CambiosSinEnviar::Respuesta respuesta,
                                                std::function<void()> alComprobar);
    // Reads the notes, pausing longer each time, while the reads cannot reach the server: the
    // notes the first answering read gives, or none when it gives none, a read fails otherwise
    // (signed out), or the model is gone.
    static QCoro::Task<std::optional<ActaLista>> leerHastaSaber(QPointer<AppModel> yo, std::shared_ptr<Dormidor> dormidor,
                                                                std::function<QCoro::Task<std::optional<ActaLista>>()> leer);
    // `notas` with every edit of the meeting still waiting for the server, in the order made.
    ActaLista conCambiosSinEnviar(QUuid id, ActaLista notas) const;
    // Whether a failure says the server could not be reached, or failed in itself (it is worth
    // trying again soon).
    bool sinConexion(std::exception_ptr fallo) const;
    // How one try of sending a meeting's kept changes ended.
    enum class Envio {
        hecho,        // nothing of it waits any more
        sinConexion,  // the server could not be reached: worth trying again soon
        parado,       // the rest waits on disk for the next save or launch
    };
    // One try, holding the meeting's turn: reads the notes as the server has them, sends the kept
    // answers on them, then the kept edits made again on the notes they refined; the notes are
    // then shown and handed to the destinations.
    QCoro::Task<Envio> enviarGuardados(QUuid id);
    // Tells the user how a try ended when it leaves changes waiting; clears that word once
    // nothing waits for the server's answer any more.
    void avisar(Envio envio);
    // enviarGuardados() now (after a pause when `pausaPrimero`) and again, pausing longer each
    // time, for as long as the server cannot be reached. One at a time per meeting.
    QCoro::Task<void> seguirEnviando(QUuid id, bool pausaPrimero);
    // Hands the notes to the destinations, and returns once they have them (or failed).
    QCoro::Task<void> entregarYa(ActaLista acta);
    QCoro::Task<void> abrirAlLlegar(QUuid id);

    Dependencias dependencias_;
    std::shared_ptr<plataforma::Preferencias> defaults_;
    std::shared_ptr<Dormidor> dormidor_;
    std::shared_ptr<Reloj> reloj_;

    QList<Reunion> reuniones_;
    bool recordarReuniones_ = false;
    OptReunion enCurso_;
    bool parando_ = false;
    ProgresoProcesado progreso_;
    MapaActas actas_;
    // The action counts saved with the remembered meetings, for those whose notes this run has not fetched.
    std::map<QUuid, qint64> accionesGuardadas_;
    QString aviso_;
    MapaCerebro cerebro_;
    QSet<QUuid> borradasCerebro_;
    std::shared_ptr<Notificador> notificador_;
    QSet<QString> avisados_;
    bool conCapturas_ = false;
    std::shared_ptr<CreacionReunion> tareaCrear_;
    RanuraTarea tareaProcesado_{QStringLiteral("seguir el procesado")};
    QSet<QUuid> creadas_;
    OptPista pistaMuda_;
    bool otrosCallados_ = false;
    bool llamadaFaceTime_ = false;
    RanuraTarea tareaPistas_{QStringLiteral("vigilar las pistas")};
    // Which watch is the current one, so that an older watch never clears what a newer one set.
    qint64 generacionPistas_ = 0;
    OptMotivoFin preguntaFin_;
    int vecesPreguntado_ = 0;
    int capturasAMano_ = 0;
    QUuid actaDelante_;
    QMetaObject::Connection vigiaGrabadora_;

    // Preferences, onboarding, notes, screenshots and the failed meeting.
    // Reads the placement and the appearance, builds the onboarding when due, ties the signals.
    void prepararGanchos();
    // The language choice, with its restart going through the quit action.
    void prepararAjustes();
    void conectarNotificador();
    void setArranque(ModeloArranque* arranque);
    // Forgets the remembered meetings and notes of the account that left.
    void olvidarCuenta();
    // Back to idle from a failed meeting: no meeting, no polling, no creation, no banner.
    void liberar();
    // Deletes a meeting's folder (or, without that service, these chunks); false when
    // anything stays on disk.
    bool borrarDelDisco(QUuid id, const QList<Trozo>& trozos);
    std::unique_ptr<ControlApariencia> controlApariencia_;
    DondeVive dondeVive_ = DondeVive::barraYFlotante;
    std::shared_ptr<Panel> panel_;
    QPointer<ModeloArranque> arranque_;
    QPointer<CarpetaMarkdown> carpetaMarkdown_;
    QPointer<VentanaActa> ventanaActa_;
    // Saves and answers of one meeting's notes, and the deliveries to the destinations, each
    // take their turn.
    Turnos turnos_;
    // Edits and answers the server does not have yet, kept on disk.
    std::unique_ptr<CambiosSinEnviar> sinEnviar_;
    // Meetings whose kept changes are being sent again until the server answers.
    std::set<QUuid> reenviando_;
    bool saliendo_ = false;
    bool terminando_ = false;
    qint64 rondaSalida_ = 0;
    std::function<bool()> antesDeTerminar_;
    LanguageSettings* idioma_ = nullptr;
    QPointer<ConectaIAModelo> conectaIA_;
    std::optional<PantallaAjustes> ajustes_;
};

}  // namespace corro
