#pragma once

#include "Tertulio/actualizador/ClavePublica.h"
#include "Tertulio/actualizador/ElementoActualizacion.h"

#include <QByteArray>
#include <QList>

#include <optional>

namespace tertulio {

// The list of builds the service offers, as one signed document:
// {"items": [{"build", "version", "critical", "url", "length", "sha256", "signature"}, …]}.
class ListaActualizaciones {
public:
    ListaActualizaciones() = delete;

    // Builds compare as dot-separated numbers, missing parts 0: -1, 0 or 1.
    static int compararBuilds(const QString& a, const QString& b);
    // Every entry, each checked against `clave`. Throws ErrorActualizacion listaIlegible for a
    // document or entry that is not well formed, sinFirma when any entry's signature fails: a
    // list someone has tampered with is refused whole.
    static QList<ElementoActualizacion> leer(const QByteArray& json, const ClavePublica& clave);
    // The highest build above `instalada`; none when nothing newer is offered.
    static std::optional<ElementoActualizacion> mejor(const QList<ElementoActualizacion>& lista, const QString& instalada);
};

}  // namespace tertulio
