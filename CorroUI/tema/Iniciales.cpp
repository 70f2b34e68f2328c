#include "CorroUI/tema/Iniciales.h"

#include <QStringList>
#include <QTextBoundaryFinder>

namespace corro::Iniciales {

namespace {

bool esPalabra(const QString& caracter) {
    // A character is a whole grapheme: its base decides, the marks on it follow.
    const QList<uint> puntos = caracter.toUcs4();
    return !puntos.isEmpty() && QChar::isLetterOrNumber(char32_t(puntos.first()));
}

}  // namespace

QString de(const QString& titulo) {
    static const QStringList vacias{u"de"_qs, u"del"_qs, u"la"_qs, u"el"_qs, u"los"_qs, u"las"_qs, u"y"_qs,
                                    u"con"_qs, u"a"_qs, u"the"_qs, u"of"_qs, u"and"_qs, u"with"_qs};
    // Words as lists of graphemes, so that a letter with its accents stays one character.
    QList<QStringList> palabras(1);
    QTextBoundaryFinder g(QTextBoundaryFinder::Grapheme, titulo);
    for (qsizetype inicio = 0, fin; (fin = g.toNextBoundary()) != -1; inicio = fin) {
        const QString caracter = titulo.mid(inicio, fin - inicio);
        if (esPalabra(caracter)) palabras.last().append(caracter);
        else if (!palabras.last().isEmpty()) palabras.append(QStringList());
    }
    QString resultado;
    int tomadas = 0;
    for (const QStringList& p : palabras) {
        if (p.isEmpty() || vacias.contains(p.join(QString()).toLower())) continue;
        resultado += p.first().toUpper();
        if (++tomadas == 2) break;
    }
    return resultado.isEmpty() ? QStringLiteral("·") : resultado;
}

}  // namespace corro::Iniciales
