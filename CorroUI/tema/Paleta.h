#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace corro {

// Every colour and strength that changes with the appearance, resolved for one of the two.
// Views bind to the theme's current palette, so an appearance switch recolours every window
// without rebuilding a view; the always-dark display binds to the dark one whatever the choice.
struct Paleta {
    Q_GADGET
    QML_VALUE_TYPE(paleta)
    Q_PROPERTY(bool oscuro MEMBER oscuro CONSTANT)
    Q_PROPERTY(QColor canvas MEMBER canvas CONSTANT)
    Q_PROPERTY(QColor panelVeil MEMBER panelVeil CONSTANT)
    Q_PROPERTY(QColor text MEMBER text CONSTANT)
    Q_PROPERTY(QColor secondaryText MEMBER secondaryText CONSTANT)
    Q_PROPERTY(QColor glassFill MEMBER glassFill CONSTANT)
    Q_PROPERTY(QColor glassStroke MEMBER glassStroke CONSTANT)
    Q_PROPERTY(QColor fieldStroke MEMBER fieldStroke CONSTANT)
    Q_PROPERTY(QColor hairline MEMBER hairline CONSTANT)
    Q_PROPERTY(QColor accent MEMBER accent CONSTANT)
    Q_PROPERTY(QColor caution MEMBER caution CONSTANT)
    Q_PROPERTY(QColor positive MEMBER positive CONSTANT)
    Q_PROPERTY(QColor danger MEMBER danger CONSTANT)
    Q_PROPERTY(QColor cardFill MEMBER cardFill CONSTANT)
    Q_PROPERTY(QColor groove MEMBER groove CONSTANT)
    Q_PROPERTY(QColor moduleTop MEMBER moduleTop CONSTANT)
    Q_PROPERTY(QColor moduleBottom MEMBER moduleBottom CONSTANT)
    Q_PROPERTY(QColor bevelTop MEMBER bevelTop CONSTANT)
    Q_PROPERTY(QColor bevelBottom MEMBER bevelBottom CONSTANT)
    Q_PROPERTY(QColor capTop MEMBER capTop CONSTANT)
    Q_PROPERTY(QColor capBottom MEMBER capBottom CONSTANT)
    Q_PROPERTY(QColor neonVerde MEMBER neonVerde CONSTANT)
    Q_PROPERTY(QColor neonRojo MEMBER neonRojo CONSTANT)
    Q_PROPERTY(QColor neonAzul MEMBER neonAzul CONSTANT)
    Q_PROPERTY(QColor neonAmarillo MEMBER neonAmarillo CONSTANT)
    Q_PROPERTY(QColor neonHielo MEMBER neonHielo CONSTANT)
    Q_PROPERTY(QColor neonAurora MEMBER neonAurora CONSTANT)
    Q_PROPERTY(QColor neonVioleta MEMBER neonVioleta CONSTANT)
    Q_PROPERTY(double brillo MEMBER brillo CONSTANT)
    Q_PROPERTY(double grooveOpacity MEMBER grooveOpacity CONSTANT)
    Q_PROPERTY(double sombraModuloOpacity MEMBER sombraModuloOpacity CONSTANT)
    Q_PROPERTY(double sombraModuloRadio MEMBER sombraModuloRadio CONSTANT)
    Q_PROPERTY(double sombraModuloY MEMBER sombraModuloY CONSTANT)
    Q_PROPERTY(double seamOpacity MEMBER seamOpacity CONSTANT)

public:
    bool oscuro = false;
    QColor canvas, panelVeil, text, secondaryText, glassFill, glassStroke, fieldStroke, hairline;
    QColor accent, caution, positive, danger, cardFill;
    QColor groove, moduleTop, moduleBottom, bevelTop, bevelBottom, capTop, capBottom;
    QColor neonVerde, neonRojo, neonAzul, neonAmarillo, neonHielo, neonAurora, neonVioleta;
    // How strongly glows draw: full on dark backgrounds, half on light ones.
    double brillo = 0.5;
    // The recessed groove, the raised card's drop shadow and the panel's seams.
    double grooveOpacity = 0.35, sombraModuloOpacity = 0.1, sombraModuloRadio = 8, sombraModuloY = 4;
    double seamOpacity = 0.07;

    static Paleta de(bool oscuro);
    bool operator==(const Paleta&) const = default;
};

// A 0xRRGGBB constant as an opaque sRGB colour, or with the given alpha.
QColor colorDe(quint32 rgb, double alfa = 1.0);

}  // namespace corro
