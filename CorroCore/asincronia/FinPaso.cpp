#include "CorroCore/asincronia/FinPaso.h"

namespace corro {

QCoro::Task<FinPaso> finDe(QCoro::Task<void> paso) {
    FinPaso fin;
    try {
        co_await std::move(paso);
    } catch (...) {
        fin.fallo = std::current_exception();
    }
    co_return fin;
}

}  // namespace corro
