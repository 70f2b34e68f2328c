#include "CorroUI/pantallas/FilaReunion.h"

#include "CorroUI/tema/Fechas.h"
#include "CorroUI/textos/Textos.h"

#include <QStringList>

namespace corro {

QString FilaReunion::detalle(const Reunion& reunion, std::optional<qint64> acciones) {
    QStringList partes;
    if (reunion.duracion > 0) partes << Fechas::duracion(reunion.duracion);
    if (acciones && *acciones > 0) partes << (*acciones == 1 ? loc("1 acción") : locf("%lld acciones", {*acciones}));
    return partes.join(QStringLiteral(" · "));
}

FilaReunion::Marca FilaReunion::marca(const std::optional<EstadoCerebro>& cerebro) {
    if (!cerebro) return Marca::ninguna;
    if (cerebro->es<EstadoCerebro::PorGuardar>()) return Marca::porGuardar;
    if (cerebro->es<EstadoCerebro::Archivada>()) return Marca::archivada;
    return Marca::ninguna;
}

QString FilaReunion::textoMarca(Marca marca) {
    switch (marca) {
    case Marca::porGuardar:
        return loc("Sin guardar en tu cerebro");
    case Marca::archivada:
        return loc("En tu cerebro");
    case Marca::ninguna:
        break;
    }
    return {};
}

QString FilaReunion::valorAccesible(Marca marca) {
    return marca == Marca::archivada ? loc("Guardada en tu cerebro") : QString();
}

QString FilaReunion::pistaAccesible(Marca marca) {
    return marca == Marca::porGuardar ? loc("Abre el acta para guardarla en tu cerebro") : loc("Abre el acta");
}

}  // namespace corro
