#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace plataforma {

// The buffers of a stream kept while its timeline has not decided where they lie
// (SelloDeBloques::decididos): a start whose first deliveries came late, a lateness under
// judgement. Each is stamped with its time the moment its place is decided (`sellarHasta`),
// and keeps that time: a later move of the timeline speaks of later frames. Stamped buffers
// are then handed on in order, as fast as the receiver takes them (`soltarSellados`).
// All storage is taken at construction, so keeping and handing on are real-time safe.
class RetencionDeArranque {
public:
    // A buffer shorter than this joins the kept buffer before it (when it follows it directly
    // and neither is stamped yet): PipeWire hands over pieces as short as a few frames, and a
    // table entry for each would run out long before the samples do.
    static constexpr std::size_t framesMinimos = 64;

    // Room for `frames` frames of `canales` interleaved samples, in at least 256 buffers and
    // enough for buffers of 128 frames on average.
    RetencionDeArranque(std::size_t frames, int canales);

    // Keeps a buffer whose first frame is frame `primerFrame` of the stream; false when it does
    // not fit (the caller then hands on what it keeps, and this buffer after it).
    bool guardar(const float* muestras, std::size_t frames, std::uint64_t primerFrame) noexcept;
    bool vacia() const noexcept { return primero_ == cuantos_; }

    // Stamps every kept buffer whose first frame comes before `limite` and has no time yet
    // with `hora(primerFrame)`.
    template <class H>
    void sellarHasta(std::uint64_t limite, H&& hora) noexcept {
        for (std::size_t i = primero_; i < cuantos_ && bloques_[i].primerFrame < limite; ++i) {
            if (!bloques_[i].sellado) {
                bloques_[i].horaNs = hora(bloques_[i].primerFrame);
                bloques_[i].sellado = true;
            }
        }
    }
    // Hands the stamped buffers on in order, as (samples, frames, time), while
    // `entregar` takes them (returns true); the one it refuses and all after it stay kept.
    template <class F>
    void soltarSellados(F&& entregar) noexcept {
        for (; primero_ < cuantos_ && bloques_[primero_].sellado; ++primero_) {
            const Bloque& b = bloques_[primero_];
            if (!entregar(muestras_.data() + b.inicio, b.frames, b.horaNs)) return;
        }
        if (vacia()) vaciar();
    }
    void vaciar() noexcept {
        primero_ = 0;
        cuantos_ = 0;
        usados_ = 0;
    }

private:
    // Moves what is still kept to the front of the storage, to make room at its end.
    void compactar() noexcept;

    struct Bloque {
        std::size_t inicio;  // first sample in `muestras_`
        std::size_t frames;
        std::uint64_t primerFrame;
        std::int64_t horaNs;
        bool sellado;
    };
    int canales_;
    std::vector<float> muestras_;
    std::vector<Bloque> bloques_;
    std::size_t primero_ = 0;  // the oldest kept buffer; those before it went on
    std::size_t cuantos_ = 0;
    std::size_t usados_ = 0;  // samples, not frames
};

}  // namespace plataforma
