#pragma once

#include "CorroCore/TextoEnum.h"

#include <QDateTime>
#include <QTimeZone>

namespace corro {

// The user's choice of look.
enum class PreferenciaApariencia { automatica, clara, oscura };

template <>
struct NombresEnum<PreferenciaApariencia> {
    static constexpr std::array valores{ParNombre<PreferenciaApariencia>{PreferenciaApariencia::automatica, u"auto"},
                                        ParNombre<PreferenciaApariencia>{PreferenciaApariencia::clara, u"light"},
                                        ParNombre<PreferenciaApariencia>{PreferenciaApariencia::oscura, u"dark"}};
};

// The resolved look.
enum class ModoApariencia { claro, oscuro };

template <>
struct NombresEnum<ModoApariencia> {
    static constexpr std::array valores{ParNombre<ModoApariencia>{ModoApariencia::claro, u"claro"},
                                        ParNombre<ModoApariencia>{ModoApariencia::oscuro, u"oscuro"}};
};

// The automatic schedule: light from 09:00 until 17:00 by the local clock, dark otherwise.
namespace Apariencia {

inline constexpr int empiezaClaro = 9;
inline constexpr int empiezaOscuro = 17;

ModoApariencia modo(PreferenciaApariencia preferencia, const QDateTime& ahora, const QTimeZone& zona);
// The next moment strictly after `despues` at which the automatic look changes.
QDateTime proximoCambio(const QDateTime& despues, const QTimeZone& zona);
// The first moment strictly after `despues` whose wall-clock time in `zona` is hora:00:00; where
// that time is skipped (a clock moved forward) the moment the clock resumes, where it repeats the
// first of the two.
std::optional<QDateTime> siguienteHora(const QDateTime& despues, int hora, const QTimeZone& zona);

}  // namespace Apariencia

}  // namespace corro
