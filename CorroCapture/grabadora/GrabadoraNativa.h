#pragma once

#include "CorroCapture/fuentes/AvisoFuente.h"
#include "CorroCapture/fuentes/Temporizador.h"
#include "CorroCapture/grabadora/MedidaPrueba.h"
#include "CorroCapture/pantalla/ControlesCaptura.h"
#include "CorroCapture/permisos/AudioCapturePermission.h"
#include "CorroCore/servicios/Grabadora.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace corro {

class SesionCaptura;

// What the recorder's builder may replace.
struct OpcionesGrabadora {
    // The microphone as the sound server lets us see it; asked off the main thread. None: ask
    // the sound server.
    std::function<PermissionStatus()> permisoMicro;
    // Schedules the sources' remount retries (tests make them quick).
    Temporizador::Programar programarReintentos = &Temporizador::programar;
};

// The recorder: one meeting at a time, as two tracks (the microphone and the system audio) of
// AAC chunks in the meeting's folder under `carpeta`, with the in-progress marker "grabando"
// while it runs. Also the recording test, the recovery operations over the folders on disk
// and, through its ControlesCaptura, the screenshots. Main thread only; the sources and the
// writer run on their own threads and reach it through queued calls that carry the meeting id,
// so that anything late from a finished recording is dropped.
class GrabadoraNativa final : public Grabadora {
    Q_OBJECT
    Q_PROPERTY(double esperaArranque READ esperaArranque WRITE setEsperaArranque NOTIFY esperaArranqueCambiada)
    Q_PROPERTY(bool capturasAutomaticas READ capturasAutomaticas NOTIFY capturasAutomaticasCambiado)
    Q_PROPERTY(qint64 numeroCapturas READ numeroCapturas NOTIFY numeroCapturasCambiado)
    Q_PROPERTY(qint64 capturasManuales READ capturasManuales NOTIFY capturasManualesCambiado)
public:
    using PermisoMicro = std::function<PermissionStatus()>;

    static constexpr double periodoEscritor = 0.1;
    static constexpr double esperaArranqueInicial = 10;

    // `duracionTrozo` > 0 seconds (60 in the application). Nothing is created on disk.
    GrabadoraNativa(QString carpeta, double duracionTrozo, const plataforma::Pantalla& pantalla, Dormidor& dormidor,
                    const Reloj& reloj, OpcionesGrabadora opciones = {}, QObject* parent = nullptr);
    ~GrabadoraNativa() override;

    EstadoGrabadora estado() const override { return estado_; }
    NivelesPistas niveles() const override { return niveles_; }
    QSet<Pista> pistasCaidas() const override { return pistasCaidas_; }
    qint64 cambiosDeMicro() const override { return cambiosDeMicro_; }
    const QString& carpeta() const { return carpeta_; }
    double duracionTrozo() const { return duracionTrozo_; }
    double esperaArranque() const { return esperaArranque_; }
    void setEsperaArranque(double segundos);
    // The meeting being recorded, none between recordings (and while one is still starting).
    std::optional<QUuid> reunionEnCurso() const;

    // Throws FalloCaptura: "ya está grabando" while a recording starts or runs, "ya está
    // probando" during the recording test; a missing permission; a folder that cannot be
    // written; sources that cannot start.
    QCoro::Task<void> empezar(QUuid reunion) override;
    // Each track's chunks go on after that track's highest index already in the meeting's
    // folder, never below `primerIndice`.
    QCoro::Task<void> empezarDesde(QUuid reunion, qint64 primerIndice) override;
    // Every chunk of the recording, mic first. A stop asked for while the recording is still
    // starting waits for the start and then stops it.
    QCoro::Task<QList<Trozo>> parar() override;
    QCoro::Task<ResultadoPrueba> probar(double segundos) override;

