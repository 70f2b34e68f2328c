#pragma once

#include <QHash>
#include <QString>

namespace corro {

// One language's translation table: Spanish literal -> text. A missing key answers the literal.
class TablaTextos {
public:
    TablaTextos() = default;
    // The table of `codigo` among the interface's resources; empty for Spanish and for a
    // language without a table.
    static TablaTextos deIdioma(const QString& codigo);
    // Reads a JSON object of texts; an unreadable file gives an empty table.
    static TablaTextos desdeArchivo(const QString& ruta);

    QString buscar(const QString& literal) const { return textos_.value(literal, literal); }
    bool contiene(const QString& literal) const { return textos_.contains(literal); }
    QList<QString> claves() const { return textos_.keys(); }

private:
    QHash<QString, QString> textos_;
};

}  // namespace corro
