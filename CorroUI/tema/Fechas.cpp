#include "CorroUI/tema/Fechas.h"

#include "CorroCore/CorroLanguage.h"
#include "CorroUI/textos/Textos.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace corro::Fechas {

namespace {

QLocale idioma() { return QLocale(CorroLanguage::code()); }

}  // namespace

QString dia(const QDateTime& fecha, const QDateTime& ahora) {
    const QDate d = fecha.toLocalTime().date(), hoy = ahora.toLocalTime().date();
    if (d == hoy) return loc("Hoy");
    if (const QDate ayer = hoy.addDays(-1); ayer.isValid() && d == ayer) return loc("Ayer");
    const QLocale locale = idioma();
    return locale.toString(d, plantillaDiaMes(locale));
}

QString diaYHora(const QDateTime& fecha, const QDateTime& ahora) {
    return dia(fecha, ahora) + QStringLiteral(", ") + idioma().toString(fecha.toLocalTime().time(), QStringLiteral("HH:mm"));
}

QString duracion(double segundos) {
    const auto m = static_cast<long long>(std::round(segundos / 60));
    if (m > 59) return locf("%lld h %02lld min", {m / 60, m % 60});
    return locf("%lld min", {std::max(m, 1LL)});
}

QString plantillaDiaMes(const QLocale& idioma) {
    // The day first wherever the language's short dates put it first.
    const QString corto = idioma.dateFormat(QLocale::ShortFormat);
    const auto d = corto.indexOf(QLatin1Char('d')), m = corto.indexOf(QLatin1Char('M'));
    return (d >= 0 && m >= 0 && m < d) ? QStringLiteral("MMM d") : QStringLiteral("d MMM");
}

QString reloj(double segundos) {
    const auto s = static_cast<long long>(std::trunc(segundos));
    const long long t = std::max(s, 0LL);
    const auto dos = [](long long n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    if (s >= 3600) return QString::number(t / 3600) + u':' + dos(t % 3600 / 60) + u':' + dos(t % 60);
    return dos(t / 60) + u':' + dos(t % 60);
}

}  // namespace corro::Fechas
