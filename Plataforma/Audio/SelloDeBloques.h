#pragma once

#include "Plataforma/Audio/ParejaDeFlujos.h"
#include "Plataforma/Audio/ServidorSonido.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace plataforma {

// The first-frame time of each buffer of one record stream, on the host clock: frame k lies at
// the arrival line plus k frames, and the line moves only on evidence of where the frames lie.
//
// The sound server stamps nothing. What it does give:
//  - arrivals: a buffer's last frame cannot have been captured after it arrived, nor after the
//    frames already queued behind it, so arrival minus every frame counted so far bounds the
//    time of frame 0 from above (the buffer's `cota`). The line is that bound's lower envelope;
//  - latency reports: how old the buffer's first frame is. They swing by tens of milliseconds
//    (PipeWire's by about 70 ms over its first seconds), run hundreds high while a PulseAudio
//    monitor starts, and may jump for good while the frames flow evenly, so they never place a
//    frame. They only say whether a buffer that comes late was held back: then its report rises
//    with its lateness, over the lowest the stream has reported.
//
// A buffer later than the line is one of three things:
//  - held back (scheduling, a busy server, a backlog delivered at once): its report accounts
//    for the lateness, or the stream catches up. The line stays: late frames are not silence;
//  - a device clock slower than ours: the unexplained lateness grows slowly, and the line
//    creeps after it, faster than a clock 0.5 % off drifts;
//  - frames that never came, reported (`saltar`) or not: a stream that delivers again at its
//    normal pace at an offset that neither its reports nor a catch-up account for, for
//    `confirmacionNs`. The line then rises by the least lateness seen meanwhile, less the lateness
//    the stream steadily had before if its reports still claim that hold, and the frames after
//    the loss are stamped past it: the writer puts silence in their place.
// A buffer earlier than the line lowers it at once (a device clock faster than ours, a start
// that came late).
//
// Through pipewire-pulse none of that lateness is evidence: it copies each graph cycle into its
// ring on time but hands the data on from its main loop, and when that loop runs late the
// buffers come late with flat reports and timing indexes that move only with the data, for as
// long as the loop is behind. There a stream's frames follow one another and the line rises
// only on evidence that the source produced nothing for that time: a hole the server reported
// (`saltar`), a new stream (`reiniciar`, after the stall watchdog's remount), or the other
// stream of the recording (`emparejar`), or the way a stream comes back after a pause. A stream
// held back returns with its backlog: buffers faster than real time, its lateness shrinking at
// once or steadily. A source that stopped returns at its normal pace, as late as it was gone,
// and the lateness stays. So when a stream comes back from a pause lagging the other, which
// kept its pace, the first `regresoNs` after it are kept undecided: if the
// lateness shrank, or is gone, it was a hold; if it stayed, the source produced nothing for
// that long, and the silence goes in the gap, before the frames that came back.
// A server that runs late holds both streams back; a
// source that stopped holds back its own alone, while the other delivers at its pace, and it
// never catches up. pipewire-pulse may hand one stream on a second late for several seconds,
// so a stream that falls behind the other by more than `umbralParejaNs` is judged for
// `confirmacionParejaNs`, its buffers handed on meanwhile as they come (none waits that long):
// if it caught up, or the other stalled too, it was late; if it is still catching up, it is
// judged again; otherwise what it lags is time its source produced nothing, and the silence goes
// in where the judgement ends, so the tracks come back together. Where the server says the
// stream was moved or suspended (`reanclar`), what follows is placed by its arrivals at once.
//
// The owner keeps the buffers while the times are undecided (`asentado` false: a starting
// stream until its deliveries have run calmly for `arranqueNs`, however long its first buffers
// were held; a lateness under judgement) and stamps them with `hora` once they are decided.
//
// Real-time safe: no allocation, no lock, no system call; the caller reads the clock.
class SelloDeBloques {
public:
    // Lateness beyond the line, not accounted for, that is judged as possibly missing frames;
    // less is followed by the creep. Well within the writer's tolerance of 50 ms.
    static constexpr std::int64_t umbralNs = 20'000'000;
    // The longest wait credited to one rise of the line's creep.
    static constexpr std::int64_t pausaMaximaNs = 1'000'000'000;
    // How far back a stream's steady lateness is looked for (between one and two of these).
    static constexpr std::int64_t habitualNs = 1'000'000'000;
    // How fast the line may rise without a decision: 8 ms per second, above the 5 ms per
    // second of a device clock 0.5 % slower than ours.
    static constexpr std::int64_t subidaPorSegundoNs = 8'000'000;
    // A starting stream is placed once its deliveries have run this long without a stall and
    // without a backlog coming in: by then the line has fallen to its first frame.
    static constexpr std::int64_t arranqueNs = 500'000'000;
    // A pause between arrivals this long is a stall: whatever comes next may be a backlog.
    static constexpr std::int64_t paradaNs = 200'000'000;
    // How long an unexplained lateness must last, at the stream's normal pace, to be a loss:
    // a backlog held back without a word in the reports has caught up by then.
    static constexpr std::int64_t confirmacionNs = 3'000'000'000;
    // The most the owner keeps undecided on PulseAudio: a start held back as long as the stall
    // watchdog lets a silent stream be (up to 6 s) and its calm half second, or a judgement and
    // its backlog.
    static constexpr std::int64_t retencionMaximaNs = 8'000'000'000;
    // Through pipewire-pulse: how far a stream may lag the other before it is judged, how long
    // the judgement lasts, and the span its recent lateness is told over (between one and two
    // of these). A lag under the threshold is left as it is: it never grows past it unseen.
    static constexpr std::int64_t umbralParejaNs = 25'000'000;
    static constexpr std::int64_t confirmacionParejaNs = 8'000'000'000;
    static constexpr std::int64_t recienteNs = 150'000'000;
    // The most kept undecided through pipewire-pulse, where nothing waits for long: a start's
    // calm half second and little more, so a kill takes well under a second.
    static constexpr std::int64_t retencionPipeWireNs = 800'000'000;
    // Through pipewire-pulse, how long a stream that comes back late after a pause is watched,
    // and how much less late it must come in the second half of that than in the first to be
    // catching up (40 ms per second; a stopped source's envelope varies by a few ms).
    static constexpr std::int64_t regresoNs = 500'000'000;
    static constexpr std::int64_t alcanceMinimoNs = 10'000'000;
    static constexpr std::int64_t retencionMaxima(ServidorSonido servidor) noexcept {
        return servidor == ServidorSonido::pipewire ? retencionPipeWireNs : retencionMaximaNs;
    }

