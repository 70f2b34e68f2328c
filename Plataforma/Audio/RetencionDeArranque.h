#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace plataforma {

// The buffers of a stream kept while its timeline has not decided where they lie
// (SelloDeBloques::asentado): a start whose first deliveries came late, a lateness under
// judgement. They are then stamped where their audio belongs rather than where they arrived.
// All storage is taken at construction, so keeping and handing on are real-time safe.
class RetencionDeArranque {
public:
    // Room for `frames` frames of `canales` interleaved samples, in at least 256 buffers and
    // enough for buffers of 128 frames on average (PipeWire hands over pieces as short as its
    // graph's period).
    RetencionDeArranque(std::size_t frames, int canales);

    // Keeps a buffer whose first frame is frame `primerFrame` of the stream; false when it does
    // not fit (the caller then hands on what it keeps, and this buffer after it).
    bool guardar(const float* muestras, std::size_t frames, std::uint64_t primerFrame) noexcept;
    bool vacia() const noexcept { return cuantos_ == 0; }

    // Hands every kept buffer on in order, as (samples, frames, first frame), and forgets them.
    template <class F>
    void soltar(F&& entregar) noexcept {
        const float* p = muestras_.data();
        for (std::size_t i = 0; i < cuantos_; ++i) {
            entregar(p, bloques_[i].frames, bloques_[i].primerFrame);
            p += bloques_[i].frames * static_cast<std::size_t>(canales_);
        }
        vaciar();
    }
    void vaciar() noexcept {
        cuantos_ = 0;
        usados_ = 0;
    }

private:
    struct Bloque {
        std::size_t frames;
        std::uint64_t primerFrame;
    };
    int canales_;
    std::vector<float> muestras_;
    std::vector<Bloque> bloques_;
    std::size_t cuantos_ = 0;
    std::size_t usados_ = 0;  // samples, not frames
};

}  // namespace plataforma
