#include "Plataforma/Audio/CapturaPulso.h"

#include "Plataforma/Audio/ConexionPulso.h"
#include "Plataforma/Audio/ErrorPulso.h"
#include "Plataforma/Audio/RelojAudio.h"

#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/proplist.h>
#include <pulse/stream.h>

namespace plataforma {

namespace {

constexpr unsigned kBitDispositivos = 1;
constexpr unsigned kBitPerdida = 2;
// Buffers of 40 ms, and the source asked to run at that latency. Each buffer costs the capture
// thread a wake-up and a handful of system calls, which on a virtual machine weigh more than the
// audio itself: at 20 ms the capture took 2.5 CPU-seconds per recorded minute, at 40 ms 1.0 to 1.2.
// Longer is worse for the timeline: a stream's buffers arrive in steps of that size, and a
// remapped source on PulseAudio holds part of its audio back by about one step, which the
// timeline cannot tell from capture time (at 40 ms the two tracks lay up to 45 ms apart, at 100
// and 200 ms up to 100 ms). PipeWire runs its graph in periods near the latency asked for, and
// at 20 ms (periods of 10.7 ms) it dropped whole periods on a busy machine.
constexpr auto kFragmento = static_cast<pa_usec_t>(CapturaPulso::fragmento.count());

// Stereo, mixed down by the track's own input: servers do not agree on a mono downmix
// (PulseAudio averages the channels, PipeWire adds them at -3 dB, so a full-scale system sound
// would clip), and a mono microphone comes back as two equal channels.
const pa_sample_spec kFormato{PA_SAMPLE_FLOAT32NE, CapturaPulso::frecuencia, CapturaPulso::canales};

}  // namespace

CapturaPulso::CapturaPulso(OrigenCaptura origen, AlCambio alCambio, std::chrono::milliseconds limite,
                           std::shared_ptr<ParejaDeFlujos> pareja)
    : origen_(origen), limite_(limite), avisos_([alCambio = std::move(alCambio)](unsigned bits) {
          if (!alCambio) return;
          if (bits & kBitPerdida) alCambio(Cambio::perdida);
          if (bits & kBitDispositivos) alCambio(Cambio::dispositivos);
      }), pareja_(std::move(pareja)) {
    if (pareja_) {
        const int propio = origen == OrigenCaptura::sistema ? 0 : 1;
        sello_.emparejar(&pareja_->lado(propio), &pareja_->lado(1 - propio));
    }
}

CapturaPulso::~CapturaPulso() {
    // First the notices, so that no receiver is still inside this capture while it goes.
    avisos_.parar();
    desmontar();
    conexion_.reset();
}

void CapturaPulso::asegurarConexion() {
    if (conexion_) {
        ConexionPulso::Cerrojo cerrojo(*conexion_);
        if (conexion_->lista()) return;
    }
    // A dead connection takes its stream with it.
    desmontar();
    conexion_.reset();
    ConexionPulso::Oyentes oyentes;
    oyentes.alCambiarDispositivos = [this] { avisos_.avisar(kBitDispositivos); };
    oyentes.alCaer = [this] {
        viva_.store(false, std::memory_order_release);
        avisos_.avisar(kBitPerdida);
    };
    conexion_ = std::make_unique<ConexionPulso>(limite_, std::move(oyentes));
}

QString CapturaPulso::fuenteActual() {
    for (bool nueva = false;; nueva = true) {
        asegurarConexion();
        try {
            ConexionPulso::Cerrojo cerrojo(*conexion_);
            return DispositivosPulso::fuente(*conexion_, origen_);
        } catch (const ErrorPulso& error) {
            if (nueva || flujo_ || error.tipo() != ErrorPulso::Tipo::sinDispositivo) throw;
        }
        // pipewire-pulse keeps a view of the devices per connection, and a connection that saw
        // a microphone go may never see it come back (the server names a monitor as the default
        // input for good, while a new connection names the microphone). So a missing device is
        // believed only from a new connection; with a stream open, the remount that follows
        // such an answer asks again without one.
        conexion_.reset();
    }
}

void CapturaPulso::montar(AlBloque alBloque) {
    desmontar();
    const QString fuente = fuenteActual();
    ConexionPulso::Cerrojo cerrojo(*conexion_);
    const ServidorSonido servidor = DispositivosPulso::servidor(*conexion_);

    std::unique_ptr<pa_proplist, decltype(&pa_proplist_free)> propiedades(pa_proplist_new(), &pa_proplist_free);
    pa_proplist_sets(propiedades.get(), PA_PROP_MEDIA_NAME,
                     origen_ == OrigenCaptura::sistema ? "Tertulio: audio del sistema" : "Tertulio: micrófono");
    pa_channel_map mapa;
    pa_channel_map_init_stereo(&mapa);
    flujo_ = pa_stream_new_with_proplist(conexion_->contexto(), "grabación", &kFormato, &mapa, propiedades.get());
    if (!flujo_) throw ErrorPulso(QStringLiteral("crear la grabación"), pa_context_errno(conexion_->contexto()));
    alBloque_ = std::move(alBloque);
    sello_.reiniciar(servidor);
    retencion_ = RetencionDeArranque(static_cast<std::size_t>(SelloDeBloques::retencionMaxima(servidor) / 1'000'000 * frecuencia / 1000), canales);
    pa_stream_set_state_callback(flujo_, &CapturaPulso::alEstadoFlujo, this);
    pa_stream_set_read_callback(flujo_, &CapturaPulso::alLeer, this);
    if (servidor == ServidorSonido::pipewire) {
        // pipewire-pulse says so when the stream's source link goes or comes back; lateness
        // aside, that is the server's word on where the next frames lie.
        pa_stream_set_moved_callback(flujo_, &CapturaPulso::alCambiarFuente, this);
        pa_stream_set_suspended_callback(flujo_, &CapturaPulso::alCambiarFuente, this);
    }

    pa_buffer_attr atributos{};
    atributos.maxlength = static_cast<uint32_t>(-1);
    atributos.tlength = static_cast<uint32_t>(-1);
    atributos.prebuf = static_cast<uint32_t>(-1);
    atributos.minreq = static_cast<uint32_t>(-1);
    atributos.fragsize = static_cast<uint32_t>(pa_usec_to_bytes(kFragmento, &kFormato));
    // Never moved by the server: when the device goes, the stream dies and the source decides
    // where to go (a moved microphone stream could land on a monitor).
    const auto banderas = static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY | PA_STREAM_INTERPOLATE_TIMING |
                                                         PA_STREAM_AUTO_TIMING_UPDATE | PA_STREAM_DONT_MOVE);
    const QByteArray nombre = fuente.toUtf8();
    if (pa_stream_connect_record(flujo_, nombre.constData(), &atributos, banderas) < 0) {
        const int codigo = pa_context_errno(conexion_->contexto());
        cerrarFlujo();
        throw ErrorPulso(QStringLiteral("abrir la grabación"), codigo);
    }
    pa_stream* flujo = flujo_;
    if (!conexion_->esperarQue([flujo] { return pa_stream_get_state(flujo) != PA_STREAM_CREATING; }) ||
        pa_stream_get_state(flujo_) != PA_STREAM_READY) {
        const int codigo = pa_stream_get_state(flujo_) == PA_STREAM_CREATING ? PA_ERR_TIMEOUT : conexion_->codigoDeFallo();
        cerrarFlujo();
        throw ErrorPulso(QStringLiteral("abrir la grabación"), codigo == PA_ERR_TIMEOUT || codigo != PA_OK ? codigo : PA_ERR_UNKNOWN);
    }
    dispositivo_ = fuente;
    servidor_ = servidor;
    viva_.store(true, std::memory_order_release);
}

