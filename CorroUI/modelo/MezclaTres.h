#pragma once

#include "CorroCore/ActaLista.h"

#include <QList>
#include <QString>

#include <algorithm>
#include <optional>
#include <vector>

namespace corro {

// What an element of a list is made of, for merging two changes of it. `parecido(a, b)` says how
// alike two elements are, from 0 to 1: where neither list keeps an element as it was, an element
// of the one at least half alike to an element of the other, in the same place between the
// elements both keep, is that element changed. `mezclar(base, mia, suya)` puts two changes of one
// element together: each field `mia` changed from `base` is taken from it, every other from `suya`.
template <typename T>
struct ReglasDeMezcla;

// A text (a decision, a question, a line of the Markdown), alike by its words. A task line
// ("- [ ] ...") has two fields, its box and its text; any other text is one.
template <>
struct ReglasDeMezcla<QString> {
    static double parecido(const QString& a, const QString& b);
    static QString mezclar(const QString& base, const QString& mia, const QString& suya);
};

// An action, alike by its text; its text, owner and tick are its fields.
template <>
struct ReglasDeMezcla<AccionActa> {
    static double parecido(const AccionActa& a, const AccionActa& b);
    static AccionActa mezclar(const AccionActa& base, const AccionActa& mia, const AccionActa& suya);
};

namespace detalle {

// What became of each element of `base` in another version of the list.
struct Correspondencia {
    std::vector<qsizetype> enOtra;  // per element of `base`: its place in the other; -1 when gone
    std::vector<bool> cambiado;     // per element of `base`: whether the other changed it
    std::vector<qsizetype> enBase;  // per element of the other: its place in `base`; -1 when added
};

// The elements both hold as they are (a longest common subsequence), then, between two of those,
// the changed ones: the pairs that are most alike, in order.
template <typename T, typename Reglas>
Correspondencia corresponder(const QList<T>& base, const QList<T>& otra) {
    const qsizetype n = base.size();
    const qsizetype m = otra.size();
    Correspondencia c{std::vector<qsizetype>(size_t(n), -1), std::vector<bool>(size_t(n), false),
                      std::vector<qsizetype>(size_t(m), -1)};
    std::vector<std::vector<qsizetype>> largo(size_t(n + 1), std::vector<qsizetype>(size_t(m + 1), 0));
    for (qsizetype i = n - 1; i >= 0; --i) {
        for (qsizetype j = m - 1; j >= 0; --j) {
            largo[i][j] = base[i] == otra[j] ? largo[i + 1][j + 1] + 1 : std::max(largo[i + 1][j], largo[i][j + 1]);
        }
    }
    const auto emparejar = [&](qsizetype i, qsizetype j) {
        c.enOtra[size_t(i)] = j;
        c.enBase[size_t(j)] = i;
    };
    // The changed elements between [b0, b1) of `base` and [o0, o1) of `otra`.
    const auto cambiados = [&](qsizetype b0, qsizetype b1, qsizetype o0, qsizetype o1) {
        const qsizetype nb = b1 - b0;
        const qsizetype no = o1 - o0;
        if (nb == 0 || no == 0) return;
        std::vector<std::vector<double>> parecido(size_t(nb), std::vector<double>(size_t(no), 0.0));
        std::vector<std::vector<double>> mejor(size_t(nb + 1), std::vector<double>(size_t(no + 1), 0.0));
        const auto juntos = [&](qsizetype i, qsizetype j) { return parecido[i][j] + mejor[i + 1][j + 1]; };
        for (qsizetype i = nb - 1; i >= 0; --i) {
            for (qsizetype j = no - 1; j >= 0; --j) {
                parecido[i][j] = Reglas::parecido(base[b0 + i], otra[o0 + j]);
                mejor[i][j] = std::max(mejor[i + 1][j], mejor[i][j + 1]);
                if (parecido[i][j] >= 0.5) mejor[i][j] = std::max(mejor[i][j], juntos(i, j));
            }
        }
        for (qsizetype i = 0, j = 0; i < nb && j < no;) {
            if (parecido[i][j] >= 0.5 && mejor[i][j] == juntos(i, j)) {
                emparejar(b0 + i, o0 + j);
                c.cambiado[size_t(b0 + i)] = true;
                ++i;
                ++j;
            } else if (mejor[i + 1][j] >= mejor[i][j + 1]) {
                ++i;
            } else {
                ++j;
            }
        }
    };
    qsizetype b0 = 0;
    qsizetype o0 = 0;
    for (qsizetype i = 0, j = 0; i < n && j < m;) {
        if (base[i] == otra[j]) {
            cambiados(b0, i, o0, j);
            emparejar(i, j);
            b0 = ++i;
            o0 = ++j;
        } else if (largo[i + 1][j] >= largo[i][j + 1]) {
            ++i;
        } else {
            ++j;
        }
    }
    cambiados(b0, n, o0, m);
    return c;
}

}  // namespace detalle

// Three-way merge of lists: what turned `base` into `mia`, made again on `suya`. An element `mia`
// removed goes from `suya`, also where `suya` changed it; one `mia` changed takes its change in
// `suya`, merged field by field with the change `suya` made to it; one `suya` removed stays
// removed. What `mia` added goes after the element it followed in `base`, wherever `suya` has
// that element, unless `suya` added the same there itself. What `suya` changed elsewhere stays.
template <typename T, typename Reglas = ReglasDeMezcla<T>>
QList<T> mezclarTres(const QList<T>& base, const QList<T>& mia, const QList<T>& suya) {
    if (mia == base) return suya;
    const detalle::Correspondencia enMia = detalle::corresponder<T, Reglas>(base, mia);
    const detalle::Correspondencia enSuya = detalle::corresponder<T, Reglas>(base, suya);

    std::vector<std::optional<T>> valor(size_t(suya.size()));  // an element of `suya` as the merge leaves it
    std::vector<bool> quitado(size_t(suya.size()), false);
    for (qsizetype i = 0; i < base.size(); ++i) {
        const qsizetype k = enSuya.enOtra[size_t(i)];
        const qsizetype j = enMia.enOtra[size_t(i)];
        if (k < 0) continue;
        if (j < 0) {
            quitado[size_t(k)] = true;
        } else if (enMia.cambiado[size_t(i)]) {
            valor[size_t(k)] = enSuya.cambiado[size_t(i)] ? Reglas::mezclar(base[i], mia[j], suya[k]) : mia[j];
        }
    }

    // What `mia` added, by the element of `suya` it goes after (+1; 0 is the start).
    std::vector<QList<T>> despues(size_t(suya.size() + 1));
    std::vector<bool> yaEsta(size_t(suya.size()), false);  // an addition of `suya` one of `mia` stands for
    for (qsizetype j = 0; j < mia.size();) {
        if (enMia.enBase[size_t(j)] >= 0) {
            ++j;
            continue;
        }
        // A run of additions, after the element before it that `suya` still has.
        qsizetype ancla = -1;
        for (qsizetype b = j > 0 ? enMia.enBase[size_t(j - 1)] : -1; b >= 0 && ancla < 0; --b) ancla = enSuya.enOtra[size_t(b)];
        for (; j < mia.size() && enMia.enBase[size_t(j)] < 0; ++j) {
            bool hecho = false;
            for (qsizetype k = ancla + 1; k < suya.size() && enSuya.enBase[size_t(k)] < 0 && !hecho; ++k) {
                hecho = !yaEsta[size_t(k)] && suya[k] == mia[j];
                if (hecho) yaEsta[size_t(k)] = true;
            }
            if (!hecho) despues[size_t(ancla + 1)] << mia[j];
        }
    }

    QList<T> resultado = despues[0];
    for (qsizetype k = 0; k < suya.size(); ++k) {
        if (!quitado[size_t(k)]) resultado << valor[size_t(k)].value_or(suya[k]);
        resultado << despues[size_t(k + 1)];
    }
    return resultado;
}

}  // namespace corro
