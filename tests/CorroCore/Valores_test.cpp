#include "CorroCore/ConexionIA.h"
#include "CorroCore/EstadoGrabadora.h"
#include "CorroCore/NivelesPistas.h"
#include "CorroCore/Permiso.h"
#include "CorroCore/ProgresoProcesado.h"
#include "CorroCore/ResultadoPrueba.h"
#include "CorroCore/SitioServicio.h"
#include "CorroCore/Usuario.h"

#include "tests/CorroCore/Impresion.h"

#include <gmock/gmock.h>

using namespace corro;
using testing::ElementsAre;
using testing::IsEmpty;

TEST(ResultadoPrueba, ElUmbralEsEstrictoYUnFalloLoAnulaTodo) {
    struct Caso {
        const char* nombre;
        ResultadoPrueba resultado;
        bool mic, sistema, pasa;
        QList<Pista> mudas;
    };
    const Caso casos[] = {
        {"justo en el umbral", {0.003, 0.0031, std::nullopt}, false, true, false, {Pista::mic}},
        {"ambos a cero", {0, 0, std::nullopt}, false, false, false, {Pista::mic, Pista::sistema}},
        {"ambos con sonido", {0.4, 0.2, std::nullopt}, true, true, true, {}},
        {"con fallo", {0.5, 0.5, FalloCaptura::SinDispositivo{}}, false, false, false, {}},
        {"con fallo y picos mudos", {0, 0, FalloCaptura::Interno{QStringLiteral("crear el tap")}}, false,
         false, false, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(c.resultado.micTraeVoz(), c.mic);
        EXPECT_EQ(c.resultado.sistemaTraeAudio(), c.sistema);
        EXPECT_EQ(c.resultado.pasa(), c.pasa);
        EXPECT_EQ(c.resultado.pistasMudas(), c.mudas);
    }
}

TEST(ValoresDeCaptura, NivelesFallosYEstados) {
    EXPECT_EQ((NivelesPistas{0.2, 0.7}).mayor(), 0.7);
    EXPECT_EQ(NivelesPistas::silencio(), (NivelesPistas{0, 0}));

    const FalloCaptura sinMicro = FalloCaptura::SinPermiso{Permiso::microfono};
    EXPECT_EQ(sinMicro, FalloCaptura(FalloCaptura::SinPermiso{Permiso::microfono}));
    EXPECT_NE(sinMicro, FalloCaptura(FalloCaptura::SinPermiso{Permiso::audioSistema}));
    try {
        throw FalloCaptura(FalloCaptura::Interno{QStringLiteral("escribir el trozo: -5")});
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "escribir el trozo: -5");
    }
    EXPECT_TRUE(EstadoGrabadora().es<EstadoGrabadora::Parada>());
    EXPECT_NE(EstadoGrabadora(EstadoGrabadora::Fallo{sinMicro}),
              EstadoGrabadora(EstadoGrabadora::Fallo{FalloCaptura::SinDispositivo{}}));
    EXPECT_TRUE(EstadoCuenta().es<EstadoCuenta::SinEntrar>());
}

TEST(Permiso, OrdenTextosYOpcionales) {
    EXPECT_THAT(todos<Permiso>(), ElementsAre(Permiso::microfono, Permiso::audioSistema, Permiso::pantalla,
                                             Permiso::notificaciones));
    EXPECT_EQ(texto(Permiso::audioSistema), QStringLiteral("audioSistema"));
    EXPECT_EQ(desdeTexto<Permiso>(u"pantalla"), Permiso::pantalla);
    EXPECT_EQ(desdeTexto<Permiso>(u"Pantalla"), std::nullopt);
    EXPECT_EQ(desdeTexto<PasoProcesado>(u"acta"), PasoProcesado::acta);
    EXPECT_EQ(desdeTexto<PasoProcesado>(u"ACTA"), std::nullopt);
    EXPECT_FALSE(esOpcional(Permiso::microfono));
    EXPECT_FALSE(esOpcional(Permiso::audioSistema));
    EXPECT_TRUE(esOpcional(Permiso::pantalla));
    EXPECT_TRUE(esOpcional(Permiso::notificaciones));
}

TEST(ProgresoProcesado, TerminadoConLosCincoPasos) {
    const QSet<PasoProcesado> cuatro{PasoProcesado::transcribir, PasoProcesado::atribuir, PasoProcesado::acta,
                                     PasoProcesado::preguntas};
    QSet<PasoProcesado> cinco = cuatro;
    cinco.insert(PasoProcesado::cerrar);
    EXPECT_FALSE(ProgresoProcesado{}.terminado());
    EXPECT_FALSE((ProgresoProcesado{cuatro, PasoProcesado::cerrar, std::nullopt}).terminado());
    EXPECT_TRUE((ProgresoProcesado{cinco, PasoProcesado::acta, MotivoFallo::SinRed{}}).terminado());
}

TEST(ServidorMCP, HttpsConRutaMcpSoloSiLaConstruccionNombraUnSitio) {
    const QUrl sitio = sitioServicio();
    if (sitio.isEmpty()) {
        // The default build runs without a server: no endpoint to offer.
        EXPECT_TRUE(ServidorMCP::url().isEmpty());
    } else {
        EXPECT_EQ(ServidorMCP::url().scheme(), QStringLiteral("https"));
        EXPECT_EQ(ServidorMCP::url().host(), sitio.host());
        EXPECT_EQ(ServidorMCP::url().path(), QStringLiteral("/mcp"));
    }
}
