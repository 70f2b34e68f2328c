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

// A build of the per-user installation is replaced by the next update: its entry starts whatever
// build `actual` names, and it counts as installed.
TEST(ElementoInicio, LaInstalacionDeUsuarioArrancaLaVersionActual) {
    pruebas::HogarTemporal hogar;
    const QString versiones = hogar.datos() + "/Tertulio/versiones";
    pruebas::escribir(versiones + "/7/bin/tertulio", "#!/bin/sh\n");
    QFile::link("7", versiones + "/actual");
    for (const QString& programa : {versiones + "/7/bin/tertulio", versiones + "/actual/bin/tertulio"}) {
        SCOPED_TRACE(programa.toStdString());
        EXPECT_TRUE(ElementoInicio::instalado(programa, hogar.ruta()));
        EXPECT_EQ(ElementoInicio::programaEstable(programa), versiones + "/actual/bin/tertulio");
    }
    EXPECT_EQ(ElementoInicio::programaEstable("/usr/bin/tertulio"), "/usr/bin/tertulio");
    ASSERT_TRUE(ElementoInicio::registrar(ElementoInicio::programaEstable(versiones + "/7/bin/tertulio")));
    QFile f(ElementoInicio::ruta());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray entrada = f.readAll();
    EXPECT_TRUE(entrada.contains("\nExec=" + ElementoInicio::exec(versiones + "/actual/bin/tertulio").toUtf8() + "\n"));
    // The name the installed icon goes by.
    EXPECT_TRUE(entrada.contains("\nIcon=ai.brumaria.tertulio\n"));
}

// Whether the desktop starts it, read as the desktop-entry format reads the keys.
TEST(ElementoInicio, ApagadoSegunLasClavesDelFormato) {
    pruebas::HogarTemporal hogar;
    const std::pair<const char*, bool> casos[] = {
        {"Hidden=true\n", false},
        {"Hidden = true\n", false},
        {"Hidden=1\n", false},
        {"Hidden=false\n", true},
        {"# Hidden=true\n", true},
        {"Hidden[es]=true\n", true},
        {"X-GNOME-Autostart-enabled=false\n", false},
        {"X-GNOME-Autostart-enabled = false\n", false},
        {"X-GNOME-Autostart-enabled=true\n", true},
        {"[Desktop Action otra]\nHidden=true\n", true},
    };
    for (const auto& [claves, activo] : casos) {
        SCOPED_TRACE(claves);
        pruebas::escribir(ElementoInicio::ruta(), QByteArray("[Desktop Entry]\nType=Application\nExec=tertulio\n") + claves);
        EXPECT_EQ(ElementoInicio::activo(), activo);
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
