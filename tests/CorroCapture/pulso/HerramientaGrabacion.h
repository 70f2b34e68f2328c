#pragma once

#include "tests/CorroCapture/pulso/ClicsEnPistas.h"
#include "tests/CorroCapture/pulso/GrabadoraDePrueba.h"

#include <QByteArray>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

// The recording tool the project builds (bench/grabacion), run as a child process.
namespace pruebas {

// What the tool printed: the chunk files it closed, then its CPU cost, lost frames and origin.
struct SalidaGrabacion {
    QStringList archivos;
    std::optional<double> cpu;
    std::optional<qint64> perdidos;
    std::optional<qint64> origenNs;  // frame 0 of both tracks on CLOCK_MONOTONIC
};

inline SalidaGrabacion leerSalidaGrabacion(const QByteArray& texto) {
    SalidaGrabacion salida;
    for (const QString& linea : QString::fromUtf8(texto).split('\n', Qt::SkipEmptyParts)) {
        if (linea.startsWith(QStringLiteral("cpu_segundos_por_minuto: "))) {
            salida.cpu = linea.section(' ', 1).toDouble();
        } else if (linea.startsWith(QStringLiteral("frames_perdidos: "))) {
            salida.perdidos = linea.section(' ', 1).toLongLong();
        } else if (linea.startsWith(QStringLiteral("origen_ns: "))) {
            salida.origenNs = linea.section(' ', 1).toLongLong();
        } else {
            salida.archivos << linea;
        }
    }
    return salida;
}

// Each track of one recording, its chunks decoded by ffmpeg and joined in order.
struct Pistas {
    std::vector<float> mic;
    std::vector<float> sistema;
};

inline Pistas pistasDe(const SalidaGrabacion& salida) {
    Pistas pistas;
    for (const QString& archivo : salida.archivos) {
        const auto muestras = decodificarConFfmpeg(archivo);
        auto& pista = QFileInfo(archivo).fileName().startsWith(QStringLiteral("mic-")) ? pistas.mic : pistas.sistema;
        pista.insert(pista.end(), muestras.begin(), muestras.end());
    }
    return pistas;
}

// Both tracks end at the stop's moment within the aligner's tolerance. A decoder hands out whole
// AAC frames of 1024 samples (64 ms at 16 kHz), so a track decodes to its length rounded up to a
// frame, and a last chunk a sample longer than its twin can decode one frame longer: that frame
// is the measure's own grain, not a distance between the tracks.
inline constexpr std::int64_t kMuestrasPorTramaAac = 1024;

inline void juzgarLargos(std::size_t muestrasMic, std::size_t muestrasSistema) {
    std::printf("[ cifras   ] pistas al parar: micrófono %.3f s, sistema %.3f s\n",
                static_cast<double>(muestrasMic) / kHzPistas, static_cast<double>(muestrasSistema) / kHzPistas);
    const double tolerancia = kToleranciaMs * kHzPistas / 1000 + kMuestrasPorTramaAac;
    EXPECT_NEAR(static_cast<double>(muestrasMic), static_cast<double>(muestrasSistema), tolerancia);
}

// Starts the tool recording for `segundos` into `carpeta` in chunks of `trozo` seconds, with no
// display of its own. TERTULIO_GRABACION names another build of it (a Release one, for figures
// taken with the long check); this build's by default.
inline void arrancarGrabacion(QProcess& proceso, const QString& carpeta, const QString& segundos, const QString& trozo) {
    auto entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    proceso.setProcessEnvironment(entorno);
    proceso.start(qEnvironmentVariable("TERTULIO_GRABACION", QStringLiteral(TERTULIO_GRABACION)),
                  {QStringLiteral("--carpeta"), carpeta, QStringLiteral("--segundos"), segundos, QStringLiteral("--trozo"), trozo});
    EXPECT_TRUE(proceso.waitForStarted(5000));
}

// Waits until the tool records: both its streams open on the server. A busy machine can take
// seconds to start it, and what a test does to the sound must fall inside the recording.
inline bool esperarGrabando(const QProcess& proceso) {
    const QString suyo = QStringLiteral("application.process.id = \"%1\"").arg(proceso.processId());
    return esperarQue([&] { return pactl({QStringLiteral("list"), QStringLiteral("source-outputs")}).count(suyo) >= 2; },
                      std::chrono::seconds(30));
}

}  // namespace pruebas
