#include "CorroAnselmo/DecisionRouting.h"

#include "CorroAnselmo/Plegado.h"

#include <QJsonArray>

namespace corro {

namespace {

const QSet<QString>& nombresPersonales() {
    static const QSet<QString> nombres{QStringLiteral("anselmo personal")};
    return nombres;
}

const QStringList& marcasPersonales() {
    static const QStringList marcas{
        QStringLiteral("personal de anselmo"), QStringLiteral("personales de anselmo"),
        QStringLiteral("personal note"),       QStringLiteral("personal notes"),
        QStringLiteral("personal matter"),     QStringLiteral("personal matters"),
        QStringLiteral("personal stuff")};
    return marcas;
}

// Words after which "personal" means staff ("el personal", "nuestro personal"), not private.
const QSet<QString>& introducenPlantilla() {
    static const QSet<QString> palabras = [] {
        QSet<QString> s;
        for (const char* p :
             {"el",    "la",     "los",     "las",     "un",      "una",     "unos",    "unas",  "de",    "del",
              "al",    "en",     "con",     "sin",     "por",     "para",    "sobre",   "entre", "mi",    "mis",
              "tu",    "tus",    "su",      "sus",     "nuestro", "nuestra", "nuestros", "nuestras", "este",
              "esta",  "estos",  "estas",   "ese",     "esa",     "esos",    "esas",    "aquel", "aquella",
              "otro",  "otra",   "otros",   "otras",   "todo",    "toda",    "todos",   "todas", "mucho",
              "mucha", "poco",   "poca",    "nuevo",   "nueva",   "mas",     "menos",   "tanto", "cuanto",
              "algun", "alguna", "ningun",  "ninguna", "cada",    "y",       "o"})
            s.insert(QString::fromLatin1(p));
        return s;
    }();
    return palabras;
}

const QSet<QString>& posesivosPospuestos() {
    static const QSet<QString> palabras{QStringLiteral("mio"), QStringLiteral("mia"), QStringLiteral("mios"),
                                        QStringLiteral("mias")};
    return palabras;
}

// Whole-word containment of normalized texts.
bool contiene(const QString& texto, const QString& frase) {
    if (texto.isEmpty() || frase.isEmpty()) return false;
    return (u' ' + texto + u' ').contains(u' ' + frase + u' ');
}

bool contieneAlguna(const QString& texto, const auto& frases) {
    for (const QString& frase : frases) {
        if (contiene(texto, frase)) return true;
    }
    return false;
}

QString textoDe(const QJsonObject& objeto, const QString& clave) {
    const QJsonValue valor = objeto.value(clave);
    return valor.isString() ? valor.toString() : QString();
}

void recoger(const QJsonValue& valor, QStringList& textos) {
    if (valor.isString()) {
        const QString normalizado = DecisionRouting::normalizar(valor.toString());
        if (!normalizado.isEmpty()) textos.append(normalizado);
    } else if (valor.isArray()) {
        for (const QJsonValue& elemento : valor.toArray()) recoger(elemento, textos);
    } else if (valor.isObject()) {
        const QJsonObject objeto = valor.toObject();
        for (auto it = objeto.begin(); it != objeto.end(); ++it) recoger(it.value(), textos);
    }
}

}  // namespace

std::optional<QString> DecisionRouting::aviso() const {
    if (routingFallido) {
        return QStringLiteral("No se pudo deducir entidad ni proyecto. Elígelos tú: no se archiva a ciegas.");
    }
    switch (motivo) {
    case MotivoSinPreseleccion::ninguno:
        return std::nullopt;
    case MotivoSinPreseleccion::sinCoincidenciaExacta:
        return QStringLiteral("Entidad sugerida \"") + entidadSugerida +
               QStringLiteral("\": no coincide exactamente con ninguna de tu lista, elígela tú.");
    case MotivoSinPreseleccion::paredPersonalCliente:
        return QStringLiteral("Entidad sugerida \"") + entidadSugerida +
               QStringLiteral("\": el routing mezcla lo personal con lo de cliente. Elígelo tú: esa pared no se "
                              "cruza sola.");
    }
    return std::nullopt;
}

DecisionRouting DecisionRouting::decidir(const ObjetoRouting& routing, const QList<Entity>& entidades) {
    const QJsonObject objeto = routing.value_or(QJsonObject());
    const QString entidad = textoDe(objeto, QStringLiteral("entity")).trimmed();
    const QString proyecto = textoDe(objeto, QStringLiteral("project")).trimmed();
    const bool fallido = !routing || objeto.value(QStringLiteral("error")).isString() || entidad.isEmpty();
    const QJsonValue truncada = objeto.value(QStringLiteral("acta_truncada"));
    const bool actaTruncada = truncada.isBool() && truncada.toBool();
    const Entity automatica = entidadAuto(entidades);

    if (fallido) return {automatica, {}, {}, true, actaTruncada, MotivoSinPreseleccion::ninguno};
    const std::optional<Entity> emparejada = emparejarEntidad(entidad, entidades);
    if (!emparejada) {
        return {automatica, entidad, proyecto, false, actaTruncada, MotivoSinPreseleccion::sinCoincidenciaExacta};
    }
    if (cruzaLaPared(*emparejada, textosNormalizados(routing), entidades)) {
        return {automatica, entidad, proyecto, false, actaTruncada, MotivoSinPreseleccion::paredPersonalCliente};
    }
    return {*emparejada, entidad, proyecto, false, actaTruncada, MotivoSinPreseleccion::ninguno};
}

SenalDura DecisionRouting::senalDura(const ObjetoRouting& routing) {
    if (!routing || routing->isEmpty()) return std::nullopt;
    const QJsonValue valor = routing->value(QStringLiteral("senal_dura"));
    if (!valor.isObject()) return std::nullopt;
    const QJsonObject objeto = valor.toObject();
    QMap<QString, QString> senal;
    for (const QString& clave : {QStringLiteral("resultado"), QStringLiteral("entidad"), QStringLiteral("padron")}) {
        const QJsonValue miembro = objeto.value(clave);
        if (miembro.isString()) senal.insert(clave, miembro.toString());
    }
    if (!senal.contains(QStringLiteral("resultado"))) return std::nullopt;
    return senal;
}

std::optional<QString> DecisionRouting::explicacionSenal(const SenalDura& senal,
                                                         const std::optional<QString>& entidadModelo) {
    if (!senal) return std::nullopt;
    const QString resultado = senal->value(QStringLiteral("resultado"));
    const QString e = senal->value(QStringLiteral("entidad"));
    if (resultado == u"coincide") {
        if (e.isEmpty()) return std::nullopt;
        return QStringLiteral("Los nombres de la reunión confirman ") + e + u'.';
    }
    if (resultado == u"corrige") {
        const QString modelo = entidadModelo && !entidadModelo->isEmpty() ? *entidadModelo
                                                                          : QStringLiteral("otra entidad");
        return QStringLiteral("El pipeline proponía ") + modelo +
               QStringLiteral(", pero los nombres de la reunión son de ") + e + QStringLiteral(": se ha corregido.");
    }
    if (resultado == u"empate") {
        return QStringLiteral("Los nombres de la reunión apuntan a dos entidades por igual: elige tú.");
    }
    if (resultado == u"pared") {
        return QStringLiteral("La reunión parecía personal pero nombra a gente de un cliente: elige tú.");
    }
    return std::nullopt;
}

bool DecisionRouting::necesitaConfirmacion(const Entity& elegida, const std::optional<Entity>& preseleccionada,
                                           const SenalDura& senal) {
    if (elegida.id == idAuto || !preseleccionada || elegida != *preseleccionada) return false;
    const QString resultado = senal ? senal->value(QStringLiteral("resultado")) : QString();
    if (resultado == u"coincide" || resultado == u"corrige") {
        return normalizar(senal->value(QStringLiteral("entidad"))) != normalizar(elegida.name);
    }
    return true;
}

Entity DecisionRouting::entidadParaJob(const Entity& seleccion, const QList<Entity>& entidades) {
    return entidades.contains(seleccion) ? seleccion : entidadAuto(entidades);
}

QString DecisionRouting::origenEntidad(const Entity& elegida, const Entity& preseleccionada, bool confirmada) {
    if (elegida.id == idAuto) return QStringLiteral("auto");
    if (confirmada) return QStringLiteral("manual");
    if (elegida == preseleccionada) return QStringLiteral("preseleccion");
    return QStringLiteral("manual");
}

QString DecisionRouting::normalizar(const QString& texto) {
    QString separado;
    for (const QString& grafema : grafemas(plegar(texto))) separado += esLetraONumero(grafema) ? grafema : QStringLiteral(" ");
    return separado.split(u' ', Qt::SkipEmptyParts).join(u' ');
}

Entity DecisionRouting::entidadAuto(const QList<Entity>& entidades) {
    for (const Entity& entidad : entidades) {
        if (entidad.id == idAuto) return entidad;
    }
    return Entity{idAuto, nombreAuto, std::nullopt};
}

const TablaAlias& DecisionRouting::alias() {
    static const TablaAlias tabla;
    return tabla;
}

std::optional<Entity> DecisionRouting::emparejarEntidad(const QString& nombre, const QList<Entity>& entidades,
                                                        const TablaAlias& tabla) {
    QString forma = normalizar(nombre);
    if (forma.isEmpty()) return std::nullopt;
    if (tabla.contains(forma)) forma = normalizar(tabla.value(forma));
    std::optional<Entity> encontrada;
    for (const Entity& entidad : entidades) {
        if (entidad.id == idAuto || normalizar(entidad.name) != forma) continue;
        if (encontrada) return std::nullopt;  // two entities of that name: no exact match
        encontrada = entidad;
    }
    return encontrada;
}

bool DecisionRouting::esPersonal(const Entity& entidad) {
    return entidad.scope == QStringLiteral("personal") || nombresPersonales().contains(normalizar(entidad.name));
}

QSet<QString> DecisionRouting::nombresPersonalesDe(const QList<Entity>& entidades) {
    QSet<QString> nombres = nombresPersonales();
    for (const Entity& entidad : entidades) {
        if (entidad.id == idAuto || !esPersonal(entidad)) continue;
        const QString nombre = normalizar(entidad.name);
        if (!nombre.isEmpty()) nombres.insert(nombre);
    }
    return nombres;
}

QStringList DecisionRouting::textosNormalizados(const ObjetoRouting& routing) {
    QStringList textos;
    if (routing) recoger(QJsonValue(*routing), textos);
    return textos;
}

bool DecisionRouting::hablaDeLoPersonal(const QString& textoNormalizado) {
    const QStringList palabras = textoNormalizado.split(u' ', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < palabras.size(); ++i) {
        const QString& palabra = palabras.at(i);
        if (palabra == u"personales" || posesivosPospuestos().contains(palabra)) return true;
        if (palabra == u"personal" && i > 0 && !introducenPlantilla().contains(palabras.at(i - 1))) return true;
    }
    return false;
}

bool DecisionRouting::mencionaLoPersonal(const QStringList& textos, const QList<Entity>& entidades) {
    const QSet<QString> personales = nombresPersonalesDe(entidades);
    for (const QString& texto : textos) {
        if (hablaDeLoPersonal(texto) || contieneAlguna(texto, marcasPersonales()) ||
            contieneAlguna(texto, personales))
            return true;
    }
    return false;
}

bool DecisionRouting::mencionaCliente(const QStringList& textos, const QList<Entity>& entidades,
                                      const TablaAlias& tabla) {
    QSet<QString> clientes;
    for (const Entity& entidad : entidades) {
        if (entidad.id == idAuto || esPersonal(entidad)) continue;
        const QString nombre = normalizar(entidad.name);
        if (!nombre.isEmpty()) clientes.insert(nombre);
    }
    const QSet<QString> nombres = clientes;
    for (auto it = tabla.begin(); it != tabla.end(); ++it) {
        if (nombres.contains(normalizar(it.value()))) clientes.insert(it.key());
    }
    for (const QString& texto : textos) {
        if (contieneAlguna(texto, clientes)) return true;
    }
    return false;
}

bool DecisionRouting::cruzaLaPared(const Entity& entidad, const QStringList& textos, const QList<Entity>& entidades,
                                   const TablaAlias& tabla) {
    return esPersonal(entidad) ? mencionaCliente(textos, entidades, tabla) : mencionaLoPersonal(textos, entidades);
}

}  // namespace corro
