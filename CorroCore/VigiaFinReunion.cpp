#include "CorroCore/VigiaFinReunion.h"

#include <algorithm>

namespace corro {

namespace {

double segundosEntre(const QDateTime& desde, const QDateTime& hasta) {
    return double(desde.msecsTo(hasta)) / 1000.0;
}

}  // namespace

VigiaFinReunion::VigiaFinReunion() : VigiaFinReunion(Plazos{}) {}

VigiaFinReunion::VigiaFinReunion(Plazos plazos) : plazos_(plazos) {}

std::optional<VigiaFinReunion::Accion> VigiaFinReunion::revisar(const NivelesPistas& niveles,
                                                                std::optional<bool> llamada,
                                                                const QDateTime& en) {
    const bool silencio = revisarSonido(niveles, en);
    const bool llamadaTerminada = llamada && revisarLlamada(*llamada, en);
    // When both fall due together the silence question is asked; the call one is spent all the same.
    if (silencio) return Accion{Motivo::silencio};
    if (llamadaTerminada) return Accion{Motivo::llamadaTerminada};
    return std::nullopt;
}

bool VigiaFinReunion::revisarSonido(const NivelesPistas& niveles, const QDateTime& en) {
    if (haySonido(niveles)) {
        algoOido_ = true;
        silencioDesde_.reset();
        preguntadoEsteSilencio_ = false;
        return false;
    }
    // Silence before any sound (the meeting has not begun) is never counted.
    if (!algoOido_) return false;
    if (!silencioDesde_) silencioDesde_ = en;
    if (segundosEntre(*silencioDesde_, en) >= plazos_.preguntar && !preguntadoEsteSilencio_) {
        preguntadoEsteSilencio_ = true;
        return true;
    }
    return false;
}

bool VigiaFinReunion::revisarLlamada(bool llamada, const QDateTime& en) {
    if (llamada) {
        llamadaVista_ = true;
        sinLlamadaDesde_.reset();
        preguntadoEstaLlamada_ = false;
        return false;
    }
    if (!llamadaVista_) return false;
    if (!sinLlamadaDesde_) sinLlamadaDesde_ = en;
    if (segundosEntre(*sinLlamadaDesde_, en) >= plazos_.llamadaSinMicro && !preguntadoEstaLlamada_) {
        preguntadoEstaLlamada_ = true;
        return true;
    }
    return false;
}

const QStringList& AppsDeLlamada::prefijos() {
    static const QStringList lista{
        QStringLiteral("com.microsoft.teams"),     QStringLiteral("us.zoom."),
        QStringLiteral("com.apple.FaceTime"),      QStringLiteral("com.apple.avconferenced"),
        QStringLiteral("com.cisco.webex"),         QStringLiteral("com.webex."),
        QStringLiteral("Cisco-Systems.Spark"),     QStringLiteral("com.tinyspeck.slackmacgap"),
        QStringLiteral("com.google.Chrome"),       QStringLiteral("com.apple.Safari"),
        QStringLiteral("com.apple.WebKit"),        QStringLiteral("company.thebrowser."),
        QStringLiteral("com.microsoft.edgemac"),   QStringLiteral("org.mozilla.firefox"),
        QStringLiteral("com.brave.Browser"),       QStringLiteral("com.operasoftware."),
        QStringLiteral("com.vivaldi.Vivaldi"),
    };
    return lista;
}

bool AppsDeLlamada::esDeLlamada(QStringView identificador) {
    const QStringList& lista = prefijos();
    return std::any_of(lista.begin(), lista.end(), [&](const QString& prefijo) {
        return identificador.startsWith(prefijo, Qt::CaseSensitive);
    });
}

}  // namespace corro
