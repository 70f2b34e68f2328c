#include "CorroUI/notas/Portapapeles.h"

#include <QClipboard>
#include <QGuiApplication>

namespace corro {

bool ponerEnPortapapeles(const QString& texto) {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
    QClipboard* portapapeles = QGuiApplication::clipboard();
    portapapeles->clear();
    portapapeles->setText(texto);
    return true;
}

}  // namespace corro
