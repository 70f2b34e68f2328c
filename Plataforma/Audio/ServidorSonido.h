#pragma once

#include <string_view>

namespace plataforma {

// Which sound server answers the PulseAudio protocol. pipewire-pulse names itself in the
// server's name ("PulseAudio (on PipeWire 0.3.65)"); PulseAudio says "pulseaudio". The two
// deliver a record stream's lateness differently, so the timeline reads it differently.
enum class ServidorSonido {
    pulseaudio,
    pipewire,
};

inline ServidorSonido servidorSegunNombre(std::string_view nombre) noexcept {
    return nombre.find("PipeWire") != std::string_view::npos ? ServidorSonido::pipewire : ServidorSonido::pulseaudio;
}

}  // namespace plataforma
