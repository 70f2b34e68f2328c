#include "CorroUI/notas/LineaAccion.h"

#include <QRegularExpression>

#include <algorithm>
#include <tuple>
#include <vector>

namespace corro {

namespace {

struct Seccion {
    qsizetype desde = 0;  // first line after the heading
    qsizetype hasta = 0;  // one past the last line
};

// The heading's level ("##" is 2); 0 when the line is no heading.
qsizetype nivelEncabezado(const QString& linea) {
    qsizetype n = 0;
    while (n < linea.size() && linea[n] == u'#') ++n;
    return n > 0 && n < linea.size() && linea[n] == u' ' ? n : 0;
}

Seccion seccionAcciones(const QStringList& lineas) {
    static const QRegularExpression titulo(QStringLiteral("^#{1,6}\\s+(acciones|actions)\\s*$"),
                                           QRegularExpression::CaseInsensitiveOption);
    for (qsizetype i = 0; i < lineas.size(); ++i) {
        if (!titulo.match(lineas[i].trimmed()).hasMatch()) continue;
        const qsizetype nivel = nivelEncabezado(lineas[i].trimmed());
        qsizetype fin = i + 1;
        while (fin < lineas.size()) {
            const qsizetype otro = nivelEncabezado(lineas[fin].trimmed());
            if (otro > 0 && otro <= nivel) break;
            ++fin;
        }
        return {i + 1, fin};
    }
    return {0, lineas.size()};
}

bool muestra(const QString& texto, const std::optional<QString>& responsable) {
    return responsable && !responsable->trimmed().isEmpty() && texto.contains(responsable->trimmed(), Qt::CaseInsensitive);
}

}  // namespace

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
    const Seccion seccion = seccionAcciones(lineas);

    struct Tarea {
        qsizetype linea;
        QString texto;  // after the box
        QString grupo;  // the last line above it in the section that is neither a task nor blank
    };
    std::vector<Tarea> tareas;
    QString grupo;
    for (qsizetype i = seccion.desde; i < seccion.hasta; ++i) {
        if (const auto donde = caja(lineas[i])) {
            tareas.push_back({i, lineas[i].mid(*donde + 6), grupo});
        } else if (!lineas[i].trimmed().isEmpty()) {
            grupo = lineas[i];
        }
    }

    // How well a line fits an action: the owner first (0 shows this action's owner, 1 shows no
    // owner of these notes, 2 shows only other owners), then the words beside the action's text.
    using Ajuste = std::tuple<int, qsizetype, qsizetype, qsizetype>;  // owner, extra words, line, action
    std::vector<Ajuste> ajustes;
    for (qsizetype a = 0; a < acciones.size(); ++a) {
        const AccionActa& accion = acciones[a];
        if (accion.texto.isEmpty()) continue;
        for (qsizetype t = 0; t < qsizetype(tareas.size()); ++t) {
            const Tarea& tarea = tareas[size_t(t)];
            if (!tarea.texto.contains(accion.texto)) continue;
            const QString alrededor = QString(tarea.texto).remove(accion.texto) + u' ' + tarea.grupo;
            const bool suyo = muestra(alrededor, accion.responsable);
            const bool otro = std::any_of(acciones.cbegin(), acciones.cend(), [&](const AccionActa& x) {
                return muestra(alrededor, x.responsable) && !muestra(*x.responsable, accion.responsable);
            });
            const int dueno = suyo ? 0 : otro ? 2 : 1;
            if (dueno == 2) continue;
            ajustes.emplace_back(dueno, tarea.texto.trimmed().size() - accion.texto.size(), t, a);
        }
    }
    // Best fits first; each action and each line is taken once.
    std::sort(ajustes.begin(), ajustes.end());
    std::vector<bool> lineaTomada(tareas.size(), false);
    std::vector<bool> accionServida(size_t(acciones.size()), false);
    for (const auto& [dueno, sobra, t, a] : ajustes) {
        if (lineaTomada[size_t(t)] || accionServida[size_t(a)]) continue;
        if (a == indice) return tareas[size_t(t)].linea;
        lineaTomada[size_t(t)] = true;
        accionServida[size_t(a)] = true;
    }
    return std::nullopt;
}

}  // namespace corro