    explicit SelloDeBloques(int frecuencia) : frecuencia_(frecuencia) {}

    // Takes in a buffer of `frames` and returns its time as now estimated (that of its first
    // frame). `llegadaNs`: when it was read (host clock); `latenciaNs`: the stream's reported
    // latency of its first frame at that moment, none when the server gave none (negative for
    // a monitor that runs ahead of playback); `cola`: frames already received behind it.
    std::int64_t sellar(std::int64_t llegadaNs, std::optional<std::int64_t> latenciaNs, std::size_t frames,
                        std::size_t cola = 0) noexcept;
    // Frames that went by without samples (a hole the server reported).
    void saltar(std::size_t frames) noexcept { contados_ += frames; }
    // A new stream, on `servidor`: nothing of the old one holds.
    void reiniciar(ServidorSonido servidor = ServidorSonido::pulseaudio) noexcept;
    // The server says the stream's source changed or paused (moved, suspended): the frames
    // that come next are placed by their arrivals, as a starting stream's are, never before
    // where the line had got to.
    void reanclar() noexcept;
    // The other stream of the recording, through pipewire-pulse: this stream tells `propio` its
    // recent lateness and reads the other's from `otro`. Both outlive the timeline's use; none
    // for a stream alone.
    void emparejar(ParejaDeFlujos::Lado* propio, const ParejaDeFlujos::Lado* otro) noexcept {
        propio_ = propio;
        otro_ = otro;
    }