void CapturaPulso::desmontar() {
    viva_.store(false, std::memory_order_release);
    dispositivo_.reset();
    servidor_.reset();
    if (!flujo_) return;
    ConexionPulso::Cerrojo cerrojo(*conexion_);
    cerrarFlujo();
}

void CapturaPulso::vaciarHasta(std::int64_t horaNs, std::chrono::milliseconds espera) {
    if (!flujo_ || !montada()) return;
    ConexionPulso::Cerrojo cerrojo(*conexion_);
    vaciando_.store(true, std::memory_order_release);
    conexion_->esperarQue([this, horaNs] { return !montada() || sello_.hora(sello_.contados()) >= horaNs; }, espera);
    vaciando_.store(false, std::memory_order_release);
    if (alBloque_) soltarRetenidos();
}

void CapturaPulso::soltarRetenidos() {
    retencion_.soltar([this](const float* muestras, std::size_t frames, std::uint64_t primerFrame) {
        alBloque_(muestras, frames, sello_.hora(primerFrame));
    });
}

void CapturaPulso::cerrarFlujo() {
    // With the loop's lock held, so no callback runs meanwhile and none runs afterwards. A
    // stream closed while it was starting still hands on what it recorded.
    if (alBloque_) soltarRetenidos();
    retencion_.vaciar();
    // A closed stream tells the other nothing more: silence from it is no one's lag.
    sello_.reiniciar();
    pa_stream_set_state_callback(flujo_, nullptr, nullptr);
    pa_stream_set_read_callback(flujo_, nullptr, nullptr);
    pa_stream_set_moved_callback(flujo_, nullptr, nullptr);
    pa_stream_set_suspended_callback(flujo_, nullptr, nullptr);
    if (pa_stream_get_state(flujo_) != PA_STREAM_UNCONNECTED) pa_stream_disconnect(flujo_);
    pa_stream_unref(flujo_);
    flujo_ = nullptr;
    alBloque_ = nullptr;
}

