#pragma once

#include "CorroCore/Casos.h"

#include <QDateTime>
#include <QList>
#include <QUrl>

namespace corro {

// One screenshot kept for a meeting.
struct CapturaGuardada {
    // File URL of the image.
    QUrl archivo;
    // When it was taken.
    QDateTime fecha;
    // Taken by hand rather than automatically.
    bool manual = false;

    bool operator==(const CapturaGuardada&) const = default;
};

namespace resultado_captura {
// Taken; `numero` is the number the recorder gave it.
struct Hecha {
    qint64 numero = 0;
    bool operator==(const Hecha&) const = default;
};
struct NoGrabando {
    bool operator==(const NoGrabando&) const = default;
};
// Screen-recording access is missing.
struct SinPermiso {
    bool operator==(const SinPermiso&) const = default;
};
// Taking or writing the image failed.
struct Fallida {
    bool operator==(const Fallida&) const = default;
};
}  // namespace resultado_captura

// The outcome of one manual screenshot.
class ResultadoCapturaManual
    : public Casos<resultado_captura::Hecha, resultado_captura::NoGrabando,
                   resultado_captura::SinPermiso, resultado_captura::Fallida> {
public:
    using Hecha = resultado_captura::Hecha;
    using NoGrabando = resultado_captura::NoGrabando;
    using SinPermiso = resultado_captura::SinPermiso;
    using Fallida = resultado_captura::Fallida;
    using Casos::Casos;

    bool operator==(const ResultadoCapturaManual&) const = default;
};

// Which of a meeting's screenshots are uploaded: manual ones first, each kind thinned evenly
// over time, the result in time order (by date, then by file name).
struct CapturasParaSubir {
    // The most screenshots uploaded per meeting.
    static constexpr int maximo = 12;

    struct Elegida {
        CapturaGuardada captura;
        // Position in the chosen list, from 0.
        qint64 indice = 0;
        // Seconds from the meeting's start, never negative.
        double segundo = 0;
        bool operator==(const Elegida&) const = default;
    };

    static QList<Elegida> elegir(QList<CapturaGuardada> capturas, const QDateTime& inicio,
                                 int tope);
    // At most `n` of `capturas`, spread evenly, the first and the last always among them
    // (only the last when n is 1), in the list's order.
    static QList<CapturaGuardada> repartir(const QList<CapturaGuardada>& capturas, int n);
};

}  // namespace corro
