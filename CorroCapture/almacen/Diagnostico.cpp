#include "CorroCapture/almacen/Diagnostico.h"

#include "Plataforma/Carpetas/CarpetasXdg.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringList>

namespace corro {

QString Diagnostico::fichero() { return plataforma::CarpetasXdg::diagnostico(); }

void Diagnostico::apuntar(const QString& texto, const QString& fichero, const QDateTime& ahora) {
    const QString linea = ahora.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss'Z'")) + QLatin1Char(' ') + texto;
    plataforma::CarpetasXdg::crearPrivada(QFileInfo(fichero).absolutePath());

    QString anterior;
    QFile viejo(fichero);
    if (viejo.open(QIODevice::ReadOnly)) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString leido = utf8.decode(viejo.readAll());
        // A file that is not UTF-8 is not ours to keep: it restarts with the new line.
        if (!utf8.hasError()) anterior = std::move(leido);
    }
    QStringList lineas = anterior.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    lineas.append(linea);
    if (lineas.size() > lineasMaximas) lineas.remove(0, lineas.size() - lineasMaximas);

    QSaveFile nuevo(fichero);
    if (!nuevo.open(QIODevice::WriteOnly)) return;
    nuevo.write((lineas.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    nuevo.commit();
}

}  // namespace corro
