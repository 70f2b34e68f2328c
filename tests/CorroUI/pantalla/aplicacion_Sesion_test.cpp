// The program under a desktop session of the test's own while it records a meeting: the end of the
// session asks it to save, and the user then cancels the logout, or lets it go through. Read from
// outside: the program's process, and the meeting's files.
#include "CorroCapture/almacen/NombreTrozo.h"
#include "Plataforma/Carpetas/CarpetasXdg.h"
#include "Plataforma/Preferencias/Preferencias.h"
#include "tests/fixtures/Esperar.h"
#include "tests/fixtures/GestorSesion.h"
#include "tests/fixtures/HogarTemporal.h"
#include "tests/fixtures/ProgramaReal.h"
#include "tests/fixtures/SonidoPrueba.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <optional>

namespace {

using corro::NombreTrozo;
using pruebas::ProgramaReal;
using pruebas::VentanaX;
using namespace std::chrono_literals;

using pruebas::kOrbe;
using pruebas::kPanel;
using pruebas::kTitulo;
using pruebas::kZonaNeutra;

// A marker file of the meeting's folder as the disk has it: absent, or its bytes and the time of
// its last change.
struct Marca {
    QString nombre;
    bool existe = false;
    QByteArray contenido;
    QDateTime cambio;
    bool operator==(const Marca&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Marca& m) {
    os << m.nombre.toStdString();
    if (!m.existe) return os << " (no está)";
    return os << " " << m.contenido.size() << " bytes, " << m.cambio.toString(Qt::ISODateWithMs).toStdString();
}

// Whether the meeting is being (or was cut while being) recorded, closed by the server, or has its
// notes: every marker the recorder and its recovery read.
QList<Marca> marcas(const QString& carpeta) {
    QList<Marca> lista;
    for (const QStringView nombre : {NombreTrozo::marcaGrabando, NombreTrozo::marcaCerrada, NombreTrozo::marcaLista}) {
        Marca m;
        m.nombre = nombre.toString();
        QFile f(carpeta + QLatin1Char('/') + m.nombre);
        if (f.open(QIODevice::ReadOnly)) {
            m.existe = true;
            m.contenido = f.readAll();
            m.cambio = QFileInfo(f).lastModified();
        }
        lista.append(m);
    }
    return lista;
}

// The bytes of audio written so far, both tracks.
qint64 bytesDeAudio(const QString& carpeta) {
    qint64 bytes = 0;
    for (const QFileInfo& f : QDir(carpeta).entryInfoList(QDir::Files)) {
        if (NombreTrozo::leer(f.fileName())) bytes += f.size();
    }
    return bytes;
}

// The one meeting folder in the recorder's store; empty while there is none.
QString carpetaDeLaReunion() {
    const QStringList carpetas = QDir(plataforma::CarpetasXdg::trozos()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    return carpetas.size() == 1 ? plataforma::CarpetasXdg::trozos() + QLatin1Char('/') + carpetas.constFirst() : QString();
}

class SesionDeEscritorio : public ::testing::Test {
protected:
    void SetUp() override {
        plataforma::Preferencias p(plataforma::CarpetasXdg::preferencias());
        p.poner(QStringLiteral("corro.arranque.terminado"), true);
        ASSERT_TRUE(p.sincronizar());
        ASSERT_FALSE(gestor.direccion().isEmpty()) << gestor.errores().join(u'\n').toStdString();
    }

    // Started inside the session, the panel opened from the orb and a meeting recorded from its
    // keyboard shortcut until audio reaches the disk; answers the meeting's folder.
    QString grabarEnLaSesion(ProgramaReal& p) {
        p.ponerVariable(QStringLiteral("SESSION_MANAGER"), gestor.direccion());
        if (!p.arrancar()) return {};
        const std::optional<VentanaX> orbe = p.esperarVentana(kTitulo, kOrbe, 60s);
        EXPECT_TRUE(orbe);
        EXPECT_TRUE(pruebas::esperarQue([&] { return gestor.conectado(); }, 60s)) << gestor.errores().join(u'\n').toStdString();
        if (!orbe || !gestor.conectado()) return {};
        ProgramaReal::clic(*orbe, QPoint(orbe->geometria.width() / 2, orbe->geometria.height() / 2));
        const std::optional<VentanaX> panel = p.esperarVentana(kTitulo, kPanel, 60s);
        EXPECT_TRUE(panel);
        if (!panel) return {};
        ProgramaReal::clic(*panel, kZonaNeutra);
        ProgramaReal::teclas(QStringLiteral("ctrl+r"));
        QString carpeta;
        EXPECT_TRUE(pruebas::esperarQue(
            [&] {
                carpeta = carpetaDeLaReunion();
                return !carpeta.isEmpty() && bytesDeAudio(carpeta) > 0;
            },
            60s));
        return carpeta;
    }

    // The request to save that begins the logout, and the program's answer.
    void pedirGuardar() {
        ASSERT_TRUE(gestor.pedirGuardarParaSalir());
        ASSERT_TRUE(pruebas::esperarQue([&] { return gestor.guardado().has_value(); }, 60s))
            << gestor.errores().join(u'\n').toStdString();
        EXPECT_TRUE(*gestor.guardado());
    }

    pruebas::HogarTemporal hogar;
    pruebas::Tono altavoz{QStringLiteral("altavoz"), 440, 0.5};
    pruebas::Tono micro{QStringLiteral("microfuente"), 1000, 0.3};
    pruebas::GestorSesion gestor;
};

// The session asks to save, then the user cancels the logout: the program goes on recording, the
// meeting's markers exactly as they were. A quit afterwards still ends the recording cleanly.
TEST_F(SesionDeEscritorio, UnaSalidaCanceladaSigueGrabandoConLasMarcasComoEstaban) {
    ProgramaReal p(QStringLiteral(TERTULIO_PROGRAMA));
    const QString carpeta = grabarEnLaSesion(p);
    ASSERT_FALSE(carpeta.isEmpty());
    const QList<Marca> antes = marcas(carpeta);
    ASSERT_TRUE(antes.constFirst().existe) << antes.constFirst();

    pedirGuardar();
    EXPECT_EQ(marcas(carpeta), antes);

    const qint64 alCancelar = bytesDeAudio(carpeta);
    ASSERT_TRUE(gestor.cancelarSalida());
    EXPECT_TRUE(pruebas::esperarQue([&] { return bytesDeAudio(carpeta) > alCancelar; }, 60s))
        << "no more audio after " << alCancelar << " bytes";
    EXPECT_EQ(p.proceso().state(), QProcess::Running);
    EXPECT_EQ(marcas(carpeta), antes);
    EXPECT_TRUE(gestor.errores().isEmpty()) << gestor.errores().join(u'\n').toStdString();

    ASSERT_TRUE(p.terminar(60s));
    EXPECT_EQ(p.proceso().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.proceso().exitCode(), 0);
    EXPECT_FALSE(marcas(carpeta).constFirst().existe) << "the quit was taken for a cut";
}

// The session asks to save, then ends: the program quits by its own path and the recording is kept
// as a finished one, its audio on disk and no mark of a cut.
TEST_F(SesionDeEscritorio, UnaSalidaQueSigueTerminaYGuardaLaGrabacion) {
    ProgramaReal p(QStringLiteral(TERTULIO_PROGRAMA));
    const QString carpeta = grabarEnLaSesion(p);
    ASSERT_FALSE(carpeta.isEmpty());

    pedirGuardar();
    ASSERT_TRUE(gestor.terminarSesion());
    ASSERT_TRUE(pruebas::esperarQue([&] { return p.proceso().state() == QProcess::NotRunning; }, 60s));
    EXPECT_EQ(p.proceso().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.proceso().exitCode(), 0);
    const QList<Marca> despues = marcas(carpeta);
    for (const Marca& m : despues) EXPECT_FALSE(m.existe) << m;
    EXPECT_GT(bytesDeAudio(carpeta), 0);
    EXPECT_TRUE(gestor.errores().isEmpty()) << gestor.errores().join(u'\n').toStdString();
}

}  // namespace
