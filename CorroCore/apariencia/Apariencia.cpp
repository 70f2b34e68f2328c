#include "CorroCore/apariencia/Apariencia.h"

#include <set>

namespace corro::Apariencia {

namespace {

constexpr qint64 segundosDia = 24 * 3600;

// The moments whose wall clock in `zona` reads `local` (as if it were UTC): none in a gap, two
// where the clock repeats.
std::set<qint64> momentosDe(qint64 local, const QTimeZone& zona) {
    std::set<qint64> momentos;
    for (const qint64 cerca : {local - segundosDia, local, local + segundosDia}) {
        const int desfase = zona.offsetFromUtc(QDateTime::fromSecsSinceEpoch(cerca, Qt::UTC));
        const qint64 momento = local - desfase;
        if (zona.offsetFromUtc(QDateTime::fromSecsSinceEpoch(momento, Qt::UTC)) == desfase) momentos.insert(momento);
    }
    return momentos;
}

}  // namespace

ModoApariencia modo(PreferenciaApariencia preferencia, const QDateTime& ahora, const QTimeZone& zona) {
    switch (preferencia) {
    case PreferenciaApariencia::clara:
        return ModoApariencia::claro;
    case PreferenciaApariencia::oscura:
        return ModoApariencia::oscuro;
    case PreferenciaApariencia::automatica:
        break;
    }
    const int hora = ahora.toTimeZone(zona).time().hour();
    return hora >= empiezaClaro && hora < empiezaOscuro ? ModoApariencia::claro : ModoApariencia::oscuro;
}

std::optional<QDateTime> siguienteHora(const QDateTime& despues, int hora, const QTimeZone& zona) {
    const qint64 limite = despues.toSecsSinceEpoch();
    const QDate hoy = despues.toTimeZone(zona).date();
    for (QDate dia = hoy.addDays(-1); dia <= hoy.addDays(2); dia = dia.addDays(1)) {
        const qint64 local = QDateTime(dia, QTime(hora, 0), Qt::UTC).toSecsSinceEpoch();
        const std::set<qint64> momentos = momentosDe(local, zona);
        if (momentos.empty()) {
            // Skipped: the clock resumes at the transition that jumped over it.
            const QTimeZone::OffsetData salto =
                zona.nextTransition(QDateTime::fromSecsSinceEpoch(local - segundosDia / 2, Qt::UTC));
            if (salto.atUtc.isValid() && salto.atUtc.toSecsSinceEpoch() > limite) return salto.atUtc;
            continue;
        }
        for (const qint64 m : momentos) {
            if (m > limite) return QDateTime::fromSecsSinceEpoch(m, Qt::UTC);
            // A repeated time counts only at its first occurrence.
            break;
        }
    }
    return std::nullopt;
}

QDateTime proximoCambio(const QDateTime& despues, const QTimeZone& zona) {
    std::optional<QDateTime> mejor;
    for (const int hora : {empiezaClaro, empiezaOscuro}) {
        const auto momento = siguienteHora(despues, hora, zona);
        if (momento && (!mejor || *momento < *mejor)) mejor = momento;
    }
    return mejor ? *mejor : despues.addSecs(3600);
}

}  // namespace corro::Apariencia
