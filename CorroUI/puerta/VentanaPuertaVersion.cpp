#include "CorroUI/puerta/VentanaPuertaVersion.h"

#include "CorroUI/puerta/PuertaVersion.h"

namespace corro {

VentanaPuertaVersion::VentanaPuertaVersion(QQmlEngine& motor, Variante variante, std::function<void(const QUrl&)> abrir,
                                           std::function<void()> salir)
    : motor_(motor), variante_(variante), abrir_(std::move(abrir)), salir_(std::move(salir)) {}

void VentanaPuertaVersion::mostrar(const PoliticaVersion& politica) {
    tapa_.mostrar([&] {
        modelo_ = std::make_unique<ModeloPuertaVersion>(politica, PuertaVersion::destino(variante_, politica), abrir_, salir_);
        return TapaVentanas::crearVentana(motor_, QStringLiteral("PuertaVersionView"),
                                          {{QStringLiteral("modelo"), QVariant::fromValue(modelo_.get())}});
    });
}

void VentanaPuertaVersion::quitar() {
    tapa_.quitar();
    modelo_.reset();
}

}  // namespace corro