    // Whether the times of the frames taken in so far are decided.
    bool asentado() const noexcept { return asentado_ && !juzgando_ && !regresando_; }
    // The time of frame `frame` of the stream, as now estimated.
    std::int64_t hora(std::uint64_t frame) const noexcept { return linea_ + duracionNs(frame) - retraso(); }
    // Frames taken in so far, holes included: the number of the next buffer's first frame.
    std::uint64_t contados() const noexcept { return contados_; }
    // Time judged missing without a report, over the stream's life, for diagnostics and tests.
    std::int64_t perdidoNs() const noexcept { return perdido_; }

private:
    // How long before its arrival line a frame was captured: the least the stream ever reported
    // from a buffer's last frame to its arrival. Bounded by the jump a report that runs low
    // for a while may bring about once it rises again, so that a report never moves a frame by
    // more than that.
    std::int64_t retraso() const noexcept { return std::clamp<std::int64_t>(base_.value_or(0), 0, umbralNs); }
    std::int64_t duracionNs(std::uint64_t frames) const noexcept;
    void arrancando(std::int64_t llegadaNs, std::int64_t cota, std::int64_t pausa) noexcept;
    void juzgar(std::int64_t llegadaNs, std::int64_t tarde, std::int64_t inexplicado, std::int64_t retenido) noexcept;
    // Through pipewire-pulse: the other stream's word on a lateness; the line stays otherwise.
    void compararConOtro(std::int64_t llegadaNs, std::int64_t tarde) noexcept;
    void empezarJuicioDePareja(std::int64_t llegadaNs, std::int64_t atraso) noexcept;
    // Through pipewire-pulse: how far this stream, `tarde` behind its line, lags the other.
    std::int64_t atrasoRespectoDelOtro(std::int64_t llegadaNs, std::int64_t tarde) const noexcept;
    // Through pipewire-pulse: the way a stream comes back after a pause.
    void juzgarRegreso(std::int64_t llegadaNs, std::int64_t tarde) noexcept;

    // The least of the values noted over the last one or two spans of `span`.
    struct MinimoReciente {
        std::int64_t span;
        std::int64_t desde = 0;
        std::int64_t actual = 0;
        std::int64_t previo = 0;
        void anotar(std::int64_t t, std::int64_t valor) noexcept;
        std::optional<std::int64_t> valor(std::int64_t t) const noexcept;
    };
    void anotarHabitual(std::int64_t llegadaNs, std::int64_t tarde) noexcept { habitual_.anotar(llegadaNs, tarde); }
    // The least lateness of the buffers that came on time or held back, over the last one or
    // two spans of `habitualNs`: what the stream is steadily late by; none when nothing recent.
    std::int64_t habitual(std::int64_t llegadaNs) const noexcept {
        return std::max<std::int64_t>(habitual_.valor(llegadaNs).value_or(0), 0);
    }

    int frecuencia_;
    ServidorSonido servidor_ = ServidorSonido::pulseaudio;
    ParejaDeFlujos::Lado* propio_ = nullptr;
    const ParejaDeFlujos::Lado* otro_ = nullptr;
    MinimoReciente reciente_{recienteNs};  // this stream's lateness, for the other
    bool anclado_ = false;
    bool asentado_ = false;
    std::int64_t linea_ = 0;  // the time of frame 0
    std::uint64_t contados_ = 0;
    std::int64_t ultimaLlegada_ = 0;
    std::int64_t calmaDesde_ = 0;  // a starting stream: since when no stall and no backlog
    std::int64_t subidaDesde_ = 0;  // since when the line has earned its creep
    // The lowest report of the time from a buffer's last frame to its arrival: what the stream
    // reports when nothing holds it back.
    std::optional<std::int64_t> base_;
    bool juzgando_ = false;  // a lateness no report accounts for is under judgement
    bool reanclando_ = false;  // placed anew after the server's word, not before `lineaPrevia_`
    std::int64_t lineaPrevia_ = 0;
    std::int64_t juzgandoDesde_ = 0;
    std::int64_t inexplicadoMinimo_ = 0;
    std::int64_t tardeMinimo_ = 0;
    std::int64_t retenidoMinimo_ = 0;  // the least hold the reports claimed during a judgement
    std::int64_t tardeHabitual_ = 0;   // the steady lateness when the judgement began
    // Through pipewire-pulse: a lag behind the other stream under judgement, and the least lag
    // over each half of it.
    bool juzgandoPareja_ = false;
    std::int64_t atrasoPrimero_ = 0;
    std::int64_t atrasoSegundo_ = 0;
    // Through pipewire-pulse: a stream back from a pause under watch, since when, and its least
    // lateness over each half of the watch.
    bool regresando_ = false;
    std::int64_t regresoDesde_ = 0;
    std::int64_t regresoPrimero_ = 0;
    std::int64_t regresoSegundo_ = 0;
    MinimoReciente habitual_{habitualNs};
    std::int64_t perdido_ = 0;
};

}  // namespace plataforma