std::optional<QString> CapturaPulso::dispositivoPorDefecto() {
    try {
        return fuenteActual();
    } catch (const ErrorPulso&) {
        return std::nullopt;
    }
}

void CapturaPulso::alEstadoFlujo(pa_stream* flujo, void* datos) {
    auto* self = static_cast<CapturaPulso*>(datos);
    const auto estado = pa_stream_get_state(flujo);
    if (estado == PA_STREAM_FAILED || estado == PA_STREAM_TERMINATED) {
        if (self->viva_.exchange(false, std::memory_order_acq_rel)) self->avisos_.avisar(kBitPerdida);
    }
    self->conexion_->despertar();
}

void CapturaPulso::alCambiarFuente(pa_stream*, void* datos) { static_cast<CapturaPulso*>(datos)->sello_.reanclar(); }

void CapturaPulso::alLeer(pa_stream* flujo, std::size_t, void* datos) {
    // Real-time path: peek, hand on, drop, count. Nothing here allocates or locks.
    auto* self = static_cast<CapturaPulso*>(datos);
    const void* muestras = nullptr;
    std::size_t bytes = 0;
    while (pa_stream_peek(flujo, &muestras, &bytes) == 0 && bytes > 0) {
        const std::size_t frames = bytes / (sizeof(float) * canales);
        if (muestras) {
            // The server stamps no buffer: its arrival and the stream's latency (the age of its
            // first frame, read before the drop) go to the estimate of the timeline.
            const std::int64_t llegada = relojAudioNs();
            pa_usec_t latencia = 0;
            int negativa = 0;
            std::optional<std::int64_t> edad;
            if (pa_stream_get_latency(flujo, &latencia, &negativa) == 0)
                edad = (negativa ? -1 : 1) * static_cast<std::int64_t>(latencia) * 1000;
            // The frames already received behind this buffer were captured after it: they
            // bound its time too, and tell a backlog from a stream that lost frames.
            const std::size_t enCola = pa_stream_readable_size(flujo);
            const std::size_t cola =
                enCola != static_cast<std::size_t>(-1) && enCola > bytes ? (enCola - bytes) / (sizeof(float) * canales) : 0;
            const auto* bloque = static_cast<const float*>(muestras);
            const std::uint64_t primerFrame = self->sello_.contados();
            self->sello_.sellar(llegada, edad, frames, cola);
            if (self->sello_.asentado() || !self->retencion_.guardar(bloque, frames, primerFrame)) {
                self->soltarRetenidos();
                self->alBloque_(bloque, frames, self->sello_.hora(primerFrame));
            }
            self->bloques_.fetch_add(1, std::memory_order_relaxed);
            self->frames_.fetch_add(frames, std::memory_order_relaxed);
        } else {
            self->sello_.saltar(frames);
            self->perdidos_.fetch_add(frames, std::memory_order_relaxed);
        }
        pa_stream_drop(flujo);
    }
    if (self->vaciando_.load(std::memory_order_acquire)) self->conexion_->despertar();
}

}  // namespace plataforma
