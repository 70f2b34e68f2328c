#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace plataforma {

// The first-frame time of each buffer of one record stream, on the host clock, such that
// consecutive buffers lie exactly as many frames apart as they hold while the audio flows
// steadily: the writer's alignment then sees no gap and no overlap that is not there.
//
// The sound server stamps nothing, and its latency reports swing by tens of milliseconds
// (PipeWire's by about 70 ms over its first seconds) while the frames flow at an even pace.
// So the time comes from two estimates kept apart:
//  - the arrival line: a buffer's last frame cannot have been captured after the buffer
//    arrived, so arrival minus the frames counted so far bounds the time of frame 0 from
//    above. Late arrivals (scheduling jitter, a backlog delivered at once) only raise the
//    bound, so the line follows its lowest values: at once downwards, by a slow creep upwards
//    while arrivals are near it (a device clock slower than ours), and by a step only when every
//    arrival for a whole `persistenciaNs` came later than the line by more than any held-back
//    delivery (frames that never existed: a stall). A delivery that is late by the same amount,
//    or by more and more in steps of the server's periods (a busy server skipping periods of its
//    graph, which every stream of the recording skips alike), however long, is only late: the
//    frames still count on from where they were, and no silence goes into the track;
//  - the stream's delay behind that bound, from the latency reports: their lower envelope,
//    which falls within the stream's first seconds and otherwise moves over a minute. A swing
//    of the reports (such as PipeWire's) moves the times by a fraction of it; a lasting change
//    is followed slowly, as the delay cannot change at once without the arrivals showing it.
// The time of a buffer is the line at its first frame minus the delay. A starting stream that
// hands over its first buffer late (its first report says so, and the next arrivals confirm it)
// keeps the place that first buffer took: the line falls, the times do not.
//
// Real-time safe: no allocation, no lock, no system call; the caller reads the clock.
class SelloDeBloques {
public:
    // Arrivals later than the line by more than this, for `persistenciaNs` on end, may be a
    // gap. pipewire-pulse holds its delivery back by whole periods of its graph (tens of ms)
    // for a second or two at a time, on a busy machine for many seconds, and a busy server skips
    // periods of its graph for every stream at once; no frame of one track goes missing against
    // the other, and a step taken then puts silence into one track only. So such a run is a gap
    // only when its lateness never fell below `huecoNs`, and only by what the server's latency
    // reports do not account for, as data the server holds back shows in them and frames that
    // never existed do not.
    static constexpr std::int64_t umbralNs = 20'000'000;
    static constexpr std::int64_t persistenciaNs = 3'000'000'000;
    static constexpr std::int64_t huecoNs = 250'000'000;
    // The longest pause between arrivals credited to the line's creep.
    static constexpr std::int64_t pausaMaximaNs = 1'000'000'000;
    // How fast the line may rise without a gap: 2 ms per second, ten times a poor crystal's
    // error, and little enough that jitter between the earliest arrivals adds under 2 ms.
    static constexpr std::int64_t subidaPorSegundoNs = 2'000'000;
    // The delay estimate falls fast only while a stream settles (its first reports run high);
    // later a dip of the reports would move every later time by it, and the writer would see a
    // gap that is not there.
    static constexpr std::int64_t asentamientoNs = 5'000'000'000;
    static constexpr std::int64_t bajadaRetrasoNs = 2'000'000'000;
    static constexpr std::int64_t subidaRetrasoNs = 60'000'000'000;
    static constexpr std::int64_t retrasoMaximoNs = 1'000'000'000;

    explicit SelloDeBloques(int frecuencia) : frecuencia_(frecuencia) {}

    // The time to stamp a buffer of `frames` with. `llegadaNs`: when it was read (host clock);
    // `latenciaNs`: the stream's reported latency of its first frame at that moment, none when
    // the server gave none (negative for a monitor that runs ahead of playback).
    std::int64_t sellar(std::int64_t llegadaNs, std::optional<std::int64_t> latenciaNs, std::size_t frames) noexcept;
    // Frames that went by without samples (a hole the server reported).
    void saltar(std::size_t frames) noexcept { contados_ += frames; }
    // A new stream: nothing of the old one holds.
    void reiniciar() noexcept;

    // The current delay estimate, for diagnostics and tests.
    std::int64_t retrasoNs() const noexcept { return retraso_; }

private:
    std::int64_t duracionNs(std::uint64_t frames) const noexcept;
    // Follows a run of arrivals later than the line by more than `umbralNs`, and steps the line
    // when the run is a gap.
    // `informe`: the buffer's reported delay beyond its own length.
    void seguirTardanza(std::int64_t llegadaNs, std::int64_t cota, std::int64_t informe) noexcept;

    int frecuencia_;
    bool anclado_ = false;
    std::int64_t linea_ = 0;  // arrival line: the latest time frame 0 can have been captured
    std::int64_t primeraLlegada_ = 0;
    std::uint64_t contados_ = 0;
    std::int64_t ultimaLlegada_ = 0;
    std::int64_t retraso_ = 0;
    // The current run of arrivals later than the line by more than `umbralNs`.
    std::int64_t tardeDesde_ = -1;  // the start of the stretch being judged; -1 when there is no run
    // Lateness here is beyond the line and beyond the rise of the reported delay since the last
    // arrival on time (`informeEnHora_`).
    std::int64_t informeEnHora_ = 0;
    std::int64_t tardeMinima_ = 0;  // its smallest lateness since `tardeDesde_`
    // The lateness of the first buffer that its report claimed, and the line's fall while the
    // stream settles: the times stay after the line by as much of the fall as the claim covers.
    std::int64_t porConfirmar_ = 0;
    std::int64_t caidaInicial_ = 0;
};

}  // namespace plataforma
