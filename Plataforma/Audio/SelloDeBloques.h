#pragma once

#include <cstddef>
#include <cstdint>

namespace plataforma {

// Turns the measured first-frame times of consecutive buffers (now minus the stream's latency,
// which jitters by tens of milliseconds and settles only after a stream starts) into times that
// advance exactly with the frames, following the measurements slowly: the writer's alignment
// then sees no gaps that are not there. A measurement far off the line (the server lost data or
// stalled) starts a new line. Real-time safe: no allocation, no lock.
class SelloDeBloques {
public:
    // Beyond this, a measurement is a real jump rather than jitter.
    static constexpr std::int64_t saltoNs = 200'000'000;
    // Each buffer moves the line by this fraction of its distance to the measurement.
    static constexpr std::int64_t suavidad = 32;

    explicit SelloDeBloques(int frecuencia) : frecuencia_(frecuencia) {}

    // The time to stamp a buffer of `frames` with, given its measured first-frame time.
    std::int64_t sellar(std::int64_t medidaNs, std::size_t frames) noexcept;
    // Frames that went by without samples (a hole in the stream).
    void saltar(std::size_t frames) noexcept { contados_ += frames; }
    void reiniciar() noexcept { anclado_ = false; }

private:
    int frecuencia_;
    bool anclado_ = false;
    std::int64_t ancla_ = 0;  // time of frame 0 of the current line
    std::uint64_t contados_ = 0;
};

}  // namespace plataforma
