#include "tests/fixtures/LicenciaEnMemoria.h"
#include "CorroCloud/PiezasNube.h"
#include "CorroCloud/cuenta/CuentaTertulio.h"
#include "CorroCloud/ia/ConexionesTertulio.h"
#include "CorroCloud/provisional/CuentaProvisional.h"
#include "CorroCloud/provisional/NubeProvisional.h"
#include "CorroCloud/NubeTertulio.h"
#include "CorroCloud/Servidor.h"
#include "Plataforma/Carpetas/CarpetasXdg.h"
#include "Plataforma/Preferencias/Preferencias.h"
#include "tests/fixtures/Esperar.h"
#include "tests/fixtures/HogarTemporal.h"
#include "tests/fixtures/ServidorPrueba.h"

#include <QFileInfo>
#include <QNetworkAccessManager>

#include <gtest/gtest.h>

using corro::PiezasNube;

namespace {

const corro::IdentidadApp kIdentidad{"web", "1.0", "7", "pc"};

class Montaje : public ::testing::Test {
protected:
    pruebas::HogarTemporal hogar;
    QNetworkAccessManager red;
    plataforma::Preferencias preferencias{hogar.configuracion() + QStringLiteral("/preferencias.json")};
};

TEST_F(Montaje, SinDireccionLosSustitutosFuncionanEnteros) {
    PiezasNube piezas = PiezasNube::montar(kIdentidad, std::nullopt, preferencias, &red);
    ASSERT_NE(dynamic_cast<corro::CuentaProvisional*>(piezas.cuenta.get()), nullptr);
    ASSERT_NE(dynamic_cast<corro::NubeProvisional*>(piezas.nube.get()), nullptr);
    ASSERT_NE(dynamic_cast<corro::ConexionesTertulio*>(piezas.conexiones.get()), nullptr);
    EXPECT_FALSE(piezas.conApple);
    EXPECT_FALSE(piezas.conGoogle);
    // The screens learn from this that no e-mail is sent and no code checked.
    EXPECT_TRUE(piezas.sinServidor);
    EXPECT_FALSE(piezas.motivo || piezas.responder || piezas.actaConMaterial || piezas.subirCaptura || piezas.cambiarNombre ||
                 piezas.guardaTranscripcion || piezas.cambiarGuardarTranscripcion || piezas.transcripcion ||
                 piezas.pasoDelTope || piezas.fueraDelTope || piezas.codigoWeb);

    // A whole meeting, offline.
    pruebas::esperar(piezas.cuenta->entrarConCodigo(QStringLiteral("yo@example.com"), QStringLiteral("1")));
    EXPECT_TRUE(piezas.cuenta->estado().es<corro::EstadoCuenta::Dentro>());
    const QUuid id = QUuid::createUuid();
    pruebas::esperar(piezas.nube->cerrarReunion(id, 600));
    for (int i = 0; i < 5; ++i) pruebas::esperar(piezas.nube->progreso(id));
    EXPECT_TRUE(pruebas::esperar(piezas.nube->progreso(id)).terminado());
    EXPECT_TRUE(pruebas::esperar(piezas.nube->acta(id)).markdown.contains(QStringLiteral("10 ")));
    // What it made is kept in the data folder, for the next launch.
    EXPECT_TRUE(QFileInfo::exists(plataforma::CarpetasXdg::provisional() + u'/' + id.toString(QUuid::WithoutBraces) +
                                  QStringLiteral(".json")));
    pruebas::esperar(piezas.conexiones->refrescar());
    EXPECT_EQ(piezas.conexiones->estado(corro::IAConectable::claude), corro::EstadoConexionIA::sinConectar);
}

TEST_F(Montaje, ConDireccionTodoVaAEseServidor) {
    pruebas::ServidorPrueba servidor;
    servidor.manejar("codigo_pedir", [](const pruebas::PeticionRecibida&) { return pruebas::RespuestaGuion::json(200, {}); });
    auto almacen = std::make_shared<pruebas::LicenciaEnMemoria>();
    PiezasNube piezas = PiezasNube::montar(kIdentidad, servidor.api(), preferencias, &red, {}, almacen);
    ASSERT_NE(dynamic_cast<corro::CuentaTertulio*>(piezas.cuenta.get()), nullptr);
    ASSERT_NE(dynamic_cast<corro::NubeTertulio*>(piezas.nube.get()), nullptr);
    EXPECT_FALSE(piezas.conApple);
    EXPECT_FALSE(piezas.conGoogle);
    EXPECT_FALSE(piezas.sinServidor);
    EXPECT_TRUE(piezas.motivo && piezas.responder && piezas.actaConMaterial && piezas.subirCaptura && piezas.cambiarNombre &&
                piezas.guardaTranscripcion && piezas.cambiarGuardarTranscripcion && piezas.transcripcion &&
                piezas.pasoDelTope && piezas.fueraDelTope && piezas.codigoWeb);
    EXPECT_TRUE(piezas.guardaTranscripcion());
    EXPECT_FALSE(piezas.fueraDelTope(corro::Trozo{QUuid::createUuid(), corro::Pista::mic, 1, {}, 60, false}));
    EXPECT_FALSE(piezas.pasoDelTope(QUuid::createUuid()));

    pruebas::esperar(piezas.cuenta->pedirCodigo(QStringLiteral("yo@example.com")));
    ASSERT_EQ(servidor.peticionesDe("codigo_pedir").size(), 1);
    EXPECT_EQ(servidor.peticionesDe("codigo_pedir")[0].cabecera("X-Tertulio-Build"), "7");
    // Google needs a client id; without one signing in with it is not done here.
    pruebas::esperar(piezas.cuenta->entrarConGoogle());
    EXPECT_EQ(piezas.cuenta->estado(),
              corro::EstadoCuenta(corro::EstadoCuenta::Fallo{corro::ErrorNube(corro::ErrorNube::SinHacer{}).descripcion()}));
}

TEST_F(Montaje, GoogleSeOfreceConUnIdDeCliente) {
    preferencias.poner(corro::GoogleNativo::clavePreferencia, QStringLiteral("1-a.apps.googleusercontent.com"));
    PiezasNube piezas = PiezasNube::montar(kIdentidad, QUrl("https://tertulio.example/api/app"), preferencias, &red, {},
                                           std::make_shared<pruebas::LicenciaEnMemoria>());
    EXPECT_TRUE(piezas.conGoogle);
    EXPECT_FALSE(piezas.conApple);
}

TEST_F(Montaje, DireccionPorDefecto) {
    QProcessEnvironment entorno;
    // This build names no service site: without an override the program runs offline.
    if (corro::Servidor::api().isEmpty()) {
        EXPECT_EQ(PiezasNube::apiPorDefecto(entorno, preferencias), std::nullopt);
    }
    preferencias.poner(corro::Servidor::clavePreferencia, QStringLiteral("http://127.0.0.1:9/api/app"));
    EXPECT_EQ(PiezasNube::apiPorDefecto(entorno, preferencias), QUrl("http://127.0.0.1:9/api/app"));
    entorno.insert(corro::Servidor::claveEntorno, QStringLiteral(" https://otro.example/api/app\n"));
    EXPECT_EQ(PiezasNube::apiPorDefecto(entorno, preferencias), QUrl("https://otro.example/api/app"));
    entorno.insert(corro::Servidor::claveEntorno, QStringLiteral("http://192.168.1.2/api/app"));
    EXPECT_EQ(PiezasNube::apiPorDefecto(entorno, preferencias),
              corro::Servidor::api().isEmpty() ? std::nullopt : std::optional(corro::Servidor::api()));
}

}  // namespace
