#pragma once

#include "CorroCore/version/PoliticaVersion.h"
#include "CorroUI/modelo/Dependencias.h"
#include "CorroUI/puerta/ModeloPuertaVersion.h"
#include "CorroUI/puerta/TapaVentanas.h"

#include <functional>
#include <memory>

class QQmlEngine;

namespace corro {

// The version gate's own window, for when no self-updater can take the update over: says that
// this version can no longer be used and offers quitting or the download page.
class VentanaPuertaVersion {
public:
    // `abrir` opens the download address (the desktop's browser in the program); `salir` is the
    // application's quit path.
    VentanaPuertaVersion(QQmlEngine& motor, Variante variante, std::function<void(const QUrl&)> abrir,
                         std::function<void()> salir);

    // Shows the window for `politica`, or brings it to the front: the first policy's message
    // stays until quitar().
    void mostrar(const PoliticaVersion& politica);
    void quitar();

    bool mostrada() const { return tapa_.mostrada(); }
    TapaVentanas& tapa() { return tapa_; }
    ModeloPuertaVersion* modelo() const { return modelo_.get(); }

private:
    QQmlEngine& motor_;
    Variante variante_;
    std::function<void(const QUrl&)> abrir_;
    std::function<void()> salir_;
    std::unique_ptr<ModeloPuertaVersion> modelo_;
    TapaVentanas tapa_;
};

}  // namespace corro
