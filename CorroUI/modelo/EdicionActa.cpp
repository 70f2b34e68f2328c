#include "CorroUI/modelo/EdicionActa.h"

#include "CorroCore/json/FormasJson.h"
#include "CorroUI/modelo/MezclaTres.h"

namespace corro {

ActaLista EdicionActa::sobre(ActaLista ahora) const {
    const auto uno = [&](auto ActaLista::*parte) {
        if (hasta.*parte != desde.*parte) ahora.*parte = hasta.*parte;
    };
    const auto lista = [&](auto ActaLista::*parte) {
        if (hasta.*parte != desde.*parte) ahora.*parte = mezclarTres(desde.*parte, hasta.*parte, ahora.*parte);
    };
    uno(&ActaLista::titulo);
    uno(&ActaLista::fecha);
    uno(&ActaLista::resumen);
    lista(&ActaLista::decisiones);
    lista(&ActaLista::acciones);
    lista(&ActaLista::preguntas);
    if (hasta.markdown != desde.markdown) {
        const auto lineas = [](const QString& texto) { return texto.split(u'\n'); };
        ahora.markdown = mezclarTres(lineas(desde.markdown), lineas(hasta.markdown), lineas(ahora.markdown)).join(u'\n');
    }
    return ahora;
}

QJsonObject EdicionActa::json() const {
    return {{QStringLiteral("desde"), aJson(desde)}, {QStringLiteral("hasta"), aJson(hasta)}};
}

EdicionActa EdicionActa::deJson(const QJsonObject& objeto) {
    return {desdeJson<ActaLista>(objeto.value(QStringLiteral("desde"))),
            desdeJson<ActaLista>(objeto.value(QStringLiteral("hasta")))};
}

}  // namespace corro
