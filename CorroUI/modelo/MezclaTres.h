#pragma once

#include <QList>

#include <algorithm>
#include <vector>

namespace corro {

// Three-way merge of lists: `suya` with what turned `base` into `mia`. Each run of `base` that
// `mia` replaced (a line ticked, a question removed) is replaced where `suya` still holds those
// elements, and left alone where `suya` holds none of them (rewritten or removed there, or this
// very change made before); an addition goes after the element it followed in `base`, unless it
// stands there already. What `suya` changed elsewhere stays.
template <typename T>
QList<T> mezclarTres(const QList<T>& base, const QList<T>& mia, const QList<T>& suya) {
    // Where each element of `base` stands in `otra` by a longest common subsequence; -1 when it
    // stands nowhere.
    const auto emparejar = [&base](const QList<T>& otra) {
        const qsizetype n = base.size();
        const qsizetype m = otra.size();
        std::vector<std::vector<qsizetype>> largo(size_t(n + 1), std::vector<qsizetype>(size_t(m + 1), 0));
        for (qsizetype i = n - 1; i >= 0; --i) {
            for (qsizetype j = m - 1; j >= 0; --j) {
                largo[i][j] = base[i] == otra[j] ? largo[i + 1][j + 1] + 1 : std::max(largo[i + 1][j], largo[i][j + 1]);
            }
        }
        std::vector<qsizetype> donde(size_t(n), -1);
        for (qsizetype i = 0, j = 0; i < n && j < m;) {
            if (base[i] == otra[j]) {
                donde[i++] = j++;
            } else if (largo[i + 1][j] >= largo[i][j + 1]) {
                ++i;
            } else {
                ++j;
            }
        }
        return donde;
    };

    struct Tramo {
        qsizetype desde;  // the replaced run of `base`, [desde, hasta)
        qsizetype hasta;
        QList<T> nuevos;
    };
    const std::vector<qsizetype> enMia = emparejar(mia);
    std::vector<Tramo> tramos;
    qsizetype enBase = 0;
    qsizetype siguienteMia = 0;
    for (qsizetype i = 0; i <= base.size(); ++i) {
        if (i < base.size() && enMia[i] < 0) continue;
        const qsizetype hastaMia = i < base.size() ? enMia[i] : mia.size();
        if (enBase < i || siguienteMia < hastaMia) tramos.push_back({enBase, i, mia.mid(siguienteMia, hastaMia - siguienteMia)});
        enBase = i + 1;
        siguienteMia = hastaMia + 1;
    }
    if (tramos.empty()) return suya;

    const std::vector<qsizetype> enSuya = emparejar(suya);
    QList<T> resultado = suya;
    // From the last run back, so the places of the earlier ones in `suya` still hold.
    for (auto tramo = tramos.rbegin(); tramo != tramos.rend(); ++tramo) {
        std::vector<qsizetype> quitar;
        for (qsizetype i = tramo->desde; i < tramo->hasta; ++i) {
            if (enSuya[i] >= 0) quitar.push_back(enSuya[i]);
        }
        qsizetype donde = 0;
        if (!quitar.empty()) {
            donde = quitar.front();
        } else {
            for (qsizetype i = tramo->desde - 1; i >= 0; --i) {
                if (enSuya[i] >= 0) {
                    donde = enSuya[i] + 1;
                    break;
                }
            }
        }
        // What it replaced is gone from `suya` (rewritten or removed there, or this very change
        // made before), or what it adds stands there already: nothing to do, nothing made twice.
        const qsizetype n = tramo->nuevos.size();
        const bool yaEsta = resultado.mid(donde, n) == tramo->nuevos && base.mid(tramo->desde, n) != tramo->nuevos;
        if (quitar.empty() && (tramo->desde < tramo->hasta || yaEsta)) continue;
        for (auto q = quitar.rbegin(); q != quitar.rend(); ++q) resultado.removeAt(*q);
        for (qsizetype k = 0; k < n; ++k) resultado.insert(donde + k, tramo->nuevos[k]);
    }
    return resultado;
}

}  // namespace corro
