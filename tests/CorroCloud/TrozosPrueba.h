#pragma once

#include "CorroCore/Pista.h"
#include "CorroCore/Trozo.h"
#include "Plataforma/Carpetas/CarpetasXdg.h"

#include <QDir>
#include <QFile>
#include <QUuid>

namespace pruebas {

// `tramas` ADTS frames of AAC-LC, 16 kHz mono, each 1024 samples (64 ms) with `relleno` payload
// bytes: what the chunk encoder writes, as far as a reader counting frames can tell.
inline QByteArray adts(int tramas, int relleno = 3) {
    const int largo = 7 + relleno;
    QByteArray trama(largo, '\x55');
    trama[0] = char(0xFF);
    trama[1] = char(0xF1);
    trama[2] = char(0x60);  // AAC-LC, 16 kHz
    trama[3] = char(0x40 | ((largo >> 11) & 0x03));
    trama[4] = char((largo >> 3) & 0xFF);
    trama[5] = char(((largo & 0x07) << 5) | 0x1F);
    trama[6] = char(0xFC);
    return trama.repeated(tramas);
}

inline QString carpetaDeReunion(const QUuid& reunion) {
    return plataforma::CarpetasXdg::trozos() + QLatin1Char('/') + reunion.toString(QUuid::WithoutBraces).toUpper();
}

// Writes a chunk file into the meeting's recording folder of the current (temporary) home and
// returns its record; `datos` defaults to 8 seconds of frames.
inline corro::Trozo escribirTrozo(const QUuid& reunion, corro::Pista pista, qint64 indice,
                                  const QByteArray& datos = adts(125), bool marcaSubido = false) {
    const QString carpeta = carpetaDeReunion(reunion);
    QDir().mkpath(carpeta);
    const QString nombre = QStringLiteral("%1-%2.aac").arg(corro::texto(pista)).arg(indice, 4, 10, QLatin1Char('0'));
    QFile fichero(carpeta + QLatin1Char('/') + nombre);
    if (fichero.open(QIODevice::WriteOnly)) fichero.write(datos);
    fichero.close();
    if (marcaSubido) {
        QFile marca(fichero.fileName() + QStringLiteral(".subido"));
        if (marca.open(QIODevice::WriteOnly)) marca.close();
    }
    return {reunion, pista, indice, QUrl::fromLocalFile(fichero.fileName()), 8.0, false};
}

}  // namespace pruebas
