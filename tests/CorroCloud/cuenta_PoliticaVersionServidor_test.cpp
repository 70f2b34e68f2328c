#include "CorroCloud/ErrorNube.h"
#include "CorroCloud/version/ErrorTransporte.h"
#include "CorroCloud/version/PoliticaVersionServidor.h"
#include "CorroCore/json/ErrorJson.h"
#include "tests/fixtures/Esperar.h"
#include "tests/fixtures/ServidorPrueba.h"

#include <QNetworkAccessManager>
#include <QTcpServer>

#include <gtest/gtest.h>

using corro::ErrorNube;
using corro::PoliticaVersion;
using corro::PoliticaVersionServidor;
using pruebas::RespuestaGuion;

namespace {

class PoliticaContraServidor : public ::testing::Test {
protected:
    pruebas::ServidorPrueba servidor;
    QNetworkAccessManager red;
    QUrl url() const { return servidor.base().resolved(QUrl(QStringLiteral("/version.json"))); }
    void responder(RespuestaGuion r) {
        servidor.manejar(pruebas::ServidorPrueba::transferencia, [r](const pruebas::PeticionRecibida&) { return r; });
    }
};

TEST_F(PoliticaContraServidor, DocumentoBueno) {
    responder(RespuestaGuion::texto(200, R"({"min_version": "1.2", "latest_version": "1.5",
        "store_url": "https://tienda.example/tertulio", "message": {"es": "Actualiza", "en": "Update"}})",
                                    "application/json"));
    const PoliticaVersion p = pruebas::esperar(PoliticaVersionServidor::pedir(url(), &red));
    EXPECT_EQ(p, (PoliticaVersion{"1.2", "1.5", QUrl("https://tienda.example/tertulio"), PoliticaVersion::Mensaje{"Actualiza", "Update"}}));

    ASSERT_EQ(servidor.peticiones().size(), 1);
    const pruebas::PeticionRecibida& peticion = servidor.peticiones()[0];
    EXPECT_EQ(peticion.metodo, "GET");
    EXPECT_EQ(peticion.ruta, "/version.json");
    EXPECT_EQ(peticion.cabecera("Accept"), "application/json");
    for (const char* ajena : {"Authorization", "X-Tertulio-Build", "Content-Type"}) EXPECT_FALSE(peticion.tieneCabecera(ajena)) << ajena;
    EXPECT_FALSE(peticion.cabecera("User-Agent").startsWith("Tertulio"));
}

TEST_F(PoliticaContraServidor, ObjetoVacioEsPoliticaVacia) {
    responder(RespuestaGuion::texto(200, "{}", "application/json"));
    EXPECT_EQ(pruebas::esperar(PoliticaVersionServidor::pedir(url(), &red)), PoliticaVersion{});
}

TEST_F(PoliticaContraServidor, CuerpoVacioEsErrorDeLectura) {
    responder(RespuestaGuion::texto(200, "", "application/json"));
    EXPECT_THROW(pruebas::esperar(PoliticaVersionServidor::pedir(url(), &red)), corro::ErrorJson);
}

TEST_F(PoliticaContraServidor, CualquierEstadoQueNoSea200) {
    for (const int status : {204, 503, 404, 201}) {
        SCOPED_TRACE(status);
        responder(RespuestaGuion::texto(status, status == 204 ? "" : "{}", "application/json"));
        try {
            pruebas::esperar(PoliticaVersionServidor::pedir(url(), &red));
            ADD_FAILURE() << "no ha fallado";
        } catch (const ErrorNube& e) {
            EXPECT_EQ(e, ErrorNube(ErrorNube::Servidor{QStringLiteral("app-policy ") + QString::number(status)}));
        }
    }
    EXPECT_EQ(servidor.peticiones().size(), 4);  // never retried
}

TEST_F(PoliticaContraServidor, PuertoCerradoEsErrorDeTransporte) {
    QTcpServer cerrado;
    ASSERT_TRUE(cerrado.listen(QHostAddress::LocalHost, 0));
    QUrl direccion(QStringLiteral("http://127.0.0.1/version.json"));
    direccion.setPort(cerrado.serverPort());
    cerrado.close();
    try {
        pruebas::esperar(PoliticaVersionServidor::pedir(direccion, &red));
        ADD_FAILURE() << "no ha fallado";
    } catch (const corro::ErrorTransporte& e) {
        EXPECT_EQ(e.codigo(), QNetworkReply::ConnectionRefusedError);
        EXPECT_EQ(ErrorNube::motivoDe(std::current_exception()), corro::MotivoFallo(corro::MotivoFallo::SinRed{}));
    }
}

}  // namespace
