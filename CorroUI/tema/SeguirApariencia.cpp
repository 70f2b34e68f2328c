#include "CorroUI/tema/SeguirApariencia.h"

#include "CorroUI/apariencia/ControlApariencia.h"
#include "CorroUI/tema/Theme.h"

#include <QGuiApplication>
#include <QPalette>

namespace corro {

namespace {

QPalette paletaQt(const Paleta& p) {
    QPalette q;
    const QColor base = p.oscuro ? QColor(0x18202A) : QColor(Qt::white);
    q.setColor(QPalette::Window, p.canvas);
    q.setColor(QPalette::WindowText, p.text);
    q.setColor(QPalette::Base, base);
    q.setColor(QPalette::AlternateBase, p.canvas);
    q.setColor(QPalette::Text, p.text);
    q.setColor(QPalette::Button, p.oscuro ? QColor(0x2E3846) : QColor(0xDCDCE0));
    q.setColor(QPalette::ButtonText, p.text);
    q.setColor(QPalette::ToolTipBase, base);
    q.setColor(QPalette::ToolTipText, p.text);
    q.setColor(QPalette::PlaceholderText, p.secondaryText);
    q.setColor(QPalette::Highlight, p.accent);
    q.setColor(QPalette::HighlightedText, p.oscuro ? QColor(0x0B0F14) : QColor(Qt::white));
    q.setColor(QPalette::Link, p.accent);
    q.setColor(QPalette::Disabled, QPalette::WindowText, p.secondaryText);
    q.setColor(QPalette::Disabled, QPalette::Text, p.secondaryText);
    q.setColor(QPalette::Disabled, QPalette::ButtonText, p.secondaryText);
    return q;
}

void aplicar(const ControlApariencia& control, Theme& tema) {
    tema.ponerOscuro(control.oscuro());
    QGuiApplication::setPalette(paletaQt(tema.paleta()));
}

}  // namespace

void seguirApariencia(ControlApariencia& control, Theme& tema) {
    aplicar(control, tema);
    QObject::connect(&control, &ControlApariencia::modoChanged, &tema, [&control, &tema] { aplicar(control, tema); });
}

}  // namespace corro
