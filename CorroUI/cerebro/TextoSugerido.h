#pragma once

#include <QString>

namespace corro {

// The line that names what the routing script proposed: the entity, with its project after a
// middle dot when there is one; the invitation to choose when it proposed no entity.
QString textoSugerido(const QString& entidad, const QString& proyecto = {});

}  // namespace corro
