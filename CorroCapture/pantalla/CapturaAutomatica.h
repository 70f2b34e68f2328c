#pragma once

#include "CorroCapture/pantalla/MotivoSinCapturas.h"
#include "CorroCore/asincronia/Dormidor.h"
#include "CorroCore/asincronia/RanuraTarea.h"
#include "CorroCore/asincronia/Reloj.h"
#include "CorroCore/pantalla/VigilanteDePantalla.h"

#include <QImage>
#include <QObject>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace plataforma {
class Pantalla;
}

namespace corro {

// Screenshots of the shared screen taken on their own while a meeting is recorded: every two
// seconds one display is photographed and the screen-change decision says whether to keep
// it. Kept pictures wait in a quarantine folder inside the meeting folder until the recording
// ends and they are promoted beside the chunks. Main thread only.
class CapturaAutomatica : public QObject {
    Q_OBJECT
public:
    using AlCapturar = std::function<void(int guardadas)>;

    struct Cuarentena {
        QString base;
        int fotos = 0;
        bool operator==(const Cuarentena&) const = default;
    };

    static constexpr std::chrono::milliseconds periodoMuestreo{2000};
    // The longest side of a stored screenshot, in pixels.
    static constexpr int ladoMaximo = 1568;

    CapturaAutomatica(const plataforma::Pantalla& pantalla, Dormidor& dormidor, const Reloj& reloj,
                      QObject* parent = nullptr);

    // Stops any running loop and starts a new one in `outDir`; none means started.
    std::optional<MotivoSinCapturas> arrancar(const QString& outDir, const QString& base,
                                              const VigilanteDePantalla::Limites& limites, AlCapturar alCapturar);
    // Cancels the loop without waiting for it; the files stay where they are.
    void parar();
    void pausar() { vigilante_.pausar(); }
    void reanudar() { vigilante_.reanudar(); }

    int capturas() const { return vigilante_.guardadas(); }
    bool pausado() const { return vigilante_.pausado(); }
    bool enMarcha() const { return enMarcha_; }
    const std::optional<QString>& motivoParada() const { return motivoParada_; }
    int paradas() const { return paradas_; }
    int intentosDeArranque() const { return intentosDeArranque_; }
    std::uint32_t displayID() const { return displayID_; }

    static QString carpeta(const QString& outDir, const QString& base);
    // The promoted name of screenshot `numero` ("capturas.shot-01-1.png").
    static QString nombre(const QString& base, int numero, std::uint32_t display);
    static FirmaPantalla firma(const QImage& imagen);
    // PNG (RGBA, 8 bits a sample) reduced to fit `ladoMaximo`, never enlarged.
    static std::optional<QByteArray> png(const QImage& imagen, int ladoMaximo);
    // Full paths of the quarantined screenshots, in name order.
    static QStringList pendientes(const QString& outDir, const QString& base);
    // Moves the quarantined screenshots beside the chunks, numbered after `desde` and after any
    // screenshot already promoted there; returns how many moved. A file that cannot be moved
    // stays in quarantine, and the folder with it.
    static int promocionar(const QString& outDir, const QString& base, int desde);
    static void limpiar(const QString& outDir, const QString& base);
    static std::vector<Cuarentena> cuarentenasHuerfanas(const QString& outDir,
                                                        const std::optional<QString>& excepto);

private:
    QCoro::Task<void> bucle(Cancelacion cancelacion, AlCapturar alCapturar);
    void muestrear(const AlCapturar& alCapturar);
    bool guardarEnCuarentena(const QImage& imagen, int numero) const;

    const plataforma::Pantalla& pantalla_;
    Dormidor& dormidor_;
    const Reloj& reloj_;

    VigilanteDePantalla vigilante_;
    bool enMarcha_ = false;
    std::optional<QString> motivoParada_;
    RanuraTarea tarea_;
    QString outDir_;
    QString base_;
    std::uint32_t displayID_ = 0;
    // Highest number already in the quarantine at start: a resumed meeting goes on after it.
    int numeroPrevio_ = 0;
    int paradas_ = 0;
    int intentosDeArranque_ = 0;
};

}  // namespace corro
