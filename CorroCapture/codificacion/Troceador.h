#pragma once

#include "CorroCore/Pista.h"
#include "CorroCore/Trozo.h"

#include <QString>
#include <QUuid>

#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace corro {

class ArchivoAdts;
class CodificadorAac;

// Turns one track's stream of mono samples into numbered AAC chunk files of a fixed length,
// each closed and reported the moment its last input frame is written, so that a crash loses
// at most the chunk being written (and of that one, only the frames not yet encoded).
// Used from the writer's thread only.
class Troceador {
public:
    using AlTrozo = std::function<void(const Trozo&)>;

    Troceador(QUuid reunion, Pista pista, QString carpeta, double duracion, qint64 indice, AlTrozo alTrozo);
    ~Troceador();
    Troceador(const Troceador&) = delete;
    Troceador& operator=(const Troceador&) = delete;

    // Appends samples captured at `frecuencia`; a change of rate ends the open chunk early.
    // Throws ErrorCoreAudio.
    void escribir(std::span<const float> muestras, double frecuencia);
    // Closes the open chunk, if any, and reports it. Throws ErrorCoreAudio.
    void cerrar();

    const std::vector<Trozo>& cerrados() const { return cerrados_; }
    qint64 indice() const { return indice_; }
    qint64 framesEnTrozo() const { return framesEnTrozo_; }

private:
    struct Abierto;
    void abrir(double frecuencia);

    const QUuid reunion_;
    const Pista pista_;
    const QString carpeta_;
    const double duracion_;
    const AlTrozo alTrozo_;
    std::unique_ptr<Abierto> abierto_;
    double frecuenciaEntrada_ = 0;
    qint64 framesEnTrozo_ = 0;
    qint64 indice_;
    std::vector<Trozo> cerrados_;
};

}  // namespace corro
