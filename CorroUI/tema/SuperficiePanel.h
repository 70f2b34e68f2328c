#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace corro {

// One of the three soft light beams near the top of the expanded panel: a capsule of its
// colour fading in and out from top to bottom, rotated about its centre and blurred.
struct HazSuperficie {
    Q_GADGET
    QML_VALUE_TYPE(hazSuperficie)
    Q_PROPERTY(double centroX MEMBER centroX CONSTANT)
    Q_PROPERTY(double centroY MEMBER centroY CONSTANT)
    Q_PROPERTY(double ancho MEMBER ancho CONSTANT)
    Q_PROPERTY(double alto MEMBER alto CONSTANT)
    Q_PROPERTY(double giro MEMBER giro CONSTANT)
    Q_PROPERTY(QColor color MEMBER color CONSTANT)
    Q_PROPERTY(double opacidad MEMBER opacidad CONSTANT)
public:
    double centroX = 0, centroY = 0, ancho = 0, alto = 0, giro = 0;
    QColor color;
    double opacidad = 0;

    static constexpr double desenfoque = 18;
    static HazSuperficie de(int indice, double ancho, double alto, bool oscuro);
    bool operator==(const HazSuperficie&) const = default;
};

// The green glow rising from beyond the panel's bottom edge: an ellipse centred below the
// panel, filled with a radial gradient of three stops, blurred.
struct ResplandorSuperficie {
    Q_GADGET
    QML_VALUE_TYPE(resplandorSuperficie)
    Q_PROPERTY(double centroX MEMBER centroX CONSTANT)
    Q_PROPERTY(double centroY MEMBER centroY CONSTANT)
    Q_PROPERTY(double ancho MEMBER ancho CONSTANT)
    Q_PROPERTY(double alto MEMBER alto CONSTANT)
    Q_PROPERTY(double radioFinal MEMBER radioFinal CONSTANT)
    Q_PROPERTY(QColor centro MEMBER centro CONSTANT)
    Q_PROPERTY(QColor medio MEMBER medio CONSTANT)
    Q_PROPERTY(QColor borde MEMBER borde CONSTANT)
    Q_PROPERTY(double opacidad MEMBER opacidad CONSTANT)
public:
    double centroX = 0, centroY = 0, ancho = 0, alto = 0, radioFinal = 0;
    QColor centro, medio, borde;
    double opacidad = 0;

    static constexpr double desenfoque = 30;
    static ResplandorSuperficie de(double ancho, double alto, bool oscuro);
    bool operator==(const ResplandorSuperficie&) const = default;
};

}  // namespace corro
