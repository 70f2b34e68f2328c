#include "CorroCapture/audio/AudioRingBuffer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace corro {

namespace {

// A slot may be read while the producer overwrites it (a reader that fell a whole window behind);
// the copy is then discarded, but the accesses themselves must not be a data race.
inline void guardar(float* slot, float valor) { std::atomic_ref<float>(*slot).store(valor, std::memory_order_relaxed); }
inline float cargar(float* slot) { return std::atomic_ref<float>(*slot).load(std::memory_order_relaxed); }

std::int64_t capacidadPara(double sampleRate, double seconds, std::int64_t maximumWriteChunk) {
    if (!(sampleRate > 0) || !(seconds > 0) || maximumWriteChunk < 1)
        throw std::invalid_argument("AudioRingBuffer: rate, duration and write chunk must be positive");
    return static_cast<std::int64_t>(std::ceil(sampleRate * seconds)) + maximumWriteChunk;
}

}  // namespace

AudioRingBuffer::AudioRingBuffer(int channelCount, double sampleRate, double seconds, std::int64_t maximumWriteChunk)
    : channelCount_(channelCount),
      sampleRate_(sampleRate),
      maximumWriteChunk_(maximumWriteChunk),
      capacity_(capacidadPara(sampleRate, seconds, maximumWriteChunk)) {
    if (channelCount < 1) throw std::invalid_argument("AudioRingBuffer: at least one channel");
    storage_ = std::make_unique<float[]>(static_cast<std::size_t>(channelCount_ * capacity_));
}

template <typename Muestra>
void AudioRingBuffer::writeSteps(std::int64_t frameCount, Muestra muestra) {
    for (std::int64_t hecho = 0; hecho < frameCount;) {
        const std::int64_t trozo = std::min(frameCount - hecho, maximumWriteChunk_);
        const std::int64_t w = written_.load(std::memory_order_relaxed);  // only this thread writes it
        for (int c = 0; c < channelCount_; ++c) {
            float* destino = canal(c);
            std::int64_t slot = w % capacity_;
            for (std::int64_t i = 0; i < trozo; ++i) {
                guardar(destino + slot, muestra(c, hecho + i));
                if (++slot == capacity_) slot = 0;
            }
        }
        written_.store(w + trozo, std::memory_order_release);
        hecho += trozo;
    }
}

void AudioRingBuffer::writeInterleaved(const float* interleaved, std::int64_t frameCount, int sourceChannels) {
    if (frameCount < 1 || sourceChannels < 1) return;
    writeSteps(frameCount, [&](int c, std::int64_t i) {
        return interleaved[i * sourceChannels + std::min(c, sourceChannels - 1)];
    });
}

void AudioRingBuffer::writeChannels(const float* const* channels, int sourceChannels, std::int64_t frameCount) {
    if (frameCount < 1 || sourceChannels < 1) return;
    writeSteps(frameCount, [&](int c, std::int64_t i) { return channels[std::min(c, sourceChannels - 1)][i]; });
}

std::int64_t AudioRingBuffer::copy(std::int64_t from, std::int64_t count, std::vector<std::vector<float>>& into) const {
    into.assign(static_cast<std::size_t>(channelCount_), {});
    const std::int64_t w = framesWritten();
    const std::int64_t end = std::min(w, from + count);
    std::int64_t s = std::max(w - readableCapacity(), from);
    if (s < 1) {
        if (end < 1) return end;
        s = 0;
    } else if (s >= end) {
        return end;
    }
    const std::int64_t n = end - s;
    for (int c = 0; c < channelCount_; ++c) {
        auto& salida = into[static_cast<std::size_t>(c)];
        salida.resize(static_cast<std::size_t>(n));
        float* origen = canal(c);
        std::int64_t slot = s % capacity_;
        for (std::int64_t i = 0; i < n; ++i) {
            salida[static_cast<std::size_t>(i)] = cargar(origen + slot);
            if (++slot == capacity_) slot = 0;
        }
    }
    // Frames the producer overwrote while they were being copied are not delivered.
    const std::int64_t w2 = framesWritten();
    if (w2 - readableCapacity() > s) {
        const std::int64_t q = std::min(w2 - readableCapacity() - s, n);
        for (auto& salida : into) salida.erase(salida.begin(), salida.begin() + q);
        return s + q;
    }
    return s;
}

AudioRingBuffer::Lectura AudioRingBuffer::read(std::int64_t& position, std::int64_t maximumFrames) const {
    Lectura lectura;
    const std::int64_t w = framesWritten();
    const std::int64_t oldest = w - readableCapacity();
    lectura.dropped = position < oldest ? oldest - position : 0;
    const std::int64_t start = std::max(position, oldest);
    const std::int64_t n = std::min(w - start, maximumFrames);
    if (n < 1) {
        position = start;
        lectura.channels.assign(static_cast<std::size_t>(channelCount_), {});
        return lectura;
    }
    const std::int64_t r = copy(start, n, lectura.channels);
    lectura.dropped += r - start;
    position = r + static_cast<std::int64_t>(lectura.channels.front().size());
    return lectura;
}

std::vector<std::vector<float>> AudioRingBuffer::latest(std::int64_t frames) const {
    const std::int64_t w = framesWritten();
    const std::int64_t k = std::min({readableCapacity(), w, frames});
    std::vector<std::vector<float>> salida;
    copy(w - k, k, salida);
    return salida;
}

}  // namespace corro
