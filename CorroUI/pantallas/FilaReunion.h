#pragma once

#include "CorroCore/Reunion.h"
#include "CorroCore/servicios/CerebroAutomatico.h"

#include <QString>

#include <optional>

namespace corro {

// One row of the recent meetings on the home screen: its second line and its archive mark.
struct FilaReunion {
    enum class Marca { ninguna, porGuardar, archivada };

    // Duration and number of actions of its notes, joined by a middle dot; empty when neither is known.
    static QString detalle(const Reunion& reunion, std::optional<qint64> acciones);
    static Marca marca(const std::optional<EstadoCerebro>& cerebro);
    // The mark's own text; empty without a mark.
    static QString textoMarca(Marca marca);
    // What assistive technology reads as the row's value and hint.
    static QString valorAccesible(Marca marca);
    static QString pistaAccesible(Marca marca);
};

}  // namespace corro
