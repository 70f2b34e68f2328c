#pragma once

#include <algorithm>
#include <array>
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
//    with its own lateness over what the stream reports while its buffers come on the line, as
//    seen over the last few seconds (a report that jumped and stayed is the stream's new normal,
//    and hides no later loss).
//
// A buffer later than the line is one of three things:
//  - held back (scheduling, a busy server, a backlog delivered at once): its report accounts
//    for the lateness, or the stream catches up, at once or faster than the audio's pace. The
//    line stays: late frames are not silence;
//  - a device clock slower than ours: the unexplained lateness grows slowly, and the line
//    creeps after it, faster than a clock 0.5 % off drifts;
//  - frames that never came, reported (`saltar`) or not: a stream that delivers at its normal
//    pace, at an offset that neither its reports nor a catch-up account for, for
//    `confirmacionNs`. The line then rises by the least lateness seen since, from the frame
//    where the lateness began: the writer puts silence in their place.
// Through pipewire-pulse a stream held back without a word in its reports looks like one that
// lost frames until it catches up, which takes up to tens of seconds on a busy desktop; so a
// lateness is judged for that long. Each rise of the lateness is judged on its own (a
// `Escalon`): only a catch-up to the level below it, or its own confirmation, ends it, and the
// frames before the first undecided step are decided (`decididos`).
// Frames go missing only where the arrivals fell behind the audio's pace. A report may account
// for the first buffer after such a pause and not for the next ones, which come at the normal
// pace (a PulseAudio remap back from a suspended master reports an age that grows by the
// suspension, then shrinks as fast as time goes by, while nothing catches up): a lateness that
// no report accounts for is then judged from the pause on, since every frame after it came at
// least that late. So the buffer after a pause stays undecided until the next one tells. Once
// the reports take back all of a hold they claimed while nothing caught up (the lateness is
// then all unexplained), the frames never came: that is decided then, not after
// `confirmacionNs`, so that the owner does not keep half a minute of audio for it.
// A buffer earlier than the line lowers it at once (a device clock faster than ours, a start
// that came late).
//
// The owner keeps the buffers while their times are undecided (a starting stream until its
// deliveries have run calmly for `arranqueNs`, however long its first buffers were held; the
// frames of a lateness under judgement) and stamps them with `hora` once they are decided.
//
// Real-time safe: no allocation, no lock, no system call; the caller reads the clock.
class SelloDeBloques {
public:
    // Lateness beyond the line, not accounted for, that is judged as possibly missing frames;
    // less is followed by the creep. Well within the writer's tolerance of 50 ms.
    static constexpr std::int64_t umbralNs = 20'000'000;
    // The longest pause between arrivals credited to the line's creep.
    static constexpr std::int64_t pausaMaximaNs = 1'000'000'000;
    // How fast the line may rise without a decision: 8 ms per second, above the 5 ms per
    // second of a device clock 0.5 % slower than ours.
    static constexpr std::int64_t subidaPorSegundoNs = 8'000'000;
    // A starting stream is placed once its deliveries have run this long without a stall and
    // without a backlog coming in: by then the line has fallen to its first frame.
    static constexpr std::int64_t arranqueNs = 500'000'000;
    // ... and over this many buffers: long buffers swing as far as they last, and the line
    // reaches the earliest of them only over several.
    static constexpr int bloquesDeArranque = 12;
    // A buffer this much later than the one before in a starting stream is a stall: whatever comes next may
    // be a backlog.
    static constexpr std::int64_t paradaNs = 200'000'000;
    // How long an unexplained lateness must last, at the stream's normal pace, to be a loss:
    // a backlog held back without a word in the reports has caught up by then.
    static constexpr std::int64_t confirmacionNs = 25'000'000'000;
    // ... and, when the stream ends before that, how long it must have lasted to be a loss.
    static constexpr std::int64_t conclusionNs = 3'000'000'000;
    // The most the owner keeps undecided: a judgement and the backlog it waits for, or a start
    // held back as long as the stall watchdog lets a silent stream be.
    static constexpr std::int64_t retencionMaximaNs = 32'000'000'000;
    // The reports of buffers on the line over this long are the stream's normal.
    static constexpr std::int64_t ventanaInformesNs = 2'000'000'000;
    // Rises of the lateness judged at once, each at least `pasoNs` above the one before; a
    // further rise is judged with the last one.
    static constexpr std::size_t escalonesMaximos = 64;
    static constexpr std::int64_t pasoNs = 5'000'000;

    explicit SelloDeBloques(int frecuencia) : frecuencia_(frecuencia) {}

