#include "CorroAnselmo/Acta.h"

#include "CorroAnselmo/Plegado.h"

#include <QRegularExpression>
#include <QStringList>

namespace corro {

namespace {

// Every line break Unicode knows: CR LF, LF, CR, VT, FF, NEL, LS and PS.
const QRegularExpression& saltosDeLinea() {
    static const QRegularExpression saltos(QStringLiteral("\\r\\n|[\\n\\r\\x{0B}\\x{0C}\\x{85}\\x{2028}\\x{2029}]"));
    return saltos;
}

bool esEspacioHorizontal(QChar c) {
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

QString recortarHorizontal(const QString& linea) {
    qsizetype desde = 0;
    qsizetype hasta = linea.size();
    while (desde < hasta && esEspacioHorizontal(linea.at(desde))) ++desde;
    while (hasta > desde && esEspacioHorizontal(linea.at(hasta - 1))) --hasta;
    return linea.mid(desde, hasta - desde);
}

}  // namespace

bool Acta::esSinVoz(const QString& markdown) {
    static const QString cabecera = QStringLiteral("# grabacion sin voz reconocible");
    const QStringList lineas = markdown.split(saltosDeLinea(), Qt::SkipEmptyParts);
    for (const QString& linea : lineas) {
        const QString recortada = recortarHorizontal(linea);
        if (recortada.isEmpty()) continue;
        return plegar(recortada) == cabecera;
    }
    return false;
}

QString Acta::nombreFicheroJob(const QString& id) {
    QString nombre;
    for (const QString& grafema : grafemas(id)) {
        const bool conservar = esLetraONumero(grafema) || grafema == u"-" || grafema == u"_";
        nombre += conservar ? grafema : QStringLiteral("-");
    }
    if (nombre.isEmpty()) nombre = QStringLiteral("job");
    return nombre + QStringLiteral(".json");
}

QMap<QString, QString> Acta::rutasJob(const QString& editado, bool esActaSola) {
    QMap<QString, QString> rutas{{QStringLiteral("clean_path"), editado}};
    if (esActaSola) rutas.insert(QStringLiteral("acta_path"), editado);
    return rutas;
}

std::optional<QString> Acta::confianzaValida(const std::optional<QString>& confianza) {
    const QString valor = confianza.value_or(QString()).trimmed().toLower();
    if (valor == u"high" || valor == u"medium" || valor == u"low") return valor;
    return std::nullopt;
}

}  // namespace corro
