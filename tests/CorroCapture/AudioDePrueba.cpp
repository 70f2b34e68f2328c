#include "AudioDePrueba.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace pruebas {

AudioDecodificado decodificar(const QString& ruta) {
    AudioDecodificado audio;
    AVFormatContext* formato = nullptr;
    if (avformat_open_input(&formato, QFile::encodeName(ruta).constData(), nullptr, nullptr) < 0) {
        ADD_FAILURE() << "cannot open " << ruta.toStdString();
        return audio;
    }
    avformat_find_stream_info(formato, nullptr);
    audio.formato = QString::fromUtf8(formato->iformat->name);
    const AVCodecParameters* parametros = formato->streams[0]->codecpar;
    const AVCodec* decodificador = avcodec_find_decoder(parametros->codec_id);
    AVCodecContext* codec = avcodec_alloc_context3(decodificador);
    avcodec_parameters_to_context(codec, parametros);
    avcodec_open2(codec, decodificador, nullptr);
    audio.codec = QString::fromUtf8(decodificador->name);
    audio.perfil = parametros->profile;
    audio.frecuencia = parametros->sample_rate;
    audio.canales = parametros->ch_layout.nb_channels;
    AVPacket* paquete = av_packet_alloc();
    AVFrame* cuadro = av_frame_alloc();
    auto recoger = [&] {
        while (avcodec_receive_frame(codec, cuadro) >= 0) {
            const auto* datos = reinterpret_cast<const float*>(cuadro->extended_data[0]);
            audio.muestras.insert(audio.muestras.end(), datos, datos + cuadro->nb_samples);
            av_frame_unref(cuadro);
        }
    };
    while (av_read_frame(formato, paquete) >= 0) {
        ++audio.paquetes;
        avcodec_send_packet(codec, paquete);
        av_packet_unref(paquete);
        recoger();
    }
    avcodec_send_packet(codec, nullptr);
    recoger();
    av_frame_free(&cuadro);
    av_packet_free(&paquete);
    avcodec_free_context(&codec);
    avformat_close_input(&formato);
    return audio;
}

std::vector<float> tono(double hz, float amplitud, double frecuencia, std::int64_t n, std::int64_t desde) {
    std::vector<float> muestras(static_cast<std::size_t>(n));
    for (std::int64_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(desde + i) / frecuencia;
        muestras[static_cast<std::size_t>(i)] = amplitud * static_cast<float>(std::sin(2 * std::numbers::pi * hz * t));
    }
    return muestras;
}

double potencia(std::span<const float> bloque, double hz, double frecuencia) {
    const double w = 2 * std::numbers::pi * hz / frecuencia;
    const double coef = 2 * std::cos(w);
    double s1 = 0;
    double s2 = 0;
    for (const float x : bloque) {
        const double s0 = x + coef * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double n = static_cast<double>(std::max<std::size_t>(bloque.size(), 1));
    return (s1 * s1 + s2 * s2 - coef * s1 * s2) / (n * n);
}

std::size_t posicionDelPico(std::span<const float> bloque) {
    const auto it = std::max_element(bloque.begin(), bloque.end(),
                                     [](float a, float b) { return std::abs(a) < std::abs(b); });
    return static_cast<std::size_t>(it - bloque.begin());
}

}  // namespace pruebas
