#include "CorroCore/Trozo.h"

namespace corro {

QString Trozo::id() const {
    return reunion.toString(QUuid::WithoutBraces).toUpper() + u'-' + texto(pista) + u'-' +
           QString::number(indice);
}

size_t qHash(const Trozo& t, size_t semilla) noexcept {
    return qHashMulti(semilla, t.reunion, t.pista, t.indice, t.archivo, t.segundos, t.subido);
}

}  // namespace corro
