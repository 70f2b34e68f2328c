#include "CorroCloud/ClienteAPI.h"
#include "CorroCloud/cuenta/CuentaTertulio.h"
#include "CorroCloud/cuenta/LlaveroLicencia.h"
#include "Plataforma/Llavero/Llavero.h"
#include "Plataforma/Preferencias/Preferencias.h"
#include "tests/fixtures/Esperar.h"
#include "tests/fixtures/Latidos.h"
#include "tests/fixtures/ServicioParado.h"
#include "tests/fixtures/ServidorPrueba.h"

#include <QDirIterator>
#include <QNetworkAccessManager>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>

#include <chrono>

#include <gtest/gtest.h>

using corro::LlaveroLicencia;

namespace {

// Each test uses an account of its own, so that items left by another test never count.
class LlaveroReal : public ::testing::Test {
protected:
    const QString servicio = QStringLiteral("ai.brumaria.tertulio.pruebas");
    const QString cuenta = QUuid::createUuid().toString(QUuid::WithoutBraces);

    LlaveroLicencia almacen() const { return LlaveroLicencia(servicio, cuenta); }
    // A fresh store's reading, which asks the keyring, and the same for writing and removing.
    std::optional<QString> leer() const { return pruebas::esperar(almacen().leerSinBloquear()); }
    void guardar(const QString& token) const { pruebas::esperar(almacen().guardarSinBloquear(token)); }
    void borrar() const { pruebas::esperar(almacen().borrarSinBloquear()); }

    // How many items the keyring holds for this service and account.
    int items() const {
        QProcess p;
        p.start(QStringLiteral("secret-tool"),
                {QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("server"), servicio,
                 QStringLiteral("user"), cuenta});
        EXPECT_TRUE(p.waitForFinished(10000));
        const QByteArray salida = p.readAllStandardOutput() + p.readAllStandardError();
        return int(salida.count("\nlabel = ") + (salida.startsWith("label = ") ? 1 : 0));
    }

