#pragma once

#include <chrono>
#include <memory>
#include <vector>

struct pa_stream;

namespace plataforma {
class ConexionPulso;
}

namespace corro {

// The recording test's sound: a short two-note chime played on the default output through
// the sound server, so that the system-audio track has something to hear. Blocking calls;
// one thread at a time.
class Campanilla {
public:
    explicit Campanilla(std::chrono::milliseconds limite = std::chrono::seconds(2));
    ~Campanilla();
    Campanilla(const Campanilla&) = delete;
    Campanilla& operator=(const Campanilla&) = delete;

    // Plays the chime from its start, cutting off any playing; false when it cannot be played.
    bool sonar();
    void callar();

    // The chime's samples: mono Float32 at 16000 Hz.
    static std::vector<float> muestras();

private:
    std::chrono::milliseconds limite_;
    std::unique_ptr<plataforma::ConexionPulso> conexion_;
    pa_stream* flujo_ = nullptr;
};

}  // namespace corro
