#pragma once

#include "CorroCore/ActaLista.h"

#include <QStringList>

#include <optional>

namespace corro {

// Which task line ("- [ ] " / "- [x] ") of the notes' Markdown is the line of one action. Only the
// lines of the actions sections count: those under a heading that names actions among its words
// ("Acciones", "Acciones pendientes", "Action items", ...); the whole notes when no heading does.
// Texts are compared as the reader sees them: without the Markdown marks of emphasis, code or
// links, whatever the capitals, and with accents composed or decomposed alike. A line is an
// action's when it holds the action's text, and, where the Markdown shows owners (on the line, or
// as the label of a group of lines), that action's owner as a whole name ("Ana" is not in
// "mañana"), alone or among others ("Ana y Luis", "Ana, Luis"); the tightest wording wins, and
// position decides only among equal lines. A task's text may go on below its line, wrapped or
// indented under it: those lines are the task's, never the label of the tasks after it, and no
// label reaches past its section.
class LineaAccion {
public:
    // The index in `lineas` of the task line of `acciones[indice]`; none when no line is its.
    static std::optional<qsizetype> buscar(const QStringList& lineas, const QList<AccionActa>& acciones,
                                           qsizetype indice);
    // Where the box of a task line starts; none when the line is no task line.
    static std::optional<qsizetype> caja(const QString& linea);
    // `texto` as the reader sees it, for comparing: Markdown marks out, composed, case folded,
    // white space collapsed.
    static QString comoSeLee(const QString& texto);
};

}  // namespace corro
