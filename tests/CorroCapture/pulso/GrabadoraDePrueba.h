#pragma once

#include "CorroCapture/grabadora/GrabadoraNativa.h"
#include "CorroCore/asincronia/Dormidor.h"
#include "CorroCore/asincronia/Reloj.h"
#include "Plataforma/Pantalla/Pantalla.h"

#include "tests/fixtures/HogarTemporal.h"
#include "tests/fixtures/SonidoPrueba.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>

#include <sys/types.h>
#include <numbers>
#include <vector>

namespace pruebas {

// A session without screen access: screenshots stay out of the recorder's tests.
class SinPantalla final : public plataforma::Pantalla {
public:
    bool accesoConcedido() const override { return false; }
    std::uint32_t displayDelRaton() const override { return displayPrincipal; }
    std::optional<QImage> fotografiar(std::uint32_t) const override { return std::nullopt; }
};

// Retries of the sources' remount loop 40 times sooner, so that a track is reported down
// within a second instead of twenty.
inline void programarDeprisa(double segundos, std::function<void()> accion) {
    corro::Temporizador::programar(segundos / 40, std::move(accion));
}

// A recorder over a temporary home, with the real sound server and the real writer.
struct Banco {
    explicit Banco(double duracionTrozo = 1.0, corro::OpcionesGrabadora opciones = {})
        : grabadora(hogar.datos() + QStringLiteral("/Tertulio/Trozos"), duracionTrozo, pantalla, dormidor, reloj,
                    std::move(opciones)) {
        grabadora.alTrozoListo = [this](const corro::Trozo& trozo) {
            EXPECT_EQ(QThread::currentThread(), grabadora.thread());
            llegados.push_back(trozo);
        };
    }

    HogarTemporal hogar;
    SinPantalla pantalla;
    corro::DormidorReal dormidor;
    corro::RelojSistema reloj;
    corro::GrabadoraNativa grabadora;
    std::vector<corro::Trozo> llegados;  // through alTrozoListo, in arrival order
};

// A chunk file decoded by the ffmpeg program, as a player would: mono Float32 at 16 kHz. Named
// as ADTS: ffmpeg's guess from the content wants three frames, and a recording's last chunk may
// hold fewer.
inline std::vector<float> decodificarConFfmpeg(const QString& ruta) {
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"),
                                            QStringLiteral("aac"), QStringLiteral("-i"), ruta,
                                            QStringLiteral("-f"), QStringLiteral("f32le"), QStringLiteral("-ac"),
                                            QStringLiteral("1"), QStringLiteral("-ar"), QStringLiteral("16000"),
                                            QStringLiteral("-")});
    EXPECT_TRUE(ffmpeg.waitForFinished(10000));
    EXPECT_EQ(ffmpeg.exitCode(), 0) << ffmpeg.readAllStandardError().toStdString();
    const QByteArray datos = ffmpeg.readAllStandardOutput();
    std::vector<float> muestras(static_cast<std::size_t>(datos.size()) / sizeof(float));
    if (!muestras.empty()) std::memcpy(muestras.data(), datos.constData(), muestras.size() * sizeof(float));
    return muestras;
}

// Power of the `hz` component of a signal at 16 kHz (Goertzel), per sample.
inline double potencia(const std::vector<float>& muestras, double hz) {
    const double w = 2 * std::numbers::pi * hz / 16000;
    double s1 = 0;
    double s2 = 0;
    for (const float x : muestras) {
        const double s0 = x + 2 * std::cos(w) * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double p = s1 * s1 + s2 * s2 - 2 * std::cos(w) * s1 * s2;
    return muestras.empty() ? 0 : p / static_cast<double>(muestras.size() * muestras.size());
}

// The pid of a private server the test started, found by its socket's folder.
inline pid_t pidDe(const ServidorPulsoPropio& servidor) {
    const QString carpeta = QFileInfo(servidor.direccion().mid(5)).path();
    for (const QString& entrada : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool numero = false;
        const pid_t pid = entrada.toInt(&numero);
        if (!numero) continue;
        QFile linea(QStringLiteral("/proc/") + entrada + QStringLiteral("/cmdline"));
        if (linea.open(QIODevice::ReadOnly) && linea.readAll().contains(carpeta.toUtf8())) return pid;
    }
    return 0;
}

// Our record streams on the sound server (the virtual microphone has one of its own).
inline int grabacionesAbiertas() {
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"), {QStringLiteral("list"), QStringLiteral("source-outputs")});
    EXPECT_TRUE(pactl.waitForFinished(5000));
    return static_cast<int>(pactl.readAllStandardOutput().count("application.name = \"Tertulio\""));
}

// Declared before a test's tones: when the test ends, waits until the server has let go of
// their streams, so that the next test does not hear a player that is already gone.
class SinSonidoAlTerminar {
public:
    SinSonidoAlTerminar() : antes_(reproducciones()) {}
    SinSonidoAlTerminar(const SinSonidoAlTerminar&) = delete;
    SinSonidoAlTerminar& operator=(const SinSonidoAlTerminar&) = delete;
    ~SinSonidoAlTerminar() {
        const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (reproducciones() > antes_ && std::chrono::steady_clock::now() < limite) QThread::msleep(30);
    }

private:
    static qsizetype reproducciones() {
        QProcess pactl;
        pactl.start(QStringLiteral("pactl"), {QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sink-inputs")});
        pactl.waitForFinished(5000);
        return pactl.readAllStandardOutput().count('\n');
    }

    qsizetype antes_;
};

}  // namespace pruebas
