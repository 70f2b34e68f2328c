#pragma once

#include <cstdint>
#include <span>
#include <vector>

struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwrContext;

namespace corro {

class ArchivoAdts;

// One chunk's AAC-LC encoder: mono Float32 samples at the source's rate in, 16 kHz mono AAC
// packets out (through libswresample and libavcodec's native "aac" encoder). A fresh encoder per
// chunk keeps every file self-contained; `terminar` drains the resampler's and the encoder's
// delay so that the last samples reach the file.
class CodificadorAac {
public:
    static constexpr int frecuenciaSalida = 16000;
    static constexpr std::int64_t bitsPorSegundo = 32000;

    // Throws ErrorCoreAudio "crear el trozo" (encoder) or "preparar el trozo" (resampler).
    explicit CodificadorAac(double frecuenciaEntrada);
    ~CodificadorAac();
    CodificadorAac(const CodificadorAac&) = delete;
    CodificadorAac& operator=(const CodificadorAac&) = delete;

    const AVCodecContext* contexto() const { return codec_; }

    // Throws ErrorCoreAudio "escribir el trozo".
    void codificar(std::span<const float> muestras, ArchivoAdts& destino);
    // Throws ErrorCoreAudio "cerrar el trozo".
    void terminar(ArchivoAdts& destino);

private:
    void enviar(const float* muestras, int n, ArchivoAdts& destino, const char* operacion);
    void recoger(ArchivoAdts& destino, const char* operacion);
    void liberar();

    AVCodecContext* codec_ = nullptr;
    SwrContext* remuestreo_ = nullptr;
    AVFrame* cuadro_ = nullptr;
    AVPacket* paquete_ = nullptr;
    std::vector<float> convertidas_;  // resampler output of one call
    std::vector<float> pendientes_;   // 16 kHz samples not yet a whole encoder frame
    std::int64_t pts_ = 0;
};

}  // namespace corro
