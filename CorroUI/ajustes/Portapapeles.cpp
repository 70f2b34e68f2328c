#include "CorroUI/ajustes/Portapapeles.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace corro {

void copiarAlPortapapeles(const QString& texto, bool secreto) {
    auto* datos = new QMimeData;
    datos->setText(texto);
    if (secreto) datos->setData(QStringLiteral("x-kde-passwordManagerHint"), QByteArrayLiteral("secret"));
    QGuiApplication::clipboard()->setMimeData(datos);
}

}  // namespace corro
