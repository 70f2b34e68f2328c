// The road of a meeting against the real server parts: the stand-in server over loopback, and
// the offline substitutes; the recorder is the test's, writing real chunk files.
#include "tests/fixtures/LicenciaEnMemoria.h"
#include "CorroCloud/PiezasNube.h"
#include "CorroUI/notas/CarpetaMarkdown.h"
#include "CorroUI/notas/DestinoMarkdown.h"
#include "tests/CorroUI/ModeloDePrueba.h"
#include "tests/fixtures/Esperar.h"
#include "tests/fixtures/ImprimirQt.h"
#include "tests/fixtures/ServidorPrueba.h"

#include <QNetworkAccessManager>

#include <gmock/gmock.h>

using namespace corro;
using ::testing::Contains;

namespace {

const IdentidadApp kIdentidad{"web", "1.0", "7", "pc"};

class ConServidor : public pruebas::ConModelo {
protected:
    QNetworkAccessManager red;
    QString carpetaActas = hogar.ruta() + QStringLiteral("/Actas");

    Dependencias conPiezas(const PiezasNube& piezas) {
        Dependencias d = dependencias();
        d.nube = piezas.nube;
        d.cuenta = piezas.cuenta;
        d.conexiones = piezas.conexiones;
        d.extras = ExtrasNube::de(piezas);
        QDir().mkpath(carpetaActas);
        CarpetaMarkdown(preferencias).guardar(carpetaActas);
        d.destinos = {std::make_shared<DestinoMarkdown>(preferencias)};
        AudioGuardado audio;
        audio.marcarCerrada = [](QUuid) {};
        audio.marcarLista = [](QUuid) {};
        audio.borrar = [this](QList<Trozo> trozos) {
            for (const Trozo& t : trozos) QFile::remove(t.archivo.toLocalFile());
            borrados += trozos.size();
        };
        audio.capturas = [](QUuid) { return QList<CapturaGuardada>{}; };
        audio.sinCerrar = [] { return AudioGuardado::PorReunion{}; };
        audio.cerradasSinActa = [] { return AudioGuardado::PorReunion{}; };
        d.audio = audio;
        return d;
    }

    // grabar → two chunks uploaded while recording → terminar → the notes in the folder.
    void caminoEntero(AppModel& m) {
        pruebas::esperar(m.grabar());
        ASSERT_TRUE(m.enCurso());
        id = m.enCurso()->id();
        grabadora->cerrarTrozo(Pista::mic, 60);
        grabadora->cerrarTrozo(Pista::sistema, 60);
        ASSERT_TRUE(pruebas::esperarQue([&] { return m.subida() == Subida{2, 2}; }));
        pruebas::esperar(m.terminar());
        ASSERT_TRUE(pruebas::esperarQue([&] { return !m.enCurso(); }, std::chrono::seconds(30)));
        ASSERT_EQ(m.reuniones().size(), 1);
        EXPECT_EQ(m.reuniones()[0].fase(), FaseReunion(FaseReunion::Lista{}));
        ASSERT_TRUE(pruebas::esperarQue([&] { return !QDir(carpetaActas).entryList(QDir::Files).isEmpty(); }));
        QFile f(carpetaActas + u'/' + QDir(carpetaActas).entryList(QDir::Files).first());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        markdown = QString::fromUtf8(f.readAll());
        EXPECT_EQ(markdown.trimmed(), m.actas().at(id).markdown.trimmed());
        EXPECT_EQ(notificador->enviados.last().id, QStringLiteral("acta-") + textoId(id));
        // The uploaded audio went once the notes were in.
        EXPECT_EQ(borrados, 4);
        EXPECT_TRUE(QDir(grabadora->carpetaReunion()).entryList({QStringLiteral("*.aac")}, QDir::Files).isEmpty());
    }

    QUuid id;
    QString markdown;
    int borrados = 0;
};

TEST_F(ConServidor, CaminoEnteroContraElServidor) {
    pruebas::ServidorPrueba servidor;
    const PiezasNube piezas = PiezasNube::montar(kIdentidad, servidor.api(), *preferencias, &red, {},
                                                 std::make_shared<pruebas::LicenciaEnMemoria>(QStringLiteral("licencia-de-prueba")));
    auto m = crear(conPiezas(piezas));
    caminoEntero(*m);
    EXPECT_THAT(servidor.acciones(), Contains(QStringLiteral("reunion_estado"))) << servidor.acciones().join(u' ').toStdString();
    EXPECT_EQ(servidor.ficherosRecibidos(), 4);
    EXPECT_FALSE(markdown.isEmpty());
}

TEST_F(ConServidor, CaminoEnteroSinServidor) {
    const PiezasNube piezas = PiezasNube::montar(kIdentidad, std::nullopt, *preferencias, &red);
    auto m = crear(conPiezas(piezas));
    caminoEntero(*m);
    EXPECT_FALSE(markdown.isEmpty());
}

TEST_F(ConServidor, ElServidorRechazaLaReunion) {
    pruebas::ServidorPrueba servidor;
    servidor.encolar(QStringLiteral("reunion_crear"), 100, pruebas::RespuestaGuion::error(409, QStringLiteral("estado")));
    const PiezasNube piezas = PiezasNube::montar(kIdentidad, servidor.api(), *preferencias, &red, {},
                                                 std::make_shared<pruebas::LicenciaEnMemoria>(QStringLiteral("licencia-de-prueba")));
    auto m = crear(conPiezas(piezas));
    pruebas::esperar(m->grabar());
    grabadora->cerrarTrozo(Pista::mic, 60);
    pruebas::esperar(m->terminar());
    ASSERT_TRUE(m->enCurso());
    ASSERT_EQ(m->enCurso()->fase().tipo(), FaseReunion::Tipo::fallida);
    // The server's own text, as the server parts classify their errors.
    EXPECT_TRUE(m->enCurso()->fase().como<FaseReunion::Fallida>()->motivo.es<MotivoFallo::Servidor>());
    // The recording stays on this computer for a retry.
    EXPECT_TRUE(QFileInfo::exists(grabadora->carpetaReunion()));
    EXPECT_EQ(servidor.ficherosRecibidos(), 0);
}

}  // namespace
