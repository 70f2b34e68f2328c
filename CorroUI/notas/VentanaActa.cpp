#include "CorroUI/notas/VentanaActa.h"

#include "CorroUI/modelo/AppModel.h"

namespace corro {

VentanaActa::VentanaActa(AppModel& app, QObject* parent) : QObject(parent), app_(app) {}

VentanaActa::~VentanaActa() = default;

void VentanaActa::enseñar(const ActaLista& acta, const std::optional<Reunion>& reunion) {
    id_ = acta.id;
    reunion_ = reunion;
    Q_EMIT contenidoChanged();
    setVisible(true);
}

void VentanaActa::cerrar() { setVisible(false); }

void VentanaActa::setVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    Q_EMIT visibleChanged();
}

}  // namespace corro
