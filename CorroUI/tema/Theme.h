#pragma once

#include "CorroUI/tema/Estilos.h"
#include "CorroUI/tema/Paleta.h"
#include "CorroUI/tema/SuperficiePanel.h"

#include <QColor>
#include <QEasingCurve>
#include <QObject>
#include <QSizeF>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace corro {

// How the interface animates a change: the shared spring, or a short plain curve when the user
// asks for less motion. QML hands these to its animations as a whole curve (`easing`), type and
// points together: a Bezier type without its points would move linearly.
struct AnimacionCorro {
    Q_GADGET
    QML_VALUE_TYPE(animacionCorro)
    Q_PROPERTY(int duracion MEMBER duracion CONSTANT)
    Q_PROPERTY(QEasingCurve easing MEMBER easing CONSTANT)
public:
    int duracion = 0;  // milliseconds
    QEasingCurve easing;

    static AnimacionCorro resorte();
    static AnimacionCorro de(bool reducirMovimiento);
    bool operator==(const AnimacionCorro&) const = default;
};

// The look of every window: the current palette (it follows the application's appearance),
// the always-dark palette of the hardware display, the fixed colours, the measures and the
// drawing rules of the shared styles. One per process, as the appearance is.
class Theme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool oscuro READ oscuro NOTIFY paletaChanged)
    Q_PROPERTY(corro::Paleta paleta READ paleta NOTIFY paletaChanged)
    Q_PROPERTY(corro::Paleta paletaOscura READ paletaOscura CONSTANT)
    Q_PROPERTY(bool reducirMovimiento READ reducirMovimiento NOTIFY reducirMovimientoChanged)
    Q_PROPERTY(corro::AnimacionCorro animacion READ animacion NOTIFY reducirMovimientoChanged)
    Q_PROPERTY(corro::AnimacionCorro resorte READ resorte CONSTANT)
    // Whether the shader effects draw. A software renderer takes most of a second to compile the
    // orb's shaders, so the program's first frame goes out without them and they follow.
    Q_PROPERTY(bool efectos READ efectos NOTIFY efectosChanged)
    // Whether the panel's shadows, glows and blurs draw and the panel grows into place. A panel
    // open from the start (a first launch on its onboarding, a recording resumed) shows its content
    // at once, and these follow once it is on the screen: a software renderer compiles their
    // shaders for seconds, and the window would stay blank meanwhile.
    Q_PROPERTY(bool efectosPanel READ efectosPanel NOTIFY efectosPanelChanged)

    Q_PROPERTY(QColor verde MEMBER verde_ CONSTANT)
    Q_PROPERTY(QColor verdeClaro MEMBER verdeClaro_ CONSTANT)
    Q_PROPERTY(QColor verdeHondo MEMBER verdeHondo_ CONSTANT)
    Q_PROPERTY(QColor rojo MEMBER rojo_ CONSTANT)
    Q_PROPERTY(QColor dangerFill MEMBER dangerFill_ CONSTANT)
    Q_PROPERTY(QColor onAccent MEMBER onAccent_ CONSTANT)
    Q_PROPERTY(QColor screen MEMBER screen_ CONSTANT)
    Q_PROPERTY(QColor screenText MEMBER screenText_ CONSTANT)
    Q_PROPERTY(QColor screenSecondary MEMBER screenSecondary_ CONSTANT)
    Q_PROPERTY(QColor screenCaution MEMBER screenCaution_ CONSTANT)
    Q_PROPERTY(QColor screenDanger MEMBER screenDanger_ CONSTANT)
    Q_PROPERTY(QColor screenGlare MEMBER screenGlare_ CONSTANT)
    Q_PROPERTY(QColor screenWellShadow MEMBER screenWellShadow_ CONSTANT)
    Q_PROPERTY(QColor screenWellLight MEMBER screenWellLight_ CONSTANT)
    Q_PROPERTY(QColor screenLEDOff MEMBER screenLEDOff_ CONSTANT)
    Q_PROPERTY(QColor symbolDisc MEMBER symbolDisc_ CONSTANT)
    Q_PROPERTY(QColor symbolDiscRim MEMBER symbolDiscRim_ CONSTANT)
    Q_PROPERTY(QColor orbNight MEMBER orbNight_ CONSTANT)

    Q_PROPERTY(double minimumTarget MEMBER minimumTarget_ CONSTANT)
    Q_PROPERTY(double cardCorner MEMBER cardCorner_ CONSTANT)
    Q_PROPERTY(double orbWindow MEMBER orbWindow_ CONSTANT)
    Q_PROPERTY(double orbSymbolDisc MEMBER orbSymbolDisc_ CONSTANT)
    Q_PROPERTY(double shadowInset MEMBER shadowInset_ CONSTANT)
    Q_PROPERTY(double edgeMargin MEMBER edgeMargin_ CONSTANT)
    Q_PROPERTY(double panelCorner MEMBER panelCorner_ CONSTANT)
    Q_PROPERTY(double panelShadowRadius MEMBER panelShadowRadius_ CONSTANT)
    Q_PROPERTY(double panelShadowY MEMBER panelShadowY_ CONSTANT)
    Q_PROPERTY(double headerSeam MEMBER headerSeam_ CONSTANT)
    Q_PROPERTY(double footerSeam MEMBER footerSeam_ CONSTANT)
    Q_PROPERTY(QSizeF expandedSize MEMBER expandedSize_ CONSTANT)
    Q_PROPERTY(QSizeF expandedWindow MEMBER expandedWindow_ CONSTANT)

    // Text sizes in pixels, after the platform's text styles.
    Q_PROPERTY(double letraTitulo MEMBER letraTitulo_ CONSTANT)
    Q_PROPERTY(double letraTitulo2 MEMBER letraTitulo2_ CONSTANT)
    Q_PROPERTY(double letraHeadline MEMBER letraHeadline_ CONSTANT)
    Q_PROPERTY(double letraBody MEMBER letraBody_ CONSTANT)
    Q_PROPERTY(double letraCallout MEMBER letraCallout_ CONSTANT)
    Q_PROPERTY(double letraSubheadline MEMBER letraSubheadline_ CONSTANT)
    Q_PROPERTY(double letraCaption MEMBER letraCaption_ CONSTANT)
    // A family whose digits all have one width, for clocks and counters.
    Q_PROPERTY(QString familiaCifras MEMBER familiaCifras_ CONSTANT)

