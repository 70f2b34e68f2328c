#pragma once

#include "CorroCapture/pantalla/CapturaAutomatica.h"
#include "CorroCapture/pantalla/MotivoSinCapturas.h"
#include "CorroCore/CapturasParaSubir.h"

#include <QCoroTask>
#include <QImage>
#include <QList>
#include <QObject>
#include <QUuid>

#include <functional>
#include <optional>

namespace corro {

// The recorder's screenshot controls: switches the automatic loop on and off for the
// recording under way, takes manual screenshots, lists a meeting's kept screenshots and clears
// the quarantines of recordings that never ended. The recorder owns one and forwards to it;
// it learns which meeting is being recorded through `ReunionGrabando`. Main thread only.
class ControlesCaptura : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool capturasAutomaticas READ capturasAutomaticas NOTIFY capturasAutomaticasCambiado)
    Q_PROPERTY(qint64 numeroCapturas READ numeroCapturas NOTIFY numeroCapturasCambiado)
    Q_PROPERTY(qint64 capturasManuales READ capturasManuales NOTIFY capturasManualesCambiado)
public:
    // The meeting being recorded right now (state `grabando` with a capture session), if any.
    using ReunionGrabando = std::function<std::optional<QUuid>()>;

    struct DatosCaptura {
        QByteArray datos;
        QString extension;  // "png" or "jpg"
        bool operator==(const DatosCaptura&) const = default;
    };

    // The name stem of every screenshot file in a meeting folder.
    static inline const QString base = QStringLiteral("capturas");
    // A screenshot larger than this as PNG is stored as JPEG.
    static constexpr qsizetype bytesMaximosPng = 3 * 1024 * 1024;
    static constexpr int calidadJpeg = 80;

    ControlesCaptura(QString carpetaTrozos, const plataforma::Pantalla& pantalla, Dormidor& dormidor,
                     const Reloj& reloj, ReunionGrabando reunionGrabando, QObject* parent = nullptr);

    bool capturasAutomaticas() const { return capturasAutomaticas_; }
    const std::optional<MotivoSinCapturas>& sinCapturas() const { return sinCapturas_; }
    qint64 numeroCapturas() const { return numeroCapturas_; }
    qint64 capturasManuales() const { return capturasManuales_; }
    bool capturasEnPausa() const { return automatica_.pausado(); }
    // The session's screen access, asked without prompting the user.
    bool accesoPantalla() const;
    std::optional<QUuid> reunionEnCurso() const { return reunionGrabando_(); }
    CapturaAutomatica& automatica() { return automatica_; }

    // Switches automatic screenshots on for the recording under way, unless the loop runs.
    void empezarCapturas();
    void pausarCapturas() { automatica_.pausar(); }
    void reanudarCapturas() { automatica_.reanudar(); }
    void pararCapturas();
    // (Re)starts the loop in a meeting folder when automatic screenshots are switched on; the
    // recorder calls it at the end of every successful start.
    void arrancarCapturas(const QString& carpetaReunion);

    // The recorder's hooks at the start and at the end (stop or failure) of a recording.
    void grabacionEmpezada();
    void grabacionTerminada(const QString& carpetaReunion);

    QCoro::Task<ResultadoCapturaManual> capturarAhora();
    QList<CapturaGuardada> capturasGuardadas(const QUuid& reunion) const;
    // Deletes the quarantines of every meeting but the one being recorded; returns how many
    // screenshots they held.
    int limpiarCapturasHuerfanas();

    static std::optional<DatosCaptura> datosCaptura(const QImage& imagen);
    // A PNG within the size limit as it is, a larger one as JPEG.
    static std::optional<DatosCaptura> datosDePng(const QByteArray& png);
    // "capturas.manual-03.png".
    static QString nombreManual(qint64 numero, const QString& extension);
    static QList<CapturaGuardada> capturas(const QString& carpeta);

Q_SIGNALS:
    void capturasAutomaticasCambiado();
    void sinCapturasCambiado();
    void numeroCapturasCambiado();
    void capturasManualesCambiado();

private:
    QString carpetaDe(const QUuid& reunion) const;
    void ponerCapturasAutomaticas(bool valor);
    void ponerSinCapturas(std::optional<MotivoSinCapturas> valor);
    void ponerNumeroCapturas(qint64 valor);
    void ponerCapturasManuales(qint64 valor);

    const QString carpetaTrozos_;
    const plataforma::Pantalla& pantalla_;
    ReunionGrabando reunionGrabando_;
    CapturaAutomatica automatica_;
    bool capturasAutomaticas_ = false;
    std::optional<MotivoSinCapturas> sinCapturas_;
    qint64 numeroCapturas_ = 0;
    qint64 capturasManuales_ = 0;
};

}  // namespace corro
