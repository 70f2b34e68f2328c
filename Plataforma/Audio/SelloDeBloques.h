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
//    above. Late arrivals (scheduling jitter, a backlog delivered at once, a server that holds
//    its deliveries back for seconds on a busy machine) only raise the bound, so the line
//    follows its lowest values: at once downwards, and upwards only by a slow creep while
//    arrivals are near it (a device clock slower than ours);
//  - the stream's delay behind that bound, from the latency reports of buffers that arrive
//    on time: their lower envelope, which falls within the stream's first seconds and
//    otherwise moves over a minute. A swing of the reports (such as PipeWire's) moves the
//    times by a fraction of it; a backlog's reports say how long it was held, not how far the
//    device is behind the line, and are left out.
// The time of frame k is the line plus k frames minus the delay.
//
// Lateness is never silence by itself: on a busy machine pipewire-pulse holds one stream's
// deliveries back by hundreds of milliseconds, and under heavy load by more than a second, for
// many seconds, and every frame still comes. Frames count as missing only on evidence a busy
// machine cannot fake: a hole the server reports (`saltar`), or a stall the watchdog ends with
// a new stream (`reiniciar`), whose frames the old one never delivered.
//
// A starting stream may hand over its first buffers late, with the next ones right behind
// them: the line falls to the truth only once that backlog is in. The owner therefore keeps
// a starting stream's buffers until `asentado` and stamps them then with `hora`.
//
// Real-time safe: no allocation, no lock, no system call; the caller reads the clock.
class SelloDeBloques {
public:
    // Arrivals later than the line by more than this are late, not jitter: the line does not
    // creep up to them.
    static constexpr std::int64_t umbralNs = 20'000'000;
    // The longest pause between arrivals credited to the line's creep.
    static constexpr std::int64_t pausaMaximaNs = 1'000'000'000;
    // How fast the line may rise without a gap: 2 ms per second, twenty times a poor crystal's
    // error (100 ppm), and little enough that jitter between the earliest arrivals adds under 2 ms.
    static constexpr std::int64_t subidaPorSegundoNs = 2'000'000;
    // How long a starting stream's buffers are kept before they are stamped: a first delivery
    // held back by a quarter of a second, and the backlog right behind it, are in by then.
    static constexpr std::int64_t arranqueNs = 500'000'000;
    // The delay estimate falls fast only while a stream settles (its first reports run high);
    // later a dip of the reports would move every later time by it, and the writer would see a
    // gap that is not there.
    static constexpr std::int64_t asentamientoNs = 5'000'000'000;
    static constexpr std::int64_t bajadaRetrasoNs = 2'000'000'000;
    static constexpr std::int64_t subidaRetrasoNs = 60'000'000'000;
    static constexpr std::int64_t retrasoMaximoNs = 1'000'000'000;

    explicit SelloDeBloques(int frecuencia) : frecuencia_(frecuencia) {}

    // Takes in a buffer of `frames` and returns its time (that of its first frame).
    // `llegadaNs`: when it was read (host clock); `latenciaNs`: the stream's reported latency
    // of its first frame at that moment, none when the server gave none (negative for a monitor
    // that runs ahead of playback).
    std::int64_t sellar(std::int64_t llegadaNs, std::optional<std::int64_t> latenciaNs, std::size_t frames) noexcept;
    // Frames that went by without samples (a hole the server reported).
    void saltar(std::size_t frames) noexcept { contados_ += frames; }
    // A new stream: nothing of the old one holds.
    void reiniciar() noexcept;

    // Whether the stream has run long enough, at an arrival at `llegadaNs`, for its start to be known.
    bool asentado(std::int64_t llegadaNs) const noexcept {
        return anclado_ && llegadaNs - primeraLlegada_ >= arranqueNs;
    }
    // The time of frame `frame` of the stream, as now estimated.
    std::int64_t hora(std::uint64_t frame) const noexcept { return linea_ + duracionNs(frame) - retraso_; }
    // Frames taken in so far, holes included: the number of the next buffer's first frame.
    std::uint64_t contados() const noexcept { return contados_; }

    // The current delay estimate, for diagnostics and tests.
    std::int64_t retrasoNs() const noexcept { return retraso_; }

private:
    std::int64_t duracionNs(std::uint64_t frames) const noexcept;
    void seguirRetraso(std::int64_t llegadaNs, std::int64_t medido, std::int64_t duracion) noexcept;

    int frecuencia_;
    bool anclado_ = false;
    std::int64_t linea_ = 0;  // arrival line: the latest time frame 0 can have been captured
    std::int64_t primeraLlegada_ = 0;
    std::uint64_t contados_ = 0;
    std::int64_t ultimaLlegada_ = 0;
    std::int64_t retraso_ = 0;
};

}  // namespace plataforma
