#pragma once

#include <QString>

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <thread>
#include <vector>

namespace pruebas {

// A plain recording of a source by parec, from construction until `parar`, asked of the server
// as the recorder's own streams are (rate, channels, buffer length), and mixed to mono: what the
// server delivered to a record stream of that source, holes dropped as parec drops them. Every
// read of parec's output is timed on the capture clock, so the recording also tells when the
// server handed each stretch of it over: where a plain client would put a sound in time.
class Referencia {
public:
    // By `ns`, `frames` frames had come in all.
    struct Llegada {
        std::int64_t ns;
        std::int64_t frames;
    };

    explicit Referencia(const QString& fuente);
    ~Referencia();
    Referencia(const Referencia&) = delete;
    Referencia& operator=(const Referencia&) = delete;

    std::vector<float> parar();

    // After `parar`: the latest moment (CLOCK_MONOTONIC, ns) the recording's frame `frame` can
    // have been captured at, as the arrivals tell. A frame was captured no later than any
    // arrival that brought it or a later frame, less the frames that came after it; a stall
    // or a hole only makes a bound later, so the least of them is the tightest.
    std::optional<std::int64_t> capturado(std::int64_t frame) const;

    // After `parar`: the first frame of the recording that can have been captured at `ns` or
    // later, as those bounds tell; none past its end. Where a track whose frame 0 lies at `ns`
    // begins in the recording, within a buffer: enough to tell apart places whole seconds apart.
    std::optional<std::int64_t> frameEn(std::int64_t ns) const;

private:
    void terminar();

    pid_t proceso_ = -1;
    int tubo_ = -1;
    std::thread lector_;
    std::vector<char> datos_;
    std::vector<Llegada> llegadas_;
};

// The clicks of a track furthest after and furthest before when the plain recording `cuando`
// says they were captured, among `clics` in [desde, hasta): frame k of the track lies at
// `origenNs` + k at its rate, and at frame k − `desfase` of the recording. The recording's moment
// is the latest its frame can have been captured at: a click later than it is later than its
// capture, but one earlier may be right where the server handed every buffer of the plain
// recording over late (a busy machine, where pipewire-pulse's main loop runs late).
struct LejosDeLaCaptura {
    double tardeMs = 0;  // the latest click's distance, when one lies after
    double enSegundoTarde = 0;
    double tempranoMs = 0;  // the earliest click's, when one lies before (negative)
    double enSegundoTemprano = 0;
};
LejosDeLaCaptura lejosDeLaCaptura(const std::vector<std::int64_t>& clics, std::int64_t desde, std::int64_t hasta,
                                  std::int64_t desfase, const Referencia& cuando, std::int64_t origenNs);

}  // namespace pruebas
