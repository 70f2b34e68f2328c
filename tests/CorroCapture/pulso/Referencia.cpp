#include "tests/CorroCapture/pulso/Referencia.h"

#include "tests/CorroCapture/pulso/HerramientaGrabacion.h"

#include "Plataforma/Audio/CapturaPulso.h"
#include "Plataforma/Audio/RelojAudio.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <string>

extern char** environ;

namespace pruebas {

namespace {

using plataforma::CapturaPulso;
constexpr std::size_t kBytesPorFrame = sizeof(float) * CapturaPulso::canales;

}  // namespace

Referencia::Referencia(const QString& fuente) {
    int tubo[2];
    if (::pipe2(tubo, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "sin tubo para parec";
        return;
    }
    const auto fragmento = std::chrono::duration_cast<std::chrono::milliseconds>(CapturaPulso::fragmento);
    std::vector<std::string> argumentos = {"parec",
                                           "--raw",
                                           "--format=float32le",
                                           "--rate=" + std::to_string(CapturaPulso::frecuencia),
                                           "--channels=" + std::to_string(CapturaPulso::canales),
                                           "--latency-msec=" + std::to_string(fragmento.count()),
                                           "--device=" + fuente.toStdString()};
    std::vector<char*> punteros;
    for (std::string& a : argumentos) punteros.push_back(a.data());
    punteros.push_back(nullptr);
    posix_spawn_file_actions_t acciones;
    posix_spawn_file_actions_init(&acciones);
    posix_spawn_file_actions_adddup2(&acciones, tubo[1], STDOUT_FILENO);
    const int error = ::posix_spawnp(&proceso_, "parec", &acciones, nullptr, punteros.data(), environ);
    posix_spawn_file_actions_destroy(&acciones);
    ::close(tubo[1]);
    if (error != 0) {
        ::close(tubo[0]);
        proceso_ = -1;
        ADD_FAILURE() << "parec no arrancó: " << std::strerror(error);
        return;
    }
    tubo_ = tubo[0];
    // Reads as parec writes, and notes when: parec writes each buffer as the server hands it over.
    lector_ = std::thread([this] {
        char trozo[65536];
        for (;;) {
            const ssize_t n = ::read(tubo_, trozo, sizeof trozo);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return;
            const std::int64_t ahora = plataforma::relojAudioNs();
            datos_.insert(datos_.end(), trozo, trozo + n);
            llegadas_.push_back({ahora, static_cast<std::int64_t>(datos_.size() / kBytesPorFrame)});
        }
    });
}

Referencia::~Referencia() { terminar(); }

void Referencia::terminar() {
    if (proceso_ > 0) {
        ::kill(proceso_, SIGTERM);
        int estado = 0;
        ::waitpid(proceso_, &estado, 0);
        proceso_ = -1;
    }
    // parec gone, its end of the pipe with it: the reader sees the end and returns.
    if (lector_.joinable()) lector_.join();
    if (tubo_ >= 0) ::close(tubo_);
    tubo_ = -1;
}

std::vector<float> Referencia::parar() {
    terminar();
    const std::size_t frames = datos_.size() / kBytesPorFrame;
    std::vector<float> muestras(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        float canal[CapturaPulso::canales];
        std::memcpy(canal, datos_.data() + i * kBytesPorFrame, kBytesPorFrame);
        float suma = 0;
        for (const float c : canal) suma += c;
        muestras[i] = suma / static_cast<float>(CapturaPulso::canales);
    }
    return muestras;
}

std::optional<std::int64_t> Referencia::capturado(std::int64_t frame) const {
    std::optional<std::int64_t> cota;
    for (const Llegada& l : llegadas_) {
        if (l.frames <= frame) continue;
        const std::int64_t c = l.ns - (l.frames - frame) * 1'000'000'000 / CapturaPulso::frecuencia;
        if (!cota || c < *cota) cota = c;
    }
    return cota;
}

std::optional<std::int64_t> Referencia::frameEn(std::int64_t ns) const {
    if (llegadas_.empty()) return std::nullopt;
    // The bound grows with the frame: each arrival's grows, and fewer arrivals count.
    std::int64_t desde = 0;
    std::int64_t hasta = llegadas_.back().frames;
    while (desde < hasta) {
        const std::int64_t medio = desde + (hasta - desde) / 2;
        const std::optional<std::int64_t> cota = capturado(medio);
        if (cota && *cota >= ns) hasta = medio;
        else desde = medio + 1;
    }
    return desde < llegadas_.back().frames ? std::optional<std::int64_t>(desde) : std::nullopt;
}

LejosDeLaCaptura lejosDeLaCaptura(const std::vector<std::int64_t>& clics, std::int64_t desde, std::int64_t hasta,
                                  std::int64_t desfase, const Referencia& cuando, std::int64_t origenNs) {
    LejosDeLaCaptura lejos;
    for (const std::int64_t c : clics) {
        if (c < desde || c >= hasta) continue;
        const std::optional<std::int64_t> captado = cuando.capturado(c - desfase);
        if (!captado) continue;
        // The chunks are ADTS, which has no field for the encoder's priming, so the decoder hands
        // it out first: the track's frame k is decoded sample k plus one AAC frame.
        const std::int64_t enPista = c - kMuestrasPorTramaAac;
        const double ms = static_cast<double>(origenNs + enPista * 1'000'000'000 / kHzPistas - *captado) / 1e6;
        const double enSegundo = static_cast<double>(c) / kHzPistas;
        if (ms > lejos.tardeMs) {
            lejos.tardeMs = ms;
            lejos.enSegundoTarde = enSegundo;
        }
        if (ms < lejos.tempranoMs) {
            lejos.tempranoMs = ms;
            lejos.enSegundoTemprano = enSegundo;
        }
    }
    return lejos;
}

}  // namespace pruebas
