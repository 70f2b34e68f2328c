#pragma once

#include <QString>

#include <cstdint>
#include <span>
#include <vector>

namespace pruebas {

// A chunk file decoded with libavformat/libavcodec, as any player would read it.
struct AudioDecodificado {
    QString formato;  // container, "aac" for ADTS
    QString codec;
    int perfil = -1;  // FF_PROFILE_AAC_*
    int frecuencia = 0;
    int canales = 0;
    std::int64_t paquetes = 0;
    std::vector<float> muestras;  // first channel, priming included
};

// Decodes as much of the file as is readable; fails the current test when it cannot be opened.
AudioDecodificado decodificar(const QString& ruta);

// A sine of `hz` at `frecuencia`, samples [desde, desde + n).
std::vector<float> tono(double hz, float amplitud, double frecuencia, std::int64_t n, std::int64_t desde = 0);

// Power of the `hz` component of a block (Goertzel), normalised by its length.
double potencia(std::span<const float> bloque, double hz, double frecuencia);

// Index of the sample of largest magnitude.
std::size_t posicionDelPico(std::span<const float> bloque);

}  // namespace pruebas