    // Takes in a buffer of `frames` and returns its time as now estimated (that of its first
    // frame). `llegadaNs`: when it was read (host clock); `latenciaNs`: the stream's reported
    // latency of its first frame at that moment, none when the server gave none (negative for
    // a monitor that runs ahead of playback); `cola`: frames already received behind it.
    std::int64_t sellar(std::int64_t llegadaNs, std::optional<std::int64_t> latenciaNs, std::size_t frames,
                        std::size_t cola = 0) noexcept;
    // Frames that went by without samples (a hole the server reported).
    void saltar(std::size_t frames) noexcept { contados_ += frames; }
    // The stream ends with a lateness under judgement: nothing will catch up any more, so the
    // oldest step's frames never came, if the stream delivered at that lateness for
    // `conclusionNs` (a younger one may be a hold the drain at the stop did not see end, and
    // its frames stay where the line puts them). False when no such step is left; the owner
    // hands on what is then decided, and asks again.
    bool concluir() noexcept;
    // The time of frame `frame` were the stream to end now, with every lateness `concluir`
    // would judge lost so judged: what a stop waits for.
    std::int64_t horaAlConcluir(std::uint64_t frame) const noexcept {
        SelloDeBloques concluido = *this;
        while (concluido.concluir()) {
        }
        return concluido.hora(frame);
    }
    // A new stream: nothing of the old one holds.
    void reiniciar() noexcept;

    // Whether the times of all the frames taken in so far are decided.
    bool asentado() const noexcept { return decididos() == contados_; }
    // Frames whose times are decided: those before the first frame still under judgement.
    std::uint64_t decididos() const noexcept {
        if (!asentado_) return 0;
        return escalones_ == 0 ? contados_ : escalon_[0].frame;
    }
    // The time of frame `frame` of the stream, as now estimated.
    std::int64_t hora(std::uint64_t frame) const noexcept { return linea_ + duracionNs(frame) - retraso(); }
    // Frames taken in so far, holes included: the number of the next buffer's first frame.
    std::uint64_t contados() const noexcept { return contados_; }
    // Time judged missing without a report, over the stream's life, for diagnostics and tests.
    std::int64_t perdidoNs() const noexcept { return perdido_; }

private:
    // A rise of the lateness under judgement: from frame `frame`, which arrived at `desde`, no
    // buffer since came less than `nivel` later than the line without its report accounting for
    // it, nor less than `tarde` later by its arrival alone. A loss moves the line by `tarde`: a
    // source back from a dropout reports a longer latency for a while, which is no hold.
    // `retenido`: the most of that lateness a report once put down to a hold.
    struct Escalon {
        std::uint64_t frame;
        std::int64_t desde;
        std::int64_t nivel;
        std::int64_t tarde;
        std::int64_t retenido = 0;
    };
    // How long before its arrival line a frame was captured: the least the stream reported
    // from a buffer's last frame to its arrival. Bounded by the jump a report that runs low
    // for a while may bring about once it rises again, so that a report never moves a frame by
    // more than that.
    std::int64_t retraso() const noexcept { return std::clamp<std::int64_t>(base_.value_or(0), 0, umbralNs); }
    std::int64_t duracionNs(std::uint64_t frames) const noexcept;
    void arrancando(std::int64_t llegadaNs, std::int64_t cota, std::int64_t salto, std::int64_t inexplicado) noexcept;
    void juzgar(std::int64_t llegadaNs, std::int64_t tarde, std::int64_t inexplicado, bool trasPausa) noexcept;
    void llegado(std::int64_t llegadaNs, std::int64_t tarde) noexcept;
    void moverLinea(std::int64_t subida) noexcept;
    void perderPrimero() noexcept;
    // A step whose lateness a report once put down to a hold of a stall's length, and which no
    // report accounts for any more, while no arrival has caught up. (Not one that only waits for
    // the buffer after a pause: its level is jitter's.)
    static bool desmentido(const Escalon& e) noexcept {
        return e.retenido > paradaNs && e.nivel > umbralNs && e.nivel >= e.tarde - umbralNs;
    }
    void informado(std::int64_t llegadaNs, std::int64_t espera, std::int64_t tarde) noexcept;

    int frecuencia_;
    bool anclado_ = false;
    bool asentado_ = false;
    std::int64_t linea_ = 0;  // the time of frame 0
    std::uint64_t contados_ = 0;
    std::int64_t ultimaLlegada_ = 0;
    std::int64_t calmaDesde_ = 0;  // a starting stream: since when no stall and no backlog
    // A starting stream's calm: how many buffers came in it, where the line lay and which frame
    // came when it began, and the least lateness in it that nothing accounts for.
    int bloquesEnCalma_ = 0;
    std::int64_t lineaEnCalma_ = 0;
    std::int64_t cotaAnterior_ = 0;
    std::uint64_t calmaFrame_ = 0;
    std::int64_t calmaInexplicado_ = 0;
    std::int64_t calmaTarde_ = 0;
    // What the stream reports from a buffer's last frame to its arrival when nothing holds it
    // back: the least of the buffers on the line over the last two windows (the current one
    // since `ventanaDesde_`), or any lower report.
    std::optional<std::int64_t> base_;
    std::optional<std::int64_t> baseAnterior_;
    std::optional<std::int64_t> baseActual_;
    std::int64_t ventanaDesde_ = 0;
    // The steps under judgement, oldest first; a fixed number, so real-time safe.
    std::array<Escalon, escalonesMaximos> escalon_{};
    std::size_t escalones_ = 0;
    // Where the arrivals fell behind: from frame `frame`, which arrived at `desde`, every buffer
    // came at least `tarde` later than the line (`nivel` unused). Oldest and least late first;
    // the oldest goes when there is no room.
    std::array<Escalon, escalonesMaximos> subida_{};
    std::size_t subidas_ = 0;
    std::int64_t perdido_ = 0;
};

}  // namespace plataforma
