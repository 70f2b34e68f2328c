#include "CorroCloud/ClienteAPI.h"
#include "CorroCloud/ErrorNube.h"
#include "tests/fixtures/LicenciaEnMemoria.h"
#include "CorroCloud/ia/ConexionesTertulio.h"
#include "tests/fixtures/DormidorAnotado.h"
#include "tests/CorroCloud/FalloNube.h"
#include "tests/fixtures/Esperar.h"
#include "tests/fixtures/ServidorPrueba.h"

#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QSignalSpy>

#include <gtest/gtest.h>

using corro::ConexionesTertulio;
using corro::ErrorNube;
using corro::EstadoConexionIA;
using corro::IAConectable;
using pruebas::RespuestaGuion;

namespace {

using pruebas::errorDe;

QJsonObject conexion(const QString& id, const QString& ia, const QString& estado) {
    return {{"id", id}, {"ia", ia}, {"estado", estado}};
}

corro::ConexionIA leida(const QString& id, const QString& ia, const QString& estado) {
    corro::ConexionIA c;
    c.id = id;
    c.ia = ia;
    c.estado = estado;
    return c;
}

TEST(EstadosConexiones, ElMasFuerteDeLasValidas) {
    using L = QList<corro::ConexionIA>;
    const auto usada = leida("1", "claude", "yaVeReuniones");
    const auto sinUso = leida("2", "claude", "conectadaSinUso");
    EXPECT_EQ(corro::ConexionIA::estados(L{usada, sinUso}).value(IAConectable::claude), EstadoConexionIA::yaVeReuniones);
    EXPECT_EQ(corro::ConexionIA::estados(L{sinUso, usada}).value(IAConectable::claude), EstadoConexionIA::yaVeReuniones);
    const auto estados = corro::ConexionIA::estados(
        L{leida("3", "Claude", "yaVeReuniones"), leida("4", "gemini", "yaVeReuniones"), leida("5", "cursor", "rara"),
          leida("6", "claudeCode", "conectadaSinUso")});
    EXPECT_EQ(estados.size(), 1);
    EXPECT_EQ(estados.value(IAConectable::claudeCode), EstadoConexionIA::conectadaSinUso);
    EXPECT_TRUE(corro::ConexionIA::estados({}).isEmpty());
}

class ConexionesContraServidor : public ::testing::Test {
protected:
    pruebas::ServidorPrueba servidor;
    QNetworkAccessManager red;
    std::shared_ptr<pruebas::LicenciaEnMemoria> almacen = std::make_shared<pruebas::LicenciaEnMemoria>(QStringLiteral("lic"));
    std::shared_ptr<corro::ClienteAPI> cliente;
    QJsonArray lista{conexion("a", "claude", "conectadaSinUso"), conexion("b", "claude", "yaVeReuniones"),
                     QJsonObject{{"id", "c"}, {"ia", "cursor"}, {"estado", "conectadaSinUso"}, {"nombre", QJsonValue(QJsonValue::Null)},
                                 {"cliente", QJsonObject{{"name", "Cursor"}}}, {"desde", "2026-01-02T03:04:05Z"},
                                 {"ultimoUso", "2026-01-02T03:04:05.5Z"}},
                     conexion("d", "chatgpt", "otraCosa"), conexion("e", "cursor", "yaVeReuniones")};

    void SetUp() override {
        corro::PoliticaReintentos reintentos;
        reintentos.dormir = std::make_shared<pruebas::DormidorAnotado>();
        cliente = std::make_shared<corro::ClienteAPI>(servidor.api(), corro::IdentidadApp{"web", "1", "1", "pc"}, almacen,
                                                      &red, reintentos);
        servidor.manejar("conexiones", [this](const pruebas::PeticionRecibida&) {
            return RespuestaGuion::json(200, {{"conexiones", lista}});
        });
        servidor.manejar("conexion_quitar", [](const pruebas::PeticionRecibida&) { return RespuestaGuion::texto(200, "ok"); });
    }
};

TEST_F(ConexionesContraServidor, RefrescarYDesconectar) {
    ConexionesTertulio conexiones(cliente);
    QSignalSpy cambios(&conexiones, &corro::ConexionesIA::estadosCambiados);
    pruebas::esperar(conexiones.refrescar());
    EXPECT_EQ(servidor.peticionesDe("conexiones").at(0).cabecera("Authorization"), "Bearer lic");
    ASSERT_EQ(conexiones.todas().size(), 5);
    EXPECT_EQ(conexiones.todas()[2].cliente->name, "Cursor");
    EXPECT_EQ(conexiones.todas()[2].ultimoUso, QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5, 500), Qt::UTC));
    EXPECT_EQ(conexiones.estado(IAConectable::claude), EstadoConexionIA::yaVeReuniones);
    EXPECT_EQ(conexiones.estado(IAConectable::cursor), EstadoConexionIA::yaVeReuniones);
    EXPECT_EQ(conexiones.estado(IAConectable::chatgpt), EstadoConexionIA::sinConectar);
    EXPECT_EQ(cambios.count(), 1);
    pruebas::esperar(conexiones.refrescar());
    EXPECT_EQ(cambios.count(), 1);  // the same states tell nobody

    pruebas::esperar(conexiones.desconectar(IAConectable::cursor));
    EXPECT_EQ(servidor.peticionesDe("conexion_quitar").at(0).json().value("ia"), "cursor");
    EXPECT_EQ(conexiones.estado(IAConectable::cursor), EstadoConexionIA::sinConectar);
    QStringList ids;
    for (const auto& c : conexiones.todas()) ids << c.id;
    EXPECT_EQ(ids, (QStringList{"a", "b", "d"}));
}