    void TearDown() override { borrar(); }
};

TEST_F(LlaveroReal, GuardaReemplazaLeeDesdeOtraInstanciaYBorra) {
    EXPECT_EQ(leer(), std::nullopt);

    guardar(QStringLiteral("  primera\n"));
    EXPECT_EQ(leer(), QStringLiteral("primera"));
    EXPECT_EQ(items(), 1);

    LlaveroLicencia otra = almacen();
    pruebas::esperar(otra.guardarSinBloquear(QStringLiteral("segunda")));
    EXPECT_EQ(leer(), QStringLiteral("segunda"));
    EXPECT_EQ(items(), 1);

    borrar();
    EXPECT_EQ(leer(), std::nullopt);
    EXPECT_EQ(items(), 0);
    EXPECT_NO_THROW(borrar());
}

TEST_F(LlaveroReal, UnaLicenciaEnBlancoNoTocaLaGuardada) {
    guardar(QStringLiteral("buena"));
    for (const QString& blanca : {QString(), QStringLiteral("  \n\t ")}) {
        try {
            guardar(blanca);
            ADD_FAILURE() << "una licencia en blanco se ha guardado";
        } catch (const LlaveroLicencia::ErrorLlavero& e) {
            EXPECT_EQ(e.tipo(), LlaveroLicencia::ErrorLlavero::Tipo::vacia);
        }
    }
    EXPECT_EQ(leer(), QStringLiteral("buena"));
}

TEST_F(LlaveroReal, UnElementoVacioOEnBlancoSeLeeComoNada) {
    const plataforma::Llavero crudo(servicio, cuenta);
    for (const QByteArray& datos : {QByteArray(), QByteArray(" \n ")}) {
        crudo.guardar(datos).waitForFinished();
        EXPECT_EQ(leer(), std::nullopt);
    }
}

TEST_F(LlaveroReal, LaLicenciaSoloEstaEnElLlavero) {
    const QString token = QStringLiteral("secreto-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    guardar(token);
    ASSERT_EQ(leer(), token);
    // The keyring's own files are encrypted: no file under the home may hold the token's text.
    QDirIterator it(qEnvironmentVariable("HOME"), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile archivo(it.next());
        if (archivo.open(QIODevice::ReadOnly)) {
            EXPECT_FALSE(archivo.readAll().contains(token.toUtf8())) << it.filePath().toStdString();
        }
    }
}

// The keyring daemon of this session's bus.
qint64 demonioDelLlavero() { return pruebas::ServicioParado::duenoEnBus(QStringLiteral("org.freedesktop.secrets")); }

// Authenticated calls read the token while the keyring is stopped: the main thread's timer keeps
// its pace meanwhile, and the calls go out with the token once the keyring answers.
TEST_F(LlaveroReal, UnLlaveroLentoNoDetieneElHiloPrincipal) {
    guardar(QStringLiteral("lenta"));
    pruebas::ServidorPrueba servidor;
    servidor.exigirLicencia(QStringLiteral("lenta"), {QStringLiteral("calentar")});
    for (const QString& accion : {QStringLiteral("eco"), QStringLiteral("calentar")})
        servidor.manejar(accion, [](const pruebas::PeticionRecibida&) { return pruebas::RespuestaGuion::json(200, {}); });
    QNetworkAccessManager red;
    corro::ClienteAPI cliente(servidor.api(), {QStringLiteral("web"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("x")},
                              std::make_shared<LlaveroLicencia>(almacen()), &red);

    // The network stack's first request sets itself up on this thread: done before, as it has
    // nothing to do with the keyring.
    pruebas::esperar(cliente.llamarEnBruto(QStringLiteral("calentar"), {}, false));
    // The beat is timed from the moment the keyring is stopped.
    std::optional<pruebas::Latidos> latidos;
    bool hay = false;
    {
        pruebas::ServicioParado parado(demonioDelLlavero());
        parado.reanudarEn(std::chrono::milliseconds(1500));
        latidos.emplace();
        auto ambas = [&]() -> QCoro::Task<void> {
            hay = co_await cliente.hayLicencia();
            co_await cliente.llamarEnBruto(QStringLiteral("eco"), {}, true);
        };
        pruebas::esperar(ambas());
    }
    EXPECT_TRUE(hay);
    ASSERT_EQ(servidor.peticionesDe(QStringLiteral("eco")).size(), 1);
    EXPECT_EQ(servidor.peticionesDe(QStringLiteral("eco"))[0].cabecera("Authorization"), "Bearer lenta");
    latidos->informar("llavero parado 1,5 s, llamadas autenticadas");
    EXPECT_LE(latidos->peorRetraso(), std::chrono::milliseconds(100));
}

// Once read, the token comes from memory, in step with what this store and its copies write.
TEST_F(LlaveroReal, LeidoUnaVezSigueLoQueSeEscribe) {
    guardar(QStringLiteral("primera"));
    LlaveroLicencia guardado = almacen();
    EXPECT_EQ(pruebas::esperar(guardado.leerSinBloquear()), QStringLiteral("primera"));
    LlaveroLicencia copia = guardado;
    pruebas::esperar(copia.guardarSinBloquear(QStringLiteral("segunda")));
    EXPECT_EQ(pruebas::esperar(guardado.leerSinBloquear()), QStringLiteral("segunda"));
    pruebas::esperar(copia.borrarSinBloquear());
    EXPECT_EQ(pruebas::esperar(guardado.leerSinBloquear()), std::nullopt);
    EXPECT_EQ(leer(), std::nullopt);
}

// The account over the real keyring, against the loopback stand-in of the server, whose
// session "guardada" is the one in the keyring.
class CuentaConLlavero : public LlaveroReal {
protected:
    // Short, so that a stopped keyring ends in a failure within the test.
    static constexpr auto kLimite = std::chrono::seconds(3);
    const QJsonObject usuario{{"id", "u1"}, {"correo", "ana@example.com"}, {"nombre", "Ana"}};
    pruebas::ServidorPrueba servidor;
    QNetworkAccessManager red;
    QTemporaryDir dir;
    plataforma::Preferencias preferencias{dir.filePath(QStringLiteral("p.json"))};
    std::shared_ptr<LlaveroLicencia> llavero = std::make_shared<LlaveroLicencia>(servicio, cuenta, kLimite);
    std::shared_ptr<corro::ClienteAPI> cliente = std::make_shared<corro::ClienteAPI>(
        servidor.api(), corro::IdentidadApp{"web", "1", "1", "x"}, llavero, &red);

    void SetUp() override {
        servidor.exigirLicencia(QStringLiteral("guardada"), {"codigo_entrar"});
        servidor.manejar(QStringLiteral("yo"), [this](const pruebas::PeticionRecibida&) {
            return pruebas::RespuestaGuion::json(200, {{"usuario", usuario}, {"licenciaId", "L1"}});
        });
        servidor.manejar(QStringLiteral("codigo_entrar"), [this](const pruebas::PeticionRecibida&) {
            return pruebas::RespuestaGuion::json(200, {{"licencia", "nueva"}, {"usuario", usuario}});
        });
    }
    std::unique_ptr<corro::CuentaTertulio> cuentaNueva() {
        return std::make_unique<corro::CuentaTertulio>(cliente, llavero, nullptr, nullptr, preferencias, true);
    }
    bool dentro(const corro::CuentaTertulio& c) const { return c.estado().es<corro::EstadoCuenta::Dentro>(); }
};

// Start-up with the keyring stopped: the account starts unknown, the interface thread keeps its
// beat, and the reading ends in a failure, not in a signed-out user: the last profile stays.
// Once the keyring answers again, the next use reads it and the account is back, signed in.
TEST_F(CuentaConLlavero, UnLlaveroParadoAlEmpezarNoEsSalir) {
    guardar(QStringLiteral("guardada"));
    const QString perfil = QStringLiteral(R"({"usuario":{"id":"u1","correo":"ana@example.com","nombre":"Ana"},"licenciaId":"L1"})");
    preferencias.poner(corro::CuentaTertulio::claveUltimoYo, perfil);
    std::unique_ptr<corro::CuentaTertulio> c;
    std::optional<pruebas::Latidos> latidos;
    {
        pruebas::ServicioParado parado(demonioDelLlavero());
        ASSERT_TRUE(parado.parado());
        latidos.emplace();
        c = cuentaNueva();
        EXPECT_TRUE(c->estado().es<corro::EstadoCuenta::Entrando>());
        ASSERT_TRUE(pruebas::esperarQue([&] { return c->estado().es<corro::EstadoCuenta::Fallo>(); }, std::chrono::seconds(60)));
    }
    latidos->informar("llavero parado al empezar");
    EXPECT_LE(latidos->peorRetraso(), std::chrono::milliseconds(100));
    EXPECT_EQ(preferencias.texto(corro::CuentaTertulio::claveUltimoYo), perfil);
    EXPECT_TRUE(servidor.peticionesDe(QStringLiteral("yo")).isEmpty());

    pruebas::esperar(c->refrescarDerecho(), std::chrono::seconds(60));
    EXPECT_EQ(c->estado(), corro::EstadoCuenta(corro::EstadoCuenta::Dentro{corro::Usuario{"u1", "ana@example.com", QStringLiteral("Ana")}}));
    EXPECT_TRUE(preferencias.texto(corro::CuentaTertulio::claveUltimoYo).has_value());
    ASSERT_EQ(servidor.peticionesDe(QStringLiteral("yo")).size(), 1);
    EXPECT_EQ(servidor.peticionesDe(QStringLiteral("yo"))[0].cabecera("Authorization"), "Bearer guardada");
}

// Signing in while the keyring is stopped: the interface thread keeps its beat and the sign-in
// ends failed with the keyring's error; the account stays as it was.
TEST_F(CuentaConLlavero, EntrarConElLlaveroParadoFallaSinDetenerLaInterfaz) {
    auto c = cuentaNueva();
    ASSERT_TRUE(pruebas::esperarQue([&] { return c->estado().es<corro::EstadoCuenta::SinEntrar>(); }, std::chrono::seconds(30)));
    std::optional<pruebas::Latidos> latidos;
    {
        pruebas::ServicioParado parado(demonioDelLlavero());
        ASSERT_TRUE(parado.parado());
        latidos.emplace();
        const auto error = pruebas::falloDe<LlaveroLicencia::ErrorLlavero>(
            c->entrarConCodigo(QStringLiteral("ana@example.com"), QStringLiteral("123456")),
            LlaveroLicencia::ErrorLlavero::vacia());
        EXPECT_EQ(error.tipo(), LlaveroLicencia::ErrorLlavero::Tipo::llavero);
    }
    latidos->informar("llavero parado al entrar");
    EXPECT_LE(latidos->peorRetraso(), std::chrono::milliseconds(100));
    EXPECT_TRUE(c->estado().es<corro::EstadoCuenta::SinEntrar>());
}

TEST(LlaveroTertulio, UsaElServicioYLaCuentaDelPrograma) {
    LlaveroLicencia llavero = LlaveroLicencia::deTertulio();
    pruebas::esperar(llavero.guardarSinBloquear(QStringLiteral("de-tertulio")));
    EXPECT_EQ(plataforma::Llavero(QStringLiteral("ai.brumaria.tertulio"), QStringLiteral("licencia")).leer().result(),
              QByteArray("de-tertulio"));
    pruebas::esperar(llavero.borrarSinBloquear());
    EXPECT_EQ(pruebas::esperar(LlaveroLicencia::deTertulio().leerSinBloquear()), std::nullopt);
}

}  // namespace
