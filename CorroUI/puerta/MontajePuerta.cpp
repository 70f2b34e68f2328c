#include "CorroUI/puerta/MontajePuerta.h"

#include "CorroCore/asincronia/Lanzador.h"
#include "CorroUI/modelo/AppModel.h"

#include <QDesktopServices>

namespace corro {

std::optional<PuertaMontada> montarPuerta(AppModel& modelo, std::shared_ptr<plataforma::Preferencias> defaults,
                                          QQmlEngine& motor, const plataforma::Despertador* despertador) {
    const Dependencias& d = modelo.dependencias();
    if (!d.politicaVersion) return std::nullopt;
    const QPointer<AppModel> debil(&modelo);
    // Through the model, so that a meeting under way is asked about before the program ends.
    auto salir = [debil] {
        if (debil) lanzar(QStringLiteral("salir desde la puerta de versiones"), debil->quit());
    };
    PuertaMontada m;
    m.ventana = std::make_unique<VentanaPuertaVersion>(
        motor, d.variante, [](const QUrl& url) { QDesktopServices::openUrl(url); }, salir);
    m.puerta = std::make_unique<PuertaVersion>(
        d.variante, PuertaVersion::versionInstalada(), d.politicaVersion,
        [debil] { return debil && debil->ocupadoParaActualizar(); }, d.forzarActualizacion, std::move(defaults));
    VentanaPuertaVersion* ventana = m.ventana.get();
    m.puerta->alTapar = [ventana](const PoliticaVersion& p) { ventana->mostrar(p); };
    m.puerta->alDestapar = [ventana, soltar = d.soltarActualizacion] {
        ventana->quitar();
        if (soltar) soltar();
    };
    m.puerta->arrancar(despertador);
    return m;
}

}  // namespace corro
