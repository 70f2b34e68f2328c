#pragma once

#include "CorroCore/ActaLista.h"

#include <QStringList>

#include <optional>

namespace corro {

// Which task line ("- [ ] " / "- [x] ") of the notes' Markdown is the line of one action. Only
// the lines of the actions section count ("Acciones" or "Actions" as a heading; the whole notes
// when they have no such heading). A line is an action's when it holds the action's text, and,
// where the Markdown shows owners (on the line, or as the label of a group of lines), that
// action's owner; the tightest wording wins, and position decides only among equal lines.
class LineaAccion {
public:
    // The index in `lineas` of the task line of `acciones[indice]`; none when no line is its.
    static std::optional<qsizetype> buscar(const QStringList& lineas, const QList<AccionActa>& acciones,
                                           qsizetype indice);
    // Where the box of a task line starts; none when the line is no task line.
    static std::optional<qsizetype> caja(const QString& linea);
};

}  // namespace corro
