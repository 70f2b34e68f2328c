#pragma once

#include <atomic>
#include <cstdint>
#include <limits>
#include <optional>

namespace plataforma {

// What each record stream of a recording tells the other: how late its frames have lately come
// behind its own timeline, and when it last delivered. A source that stops holds back its own
// stream only; a server that runs late holds back both. So a stream that falls behind while the
// other keeps its pace, and does not catch up, lost those frames.
//
// Lock-free: written and read from the streams' real-time threads.
class ParejaDeFlujos {
public:
    class Lado {
    public:
        // The stream's least lateness over its recent deliveries, and the arrival it was read at.
        void anotar(std::int64_t tardeNs, std::int64_t llegadaNs) noexcept {
            tarde_.store(tardeNs, std::memory_order_relaxed);
            llegada_.store(llegadaNs, std::memory_order_release);
        }
        // The stream is closed or not placed yet: it says nothing.
        void callar() noexcept { llegada_.store(kNunca, std::memory_order_release); }
        // Its recent lateness, when it delivered within `paradaNs` before `ahoraNs`.
        std::optional<std::int64_t> tarde(std::int64_t ahoraNs, std::int64_t paradaNs) const noexcept {
            const std::int64_t llegada = llegada_.load(std::memory_order_acquire);
            if (llegada == kNunca || ahoraNs - llegada > paradaNs) return std::nullopt;
            return tarde_.load(std::memory_order_relaxed);
        }

    private:
        static constexpr std::int64_t kNunca = std::numeric_limits<std::int64_t>::min();
        std::atomic<std::int64_t> tarde_{0};
        std::atomic<std::int64_t> llegada_{kNunca};
    };

    Lado& lado(int i) noexcept { return lados_[i]; }

private:
    Lado lados_[2];
};

}  // namespace plataforma
