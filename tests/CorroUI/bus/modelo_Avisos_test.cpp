// Notifications through the notification daemon on the session bus.
#include "CorroUI/modelo/NotificadorSistema.h"
#include "tests/fixtures/Esperar.h"
#include "tests/fixtures/ImprimirQt.h"
#include "tests/fixtures/Latidos.h"
#include "tests/fixtures/ServicioParado.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QProcess>

#include <gtest/gtest.h>

using namespace corro;

namespace {

QString dunstctl(const QStringList& argumentos) {
    QProcess p;
    p.start(QStringLiteral("dunstctl"), argumentos);
    p.waitForFinished(5000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

int mostradas() { return dunstctl({QStringLiteral("count"), QStringLiteral("displayed")}).toInt(); }

class Avisos : public ::testing::Test {
protected:
    void SetUp() override {
        if (!QDBusConnection::sessionBus().interface()->isServiceRegistered(plataforma::AvisosEscritorio::servicio)) {
            GTEST_SKIP() << "no notification daemon on the session bus";
        }
        dunstctl({QStringLiteral("close-all")});
        ASSERT_TRUE(pruebas::esperarQue([] { return mostradas() == 0; }));
    }
    // Sends and waits until the daemon has taken it.
    void enviar(NotificadorSistema& n, const AvisoSistema& aviso) {
        bool tomado = false;
        const auto conexion = QObject::connect(&n, &NotificadorSistema::enviado, &n,
                                               [&](const QString& id) { tomado = tomado || id == aviso.id; });
        n.enviar(aviso);
        const bool ok = pruebas::esperarQue([&] { return tomado; });
        QObject::disconnect(conexion);
        ASSERT_TRUE(ok);
    }
};

const QUuid a = QUuid::fromString(QStringLiteral("{6f1c2a3b-4d5e-4f60-8a7b-9c0d1e2f3a4b}"));
const QUuid b = QUuid::fromString(QStringLiteral("{00000000-4d5e-4f60-8a7b-9c0d1e2f3a4b}"));

AvisoSistema pregunta(QUuid reunion, int n) {
    // Each different, or the daemon stacks them as duplicates.
    return {QStringLiteral("fin-") + textoId(reunion) + u'-' + QString::number(n), QStringLiteral("¿Has terminado?"),
            QStringLiteral("Sigo <grabando> & escuchando ") + textoId(reunion) + u' ' + QString::number(n),
            std::nullopt, true};
}

TEST_F(Avisos, UnClicEnElActaDaSuReunion) {
    NotificadorSistema n;
    std::optional<std::optional<QUuid>> pulsado;
    n.alPulsar = [&](std::optional<QUuid> r) { pulsado = r; };
    enviar(n, AvisoSistema::actaLista(a, QStringLiteral("Plan")));
    dunstctl({QStringLiteral("action"), QStringLiteral("0")});
    ASSERT_TRUE(pruebas::esperarQue([&] { return pulsado.has_value(); }));
    EXPECT_EQ(*pulsado, a);
}

TEST_F(Avisos, UnClicEnLaPreguntaNoDaReunion) {
    NotificadorSistema n;
    std::optional<std::optional<QUuid>> pulsado;
    bool terminado = false;
    n.alPulsar = [&](std::optional<QUuid> r) { pulsado = r; };
    n.alTerminar = [&](std::optional<QUuid>) { terminado = true; };
    enviar(n, pregunta(a, 1));
    dunstctl({QStringLiteral("action"), QStringLiteral("0")});
    ASSERT_TRUE(pruebas::esperarQue([&] { return pulsado.has_value(); }));
    EXPECT_EQ(*pulsado, std::nullopt);
    EXPECT_FALSE(terminado);
}

TEST_F(Avisos, UnaSenalQueNoEsDelServidorNoCuenta) {
    NotificadorSistema n;
    int llamadas = 0;
    n.alPulsar = [&](std::optional<QUuid>) { ++llamadas; };
    n.alTerminar = [&](std::optional<QUuid>) { ++llamadas; };
    enviar(n, pregunta(a, 1));
    // Another client of the bus claims the user pressed Terminar on every possible number.
    QDBusConnection otro = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("impostor"));
    for (uint numero = 0; numero < 64; ++numero) {
        QDBusMessage senal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/Notifications"),
                                                        QStringLiteral("org.freedesktop.Notifications"),
                                                        QStringLiteral("ActionInvoked"));
        senal << numero << QStringLiteral("terminar");
        otro.send(senal);
    }
    pruebas::esperarQue([] { return false; }, std::chrono::milliseconds(300));
    QDBusConnection::disconnectFromBus(QStringLiteral("impostor"));
    EXPECT_EQ(llamadas, 0);
}

TEST_F(Avisos, RetirarQuitaSoloLasPreguntasDeEsaReunion) {
    NotificadorSistema n;
    enviar(n, pregunta(a, 1));
    enviar(n, pregunta(a, 2));
    enviar(n, pregunta(b, 1));
    enviar(n, AvisoSistema::actaLista(a, QStringLiteral("Plan")));
    ASSERT_EQ(mostradas(), 4);
    n.retirar(a);
    EXPECT_TRUE(pruebas::esperarQue([] { return mostradas() == 2; }));
    pruebas::esperarQue([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_EQ(mostradas(), 2);
}

TEST_F(Avisos, ElAvisoDelCerebroLlevaSuTituloComoTextoYAbreSuReunion) {
    NotificadorSistema n;
    std::optional<std::optional<QUuid>> pulsado;
    n.alPulsar = [&](std::optional<QUuid> r) { pulsado = r; };
    // The meeting's title and the entity's name come from outside.
    enviar(n, AvisoSistema::cerebroGuardada(a, QStringLiteral("Acme <i>&</i>"), QStringLiteral("Plan <b>Q3</b>")));
    dunstctl({QStringLiteral("action"), QStringLiteral("0")});
    ASSERT_TRUE(pruebas::esperarQue([&] { return pulsado.has_value(); }));
    EXPECT_EQ(*pulsado, a);
    dunstctl({QStringLiteral("close-all")});
    ASSERT_TRUE(pruebas::esperarQue([] { return mostradas() == 0; }));
    const QString historia = dunstctl({QStringLiteral("history")});
    EXPECT_TRUE(historia.contains(QStringLiteral("Plan &lt;b&gt;Q3&lt;/b&gt;"))) << historia.toStdString();
}

// A notification daemon that stops answering (stopped with SIGSTOP) holds nothing up: the
// interface thread keeps its 20-ms beat while the notice is being sent, the notice ends failed,
// and once the daemon goes on the next one is shown. The beat is timed from the moment the daemon
// is stopped, and judged against a control of the same length in the same run, the same sending
// with the daemon answering: a machine so busy that it leaves the thread unrun shows in both, a
// call that waits on the stopped daemon only while it is stopped. A machine that held the thread
// up in the one and not in the other may do so once, not round after round, as a call that waits
// on the daemon does.
TEST_F(Avisos, UnServidorParadoNoDetieneElHiloDeLaInterfaz) {
    NotificadorSistema n;
    QStringList fallidos;
    QObject::connect(&n, &NotificadorSistema::fallido, &n, [&](const QString& id) { fallidos << id; });
    constexpr int kRondas = 3;
    std::chrono::milliseconds parado{};
    std::chrono::milliseconds enMarcha{};
    for (int ronda = 0; ronda < kRondas; ++ronda) {
        const AvisoSistema aviso = pregunta(a, 2 * ronda + 1);
        std::optional<pruebas::Latidos> latidos;
        QElapsedTimer ventana;
        {
            pruebas::ServicioParado servicio(pruebas::ServicioParado::duenoEnBus(plataforma::AvisosEscritorio::servicio));
            ASSERT_TRUE(servicio.parado());
            latidos.emplace();
            ventana.start();
            n.enviar(aviso);
            ASSERT_TRUE(pruebas::esperarQue([&] { return fallidos.contains(aviso.id); }, std::chrono::seconds(60)));
        }
        latidos->informar("servidor de avisos parado");
        const std::chrono::milliseconds duracion(ventana.elapsed());
        parado = latidos->peorRetraso();
        latidos.reset();  // one watcher of the thread at a time

        const pruebas::Latidos control;
        ventana.restart();
        enviar(n, pregunta(a, 2 * ronda + 2));
        pruebas::esperarQue([] { return false; }, std::max(duracion - std::chrono::milliseconds(ventana.elapsed()),
                                                           std::chrono::milliseconds(0)));
        control.informar("control, servidor de avisos en marcha");
        enMarcha = control.peorRetraso();
        if (parado <= std::chrono::milliseconds(100) + enMarcha) break;
    }
    EXPECT_LE(parado, std::chrono::milliseconds(100) + enMarcha);
}

TEST(AvisosTexto, ElCuerpoSeEscapa) {
    EXPECT_EQ(plataforma::AvisosEscritorio::escapar(QStringLiteral("a <b> & \"c\"")),
              QStringLiteral("a &lt;b&gt; &amp; &quot;c&quot;"));
}

}  // namespace
