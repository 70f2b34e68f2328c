#include "CorroUI/notas/LineaAccion.h"

#include <QRegularExpression>

#include <algorithm>
#include <tuple>
#include <vector>

namespace corro {

namespace {

// The heading's level ("##" is 2); 0 when the line is no heading.
qsizetype nivelEncabezado(const QString& linea) {
    qsizetype n = 0;
    while (n < linea.size() && linea[n] == u'#') ++n;
    return n > 0 && n < linea.size() && linea[n] == u' ' ? n : 0;
}

bool dePalabra(QChar c) { return c.isLetterOrNumber() || c.isMark(); }

// Where `aguja` stands in `pajar` as whole words: no letter glued to it on either side, so that
// "Ana" is not found in "mañana" nor "Juan" in "Juana". -1 when it does not.
qsizetype comoPalabras(const QString& pajar, const QString& aguja) {
    if (aguja.isEmpty()) return -1;
    for (qsizetype i = pajar.indexOf(aguja); i >= 0; i = pajar.indexOf(aguja, i + 1)) {
        const qsizetype fin = i + aguja.size();
        const bool antes = i == 0 || !dePalabra(aguja.front()) || !dePalabra(pajar[i - 1]);
        const bool despues = fin == pajar.size() || !dePalabra(aguja.back()) || !dePalabra(pajar[fin]);
        if (antes && despues) return i;
    }
    return -1;
}

// The words of a heading that make it the actions section.
bool nombraAcciones(const QString& encabezado) {
    static const QStringList palabras{QStringLiteral("acciones"), QStringLiteral("acción"), QStringLiteral("tareas"),
                                      QStringLiteral("actions"),  QStringLiteral("action"), QStringLiteral("tasks")};
    static const QRegularExpression separador(QStringLiteral("[^\\w\\p{M}]+"), QRegularExpression::UseUnicodePropertiesOption);
    const QStringList suyas = LineaAccion::comoSeLee(encabezado).split(separador, Qt::SkipEmptyParts);
    return std::any_of(suyas.cbegin(), suyas.cend(), [](const QString& p) { return palabras.contains(p); });
}

// Whether line `i` lies in an actions section; every line when the notes name none.
std::vector<bool> enSeccionAcciones(const QStringList& lineas) {
    std::vector<bool> dentro(size_t(lineas.size()), false);
    bool alguna = false;
    for (qsizetype i = 0; i < lineas.size(); ++i) {
        const QString titulo = lineas[i].trimmed();
        const qsizetype nivel = nivelEncabezado(titulo);
        if (nivel == 0 || !nombraAcciones(titulo.mid(nivel))) continue;
        alguna = true;
        for (qsizetype j = i + 1; j < lineas.size(); ++j) {
            const qsizetype otro = nivelEncabezado(lineas[j].trimmed());
            if (otro > 0 && otro <= nivel) break;
            dentro[size_t(j)] = true;
        }
    }
    if (!alguna) dentro.assign(dentro.size(), true);
    return dentro;
}

// Whether `linea`, neither blank nor a task, goes on with the task above it, as Markdown reads a
// list item: a line right below it that starts no heading and no item of its own (the task's
// text wrapped), or one indented under it, also after a blank line. Any other is the label of
// the tasks below it.
bool sigueLaTarea(const QString& linea, bool trasLineaEnBlanco) {
    static const QRegularExpression otroElemento(QStringLiteral("^(?:[-*+]|\\d+[.)])(?:\\s|$)"));
    if (linea.front().isSpace()) return true;
    return !trasLineaEnBlanco && nivelEncabezado(linea) == 0 && !otroElemento.match(linea).hasMatch();
}

// The names an owner gathers: "Ana y Luis", "Ana, Luis", "Ana & Luis" are two.
QStringList nombres(const std::optional<QString>& responsable) {
    if (!responsable) return {};
    static const QRegularExpression juntura(QStringLiteral("\\s*(?:[,;&/+]|\\b(?:y|e|and)\\b)\\s*"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    return LineaAccion::comoSeLee(*responsable).split(juntura, Qt::SkipEmptyParts);
}

// Whether `texto` (as read) shows every one of `quienes` as a whole name.
bool muestra(const QString& texto, const QStringList& quienes) {
    return !quienes.isEmpty() &&
           std::all_of(quienes.cbegin(), quienes.cend(), [&](const QString& q) { return comoPalabras(texto, q) >= 0; });
}

}  // namespace

QString LineaAccion::comoSeLee(const QString& texto) {
    // Links and images read as their text; marks of emphasis, strike-through and code are not
    // read; an escaped character reads as itself. An underscore inside a word is no mark.
    static const QRegularExpression enlace(QStringLiteral("!?\\[([^\\]]*)\\]\\([^)]*\\)"));
    static const QRegularExpression marcas(QStringLiteral("(?<!\\\\)[*~`]+|(?<![\\\\\\w])_+|_+(?!\\w)"),
                                           QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression escapado(QStringLiteral("\\\\([!-/:-@\\[-`{-~])"));
    QString leido = texto.normalized(QString::NormalizationForm_C);
    leido.replace(enlace, QStringLiteral("\\1"));
    leido.remove(marcas);
    leido.replace(escapado, QStringLiteral("\\1"));
    return leido.toCaseFolded().simplified();
}

std::optional<qsizetype> LineaAccion::caja(const QString& linea) {
    qsizetype i = 0;
    while (i < linea.size() && linea[i].isSpace()) ++i;
    const QStringView resto = QStringView(linea).mid(i, 6);
    if (resto == u"- [ ] " || resto.compare(u"- [x] ", Qt::CaseInsensitive) == 0) return i;
    return std::nullopt;
}

std::optional<qsizetype> LineaAccion::buscar(const QStringList& lineas, const QList<AccionActa>& acciones,
                                             qsizetype indice) {
    if (indice < 0 || indice >= acciones.size()) return std::nullopt;
    const std::vector<bool> dentro = enSeccionAcciones(lineas);

    struct Tarea {
        qsizetype linea;
        QString texto;  // after the box, with the lines it goes on to; as read once all are in
        QString grupo;  // the label of its group: the last line above it in the section that is
                        // neither a task, nor part of one, nor blank; as read
    };
    std::vector<Tarea> tareas;
    QString grupo;
    bool enTarea = false;  // whether the lines go on with the last task
    bool blanca = false;   // whether a blank line came since its last line
    for (qsizetype i = 0; i < lineas.size(); ++i) {
        const QString& linea = lineas[i];
        if (!dentro[size_t(i)]) {
            // The end of a section ends its groups.
            grupo.clear();
            enTarea = false;
            continue;
        }
        if (const auto donde = caja(linea)) {
            tareas.push_back({i, linea.mid(*donde + 6), grupo});
            enTarea = true;
            blanca = false;
        } else if (linea.trimmed().isEmpty()) {
            blanca = true;
        } else if (enTarea && sigueLaTarea(linea, blanca)) {
            tareas.back().texto += u' ' + linea;
            blanca = false;
        } else {
            grupo = comoSeLee(linea);
            enTarea = false;
        }
    }
    for (Tarea& tarea : tareas) tarea.texto = comoSeLee(tarea.texto);

    struct Accion {
        QString texto;
        QStringList quienes;
    };
    std::vector<Accion> leidas;
    for (const AccionActa& a : acciones) leidas.push_back({comoSeLee(a.texto), nombres(a.responsable)});

    // How well a line fits an action: the owner first (0 shows this action's owner, 1 shows no
    // owner of these notes, 2 shows only others), then the words beside the action's text.
    using Ajuste = std::tuple<int, qsizetype, qsizetype, qsizetype>;  // owner, extra letters, line, action
    std::vector<Ajuste> ajustes;
    for (qsizetype a = 0; a < qsizetype(leidas.size()); ++a) {
        const Accion& accion = leidas[size_t(a)];
        if (accion.texto.isEmpty()) continue;
        for (qsizetype t = 0; t < qsizetype(tareas.size()); ++t) {
            const Tarea& tarea = tareas[size_t(t)];
            const qsizetype donde = comoPalabras(tarea.texto, accion.texto);
            if (donde < 0) continue;
            const QString alrededor = QString(tarea.texto).remove(donde, accion.texto.size()) + u' ' + tarea.grupo;
            const bool suyo = muestra(alrededor, accion.quienes);
            const bool otro = std::any_of(leidas.cbegin(), leidas.cend(), [&](const Accion& x) {
                const bool ajeno = std::any_of(x.quienes.cbegin(), x.quienes.cend(),
                                               [&](const QString& q) { return !accion.quienes.contains(q); });
                return ajeno && muestra(alrededor, x.quienes);
            });
            const int dueno = suyo ? 0 : otro ? 2 : 1;
            if (dueno == 2) continue;
            ajustes.emplace_back(dueno, tarea.texto.size() - accion.texto.size(), t, a);
        }
    }
    // Best fits first; each action and each line is taken once.
    std::sort(ajustes.begin(), ajustes.end());
    std::vector<bool> lineaTomada(tareas.size(), false);
    std::vector<bool> accionServida(leidas.size(), false);
    for (const auto& [dueno, sobra, t, a] : ajustes) {
        if (lineaTomada[size_t(t)] || accionServida[size_t(a)]) continue;
        if (a == indice) return tareas[size_t(t)].linea;
        lineaTomada[size_t(t)] = true;
        accionServida[size_t(a)] = true;
    }
    return std::nullopt;
}

}  // namespace corro
