#include "CorroCapture/codificacion/Troceador.h"

#include "CorroCapture/almacen/NombreTrozo.h"
#include "CorroCapture/codificacion/ArchivoAdts.h"
#include "CorroCapture/codificacion/CodificadorAac.h"

#include <QUrl>

#include <algorithm>
#include <stdexcept>

namespace corro {

struct Troceador::Abierto {
    QString ruta;
    CodificadorAac codificador;
    ArchivoAdts archivo;

    Abierto(QString r, double frecuencia)
        : ruta(std::move(r)), codificador(frecuencia), archivo(ruta, codificador.contexto()) {}
};

Troceador::Troceador(QUuid reunion, Pista pista, QString carpeta, double duracion, qint64 indice, AlTrozo alTrozo)
    : reunion_(reunion),
      pista_(pista),
      carpeta_(std::move(carpeta)),
      duracion_(duracion),
      alTrozo_(std::move(alTrozo)),
      indice_(indice) {
    if (!(duracion > 0)) throw std::invalid_argument("Troceador: the chunk length must be positive");
}

// An open chunk is dropped unreported; what was encoded so far stays playable on disk.
Troceador::~Troceador() = default;

void Troceador::abrir(double frecuencia) {
    abierto_ = std::make_unique<Abierto>(carpeta_ + QLatin1Char('/') + NombreTrozo::archivo(pista_, indice_), frecuencia);
    frecuenciaEntrada_ = frecuencia;
    framesEnTrozo_ = 0;
}

void Troceador::escribir(std::span<const float> muestras, double frecuencia) {
    if (muestras.empty()) return;
    if (abierto_ && frecuencia != frecuenciaEntrada_) cerrar();
    std::size_t hecho = 0;
    while (hecho < muestras.size()) {
        if (!abierto_) abrir(frecuencia);
        // Cut on an exact input frame count, never on a time window.
        const auto tope = static_cast<qint64>(duracion_ * frecuenciaEntrada_);
        const auto n = static_cast<std::size_t>(
            std::min<qint64>(std::max<qint64>(tope - framesEnTrozo_, 1), static_cast<qint64>(muestras.size() - hecho)));
        abierto_->codificador.codificar(muestras.subspan(hecho, n), abierto_->archivo);
        framesEnTrozo_ += static_cast<qint64>(n);
        hecho += n;
        if (framesEnTrozo_ >= tope) cerrar();
    }
}

void Troceador::cerrar() {
    if (!abierto_) return;
    const std::unique_ptr<Abierto> abierto = std::move(abierto_);
    const qint64 frames = framesEnTrozo_;
    framesEnTrozo_ = 0;
    const qint64 indice = indice_++;
    // A failure leaves the index moved on: the next chunk gets a new name, this one is not reported.
    abierto->codificador.terminar(abierto->archivo);
    abierto->archivo.cerrar();
    Trozo trozo;
    trozo.reunion = reunion_;
    trozo.pista = pista_;
    trozo.indice = indice;
    trozo.archivo = QUrl::fromLocalFile(abierto->ruta);
    trozo.segundos = static_cast<double>(frames) / frecuenciaEntrada_;
    trozo.subido = false;
    cerrados_.push_back(trozo);
    if (alTrozo_) alTrozo_(trozo);
}

}  // namespace corro
