#include "CorroCore/pantalla/VigilanteDePantalla.h"

namespace corro {

VigilanteDePantalla::VigilanteDePantalla() : VigilanteDePantalla(Limites{}) {}

DecisionCaptura VigilanteDePantalla::evaluar(const FirmaPantalla& muestra, const QDateTime& ahora) {
    DecisionCaptura decision = decidir(muestra, ahora);
    ultimaMuestra_ = muestra;
    return decision;
}

DecisionCaptura VigilanteDePantalla::decidir(const FirmaPantalla& muestra, const QDateTime& ahora) const {
    if (pausado_) return DecisionCaptura::esperar(QStringLiteral("en pausa"));
    if (guardadas_ >= limites_.tope) {
        return DecisionCaptura::esperar(QStringLiteral("tope de %1 capturas alcanzado").arg(limites_.tope));
    }
    if (!ultimaMuestra_) {
        return DecisionCaptura::esperar(QStringLiteral("primera muestra, sin referencia de movimiento"));
    }
    if (muestra.distancia(*ultimaMuestra_, umbralCelda) > limites_.estable) {
        return DecisionCaptura::esperar(QStringLiteral("la pantalla se está moviendo"));
    }
    if (!ultimaGuardada_) return DecisionCaptura::capturar(QStringLiteral("primera captura de la reunión"));
    if (instanteUltimaGuardada_) {
        const double segundos = static_cast<double>(instanteUltimaGuardada_->msecsTo(ahora)) / 1000.0;
        if (segundos < limites_.separacionMinima) {
            return DecisionCaptura::esperar(QStringLiteral("muy seguida de la anterior"));
        }
    }
    if (muestra.distancia(*ultimaGuardada_, umbralCelda) > limites_.cambio) {
        return DecisionCaptura::capturar(QStringLiteral("la pantalla ha cambiado"));
    }
    return DecisionCaptura::esperar(QStringLiteral("sigue siendo lo mismo que ya se capturó"));
}

void VigilanteDePantalla::confirmar(const FirmaPantalla& muestra, const QDateTime& ahora) {
    ultimaGuardada_ = muestra;
    instanteUltimaGuardada_ = ahora;
    ++guardadas_;
}

}  // namespace corro