TEST_F(ConexionesContraServidor, FallosDelRefrescoNoCambianNada) {
    ConexionesTertulio conexiones(cliente);
    pruebas::esperar(conexiones.refrescar());
    const auto antes = conexiones.todas();
    const std::pair<const char*, RespuestaGuion> casos[] = {
        {"sin red", RespuestaGuion::cerrada()},
        {"error del servidor", RespuestaGuion::error(500, "")},
        {"sin estado", RespuestaGuion::json(200, {{"conexiones", QJsonArray{QJsonObject{{"id", "x"}, {"ia", "claude"}}}}})},
        {"fecha rara", RespuestaGuion::json(200, {{"conexiones", QJsonArray{QJsonObject{
                                                       {"id", "x"}, {"ia", "claude"}, {"estado", "yaVeReuniones"}, {"desde", "2026-01-02"}}}}})},
        {"sin lista", RespuestaGuion::json(200, {})},
    };
    for (const auto& [nombre, respuesta] : casos) {
        SCOPED_TRACE(nombre);
        servidor.manejar("conexiones", [r = respuesta](const pruebas::PeticionRecibida&) { return r; });
        pruebas::esperar(conexiones.refrescar());
        EXPECT_EQ(conexiones.todas(), antes);
        EXPECT_EQ(conexiones.estado(IAConectable::claude), EstadoConexionIA::yaVeReuniones);
    }
}

TEST_F(ConexionesContraServidor, SinSesionSeVaciaSinPreguntar) {
    ConexionesTertulio conexiones(cliente);
    pruebas::esperar(conexiones.refrescar());
    almacen->borrar();
    servidor.olvidarPeticiones();
    pruebas::esperar(conexiones.refrescar());
    EXPECT_TRUE(conexiones.todas().isEmpty());
    EXPECT_EQ(conexiones.estado(IAConectable::claude), EstadoConexionIA::sinConectar);
    EXPECT_EQ(errorDe(conexiones.desconectar(IAConectable::claude)), ErrorNube(ErrorNube::SinEntrar{}));
    EXPECT_TRUE(servidor.peticiones().isEmpty());
}

TEST_F(ConexionesContraServidor, UnRefrescoAnteriorALaDesconexionNoLaDevuelve) {
    ConexionesTertulio conexiones(cliente);
    pruebas::esperar(conexiones.refrescar());
    // The server still lists claude when it answers this refresh, which arrives late.
    servidor.manejar("conexiones", [this](const pruebas::PeticionRecibida&) {
        return RespuestaGuion::json(200, {{"conexiones", lista}}).tarde(std::chrono::milliseconds(300));
    });
    bool terminado = false;
    auto refresco = [&]() -> QCoro::Task<void> {
        co_await conexiones.refrescar();
        terminado = true;
    };
    auto tarea = refresco();
    ASSERT_TRUE(pruebas::esperarQue([&] { return servidor.peticionesDe("conexiones").size() == 2; }));
    pruebas::esperar(conexiones.desconectar(IAConectable::claude));
    ASSERT_TRUE(pruebas::esperarQue([&] { return terminado; }));
    EXPECT_EQ(conexiones.estado(IAConectable::claude), EstadoConexionIA::sinConectar);
    for (const auto& c : conexiones.todas()) EXPECT_NE(c.ia, "claude");
    // A refresh started after the disconnection applies as usual.
    servidor.manejar("conexiones", [](const pruebas::PeticionRecibida&) {
        return RespuestaGuion::json(200, {{"conexiones", QJsonArray{conexion("z", "chatgpt", "conectadaSinUso")}}});
    });
    pruebas::esperar(conexiones.refrescar());
    EXPECT_EQ(conexiones.estado(IAConectable::chatgpt), EstadoConexionIA::conectadaSinUso);
}

TEST_F(ConexionesContraServidor, DesconectarQueFallaSeTraduceYNoCambiaNada) {
    ConexionesTertulio conexiones(cliente);
    pruebas::esperar(conexiones.refrescar());
    servidor.manejar("conexion_quitar", [](const pruebas::PeticionRecibida&) { return RespuestaGuion::cerrada(); });
    EXPECT_EQ(errorDe(conexiones.desconectar(IAConectable::claude)), ErrorNube(ErrorNube::SinRed{}));
    servidor.manejar("conexion_quitar", [](const pruebas::PeticionRecibida&) { return RespuestaGuion::error(404, ""); });
    EXPECT_EQ(errorDe(conexiones.desconectar(IAConectable::claude)), ErrorNube(ErrorNube::NoExiste{}));
    EXPECT_EQ(conexiones.estado(IAConectable::claude), EstadoConexionIA::yaVeReuniones);
    EXPECT_EQ(conexiones.todas().size(), 5);
}

TEST(ConexionesSinServidor, TodoSinConectar) {
    ConexionesTertulio conexiones(nullptr);
    pruebas::esperar(conexiones.refrescar());
    conexiones.conectar(IAConectable::claude);
    for (const IAConectable ia : corro::todos<IAConectable>()) EXPECT_EQ(conexiones.estado(ia), EstadoConexionIA::sinConectar);
    EXPECT_EQ(errorDe(conexiones.desconectar(IAConectable::cursor)), ErrorNube(ErrorNube::SinEntrar{}));
}

}  // namespace
