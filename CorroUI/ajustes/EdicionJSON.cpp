#include "CorroUI/ajustes/EdicionJSON.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace corro {

namespace {

bool esBlanco(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// A JSON value as text. Objects and arrays spread over indented lines when `varias` is set, their
// inner lines starting with `sangria`; otherwise on one line.
QByteArray comoTexto(const QJsonValue& valor, bool varias, const QByteArray& sangria) {
    if (!valor.isObject() && !valor.isArray()) {
        const QByteArray envuelto = QJsonDocument(QJsonArray{valor}).toJson(QJsonDocument::Compact);
        return envuelto.mid(1, envuelto.size() - 2);
    }
    const QJsonDocument doc = valor.isObject() ? QJsonDocument(valor.toObject()) : QJsonDocument(valor.toArray());
    if (!varias) return doc.toJson(QJsonDocument::Compact);
    QByteArray texto = doc.toJson(QJsonDocument::Indented);
    texto.chop(1);  // the final line feed
    return texto.replace('\n', '\n' + sangria);
}

QByteArray comoClave(const QString& clave) { return comoTexto(QJsonValue(clave), false, {}); }

}  // namespace

QString EdicionJSON::claveDe(const QByteArray& literal) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson('[' + literal + ']', &error);
    if (error.error == QJsonParseError::NoError && doc.isArray() && doc.array().size() == 1 &&
        doc.array().at(0).isString()) {
        return doc.array().at(0).toString();
    }
    return QString::fromUtf8(literal);
}

const EdicionJSON::Miembro* EdicionJSON::Objeto::miembro(const QString& clave) const {
    for (const Miembro& m : miembros) {
        if (m.clave == clave) return &m;
    }
    return nullptr;
}

qsizetype EdicionJSON::saltarBlancos(qsizetype i) const {
    while (i < texto_.size() && esBlanco(texto_.at(i))) ++i;
    return i;
}

qsizetype EdicionJSON::finCadena(qsizetype comilla) const {
    qsizetype i = comilla + 1;
    while (i < texto_.size() && texto_.at(i) != '"') i += texto_.at(i) == '\\' ? 2 : 1;
    return std::min(i + 1, texto_.size());
}

qsizetype EdicionJSON::finValor(qsizetype i) const {
    const char c = i < texto_.size() ? texto_.at(i) : '\0';
    if (c == '"') return finCadena(i);
    if (c != '{' && c != '[') {
        while (i < texto_.size() && !esBlanco(texto_.at(i)) && texto_.at(i) != ',' && texto_.at(i) != '}' &&
               texto_.at(i) != ']') {
            ++i;
        }
        return i;
    }
    int profundidad = 0;
    while (i < texto_.size()) {
        const char d = texto_.at(i);
        if (d == '"') {
            i = finCadena(i);
            continue;
        }
        if (d == '{' || d == '[') ++profundidad;
        if ((d == '}' || d == ']') && --profundidad == 0) return i + 1;
        ++i;
    }
    return i;
}

QByteArray EdicionJSON::sangriaDeLinea(qsizetype i) const {
    const qsizetype inicio = texto_.lastIndexOf('\n', i) + 1;
    qsizetype fin = inicio;
    while (fin < texto_.size() && (texto_.at(fin) == ' ' || texto_.at(fin) == '\t')) ++fin;
    return texto_.mid(inicio, fin - inicio);
}

std::optional<EdicionJSON::Objeto> EdicionJSON::raiz() const {
    const qsizetype i = saltarBlancos(0);
    if (i >= texto_.size() || texto_.at(i) != '{') return std::nullopt;
    return objeto(i);
}

EdicionJSON::Objeto EdicionJSON::objeto(qsizetype abre) const {
    Objeto o{abre, abre, {}};
    qsizetype i = saltarBlancos(abre + 1);
    while (i < texto_.size() && texto_.at(i) == '"') {
        Miembro m;
        m.inicio = i;
        const qsizetype finClave = finCadena(i);
        m.clave = claveDe(texto_.mid(i, finClave - i));
        i = saltarBlancos(saltarBlancos(finClave) + 1);  // past the colon
        m.inicioValor = i;
        m.fin = finValor(i);
        o.miembros.push_back(m);
        i = saltarBlancos(m.fin);
        if (i < texto_.size() && texto_.at(i) == ',') i = saltarBlancos(i + 1);
    }
    o.cierra = i;
    return o;
}

void EdicionJSON::poner(const Objeto& objeto, const QString& clave, const QJsonValue& valor) {
    const bool varias = texto_.contains('\n');
    if (const Miembro* m = objeto.miembro(clave)) {
        texto_.replace(m->inicioValor, m->fin - m->inicioValor, comoTexto(valor, varias, sangriaDeLinea(m->inicio)));
        return;
    }
    if (!objeto.miembros.empty()) {
        const Miembro& primero = objeto.miembros.front();
        const Miembro& ultimo = objeto.miembros.back();
        // Members on lines of their own get the new one on a line of its own, at their indent.
        const bool enSuLinea = texto_.mid(objeto.abre, primero.inicio - objeto.abre).contains('\n');
        const QByteArray sangria = sangriaDeLinea(primero.inicio);
        const QByteArray nuevo = (enSuLinea ? ",\n" + sangria : QByteArray(", ")) + comoClave(clave) + ": " +
                                 comoTexto(valor, enSuLinea, sangria);
        texto_.insert(ultimo.fin, nuevo);
        return;
    }
    const QByteArray fuera = sangriaDeLinea(objeto.abre);
    const QByteArray dentro = fuera + "    ";
    const QByteArray nuevo = varias ? "\n" + dentro + comoClave(clave) + ": " + comoTexto(valor, true, dentro) + "\n" + fuera
                                    : comoClave(clave) + ": " + comoTexto(valor, false, {});
    texto_.replace(objeto.abre + 1, objeto.cierra - objeto.abre - 1, nuevo);
}

void EdicionJSON::quitar(const Objeto& objeto, const QString& clave) {
    const auto& ms = objeto.miembros;
    for (size_t k = 0; k < ms.size(); ++k) {
        if (ms[k].clave != clave) continue;
        if (ms.size() == 1) {
            texto_.remove(objeto.abre + 1, objeto.cierra - objeto.abre - 1);
        } else if (k + 1 < ms.size()) {
            texto_.remove(ms[k].inicio, ms[k + 1].inicio - ms[k].inicio);
        } else {
            texto_.remove(ms[k - 1].fin, ms[k].fin - ms[k - 1].fin);
        }
        return;
    }
}

}  // namespace corro
