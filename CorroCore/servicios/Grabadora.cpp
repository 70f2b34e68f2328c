#include "CorroCore/servicios/Grabadora.h"

namespace corro {

QCoro::Task<void> Grabadora::empezarDesde(QUuid reunion, qint64 primerIndice) {
    Q_UNUSED(primerIndice);
    co_await empezar(reunion);
}

}  // namespace corro
