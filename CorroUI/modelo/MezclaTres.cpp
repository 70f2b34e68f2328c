#include "CorroUI/modelo/MezclaTres.h"

#include "CorroUI/notas/LineaAccion.h"

#include <QRegularExpression>

namespace corro {

namespace {

// The box of a task line: the marker, the brackets and the space after them.
constexpr qsizetype kCaja = 6;

// A field of an element changed on both sides: the user's change wins.
template <typename C>
C campo(const C& base, const C& mia, const C& suya) {
    return mia != base ? mia : suya;
}

// The words of a text as the reader sees them; of a task line, those after its box.
QStringList palabras(const QString& texto) {
    static const QRegularExpression separador(QStringLiteral("[^\\w\\p{M}]+"), QRegularExpression::UseUnicodePropertiesOption);
    const std::optional<qsizetype> caja = LineaAccion::caja(texto);
    return LineaAccion::comoSeLee(caja ? texto.mid(*caja + kCaja) : texto).split(separador, Qt::SkipEmptyParts);
}

// The words two texts have in common, in order, against the words of both: 1 for the same words,
// 0 for none in common or a text without words.
double comunes(const QStringList& a, const QStringList& b) {
    if (a.isEmpty() || b.isEmpty()) return 0.0;
    std::vector<std::vector<qsizetype>> largo(size_t(a.size() + 1), std::vector<qsizetype>(size_t(b.size() + 1), 0));
    for (qsizetype i = a.size() - 1; i >= 0; --i) {
        for (qsizetype j = b.size() - 1; j >= 0; --j) {
            largo[i][j] = a[i] == b[j] ? largo[i + 1][j + 1] + 1 : std::max(largo[i + 1][j], largo[i][j + 1]);
        }
    }
    return 2.0 * double(largo[0][0]) / double(a.size() + b.size());
}

}  // namespace

double ReglasDeMezcla<QString>::parecido(const QString& a, const QString& b) {
    if (a == b) return 1.0;
    // A task is not the same line as one that is no task, whatever their words.
    if (LineaAccion::caja(a).has_value() != LineaAccion::caja(b).has_value()) return 0.0;
    return comunes(palabras(a), palabras(b));
}

QString ReglasDeMezcla<QString>::mezclar(const QString& base, const QString& mia, const QString& suya) {
    const std::optional<qsizetype> enBase = LineaAccion::caja(base);
    const std::optional<qsizetype> enMia = LineaAccion::caja(mia);
    const std::optional<qsizetype> enSuya = LineaAccion::caja(suya);
    if (!enBase || !enMia || !enSuya) return mia;
    return campo(base.left(*enBase + kCaja), mia.left(*enMia + kCaja), suya.left(*enSuya + kCaja)) +
           campo(base.mid(*enBase + kCaja), mia.mid(*enMia + kCaja), suya.mid(*enSuya + kCaja));
}

double ReglasDeMezcla<AccionActa>::parecido(const AccionActa& a, const AccionActa& b) {
    return ReglasDeMezcla<QString>::parecido(a.texto, b.texto);
}

AccionActa ReglasDeMezcla<AccionActa>::mezclar(const AccionActa& base, const AccionActa& mia, const AccionActa& suya) {
    return {campo(base.texto, mia.texto, suya.texto), campo(base.responsable, mia.responsable, suya.responsable),
            campo(base.hecha, mia.hecha, suya.hecha)};
}

}  // namespace corro
