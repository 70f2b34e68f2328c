#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

namespace corro {

// One action item of the notes.
struct AccionActa {
    QString texto;
    // Who is to do it.
    std::optional<QString> responsable;
    bool hecha = false;

    bool operator==(const AccionActa&) const = default;
};

// The finished notes of one meeting, as the server sends them.
struct ActaLista {
    // The meeting's id.
    QUuid id;
    QString titulo;
    QDateTime fecha;
    // One-sentence summary.
    QString resumen;
    QStringList decisiones;
    QList<AccionActa> acciones;
    // Open questions that the user may answer later.
    QStringList preguntas;
    // The whole notes as Markdown.
    QString markdown;

    bool operator==(const ActaLista&) const = default;
};

}  // namespace corro