public:
    static Theme& delProceso();
    // QML gets the process's theme and never owns it.
    static Theme* create(QQmlEngine*, QJSEngine*);

    bool oscuro() const { return oscuro_; }
    const Paleta& paleta() const { return oscuro_ ? oscura_ : clara_; }
    const Paleta& paletaOscura() const { return oscura_; }
    void ponerOscuro(bool oscuro);
    bool reducirMovimiento() const { return reducirMovimiento_; }
    void ponerReducirMovimiento(bool reducir);
    AnimacionCorro animacion() const { return AnimacionCorro::de(reducirMovimiento_); }
    AnimacionCorro resorte() const { return AnimacionCorro::resorte(); }
    bool efectos() const { return efectos_; }
    void ponerEfectos(bool efectos);
    bool efectosPanel() const { return efectosPanel_; }
    void ponerEfectosPanel(bool efectos);

    Q_INVOKABLE corro::EstiloProminente prominente(bool habilitado, bool destructivo, bool circular, bool grande,
                                                   bool pulsado) const;
    Q_INVOKABLE corro::EstiloFila fila(bool seleccionado, bool habilitado, bool encima, bool pulsado) const;
    Q_INVOKABLE corro::BrilloNeon brillo(double radio, double intensidad) const;
    Q_INVOKABLE corro::BrilloNeon brilloEn(bool oscuro, double radio, double intensidad) const;
    Q_INVOKABLE corro::HazSuperficie haz(int indice, double ancho, double alto) const;
    Q_INVOKABLE corro::ResplandorSuperficie resplandor(double ancho, double alto) const;
    Q_INVOKABLE double altoBarra(double nivel, double alto) const { return altoBarraOnda(nivel, alto); }
    // The hue of a neon tint on the always-dark display (0 verde … 6 violeta).
    Q_INVOKABLE QColor neonPantalla(int tinte) const;

Q_SIGNALS:
    void paletaChanged();
    void reducirMovimientoChanged();
    void efectosChanged();
    void efectosPanelChanged();

private:
    Theme();

    bool oscuro_ = false;
    bool reducirMovimiento_ = false;
    bool efectos_ = true;
    bool efectosPanel_ = true;
    Paleta clara_, oscura_;
    QColor verde_, verdeClaro_, verdeHondo_, rojo_, dangerFill_, onAccent_;
    QColor screen_, screenText_, screenSecondary_, screenCaution_, screenDanger_;
    QColor screenGlare_, screenWellShadow_, screenWellLight_, screenLEDOff_;
    QColor symbolDisc_, symbolDiscRim_, orbNight_;
    double minimumTarget_, cardCorner_, orbWindow_, orbSymbolDisc_, shadowInset_, edgeMargin_;
    double panelCorner_, panelShadowRadius_, panelShadowY_, headerSeam_, footerSeam_;
    QSizeF expandedSize_, expandedWindow_;
    double letraTitulo_ = 20, letraTitulo2_ = 17, letraHeadline_ = 13, letraBody_ = 13, letraCallout_ = 12;
    double letraSubheadline_ = 11, letraCaption_ = 10;
    QString familiaCifras_;
};

}  // namespace corro
