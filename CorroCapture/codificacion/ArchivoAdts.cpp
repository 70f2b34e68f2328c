#include "CorroCapture/codificacion/ArchivoAdts.h"

#include "CorroCapture/ErrorCoreAudio.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace corro {

namespace {

constexpr int tamanoBufferEscritura = 4096;
const char* const operacionCrear = "crear el trozo";
const char* const operacionCerrar = "cerrar el trozo";

}  // namespace

ArchivoAdts::ArchivoAdts(const QString& ruta, const AVCodecContext* codec) : nombre_(QFile::encodeName(ruta)) {
    auto fallar = [this](int estado) {
        liberar();
        throw ErrorCoreAudio(QString::fromUtf8(operacionCrear), estado);
    };
    // A folder the chunk cannot be written into fails the chunk as it opens, as before any frame.
    if (::access(QFile::encodeName(QFileInfo(ruta).path()).constData(), W_OK | X_OK) != 0) fallar(AVERROR(errno));
    int estado = avformat_alloc_output_context2(&formato_, nullptr, "adts", nullptr);
    if (estado < 0 || formato_ == nullptr) fallar(estado < 0 ? estado : AVERROR(ENOMEM));
    auto* buffer = static_cast<unsigned char*>(av_malloc(tamanoBufferEscritura));
    if (buffer == nullptr) fallar(AVERROR(ENOMEM));
    formato_->pb = avio_alloc_context(buffer, tamanoBufferEscritura, 1, this, nullptr, &ArchivoAdts::alEscribir, nullptr);
    if (formato_->pb == nullptr) {
        av_free(buffer);
        fallar(AVERROR(ENOMEM));
    }
    formato_->flags |= AVFMT_FLAG_CUSTOM_IO;
    flujo_ = avformat_new_stream(formato_, nullptr);
    if (flujo_ == nullptr) fallar(AVERROR(ENOMEM));
    estado = avcodec_parameters_from_context(flujo_->codecpar, codec);
    if (estado < 0) fallar(estado);
    flujo_->time_base = codec->time_base;
    baseCodecNum_ = codec->time_base.num;
    baseCodecDen_ = codec->time_base.den;
    // ADTS has no file header: this writes nothing, and the file does not exist yet.
    estado = avformat_write_header(formato_, nullptr);
    if (estado < 0) fallar(estado);
}

void ArchivoAdts::crear() {
    fd_ = ::open(nombre_.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd_ < 0) throw ErrorCoreAudio(QString::fromUtf8(operacionCrear), AVERROR(errno));
    // A file replaced in place keeps its old mode; a chunk is always private.
    if (::fchmod(fd_, 0600) != 0) {
        const int error = AVERROR(errno);
        ::close(fd_);
        fd_ = -1;
        throw ErrorCoreAudio(QString::fromUtf8(operacionCrear), error);
    }
}

ArchivoAdts::~ArchivoAdts() { liberar(); }

int ArchivoAdts::alEscribir(void* opaco, std::uint8_t* datos, int tamano) {
    auto* archivo = static_cast<ArchivoAdts*>(opaco);
    int hecho = 0;
    while (hecho < tamano) {
        const ssize_t n = ::write(archivo->fd_, datos + hecho, static_cast<std::size_t>(tamano - hecho));
        if (n < 0) {
            if (errno == EINTR) continue;
            archivo->errorEscritura_ = AVERROR(errno);
            return archivo->errorEscritura_;
        }
        hecho += static_cast<int>(n);
    }
    return tamano;
}

void ArchivoAdts::escribir(AVPacket* paquete, const char* operacion) {
    if (fd_ < 0) crear();
    av_packet_rescale_ts(paquete, AVRational{baseCodecNum_, baseCodecDen_}, flujo_->time_base);
    paquete->stream_index = flujo_->index;
    int estado = av_write_frame(formato_, paquete);
    if (estado >= 0) {
        // Push the frame to the kernel now: a crash must not lose what was encoded.
        avio_flush(formato_->pb);
        estado = formato_->pb->error;
    }
    if (estado < 0) throw ErrorCoreAudio(QString::fromUtf8(operacion), errorEscritura_ < 0 ? errorEscritura_ : estado);
}

void ArchivoAdts::cerrar() {
    if (formato_ == nullptr) return;
    int estado = av_write_trailer(formato_);
    if (estado >= 0) {
        avio_flush(formato_->pb);
        estado = formato_->pb->error;
    }
    if (estado >= 0 && errorEscritura_ < 0) estado = errorEscritura_;
    const int fd = fd_;
    fd_ = -1;
    if (fd >= 0 && ::close(fd) != 0 && estado >= 0) estado = AVERROR(errno);
    liberar();
    if (estado < 0) throw ErrorCoreAudio(QString::fromUtf8(operacionCerrar), estado);
}

void ArchivoAdts::liberar() {
    if (formato_ != nullptr) {
        if (formato_->pb != nullptr) {
            av_freep(&formato_->pb->buffer);
            avio_context_free(&formato_->pb);
        }
        avformat_free_context(formato_);
        formato_ = nullptr;
        flujo_ = nullptr;
    }
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

}  // namespace corro
