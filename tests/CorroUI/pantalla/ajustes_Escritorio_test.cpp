#include "CorroUI/ajustes/ConectaIAModelo.h"
#include "CorroUI/ajustes/Portapapeles.h"
#include "tests/fixtures/Archivos.h"
#include "tests/fixtures/Esperar.h"
#include "tests/fixtures/HogarTemporal.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>

#include <gtest/gtest.h>

using corro::DondeAbrir;

namespace {

// A code goes to the clipboard with the hint that keeps it out of clipboard managers' history;
// an address does not.
TEST(Portapapeles, UnSecretoLlevaLaMarcaParaLosGestores) {
    for (const bool secreto : {true, false}) {
        SCOPED_TRACE(secreto);
        corro::copiarAlPortapapeles("482913", secreto);
        const QMimeData* datos = QGuiApplication::clipboard()->mimeData();
        ASSERT_TRUE(datos);
        EXPECT_EQ(datos->text(), "482913");
        EXPECT_EQ(datos->data("x-kde-passwordManagerHint"), secreto ? QByteArray("secret") : QByteArray());
    }
}

// Opening an assistant: its desktop entry when one is installed, else its web address.
TEST(AbrirDeVerdad, LaEntradaDeEscritorioOLaDireccion) {
    pruebas::HogarTemporal hogar;
    const QString bin = hogar.ruta() + "/bin";
    for (const char* programa : {"gio", "xdg-open"}) {
        pruebas::escribir(bin + "/" + programa, QByteArray("#!/bin/sh\necho \"$0 $*\" >> \"") +
                                                    (hogar.ruta() + "/abiertos").toUtf8() + "\"\n");
        QFile::setPermissions(bin + "/" + programa, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", (bin + ":").toUtf8() + path);
    qunsetenv("XDG_CURRENT_DESKTOP");
    const auto abiertos = [&] {
        QFile f(hogar.ruta() + "/abiertos");
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed().split('\n') : QStringList();
    };
    const QUrl respaldo("https://ejemplo.test/conectores");

    corro::ConectaIAModelo::abrirDeVerdad({DondeAbrir::Tipo::app, "com.ejemplo.asistente", respaldo});
    EXPECT_TRUE(pruebas::esperarQue([&] { return abiertos().size() == 1 && !abiertos().at(0).isEmpty(); }));
    EXPECT_EQ(abiertos().value(0), bin + "/xdg-open " + respaldo.toString());

    const QString entrada = hogar.datos() + "/applications/com.ejemplo.asistente.desktop";
    pruebas::escribir(entrada, "[Desktop Entry]\nType=Application\nName=Asistente\nExec=asistente\n");
    corro::ConectaIAModelo::abrirDeVerdad({DondeAbrir::Tipo::app, "com.ejemplo.asistente", respaldo});
    EXPECT_TRUE(pruebas::esperarQue([&] { return abiertos().size() == 2; }));
    EXPECT_EQ(abiertos().value(1), bin + "/gio launch " + entrada);
    qputenv("PATH", path);
}

}  // namespace
