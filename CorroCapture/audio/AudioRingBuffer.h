#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace corro {

// Single-producer, single-consumer ring of Float32 frames, planar by channel. The producer never
// waits and never refuses data: when the reader falls behind, the oldest frames are overwritten
// and the reader learns how many it lost. A reserve of `maximumWriteChunk` slots beyond the
// readable window is what lets both sides work without a lock: a write step only touches slots
// whose frames no reader may still ask for.
class AudioRingBuffer {
public:
    struct Lectura {
        std::vector<std::vector<float>> channels;  // one array per channel
        std::int64_t dropped = 0;                  // frames lost before the delivered ones
    };

    AudioRingBuffer(int channelCount, double sampleRate, double seconds, std::int64_t maximumWriteChunk);
    AudioRingBuffer(const AudioRingBuffer&) = delete;
    AudioRingBuffer& operator=(const AudioRingBuffer&) = delete;

    // Producer side; real-time safe (no allocation, no lock, no system call).
    void writeInterleaved(const float* interleaved, std::int64_t frameCount, int sourceChannels);
    void writeChannels(const float* const* channels, int sourceChannels, std::int64_t frameCount);

    // Consumer side. `position` is the consumer's frame number, updated in place: afterwards
    // every frame below it has been either delivered or counted in `dropped`, exactly once.
    Lectura read(std::int64_t& position, std::int64_t maximumFrames) const;
    // The newest frames, without a position.
    std::vector<std::vector<float>> latest(std::int64_t frames) const;

    std::int64_t framesWritten() const { return written_.load(std::memory_order_acquire); }
    std::int64_t readableCapacity() const { return capacity_ - maximumWriteChunk_; }
    std::int64_t capacity() const { return capacity_; }
    std::int64_t maximumWriteChunk() const { return maximumWriteChunk_; }
    int channelCount() const { return channelCount_; }
    double sampleRate() const { return sampleRate_; }

private:
    template <typename Muestra>
    void writeSteps(std::int64_t frameCount, Muestra muestra);
    std::int64_t copy(std::int64_t from, std::int64_t count, std::vector<std::vector<float>>& into) const;
    float* canal(int c) const { return storage_.get() + static_cast<std::ptrdiff_t>(c) * capacity_; }

    const int channelCount_;
    const double sampleRate_;
    const std::int64_t maximumWriteChunk_;
    const std::int64_t capacity_;
    std::unique_ptr<float[]> storage_;
    std::atomic<std::int64_t> written_{0};
};

}  // namespace corro
