#include "CorroUI/modelo/AvisoSistema.h"

#include "CorroCore/TextoEnum.h"
#include "CorroUI/cerebro/TextoSugerido.h"
#include "CorroUI/textos/Textos.h"

namespace corro {

QString textoId(QUuid id) { return id.toString(QUuid::WithoutBraces).toUpper(); }

namespace {

QString conVez(const char* prefijo, QUuid reunion, qint64 vez) {
    return QLatin1String(prefijo) + textoId(reunion) + u'-' + QString::number(vez);
}

}  // namespace

AvisoSistema AvisoSistema::reanudada(QUuid reunion, qint64 segundosDesde1970) {
    return {conVez("reanudada-", reunion, segundosDesde1970), loc("Sigo grabando"),
            loc("Tertulio se cerró y ha vuelto. La reunión sigue siendo la misma."), std::nullopt, false};
}

AvisoSistema AvisoSistema::actaLista(QUuid reunion, const QString& titulo) {
    return {QStringLiteral("acta-") + textoId(reunion), locf("El acta de «%@» está lista", {titulo}),
            loc("Pulsa para abrirla."), reunion, false};
}

AvisoSistema AvisoSistema::cambioDeMicro(QUuid reunion, qint64 vez) {
    return {conVez("micro-", reunion, vez), loc("Sigo grabando: cambiaste de micro"),
            loc("No hace falta que hagas nada."), std::nullopt, false};
}

AvisoSistema AvisoSistema::otrosCallados(QUuid reunion, qint64 vez) {
    return {conVez("callados-", reunion, vez), loc("No oigo a los demás"),
            loc("Si te están hablando, lo que dicen no se está grabando. Tu voz sí."), std::nullopt, false};
}

AvisoSistema AvisoSistema::pistaCaida(Pista pista, QUuid reunion, qint64 vez) {
    const QString id = QStringLiteral("caida-") + textoId(reunion) + u'-' + texto(pista) + u'-' +
                       QString::number(vez);
    if (pista == Pista::mic) {
        return {id, loc("Grabo solo el audio del ordenador"),
                loc("Tu micro ha dejado de llegar. Sigo grabando y lo vuelvo a conectar solo."), std::nullopt,
                false};
    }
    return {id, loc("Grabo solo tu voz"),
            loc("El audio del ordenador ha dejado de llegar. Sigo grabando y lo vuelvo a conectar solo."),
            std::nullopt, false};
}

AvisoSistema AvisoSistema::cerebroElegir(QUuid reunion, const QString& titulo, const QString& entidadSugerida) {
    // The entity alone: the project is left for the notes view.
    return {QStringLiteral("cerebro-elegir-") + textoId(reunion), locf("Elige dónde guardar «%@» en tu cerebro", {titulo}),
            textoSugerido(entidadSugerida), reunion, false};
}

AvisoSistema AvisoSistema::cerebroGuardada(QUuid reunion, const std::optional<QString>& entidad, const QString& titulo) {
    return {QStringLiteral("cerebro-fin-") + textoId(reunion),
            entidad ? locf("Guardada en %@", {*entidad}) : loc("Guardada en tu cerebro"), titulo, reunion, false};
}

AvisoSistema AvisoSistema::cerebroAparcada(QUuid reunion, const QString& titulo) {
    return {QStringLiteral("cerebro-fin-") + textoId(reunion), loc("Aparcada: elige su entidad"), titulo, reunion, false};
}

std::optional<QUuid> AvisoSistema::reunionDeFin(const QString& id) {
    if (!id.startsWith(prefijoFin)) return std::nullopt;
    const QUuid uuid = QUuid::fromString(id.mid(prefijoFin.size(), 36));
    if (uuid.isNull()) return std::nullopt;
    return uuid;
}

}  // namespace corro
