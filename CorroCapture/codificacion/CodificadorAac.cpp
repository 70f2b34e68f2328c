#include "CorroCapture/codificacion/CodificadorAac.h"

#include "CorroCapture/ErrorCoreAudio.h"
#include "CorroCapture/codificacion/ArchivoAdts.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/log.h>
#include <libavutil/channel_layout.h>
#include <libavutil/frame.h>
#include <libswresample/swresample.h>
}

namespace corro {

namespace {

const char* const operacionCrear = "crear el trozo";
const char* const operacionPreparar = "preparar el trozo";
const char* const operacionEscribir = "escribir el trozo";
const char* const operacionCerrar = "cerrar el trozo";

[[noreturn]] void lanzar(const char* operacion, int estado) { throw ErrorCoreAudio(QString::fromUtf8(operacion), estado); }

}  // namespace

CodificadorAac::CodificadorAac(double frecuenciaEntrada) {
    // The encoder's statistics lines would otherwise fill stderr at every chunk.
    static std::once_flag silencio;
    std::call_once(silencio, [] { av_log_set_level(AV_LOG_ERROR); });
    const AVCodec* aac = avcodec_find_encoder_by_name("aac");
    if (aac == nullptr) lanzar(operacionCrear, AVERROR_ENCODER_NOT_FOUND);
    auto fallar = [this](const char* operacion, int estado) {
        liberar();
        lanzar(operacion, estado);
    };
    codec_ = avcodec_alloc_context3(aac);
    cuadro_ = av_frame_alloc();
    paquete_ = av_packet_alloc();
    if (codec_ == nullptr || cuadro_ == nullptr || paquete_ == nullptr) fallar(operacionCrear, AVERROR(ENOMEM));
    codec_->sample_fmt = AV_SAMPLE_FMT_FLTP;  // the only format the native encoder takes
    codec_->sample_rate = frecuenciaSalida;
    av_channel_layout_default(&codec_->ch_layout, 1);
    codec_->bit_rate = bitsPorSegundo;
    codec_->profile = FF_PROFILE_AAC_LOW;
    codec_->time_base = AVRational{1, frecuenciaSalida};
    int estado = avcodec_open2(codec_, aac, nullptr);
    if (estado < 0) fallar(operacionCrear, estado);

    const auto entrada = static_cast<int>(std::lround(frecuenciaEntrada));
    if (entrada < 1) fallar(operacionPreparar, AVERROR(EINVAL));
    AVChannelLayout mono{};
    av_channel_layout_default(&mono, 1);
    estado = swr_alloc_set_opts2(&remuestreo_, &mono, AV_SAMPLE_FMT_FLTP, frecuenciaSalida, &mono, AV_SAMPLE_FMT_FLT,
                                 entrada, 0, nullptr);
    if (estado >= 0) estado = swr_init(remuestreo_);
    if (estado < 0) fallar(operacionPreparar, estado);

    cuadro_->format = codec_->sample_fmt;
    cuadro_->sample_rate = codec_->sample_rate;
    cuadro_->nb_samples = codec_->frame_size;
    av_channel_layout_copy(&cuadro_->ch_layout, &codec_->ch_layout);
    estado = av_frame_get_buffer(cuadro_, 0);
    if (estado < 0) fallar(operacionCrear, estado);
    pendientes_.reserve(static_cast<std::size_t>(codec_->frame_size) * 2);
}

CodificadorAac::~CodificadorAac() { liberar(); }

void CodificadorAac::liberar() {
    swr_free(&remuestreo_);
    av_packet_free(&paquete_);
    av_frame_free(&cuadro_);
    avcodec_free_context(&codec_);
}

void CodificadorAac::codificar(std::span<const float> muestras, ArchivoAdts& destino) {
    // Large blocks are converted in slices so that the scratch arrays stay small.
    constexpr std::size_t rebanada = 16384;
    for (std::size_t inicio = 0; inicio < muestras.size(); inicio += rebanada) {
        const auto n = static_cast<int>(std::min(rebanada, muestras.size() - inicio));
        enviar(muestras.data() + inicio, n, destino, operacionEscribir);
    }
}

void CodificadorAac::terminar(ArchivoAdts& destino) {
    enviar(nullptr, 0, destino, operacionCerrar);  // drains the resampler's delay
    if (!pendientes_.empty()) {
        // The encoder takes a short last frame.
        const auto n = static_cast<int>(pendientes_.size());
        int estado = av_frame_make_writable(cuadro_);
        if (estado < 0) lanzar(operacionCerrar, estado);
        cuadro_->nb_samples = n;
        std::memcpy(cuadro_->data[0], pendientes_.data(), static_cast<std::size_t>(n) * sizeof(float));
        cuadro_->pts = pts_;
        pts_ += n;
        estado = avcodec_send_frame(codec_, cuadro_);
        if (estado < 0) lanzar(operacionCerrar, estado);
        pendientes_.clear();
        recoger(destino, operacionCerrar);
    }
    const int estado = avcodec_send_frame(codec_, nullptr);
    if (estado < 0 && estado != AVERROR_EOF) lanzar(operacionCerrar, estado);
    recoger(destino, operacionCerrar);
}

void CodificadorAac::enviar(const float* muestras, int n, ArchivoAdts& destino, const char* operacion) {
    const int capacidad = swr_get_out_samples(remuestreo_, n);
    if (capacidad < 0) lanzar(operacion, capacidad);
    convertidas_.resize(static_cast<std::size_t>(capacidad));
    auto* salida = reinterpret_cast<std::uint8_t*>(convertidas_.data());
    const auto* entrada = reinterpret_cast<const std::uint8_t*>(muestras);
    const int hechas = swr_convert(remuestreo_, &salida, capacidad, muestras == nullptr ? nullptr : &entrada, n);
    if (hechas < 0) lanzar(operacion, hechas);
    pendientes_.insert(pendientes_.end(), convertidas_.begin(), convertidas_.begin() + hechas);

    const auto tamanoCuadro = static_cast<std::size_t>(codec_->frame_size);
    std::size_t usadas = 0;
    while (pendientes_.size() - usadas >= tamanoCuadro) {
        int estado = av_frame_make_writable(cuadro_);
        if (estado < 0) lanzar(operacion, estado);
        cuadro_->nb_samples = codec_->frame_size;
        std::memcpy(cuadro_->data[0], pendientes_.data() + usadas, tamanoCuadro * sizeof(float));
        cuadro_->pts = pts_;
        pts_ += codec_->frame_size;
        usadas += tamanoCuadro;
        estado = avcodec_send_frame(codec_, cuadro_);
        if (estado < 0) lanzar(operacion, estado);
        recoger(destino, operacion);
    }
    pendientes_.erase(pendientes_.begin(), pendientes_.begin() + static_cast<std::ptrdiff_t>(usadas));
}

void CodificadorAac::recoger(ArchivoAdts& destino, const char* operacion) {
    for (;;) {
        const int estado = avcodec_receive_packet(codec_, paquete_);
        if (estado == AVERROR(EAGAIN) || estado == AVERROR_EOF) return;
        if (estado < 0) lanzar(operacion, estado);
        try {
            destino.escribir(paquete_, operacion);
        } catch (...) {
            av_packet_unref(paquete_);
            throw;
        }
        av_packet_unref(paquete_);
    }
}

}  // namespace corro
