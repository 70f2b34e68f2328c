#include "CorroUI/panel/VentanaFlotante.h"

#include "CorroUI/panel/AdaptadoresQt.h"
#include "CorroUI/panel/CapaFlotante.h"
#include "CorroUI/panel/EntradaFlotante.h"
#include "CorroUI/tema/FondoVentana.h"
#include "CorroUI/tema/RitmoCuadros.h"
#include "CorroUI/tema/TablaTema.h"
#include "CorroUI/tema/Theme.h"
#include "Plataforma/Escritorio/EstadoVentana.h"
#include "Plataforma/Escritorio/TodosLosEscritorios.h"

#include <QLoggingCategory>
#include <QPainterPath>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

namespace corro {

Q_LOGGING_CATEGORY(lcVentana, "tertulio.ventana")

std::unique_ptr<QQuickWindow> crearVentanaFlotante() {
    auto ventana = std::make_unique<QQuickWindow>();
    ventana->setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    ventana->setTitle(QStringLiteral("Tertulio"));
    new FondoVivo(*ventana, fondoFlotante, formaFlotante);
    new RitmoCuadros(*ventana, QStringLiteral("flotante"));
    new EntradaFlotante(*ventana);
    new CapaFlotante(*ventana);
    ventana->create();
    plataforma::fueraDeLaBarraDeTareas(*ventana);
    plataforma::enTodosLosEscritorios(*ventana);
    return ventana;
}

QColor fondoFlotante(QSize tamano) {
    namespace m = tema::metricas;
    // The orb's light is made to glow on its own night: drawn on the panel's canvas instead, a
    // pale disc would ring it.
    if (tamano.width() <= m::orbWindow && tamano.height() <= m::orbWindow) return QColor(QRgb(tema::hardware::orbNight));
    return Theme::delProceso().paleta().canvas;
}

QRegion formaFlotante(QSize tamano) {
    namespace m = tema::metricas;
    const QRect todo(QPoint(), tamano);
    if (tamano.width() <= m::orbWindow && tamano.height() <= m::orbWindow) return QRegion(todo, QRegion::Ellipse);
    QPainterPath panel;
    panel.addRoundedRect(QRectF(todo).adjusted(m::shadowInset, m::shadowInset, -m::shadowInset, -m::shadowInset),
                         m::panelCorner, m::panelCorner);
    return QRegion(panel.toFillPolygon().toPolygon());
}

bool cargarEn(QQuickWindow& ventana, QQmlEngine& motor, const QUrl& qml, const QVariantMap& propiedades) {
    QQmlComponent componente(&motor, qml);
    if (!componente.isReady()) {
        qCWarning(lcVentana) << "no se pudo cargar" << qml << componente.errorString();
        return false;
    }
    QObject* objeto = componente.createWithInitialProperties(propiedades);
    auto* item = qobject_cast<QQuickItem*>(objeto);
    if (!item) {
        qCWarning(lcVentana) << "no se pudo crear" << qml << componente.errorString();
        delete objeto;
        return false;
    }
    item->setParent(ventana.contentItem());
    item->setParentItem(ventana.contentItem());
    // The view follows the window's content item: it has the window's size, and a hidden window's
    // new size before the display server confirms it (see `VentanaQt::setMarco`).
    QQuickItem* contenido = ventana.contentItem();
    const auto ajustar = [item, contenido] { item->setSize(contenido->size()); };
    QObject::connect(contenido, &QQuickItem::widthChanged, item, ajustar);
    QObject::connect(contenido, &QQuickItem::heightChanged, item, ajustar);
    ajustar();
    return true;
}

VentanaAvisoQt::VentanaAvisoQt(QQmlEngine& motor) : motor_(motor), ventana_(std::make_unique<QQuickWindow>()) {
    ventana_->setFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                       Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput);
    prepararFondo(*ventana_, Theme::delProceso().paleta().canvas);
    new RitmoCuadros(*ventana_, QStringLiteral("aviso"));
}

void VentanaAvisoQt::enlazar(AvisoFlotante& aviso) { aviso_ = &aviso; }

void VentanaAvisoQt::mostrar(const QString&, AvisoFlotante::Tono) {
    // Made on first use: most runs never show a notice, and start-up does not wait for it.
    if (!hecha_ && aviso_) {
        hecha_ = cargarEn(*ventana_, motor_, QUrl(QStringLiteral("qrc:/Tertulio/Interfaz/qml/panel/ContenidoAviso.qml")),
                          {{QStringLiteral("modelo"), QVariant::fromValue(aviso_.data())}});
    }
    // The view already reads the new text: the window takes its size. A shown window reports a
    // new size only once the X server has applied it, so the size asked for is kept here: the
    // notice is centred on it, and moved and resized in one step.
    if (const QList<QQuickItem*> hijos = ventana_->contentItem()->childItems(); !hijos.isEmpty()) {
        QQuickItem* vista = hijos.first();
        tamano_ = {std::ceil(vista->implicitWidth()), std::ceil(vista->implicitHeight())};
        ventana_->resize(int(tamano_.x), int(tamano_.y));
    }
    ventana_->show();
    ventana_->raise();
}

Punto VentanaAvisoQt::tamano() const { return tamano_; }

void VentanaAvisoQt::colocar(Punto origen) { ventana_->setGeometry(abajo({origen.x, origen.y, tamano_.x, tamano_.y})); }

void VentanaAvisoQt::ocultar() { ventana_->hide(); }

}  // namespace corro
