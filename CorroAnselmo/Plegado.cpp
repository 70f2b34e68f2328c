#include "CorroAnselmo/Plegado.h"

#include <QTextBoundaryFinder>

namespace corro {

QString plegar(const QString& texto) {
    const QString descompuesto = texto.normalized(QString::NormalizationForm_D);
    QString sinMarcas;
    sinMarcas.reserve(descompuesto.size());
    for (const char32_t punto : descompuesto.toUcs4()) {
        if (QChar::category(punto) == QChar::Mark_NonSpacing) continue;
        sinMarcas.append(QString::fromUcs4(&punto, 1));
    }
    return sinMarcas.toLower().normalized(QString::NormalizationForm_C);
}

QStringList grafemas(const QString& texto) {
    QStringList partes;
    QTextBoundaryFinder limites(QTextBoundaryFinder::Grapheme, texto);
    qsizetype desde = 0;
    while (limites.toNextBoundary() != -1) {
        const qsizetype hasta = limites.position();
        partes.append(texto.mid(desde, hasta - desde));
        desde = hasta;
    }
    return partes;
}

bool esLetraONumero(const QString& grafema) {
    if (grafema.isEmpty()) return false;
    const char32_t primero = grafema.toUcs4().constFirst();
    return QChar::isLetterOrNumber(primero);
}

}  // namespace corro
