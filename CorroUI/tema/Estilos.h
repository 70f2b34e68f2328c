#pragma once

#include "CorroUI/tema/Paleta.h"

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace corro {

// The primary button of a screen, as drawn for one state: green (or red when destructive)
// capsule, or a circle as high as the button.
struct EstiloProminente {
    Q_GADGET
    QML_VALUE_TYPE(estiloProminente)
    Q_PROPERTY(QColor texto MEMBER texto CONSTANT)
    Q_PROPERTY(QColor fondo MEMBER fondo CONSTANT)
    Q_PROPERTY(QColor tinte MEMBER tinte CONSTANT)
    Q_PROPERTY(double alto MEMBER alto CONSTANT)
    Q_PROPERTY(double margen MEMBER margen CONSTANT)
    Q_PROPERTY(double anchoFijo MEMBER anchoFijo CONSTANT)
    Q_PROPERTY(double tamanoLetra MEMBER tamanoLetra CONSTANT)
    Q_PROPERTY(double escala MEMBER escala CONSTANT)
public:
    QColor texto, fondo;
    // The glass over the fill: its tint, transparent when the button is disabled.
    QColor tinte;
    double alto = 28, margen = 12;
    // Zero when the width follows the label.
    double anchoFijo = 0;
    double tamanoLetra = 12;
    double escala = 1;

    // `grande` is the large control size only; any other size draws at the regular metrics.
    static EstiloProminente de(const Paleta& p, bool habilitado, bool destructivo, bool circular, bool grande,
                               bool pulsado);
    bool operator==(const EstiloProminente&) const = default;
};

// A list row that acts as a button: hover and press highlight, the selected row in green.
struct EstiloFila {
    Q_GADGET
    QML_VALUE_TYPE(estiloFila)
    Q_PROPERTY(QColor fondo MEMBER fondo CONSTANT)
    Q_PROPERTY(QColor borde MEMBER borde CONSTANT)
    Q_PROPERTY(double opacidad MEMBER opacidad CONSTANT)
    Q_PROPERTY(double escala MEMBER escala CONSTANT)
public:
    // Transparent when the row draws no background or no border.
    QColor fondo = Qt::transparent, borde = Qt::transparent;
    double opacidad = 1, escala = 1;

    static EstiloFila de(const Paleta& p, bool seleccionado, bool habilitado, bool encima, bool pulsado);
    bool operator==(const EstiloFila&) const = default;
};

// The two shadows of a neon glow: the inner one tight and strong, the outer one wide and soft;
// half as strong on light backgrounds.
struct BrilloNeon {
    Q_GADGET
    QML_VALUE_TYPE(brilloNeon)
    Q_PROPERTY(double radioInterior MEMBER radioInterior CONSTANT)
    Q_PROPERTY(double opacidadInterior MEMBER opacidadInterior CONSTANT)
    Q_PROPERTY(double radioExterior MEMBER radioExterior CONSTANT)
    Q_PROPERTY(double opacidadExterior MEMBER opacidadExterior CONSTANT)
public:
    double radioInterior = 0, opacidadInterior = 0, radioExterior = 0, opacidadExterior = 0;

    static BrilloNeon de(const Paleta& p, double radio, double intensidad);
    bool operator==(const BrilloNeon&) const = default;
};

// Height of one bar of a level wave: proportional to the level, full at 1 and above, never
// lower than a 3-point dot (a level that is not a number is silence).
double altoBarraOnda(double nivel, double alto);

}  // namespace corro
