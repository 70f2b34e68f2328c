#include "CorroCapture/almacen/NombreTrozo.h"

namespace corro {

namespace {

constexpr int cifrasMinimas = 4;
constexpr int cifrasMaximas = 18;  // far beyond any recording, and within qint64

}  // namespace

QString NombreTrozo::textoReunion(const QUuid& reunion) { return reunion.toString(QUuid::WithoutBraces).toUpper(); }

QString NombreTrozo::carpeta(const QUuid& reunion, const QString& raiz) {
    return raiz + QLatin1Char('/') + textoReunion(reunion);
}

QString NombreTrozo::archivo(Pista pista, qint64 indice) {
    return texto(pista) + QLatin1Char('-') + QStringLiteral("%1").arg(indice, cifrasMinimas, 10, QLatin1Char('0')) +
           QLatin1Char('.') + sufijo.toString();
}

std::optional<NombreTrozo::Leido> NombreTrozo::leer(QStringView nombre) {
    const QString extension = QLatin1Char('.') + sufijo.toString();
    if (!nombre.endsWith(extension)) return std::nullopt;
    const QStringView base = nombre.chopped(extension.size());
    const qsizetype guion = base.lastIndexOf(QLatin1Char('-'));
    if (guion < 0) return std::nullopt;
    const auto pista = desdeTexto<Pista>(base.left(guion));
    const QStringView cifras = base.mid(guion + 1);
    if (!pista || cifras.size() < cifrasMinimas || cifras.size() > cifrasMaximas) return std::nullopt;
    // Beyond four digits a leading zero is not a form we write (mic-00007.aac is not chunk 7).
    if (cifras.size() > cifrasMinimas && cifras.front() == QLatin1Char('0')) return std::nullopt;
    qint64 indice = 0;
    for (const QChar c : cifras) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;  // ASCII digits only
        indice = indice * 10 + (c.unicode() - u'0');
    }
    return Leido{*pista, indice};
}

}  // namespace corro
