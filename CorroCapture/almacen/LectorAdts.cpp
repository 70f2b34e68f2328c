#include "CorroCapture/almacen/LectorAdts.h"

#include <QFile>

#include <array>

namespace corro {

namespace {

constexpr std::array<int, 13> frecuencias{96000, 88200, 64000, 48000, 44100, 32000, 24000,
                                          22050, 16000, 12000, 11025, 8000,  7350};

struct Cabecera {
    int frecuencia;
    int canales;
    int largo;    // bytes of the whole frame, header included
    int bloques;  // raw data blocks of 1024 samples
};

std::optional<Cabecera> cabecera(const unsigned char* b, qsizetype disponibles) {
    if (disponibles < 7) return std::nullopt;
    if (b[0] != 0xFF || (b[1] & 0xF6) != 0xF0) return std::nullopt;  // syncword, layer 0
    const int indice = (b[2] >> 2) & 0x0F;
    if (indice >= static_cast<int>(frecuencias.size())) return std::nullopt;
    const int largo = ((b[3] & 0x03) << 11) | (b[4] << 3) | (b[5] >> 5);
    const int tamanoCabecera = (b[1] & 0x01) != 0 ? 7 : 9;
    if (largo < tamanoCabecera) return std::nullopt;
    return Cabecera{frecuencias[static_cast<std::size_t>(indice)], ((b[2] & 0x01) << 2) | (b[3] >> 6), largo,
                    (b[6] & 0x03) + 1};
}

}  // namespace

double LectorAdts::Contenido::segundos() const {
    if (frecuencia <= 0 || muestras <= muestrasPorBloque) return 0;
    return static_cast<double>(muestras - muestrasPorBloque) / frecuencia;
}

std::optional<LectorAdts::Contenido> LectorAdts::leer(const QString& ruta) {
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray datos = archivo.readAll();
    const auto* b = reinterpret_cast<const unsigned char*>(datos.constData());
    const auto primera = cabecera(b, datos.size());
    if (!primera) return std::nullopt;
    Contenido contenido{primera->frecuencia, primera->canales, 0, 0};
    for (qsizetype pos = 0;;) {
        const auto c = cabecera(b + pos, datos.size() - pos);
        if (!c || pos + c->largo > datos.size()) break;
        ++contenido.cuadros;
        contenido.muestras += c->bloques * muestrasPorBloque;
        pos += c->largo;
    }
    return contenido;
}

}  // namespace corro
