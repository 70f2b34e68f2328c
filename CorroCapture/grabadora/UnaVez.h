#pragma once

#include <mutex>

namespace corro {

// Of two racing outcomes (an answer and its time limit), only the first to claim is taken.
class UnaVez {
public:
    // True for the first caller only.
    bool reclamar() {
        std::lock_guard lock(lock_);
        const bool antes = hecho_;
        hecho_ = true;
        return !antes;
    }

private:
    std::mutex lock_;
    bool hecho_ = false;
};

}  // namespace corro
