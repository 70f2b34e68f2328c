#pragma once

#include "CorroCloud/SinRespuesta.h"
#include "CorroCore/asincronia/Cancelacion.h"
#include "CorroCore/ActaLista.h"

#include <QCoroTask>

#include <functional>
#include <optional>

namespace corro {

// An answer went out and its reply was lost, and no read of the notes has said yet whether the
// server took it: it may hold it or not, so it is neither failed nor done. `comprobar` reads the
// notes once and says which: the notes with the answer in them, or none when it never arrived;
// it throws when the read fails (or is cancelled), and may be called again until one answers.
// The server parts that made it must outlive the calls.
class RespuestaSinComprobar : public SinRespuesta {
public:
    using Comprobar = std::function<QCoro::Task<std::optional<ActaLista>>(Cancelacion)>;

    explicit RespuestaSinComprobar(Comprobar comprobar)
        : SinRespuesta(QStringLiteral("pregunta_responder")), comprobar_(std::move(comprobar)) {}
    const Comprobar& comprobar() const { return comprobar_; }

private:
    Comprobar comprobar_;
};

}  // namespace corro
