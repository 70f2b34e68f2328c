#include "CorroCapture/almacen/ContenidoReunion.h"

#include "CorroCapture/almacen/NombreTrozo.h"

#include <QSet>
#include <QUrl>

#include <algorithm>

namespace corro {

bool ContenidoReunion::interrumpida() const { return ficheros.contains(NombreTrozo::marcaGrabando); }
bool ContenidoReunion::cerrada() const { return ficheros.contains(NombreTrozo::marcaCerrada); }
bool ContenidoReunion::lista() const { return ficheros.contains(NombreTrozo::marcaLista); }

std::vector<Trozo> ContenidoReunion::trozos(const QString& carpeta, const Segundos& segundos) const {
    const QSet<QString> nombres(ficheros.begin(), ficheros.end());
    const QString subido = QLatin1Char('.') + NombreTrozo::marcaSubido.toString();
    std::vector<Trozo> resultado;
    for (const QString& nombre : ficheros) {
        const auto leido = NombreTrozo::leer(nombre);
        if (!leido) continue;
        const QString ruta = carpeta + QLatin1Char('/') + nombre;
        const auto duracion = segundos(ruta);
        if (!duracion || !(*duracion > 0)) continue;
        Trozo trozo;
        trozo.reunion = reunion;
        trozo.pista = leido->pista;
        trozo.indice = leido->indice;
        trozo.archivo = QUrl::fromLocalFile(ruta);
        trozo.segundos = *duracion;
        trozo.subido = nombres.contains(nombre + subido);
        resultado.push_back(trozo);
    }
    std::sort(resultado.begin(), resultado.end(), [](const Trozo& a, const Trozo& b) {
        const QString pa = texto(a.pista);
        const QString pb = texto(b.pista);
        return pa != pb ? pa < pb : a.indice < b.indice;
    });
    return resultado;
}

}  // namespace corro
