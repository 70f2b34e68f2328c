// The whole road with the real recorder on the test sound server, short chunks, the offline
// server parts and the Markdown folder.
#include "tests/fixtures/LicenciaEnMemoria.h"
#include "CorroCloud/PiezasNube.h"
#include "CorroUI/modelo/AppModel.h"
#include "CorroUI/notas/CarpetaMarkdown.h"
#include "CorroUI/notas/DestinoMarkdown.h"
#include "Plataforma/Carpetas/CarpetasXdg.h"
#include "Plataforma/Preferencias/Preferencias.h"
#include "tests/CorroCapture/pulso/GrabadoraDePrueba.h"
#include "tests/CorroUI/DoblesModelo.h"
#include "tests/fixtures/Esperar.h"
#include "tests/fixtures/ImprimirQt.h"
#include "tests/fixtures/ServidorPrueba.h"
#include "tests/fixtures/SonidoPrueba.h"

#include <QDir>
#include <QNetworkAccessManager>

#include <gtest/gtest.h>

using namespace corro;
using namespace std::chrono_literals;

namespace {

// With `api` the server parts talk to it; without, they are the offline substitutes.
void caminoConGrabadoraReal(std::optional<QUrl> api) {
    pruebas::Tono altavoz(QStringLiteral("altavoz"), 440, 0.5);
    pruebas::Tono micro(QStringLiteral("microfuente"), 1000, 0.3);
    pruebas::HogarTemporal hogar;
    pruebas::SinPantalla pantalla;
    DormidorReal dormidor;
    RelojSistema reloj;
    auto grabadora = std::make_shared<GrabadoraNativa>(plataforma::CarpetasXdg::trozos(), 1.0, pantalla, dormidor, reloj);
    auto preferencias = std::make_shared<plataforma::Preferencias>(plataforma::CarpetasXdg::preferencias());
    QNetworkAccessManager red;
    const PiezasNube piezas = PiezasNube::montar({"web", "1.0", "7", "pc"}, api, *preferencias, &red, {},
                                                 std::make_shared<pruebas::LicenciaEnMemoria>(QStringLiteral("licencia-de-prueba")));
    const QString carpetaActas = hogar.ruta() + QStringLiteral("/Actas");
    QDir().mkpath(carpetaActas);
    CarpetaMarkdown(preferencias).guardar(carpetaActas);

    Dependencias d;
    d.grabadora = grabadora;
    d.nube = piezas.nube;
    d.cuenta = piezas.cuenta;
    d.conexiones = piezas.conexiones;
    d.extras = ExtrasNube::de(piezas);
    d.destinos = {std::make_shared<DestinoMarkdown>(preferencias)};
    AudioGuardado audio;
    audio.marcarCerrada = [grabadora](QUuid id) { grabadora->marcarCerrada(id); };
    audio.marcarLista = [grabadora](QUuid id) { grabadora->marcarLista(id); };
    audio.borrar = [grabadora](QList<Trozo> t) { grabadora->borrar({t.begin(), t.end()}); };
    audio.capturas = [grabadora](QUuid id) { return grabadora->capturasGuardadas(id); };
    audio.sinCerrar = [] { return AudioGuardado::PorReunion{}; };
    audio.cerradasSinActa = [] { return AudioGuardado::PorReunion{}; };
    d.audio = audio;
    auto notificador = std::make_shared<pruebas::NotificadorPrueba>();
    AppModel modelo(d, preferencias);
    modelo.setNotificador(notificador);
    // The offline server moves one step per poll; no reason to wait between polls here.
    modelo.intervaloProcesado = 10ms;

    pruebas::esperar(modelo.grabar());
    ASSERT_TRUE(modelo.enCurso());
    ASSERT_TRUE(modelo.grabando());
    const QUuid id = modelo.enCurso()->id();
    // Chunks of both tracks go up as they close, during the recording.
    ASSERT_TRUE(pruebas::esperarQue([&] { return modelo.subida() && modelo.subida()->hechos >= 4; }, 20s));
    EXPECT_EQ(modelo.enCurso()->fase(), FaseReunion(FaseReunion::Grabando{}));
    EXPECT_EQ(modelo.pistaMuda(), std::nullopt);

    pruebas::esperar(modelo.terminar());
    ASSERT_TRUE(pruebas::esperarQue([&] { return !modelo.enCurso(); }, 20s));
    ASSERT_EQ(modelo.reuniones().size(), 1);
    EXPECT_EQ(modelo.reuniones()[0].fase(), FaseReunion(FaseReunion::Lista{}));
    EXPECT_GE(modelo.reuniones()[0].duracion, 2.0);
    ASSERT_TRUE(pruebas::esperarQue([&] { return !QDir(carpetaActas).entryList(QDir::Files).isEmpty(); }));
    EXPECT_EQ(notificador->enviados.last().id, QStringLiteral("acta-") + textoId(id));
    // Deleting the audio was asked for (the default): the uploaded chunks are gone.
    const QString carpetaReunion = plataforma::CarpetasXdg::trozos() + u'/' + textoId(id);
    EXPECT_TRUE(QDir(carpetaReunion).entryList({QStringLiteral("*.aac")}, QDir::Files).isEmpty());
}

TEST(ModeloGrabadoraReal, ContraElServidorDePrueba) {
    pruebas::ServidorPrueba servidor;
    caminoConGrabadoraReal(servidor.api());
    EXPECT_GE(servidor.ficherosRecibidos(), 4);
    EXPECT_FALSE(servidor.peticionesDe(QStringLiteral("reunion_cerrar")).isEmpty());
}

TEST(ModeloGrabadoraReal, ConLosSustitutosSinConexion) { caminoConGrabadoraReal(std::nullopt); }

}  // namespace
