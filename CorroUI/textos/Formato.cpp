#include "CorroUI/textos/Formato.h"

namespace corro {

namespace {

bool esLongitud(QChar c) { return c == u'l' || c == u'h' || c == u'q' || c == u'z' || c == u'j' || c == u't'; }

QString rellenar(QString texto, int ancho, bool ceros, bool izquierda) {
    if (texto.size() >= ancho) return texto;
    if (izquierda) return texto.leftJustified(ancho, u' ');
    if (!ceros) return texto.rightJustified(ancho, u' ');
    const bool negativo = texto.startsWith(u'-');
    if (negativo) texto.remove(0, 1);
    return (negativo ? QStringLiteral("-") : QString()) + texto.rightJustified(ancho - (negativo ? 1 : 0), u'0');
}

QString convertir(QChar tipo, const QVariant& valor, int precision, const QLocale& idioma) {
    switch (tipo.unicode()) {
    case u'@':
        return valor.toString();
    case u'd':
    case u'i':
    case u'u':
        return QString::number(valor.toLongLong());
    case u'f':
    case u'F':
        return idioma.toString(valor.toDouble(), 'f', precision < 0 ? 6 : precision);
    case u'x':
        return QString::number(valor.toLongLong(), 16);
    default:
        return {};
    }
}

}  // namespace

QString formatear(const QString& formato, const QVariantList& argumentos, const QLocale& idioma) {
    QLocale sinGrupos = idioma;
    sinGrupos.setNumberOptions(QLocale::OmitGroupSeparator);
    QString salida;
    qsizetype siguiente = 0;
    for (qsizetype i = 0; i < formato.size(); ++i) {
        if (formato[i] != u'%' || i + 1 >= formato.size()) {
            salida += formato[i];
            continue;
        }
        qsizetype j = i + 1;
        if (formato[j] == u'%') {
            salida += u'%';
            i = j;
            continue;
        }
        // Optional position "n$", flags, width, precision, length, conversion.
        qsizetype posicion = -1;
        qsizetype k = j;
        while (k < formato.size() && formato[k].isDigit()) ++k;
        if (k > j && k < formato.size() && formato[k] == u'$') {
            posicion = formato.mid(j, k - j).toLongLong() - 1;
            j = k + 1;
        }
        bool ceros = false;
        bool izquierda = false;
        for (; j < formato.size() && (formato[j] == u'0' || formato[j] == u'-'); ++j) {
            ceros |= formato[j] == u'0';
            izquierda |= formato[j] == u'-';
        }
        int ancho = 0;
        for (; j < formato.size() && formato[j].isDigit(); ++j) ancho = ancho * 10 + formato[j].digitValue();
        int precision = -1;
        if (j < formato.size() && formato[j] == u'.') {
            precision = 0;
            for (++j; j < formato.size() && formato[j].isDigit(); ++j) precision = precision * 10 + formato[j].digitValue();
        }
        while (j < formato.size() && esLongitud(formato[j])) ++j;
        if (j >= formato.size()) {
            salida += formato.mid(i);
            break;
        }
        const qsizetype indice = posicion >= 0 ? posicion : siguiente++;
        const QVariant valor = indice < argumentos.size() ? argumentos[indice] : QVariant();
        salida += rellenar(convertir(formato[j], valor, precision, sinGrupos), ancho, ceros, izquierda);
        i = j;
    }
    return salida;
}

}  // namespace corro
