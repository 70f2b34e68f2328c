#include "CorroCore/CapturasParaSubir.h"

#include <algorithm>
#include <cmath>

namespace corro {

namespace {

// By date, equal dates by file name; stable, so the order is the same on every run.
void ordenarEnElTiempo(QList<CapturaGuardada>& capturas) {
    std::stable_sort(capturas.begin(), capturas.end(),
                     [](const CapturaGuardada& a, const CapturaGuardada& b) {
                         if (a.fecha != b.fecha) return a.fecha < b.fecha;
                         return a.archivo.fileName() < b.archivo.fileName();
                     });
}

QList<CapturaGuardada> filtrar(const QList<CapturaGuardada>& capturas, bool manual) {
    QList<CapturaGuardada> elegidas;
    std::copy_if(capturas.begin(), capturas.end(), std::back_inserter(elegidas),
                 [&](const CapturaGuardada& c) { return c.manual == manual; });
    return elegidas;
}

}  // namespace

QList<CapturaGuardada> CapturasParaSubir::repartir(const QList<CapturaGuardada>& capturas, int n) {
    const qsizetype cuantas = capturas.size();
    if (n < 1) return {};
    if (n >= cuantas) return capturas;
    if (n == 1) return {capturas.last()};
    const double paso = double(cuantas - 1) / double(n - 1);
    QList<CapturaGuardada> elegidas;
    elegidas.reserve(n);
    for (int i = 0; i < n; ++i) {
        // std::round takes a half away from zero (2.5 gives 3).
        const auto indice = qsizetype(std::round(paso * double(i)));
        elegidas.append(capturas.at(std::min(indice, cuantas - 1)));
    }
    return elegidas;
}

QList<CapturasParaSubir::Elegida> CapturasParaSubir::elegir(QList<CapturaGuardada> capturas,
                                                            const QDateTime& inicio, int tope) {
    ordenarEnElTiempo(capturas);
    QList<CapturaGuardada> juntas = repartir(filtrar(capturas, true), tope);
    juntas += repartir(filtrar(capturas, false), tope - int(juntas.size()));
    ordenarEnElTiempo(juntas);

    QList<Elegida> elegidas;
    elegidas.reserve(juntas.size());
    for (const CapturaGuardada& captura : juntas) {
        const double segundo = std::max(0.0, double(inicio.msecsTo(captura.fecha)) / 1000.0);
        elegidas.append(Elegida{captura, elegidas.size(), segundo});
    }
    return elegidas;
}

}  // namespace corro
