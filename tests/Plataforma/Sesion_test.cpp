#include "Plataforma/Sesion/ElementoInicio.h"
#include "tests/fixtures/Archivos.h"
#include "tests/fixtures/Esperar.h"
#include "tests/fixtures/HogarTemporal.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

using plataforma::ElementoInicio;

namespace {

TEST(ElementoInicio, EstaEnElAutostartDeLaConfiguracion) {
    pruebas::HogarTemporal hogar;
    EXPECT_EQ(ElementoInicio::ruta(), hogar.configuracion() + "/autostart/tertulio.desktop");
}

TEST(ElementoInicio, CopiaInstaladaSoloBajoUsrOptOLocal) {
    const std::pair<const char*, bool> casos[] = {
        {"/usr/bin/tertulio", true},
        {"/usr/local/bin/tertulio", true},
        {"/opt/tertulio/bin/tertulio", true},
        {"/home/ana/.local/bin/tertulio", true},
        {"/home/ana/.local/share/tertulio/versions/212/tertulio", true},
        {"/home/ana/Descargas/tertulio", false},
        {"/home/ana/src/tertulio/build/dev/Tertulio/tertulio", false},
        {"/home/ana/.localidad/tertulio", false},
        {"/usrx/bin/tertulio", false},
        {"/optar/tertulio", false},
        {"/usr/../home/ana/tertulio", false},
    };
    for (const auto& [programa, instalado] : casos) {
        SCOPED_TRACE(programa);
        EXPECT_EQ(ElementoInicio::instalado(programa, "/home/ana"), instalado);
    }
}

TEST(ElementoInicio, ExecEntrecomilladoComoPideElFormato) {
    const std::pair<const char*, const char*> casos[] = {
        {"/usr/bin/tertulio", R"("/usr/bin/tertulio")"},
        {"/opt/Mi Tertulio/tertulio", R"("/opt/Mi Tertulio/tertulio")"},
        {"/opt/a\"b/$x`y`/t", R"("/opt/a\\"b/\\$x\\`y\\`/t")"},
        {"/opt/a\\b/t", R"("/opt/a\\\\b/t")"},
        {"/opt/100%/t", R"("/opt/100%%/t")"},
        {"/opt/a\nb/t", ""},
    };
    for (const auto& [programa, exec] : casos) {
        SCOPED_TRACE(programa);
        EXPECT_EQ(ElementoInicio::exec(programa), exec);
    }
}

// The desktop's own launcher reads the entry and starts exactly that program, whatever its
// path holds.
TEST(ElementoInicio, ElEscritorioArrancaElProgramaApuntado) {
    const QString gio = QStandardPaths::findExecutable("gio");
    if (gio.isEmpty()) GTEST_SKIP() << "gio is not installed";
    pruebas::HogarTemporal hogar;
    const QString programa = hogar.ruta() + "/Mis \"cosas\" $HOME `x` \\ya/tertulio";
    pruebas::escribir(programa, "#!/bin/sh\necho \"$0\" > \"" + (hogar.ruta() + "/arrancado").toUtf8() + "\"\n");
    QFile::setPermissions(programa, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    ASSERT_TRUE(ElementoInicio::registrar(programa));
    EXPECT_TRUE(ElementoInicio::activo());
    QProcess::execute(gio, {"launch", ElementoInicio::ruta()});
    ASSERT_TRUE(pruebas::esperarQue([&] { return QFileInfo(hogar.ruta() + "/arrancado").size() > 0; }));
    QFile f(hogar.ruta() + "/arrancado");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()).trimmed(), programa);
}

TEST(ElementoInicio, RegistrarQuitarYLoQueDiceElEscritorio) {
    pruebas::HogarTemporal hogar;
    EXPECT_FALSE(ElementoInicio::activo());
    EXPECT_TRUE(ElementoInicio::quitar());
    ASSERT_TRUE(ElementoInicio::registrar("/usr/bin/tertulio"));
    EXPECT_TRUE(ElementoInicio::activo());
    EXPECT_EQ(pruebas::nombresEn(hogar.configuracion() + "/autostart"), QStringList{"tertulio.desktop"});
    ASSERT_TRUE(ElementoInicio::quitar());
    EXPECT_FALSE(ElementoInicio::activo());

    // Turned off in the desktop's own settings.
    pruebas::escribir(ElementoInicio::ruta(), "[Desktop Entry]\nExec=tertulio\nHidden=true\n");
    EXPECT_FALSE(ElementoInicio::activo());
    QFile::remove(ElementoInicio::ruta());

    // A file where the autostart folder should be.
    QDir(hogar.configuracion() + "/autostart").removeRecursively();
    pruebas::escribir(hogar.configuracion() + "/autostart", "no soy una carpeta");
    EXPECT_FALSE(ElementoInicio::registrar("/usr/bin/tertulio"));
    EXPECT_FALSE(ElementoInicio::activo());
}

}  // namespace
