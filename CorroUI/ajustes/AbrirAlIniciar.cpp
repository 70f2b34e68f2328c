#include "CorroUI/ajustes/AbrirAlIniciar.h"

#include "CorroUI/textos/Textos.h"
#include "Plataforma/Carpetas/CarpetasXdg.h"
#include "Plataforma/Preferencias/Preferencias.h"
#include "Plataforma/Sesion/ElementoInicio.h"

#include <QCoreApplication>

namespace corro {

using plataforma::ElementoInicio;

void AbrirAlIniciar::aplicarPorDefecto(plataforma::Preferencias& defaults, const QString& programa) {
    if (defaults.booleano(QLatin1String(claveDeSerie)).value_or(false)) return;
    // Not noted either, so a later start from an installed copy still turns it on.
    if (!ElementoInicio::instalado(programa, plataforma::CarpetasXdg::inicio())) return;
    defaults.poner(QLatin1String(claveDeSerie), true);
    defaults.sincronizar();
    // A failure here is not retried: the user has the switch.
    ElementoInicio::registrar(ElementoInicio::programaEstable(programa));
}

AbrirAlIniciar::AbrirAlIniciar(QObject* parent)
    : QObject(parent),
      programa_(ElementoInicio::programaEstable(QCoreApplication::applicationFilePath())),
      activo_(ElementoInicio::activo()) {}

void AbrirAlIniciar::cambiar(bool activar) {
    error_.clear();
    const bool hecho = activar ? ElementoInicio::registrar(programa_) : ElementoInicio::quitar();
    if (!hecho) error_ = loc("El escritorio no lo ha aceptado. Prueba en los ajustes de tu escritorio, en las aplicaciones de inicio.");
    activo_ = ElementoInicio::activo();
    Q_EMIT cambiado();
}

}  // namespace corro