    // Recovery over the folders on disk; every listing leaves out the meeting being recorded.
    QList<Trozo> rescatables() override;
    void marcarSubido(const Trozo& trozo) override;
    QList<QUuid> interrumpidas() override;
    void salidaVoluntaria() override;
    void otrosCallados() override;
    void olvidarCorte(QUuid reunion) override;
    // Frames the last stopped recording lost (see SesionCaptura::framesPerdidos).
    std::int64_t framesPerdidos() const { return framesPerdidos_; }
    // Where frame 0 of the last stopped recording lies on the host clock (CLOCK_MONOTONIC ns).
    std::int64_t origenNs() const { return origenNs_; }
    // A cut recording whose folder changed less than `segundos` before `ahora`.
    bool cortadaHaceMenosDe(double segundos, const QDateTime& ahora);
    std::map<QUuid, std::vector<Trozo>> sinCerrar();
    std::map<QUuid, std::vector<Trozo>> cerradasSinActa();
    // These throw FalloCaptura when the marker or file cannot be written or deleted.
    void marcarCerrada(const QUuid& reunion);
    void marcarLista(const QUuid& reunion);
    void borrar(const std::vector<Trozo>& trozos);
    // Deletes a meeting's folder with everything in it; never the meeting being recorded.
    void borrarReunion(const QUuid& reunion);

    // Screenshots: the controls this recorder owns (the screenshot service is built over them).
    ControlesCaptura& controles() { return *controles_; }
    bool capturasAutomaticas() const { return controles_->capturasAutomaticas(); }
    const std::optional<MotivoSinCapturas>& sinCapturas() const { return controles_->sinCapturas(); }
    qint64 numeroCapturas() const { return controles_->numeroCapturas(); }
    qint64 capturasManuales() const { return controles_->capturasManuales(); }
    bool capturasEnPausa() const { return controles_->capturasEnPausa(); }
    void empezarCapturas() { controles_->empezarCapturas(); }
    void pausarCapturas() { controles_->pausarCapturas(); }
    void reanudarCapturas() { controles_->reanudarCapturas(); }
    void pararCapturas() { controles_->pararCapturas(); }
    QCoro::Task<ResultadoCapturaManual> capturarAhora() { return controles_->capturarAhora(); }
    QList<CapturaGuardada> capturasGuardadas(const QUuid& reunion) const { return controles_->capturasGuardadas(reunion); }
    int limpiarCapturasHuerfanas() { return controles_->limpiarCapturasHuerfanas(); }

    // The lowest index a resumed meeting's new chunks of a track may take: above every chunk
    // of that track in the folder, never below `pedido`. Each track goes on from its own
    // number, so no index is ever announced that has no chunk behind it.
    static qint64 primerIndiceLibre(const QString& carpetaReunion, qint64 pedido, Pista pista);

Q_SIGNALS:
    void esperaArranqueCambiada();
    void capturasAutomaticasCambiado();
    void sinCapturasCambiado();
    void numeroCapturasCambiado();
    void capturasManualesCambiado();
    // A start has ended, started or failed.
    void arranqueTerminado();

private:
    QCoro::Task<void> arrancar(QUuid reunion, qint64 primerIndice);
    [[noreturn]] void fallar(const FalloCaptura& fallo);
    QCoro::Task<void> comprobarPermisoMicro();
    QCoro::Task<std::optional<MedidaPrueba::PermisoMic>> permisoParaPrueba();
    void avisoDeFuente(Pista pista, const AvisoFuente& aviso, const QUuid& reunion);
    void publicar(const NivelesPistas& niveles, const QUuid& reunion);
    void fallaGrabando(const FalloCaptura& fallo, const QUuid& reunion);
    void terminar(const SesionCaptura& sesion);
    QCoro::Task<ResultadoPrueba> medir(double segundos);
    QCoro::Task<void> esperar(std::chrono::milliseconds espera);
    QString carpetaDe(const QUuid& reunion) const;

    void ponerEstado(EstadoGrabadora estado);
    void ponerNiveles(NivelesPistas niveles);
    void ponerPistasCaidas(QSet<Pista> pistas);
    void ponerCambiosDeMicro(qint64 cambios);

    const QString carpeta_;
    const double duracionTrozo_;
    Dormidor& dormidor_;
    const Reloj& reloj_;
    PermisoMicro permisoMicro_;
    const Temporizador::Programar programarReintentos_;
    ControlesCaptura* controles_;  // a child

    EstadoGrabadora estado_;
    NivelesPistas niveles_;
    QSet<Pista> pistasCaidas_;
    qint64 cambiosDeMicro_ = 0;
    std::int64_t framesPerdidos_ = 0;
    std::int64_t origenNs_ = 0;
    double esperaArranque_ = esperaArranqueInicial;
    std::shared_ptr<SesionCaptura> sesion_;  // exactly while a recording runs
    bool arrancando_ = false;                // empezar() under way, permission check included
    bool probando_ = false;                  // the recording test under way
};

}  // namespace corro
