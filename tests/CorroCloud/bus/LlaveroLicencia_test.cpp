#include "CorroCloud/ClienteAPI.h"
#include "CorroCloud/cuenta/LlaveroLicencia.h"
#include "Plataforma/Llavero/Llavero.h"
#include "tests/fixtures/Esperar.h"
#include "tests/fixtures/ServidorPrueba.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDirIterator>
#include <QNetworkAccessManager>
#include <QFile>
#include <QProcess>
#include <QUuid>

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

using corro::LlaveroLicencia;

namespace {

// Each test uses an account of its own, so that items left by another test never count.
class LlaveroReal : public ::testing::Test {
protected:
    const QString servicio = QStringLiteral("ai.brumaria.tertulio.pruebas");
    const QString cuenta = QUuid::createUuid().toString(QUuid::WithoutBraces);

    LlaveroLicencia almacen() const { return LlaveroLicencia(servicio, cuenta); }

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

    void TearDown() override { almacen().borrar(); }
};

TEST_F(LlaveroReal, GuardaReemplazaLeeDesdeOtraInstanciaYBorra) {
    EXPECT_EQ(almacen().leer(), std::nullopt);

    almacen().guardar(QStringLiteral("  primera\n"));
    EXPECT_EQ(almacen().leer(), QStringLiteral("primera"));
    EXPECT_EQ(items(), 1);

    LlaveroLicencia otra = almacen();
    otra.guardar(QStringLiteral("segunda"));
    EXPECT_EQ(almacen().leer(), QStringLiteral("segunda"));
    EXPECT_EQ(items(), 1);

    almacen().borrar();
    EXPECT_EQ(almacen().leer(), std::nullopt);
    EXPECT_EQ(items(), 0);
    EXPECT_NO_THROW(almacen().borrar());
}

TEST_F(LlaveroReal, UnaLicenciaEnBlancoNoTocaLaGuardada) {
    almacen().guardar(QStringLiteral("buena"));
    for (const QString& blanca : {QString(), QStringLiteral("  \n\t ")}) {
        try {
            almacen().guardar(blanca);
            ADD_FAILURE() << "una licencia en blanco se ha guardado";
        } catch (const LlaveroLicencia::ErrorLlavero& e) {
            EXPECT_EQ(e.tipo(), LlaveroLicencia::ErrorLlavero::Tipo::vacia);
        }
    }
    EXPECT_EQ(almacen().leer(), QStringLiteral("buena"));
}

TEST_F(LlaveroReal, UnElementoVacioOEnBlancoSeLeeComoNada) {
    const plataforma::Llavero crudo(servicio, cuenta);
    for (const QByteArray& datos : {QByteArray(), QByteArray(" \n ")}) {
        crudo.guardar(datos);
        EXPECT_EQ(almacen().leer(), std::nullopt);
    }
}

TEST_F(LlaveroReal, LaLicenciaSoloEstaEnElLlavero) {
    const QString token = QStringLiteral("secreto-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    almacen().guardar(token);
    ASSERT_EQ(almacen().leer(), token);
    // The keyring's own files are encrypted: no file under the home may hold the token's text.
    QDirIterator it(qEnvironmentVariable("HOME"), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile archivo(it.next());
        if (archivo.open(QIODevice::ReadOnly)) {
            EXPECT_FALSE(archivo.readAll().contains(token.toUtf8())) << it.filePath().toStdString();
        }
    }
}

TEST_F(LlaveroReal, CualquierHiloPuedeLeerlo) {
    almacen().guardar(QStringLiteral("compartida"));
    std::atomic<int> bien{0};
    std::vector<std::thread> hilos;
    for (int h = 0; h < 4; ++h) {
        hilos.emplace_back([this, &bien] {
            for (int i = 0; i < 10; ++i) {
                if (almacen().leer() == QStringLiteral("compartida")) ++bien;
            }
        });
    }
    for (std::thread& hilo : hilos) hilo.join();
    EXPECT_EQ(bien.load(), 40);
}

// The keyring of this session's bus stops answering for a while, as one waiting for the user
// to unlock it does; it answers again when the object goes.
class LlaveroParado {
public:
    explicit LlaveroParado(std::chrono::milliseconds durante) {
        const auto pid = QDBusConnection::sessionBus().interface()->servicePid(QStringLiteral("org.freedesktop.secrets"));
        EXPECT_TRUE(pid.isValid());
        pid_ = pid.isValid() ? pid_t(pid.value()) : 0;
        if (pid_ > 0) ::kill(pid_, SIGSTOP);
        // Woken from a thread of its own: the main thread is the one under test.
        despertador_ = std::thread([this, durante] {
            std::this_thread::sleep_for(durante);
            if (pid_ > 0) ::kill(pid_, SIGCONT);
        });
    }
    ~LlaveroParado() { despertador_.join(); }

private:
    pid_t pid_ = 0;
    std::thread despertador_;
};

// Authenticated calls read the token while the keyring is stopped: the main thread's timer keeps
// its pace meanwhile, and the calls go out with the token once the keyring answers.
TEST_F(LlaveroReal, UnLlaveroLentoNoDetieneElHiloPrincipal) {
    almacen().guardar(QStringLiteral("lenta"));
    pruebas::ServidorPrueba servidor;
    servidor.exigirLicencia(QStringLiteral("lenta"));
    servidor.manejar(QStringLiteral("eco"), [](const pruebas::PeticionRecibida&) { return pruebas::RespuestaGuion::json(200, {}); });
    QNetworkAccessManager red;
    corro::ClienteAPI cliente(servidor.api(), {QStringLiteral("web"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("x")},
                              std::make_shared<LlaveroLicencia>(almacen()), &red);

    int latidos = 0;
    QTimer reloj;
    QObject::connect(&reloj, &QTimer::timeout, [&] { ++latidos; });
    reloj.start(20);
    bool hay = false;
    {
        LlaveroParado parado(std::chrono::milliseconds(1500));
        auto ambas = [&]() -> QCoro::Task<void> {
            hay = co_await cliente.hayLicencia();
            co_await cliente.llamarEnBruto(QStringLiteral("eco"), {}, true);
        };
        pruebas::esperar(ambas());
    }
    EXPECT_TRUE(hay);
    ASSERT_EQ(servidor.peticionesDe(QStringLiteral("eco")).size(), 1);
    EXPECT_EQ(servidor.peticionesDe(QStringLiteral("eco"))[0].cabecera("Authorization"), "Bearer lenta");
    // 1.5 s at one beat every 20 ms: a main thread held by the keyring would have given one or two.
    EXPECT_GE(latidos, 25);
}

// Once read, the token comes from memory, in step with what this store and its copies write.
TEST_F(LlaveroReal, LeidoUnaVezSigueLoQueSeEscribe) {
    almacen().guardar(QStringLiteral("primera"));
    LlaveroLicencia guardado = almacen();
    EXPECT_EQ(pruebas::esperar(guardado.leerSinBloquear()), QStringLiteral("primera"));
    LlaveroLicencia copia = guardado;
    copia.guardar(QStringLiteral("segunda"));
    EXPECT_EQ(guardado.leer(), QStringLiteral("segunda"));
    copia.borrar();
    EXPECT_EQ(pruebas::esperar(guardado.leerSinBloquear()), std::nullopt);
    EXPECT_EQ(almacen().leer(), std::nullopt);
}

TEST(LlaveroTertulio, UsaElServicioYLaCuentaDelPrograma) {
    LlaveroLicencia llavero = LlaveroLicencia::deTertulio();
    llavero.guardar(QStringLiteral("de-tertulio"));
    EXPECT_EQ(plataforma::Llavero(QStringLiteral("ai.brumaria.tertulio"), QStringLiteral("licencia")).leer(),
              QByteArray("de-tertulio"));
    llavero.borrar();
    EXPECT_EQ(LlaveroLicencia::deTertulio().leer(), std::nullopt);
}

}  // namespace
