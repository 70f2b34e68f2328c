// Failure reasons and their texts, and the texts derived from the clock and the watches.
#include "CorroUI/modelo/AppModel.h"

#include "CorroCore/CorroLanguage.h"
#include "CorroCore/FalloCaptura.h"
#include "CorroUI/textos/Textos.h"

#include <QLocale>
#include <QTimeZone>

#include <algorithm>

namespace corro {

MotivoFallo AppModel::motivo(std::exception_ptr error) {
    try {
        if (error) std::rethrow_exception(error);
    } catch (const FalloCaptura& fallo) {
        if (const auto* sinPermiso = fallo.como<FalloCaptura::SinPermiso>()) {
            return MotivoFallo::SinPermiso{sinPermiso->permiso};
        }
        return MotivoFallo::Servidor{loc("No se ha podido usar el micro o el audio del ordenador.")};
    } catch (...) {
    }
    return MotivoFallo::Servidor{loc("No se ha podido sacar el acta. Lo grabado está guardado en este ordenador: pulsa Reintentar.")};
}

MotivoFallo AppModel::motivoDeError(std::exception_ptr error) const {
    if (dependencias_.extras.motivo) {
        if (auto motivo = dependencias_.extras.motivo(error)) return *motivo;
    }
    return motivo(error);
}

void AppModel::fallar(const MotivoFallo& motivo) {
    if (!enCurso_) return;
    Reunion reunion = *enCurso_;
    // Refused when already ready, or already failed with its first reason.
    reunion.pasarSiSePuede(FaseReunion::Fallida{motivo});
    setEnCurso(std::move(reunion));
}

QString AppModel::texto(const MotivoFallo& motivo) {
    if (const auto* muda = motivo.como<MotivoFallo::PistaMuda>()) {
        return muda->pista == Pista::sistema
                   ? loc("No se ha oído a los demás. Mira que la llamada suene en este ordenador.")
                   : loc("Tu micro no ha recogido nada. Mira que sea el que usas en la llamada.");
    }
    if (const auto* sinPermiso = motivo.como<MotivoFallo::SinPermiso>()) {
        switch (sinPermiso->permiso) {
        case Permiso::microfono:
            return loc("Falta el permiso del micro.");
        case Permiso::audioSistema:
            return loc("Falta el permiso para oír el audio del ordenador.");
        case Permiso::pantalla:
        case Permiso::notificaciones:
            break;
        }
        return loc("Falta un permiso.");
    }
    if (const auto* servidor = motivo.como<MotivoFallo::Servidor>()) return servidor->texto;
    if (const auto* rescatada = motivo.como<MotivoFallo::Rescatada>()) {
        return rescatada->cortada
                   ? loc("Esta grabación se cortó antes de terminar. Lo grabado está guardado en este ordenador: pulsa Reintentar para sacar el acta.")
                   : loc("Esta grabación no llegó a subirse. El audio está guardado en este ordenador: pulsa Reintentar para sacar el acta.");
    }
    return loc("No hay conexión. Lo grabado está guardado en este ordenador: pulsa Reintentar cuando vuelva.");
}

std::optional<QString> AppModel::textoPistasCaidas(const QSet<Pista>& caidas) {
    const bool mic = caidas.contains(Pista::mic);
    const bool sistema = caidas.contains(Pista::sistema);
    if (mic && sistema) return loc("Reconectando tu micro y el audio del ordenador. La grabación sigue.");
    if (mic) return loc("Reconectando tu micro. La grabación sigue con los demás.");
    if (sistema) return loc("Reconectando el audio del ordenador. La grabación sigue con tu micro.");
    return std::nullopt;
}

double AppModel::duracionGrabada(const Reunion& reunion) {
    double segundos = 0;
    for (const Trozo& t : reunion.trozos()) {
        if (t.pista == Pista::mic) segundos += t.segundos;
    }
    return segundos;
}

QString AppModel::tituloPorDefecto(const QDateTime& fecha) {
    // Always a 24-hour "HH:mm", whatever the locale's usual form.
    const QString hora = QLocale(CorroLanguage::code()).toString(fecha.toLocalTime().time(), QStringLiteral("HH:mm"));
    return locf("Reunión de las %@", {hora});
}

QString AppModel::textoFin(VigiaFinReunion::Motivo motivo) const {
    if (motivo == VigiaFinReunion::Motivo::llamadaTerminada) {
        return loc("¿Has terminado? La videollamada ya no usa el micro.");
    }
    const qint64 minutos = std::max<qint64>(1, qint64(plazosFin.preguntar / 60));
    return locf("¿Has terminado? No se oye nada desde hace %lld minutos.", {minutos});
}

}  // namespace corro
