#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

// The texts of a day, a day with its time, a duration and a running clock.
namespace corro::Fechas {

// "Hoy", "Ayer", or the day and abbreviated month in the interface language's words and order;
// local calendar and time zone.
QString dia(const QDateTime& fecha, const QDateTime& ahora);
QString diaYHora(const QDateTime& fecha, const QDateTime& ahora = QDateTime::currentDateTime());
// Whole minutes, at least one: "%lld min", or "%lld h %02lld min" from an hour.
QString duracion(double segundos);
// "mm:ss", or "h:mm:ss" from an hour; digits only, never localised, negative as zero.
QString reloj(double segundos);
// The day-and-month format in the order the language writes dates: "d MMM" or "MMM d".
QString plantillaDiaMes(const QLocale& idioma);

}  // namespace corro::Fechas
