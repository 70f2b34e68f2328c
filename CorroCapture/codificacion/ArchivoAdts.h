#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

struct AVCodecContext;
struct AVFormatContext;
struct AVPacket;
struct AVStream;

namespace corro {

// One chunk file: an ADTS stream (libavformat's "adts" muxer) written through our own file
// descriptor, private to the user (0600). The file is created with its first frame, so a crash
// between chunks leaves no empty file behind; every packet is pushed to the file as soon as it is
// muxed, so a crash leaves every frame written so far readable.
class ArchivoAdts {
public:
    // Prepares the muxer; the file at `ruta` is created, or replaced, by the first `escribir`.
    // Both throw ErrorCoreAudio "crear el trozo".
    ArchivoAdts(const QString& ruta, const AVCodecContext* codec);
    ~ArchivoAdts();
    ArchivoAdts(const ArchivoAdts&) = delete;
    ArchivoAdts& operator=(const ArchivoAdts&) = delete;

    // Throws ErrorCoreAudio with `operacion` when the packet cannot be written.
    void escribir(AVPacket* paquete, const char* operacion);
    // Finishes the stream and closes the file (none when no packet came). Throws ErrorCoreAudio
    // "cerrar el trozo".
    void cerrar();

private:
    static int alEscribir(void* opaco, std::uint8_t* datos, int tamano);
    void crear();
    void liberar();

    const QByteArray nombre_;
    int fd_ = -1;
    int errorEscritura_ = 0;
    AVFormatContext* formato_ = nullptr;
    AVStream* flujo_ = nullptr;
    int baseCodecNum_ = 1;
    int baseCodecDen_ = 1;
};

}  // namespace corro
