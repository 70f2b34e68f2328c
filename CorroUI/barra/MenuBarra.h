#pragma once

#include "CorroCore/Reunion.h"
#include "CorroUI/modelo/AppModel.h"
#include "CorroUI/panel/Geometria.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

namespace corro {

// The tray item's texts and menu as data, and where on screen the item is: pure rules over what
// the item reads of the application model.
namespace barra {

// What the menu offers, in its order.
enum class Accion { ninguna, grabar, terminar, capturar, abrir, abrirActa, ajustes, salir };

struct EntradaMenu {
    enum class Tipo { accion, separador };
    Tipo tipo = Tipo::accion;
    QString titulo;
    bool activa = true;
    Accion accion = Accion::ninguna;
    // Key names as the menu shows them, e.g. "Ctrl+Q".
    QString atajo;
    // For a meeting: its id, its full title and whether it was filed in the knowledge base.
    QUuid reunion;
    QString ayuda;
    bool archivada = false;
    bool operator==(const EntradaMenu&) const = default;
};

// What the menu depends on, read at each opening.
struct EstadoBarra {
    // Since when the recorder records, counting the seconds recorded before a cut; none when
    // it is not recording.
    std::optional<QDateTime> grabandoDesde;
    bool puedeGrabar = false;
    bool parando = false;
    bool puedeCapturarAMano = false;
    QString statusText;
    bool hayReuniones = false;
    QList<Reunion> recientes;
    MapaCerebro cerebro;
    bool configurando = false;
    QDateTime ahora;

    static EstadoBarra de(const AppModel& app, const QDateTime& ahora);
};

// The clock while recording, none otherwise.
std::optional<QString> relojDe(const EstadoBarra& estado);
// "Tertulio", or "Tertulio, grabando <clock>" while recording: the item's tooltip.
QString ayuda(const EstadoBarra& estado);
// The menu, rebuilt at every opening.
QList<EntradaMenu> menu(const EstadoBarra& estado);
// `texto` at most `max` characters: cut at the last blank before the limit, trimmed of
// blanks and punctuation, ended with "…".
QString corto(const QString& texto, int max);

// The rectangle the panel hangs from: the item's own, or, when the pointer is in the top bar of
// another display than the item's, a rectangle of the item's size under the pointer.
Rect ancla(const Rect& icono, Punto raton, const QList<std::pair<Rect, Rect>>& pantallas);
// Hosts that speak StatusNotifierItem never say where the item is: the pointer that just clicked
// it is the best guess. On its display (frame, work area), the band the panels reserve at the top
// or at the bottom under the pointer; without one, the pointer's spot. None off every display.
std::optional<Rect> anclaSinIcono(Punto raton, const QList<std::pair<Rect, Rect>>& pantallas);

}  // namespace barra

}  // namespace corro
