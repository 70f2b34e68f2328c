#pragma once

#include "Tertulio/actualizador/ElementoActualizacion.h"

#include <QByteArray>
#include <QJsonArray>
#include <QList>
#include <QString>

namespace pruebas {

// A signing key made for one test, standing in for the service's.
class FirmaPrueba {
public:
    FirmaPrueba();
    QString publicaBase64() const { return publica_.toBase64(); }
    QByteArray firmar(const QByteArray& mensaje) const;

private:
    QByteArray publica_;
    QByteArray secreta_;
};

// One entry of an update archive: a file with its content and mode, a folder, a symbolic link
// (content is its target) or a hard link (content is the path it repeats).
struct EntradaPaquete {
    enum class Tipo { fichero, carpeta, enlace, enlaceDuro };
    QString ruta;
    QByteArray contenido;
    Tipo tipo = Tipo::fichero;
    int modo = 0644;
};

enum class Compresion { gzip, ninguna };

// A tar of `entradas`, gzip-compressed unless asked, written exactly as given (hostile paths
// included).
QByteArray paquete(const QList<EntradaPaquete>& entradas, Compresion compresion = Compresion::gzip);

// A version folder with its launcher: bin/tertulio, a shell script that writes its arguments
// into the file named by TERTULIO_PRUEBA_MARCA, so the test sees the new copy start.
QList<EntradaPaquete> versionQueArranca(const QString& etiqueta);

// An entry of the list, signed with `firma` over its own fields.
QJsonObject entradaFirmada(const tertulio::ElementoActualizacion& e, const FirmaPrueba& firma);
QJsonObject aJson(const tertulio::ElementoActualizacion& e);

}  // namespace pruebas
