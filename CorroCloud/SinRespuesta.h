#pragma once

#include "CorroCloud/ErrorNube.h"

#include <QString>

namespace corro {

// A request that is not safe to send twice went out whole, and no answer came back: the server
// may or may not have acted on it. To everyone who does not ask, it is a lost connection
// (sinRed); a caller that can read the server's state again catches it to find out.
class SinRespuesta : public ErrorNube {
public:
    explicit SinRespuesta(QString accion) : ErrorNube(ErrorNube::SinRed{}), accion_(std::move(accion)) {}
    const QString& accion() const { return accion_; }

    // The actions a server may act on twice when they come twice: an answer would refine the
    // notes once per copy, a sign-in code would be spent by the first copy and refused to the
    // second, a second code request would replace the code the first one mailed, and a second
    // request to process a meeting again would start its processing once more.
    static bool noSeRepite(const QString& accion);

private:
    QString accion_;
};

}  // namespace corro
