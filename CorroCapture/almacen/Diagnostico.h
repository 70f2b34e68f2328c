#pragma once

#include <QDateTime>
#include <QString>

namespace corro {

// A small log of capture events worth a later look: one line per entry, each beginning with
// its UTC time, and never more than the last 500 lines. Writing it never fails the caller.
class Diagnostico {
public:
    static constexpr int lineasMaximas = 500;

    // $XDG_STATE_HOME/Tertulio/diagnostico.log
    static QString fichero();
    static void apuntar(const QString& texto, const QString& fichero, const QDateTime& ahora);
};

}  // namespace corro
