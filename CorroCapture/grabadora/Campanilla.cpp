#include "CorroCapture/grabadora/Campanilla.h"

#include "Plataforma/Audio/CapturaPulso.h"
#include "Plataforma/Audio/ConexionPulso.h"
#include "Plataforma/Audio/ErrorPulso.h"

#include <pulse/context.h>
#include <pulse/stream.h>

#include <cmath>
#include <numbers>

namespace corro {

using plataforma::ConexionPulso;

namespace {

constexpr int kFrecuencia = plataforma::CapturaPulso::frecuencia;
constexpr double kSegundos = 0.6;
const pa_sample_spec kFormato{PA_SAMPLE_FLOAT32NE, kFrecuencia, 1};

}  // namespace

Campanilla::Campanilla(std::chrono::milliseconds limite) : limite_(limite) {}

Campanilla::~Campanilla() { callar(); }

std::vector<float> Campanilla::muestras() {
    std::vector<float> s(static_cast<std::size_t>(kSegundos * kFrecuencia));
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kFrecuencia;
        const double nota = t < kSegundos / 2 ? 880.0 : 1320.0;
        s[i] = static_cast<float>(0.4 * std::exp(-3.0 * t) * std::sin(2 * std::numbers::pi * nota * t));
    }
    return s;
}

bool Campanilla::sonar() {
    callar();
    try {
        if (conexion_) {
            bool viva = false;
            {
                ConexionPulso::Cerrojo cerrojo(*conexion_);
                viva = conexion_->lista();
            }
            if (!viva) conexion_.reset();  // the server went away since the last chime
        }
        if (!conexion_) conexion_ = std::make_unique<ConexionPulso>(limite_);
        ConexionPulso::Cerrojo cerrojo(*conexion_);
        pa_channel_map mapa;
        pa_channel_map_init_mono(&mapa);
        flujo_ = pa_stream_new(conexion_->contexto(), "prueba de grabación", &kFormato, &mapa);
        if (!flujo_) return false;
        pa_stream_set_state_callback(
            flujo_, [](pa_stream*, void* datos) { static_cast<ConexionPulso*>(datos)->despertar(); }, conexion_.get());
        // A short server buffer: a long one would make the output run with a second of latency,
        // and the chime would reach the system track after the test is over.
        pa_buffer_attr atributos{};
        atributos.maxlength = static_cast<uint32_t>(-1);
        atributos.tlength = static_cast<uint32_t>(pa_usec_to_bytes(50'000, &kFormato));
        atributos.prebuf = static_cast<uint32_t>(-1);
        atributos.minreq = static_cast<uint32_t>(-1);
        atributos.fragsize = static_cast<uint32_t>(-1);
        if (pa_stream_connect_playback(flujo_, nullptr, &atributos, PA_STREAM_ADJUST_LATENCY, nullptr, nullptr) < 0)
            return false;
        pa_stream* flujo = flujo_;
        if (!conexion_->esperarQue([flujo] { return pa_stream_get_state(flujo) != PA_STREAM_CREATING; }) ||
            pa_stream_get_state(flujo_) != PA_STREAM_READY)
            return false;
        const std::vector<float> s = muestras();
        if (pa_stream_write(flujo_, s.data(), s.size() * sizeof(float), nullptr, 0, PA_SEEK_RELATIVE) != 0) return false;
        // The chime is shorter than the server's pre-buffer: start playing now, not when full.
        conexion_->completar(pa_stream_trigger(flujo_, nullptr, nullptr), "sonar la campanilla");
        return true;
    } catch (const plataforma::ErrorPulso&) {
        conexion_.reset();
        return false;
    }
}

void Campanilla::callar() {
    if (!flujo_) return;
    ConexionPulso::Cerrojo cerrojo(*conexion_);
    pa_stream_set_state_callback(flujo_, nullptr, nullptr);
    if (pa_stream_get_state(flujo_) != PA_STREAM_UNCONNECTED) pa_stream_disconnect(flujo_);
    pa_stream_unref(flujo_);
    flujo_ = nullptr;
}

}  // namespace corro
