#include "Plataforma/Escritorio/Despertador.h"
#include "tests/fixtures/BusPrivado.h"
#include "tests/fixtures/Esperar.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QSignalSpy>

#include <gtest/gtest.h>

using plataforma::Despertador;

namespace {

void anunciar(QDBusConnection& desde, bool entrando) {
    QDBusMessage senal = QDBusMessage::createSignal(Despertador::ruta, Despertador::interfaz,
                                                    QStringLiteral("PrepareForSleep"));
    senal << entrando;
    ASSERT_TRUE(desde.send(senal));
    // A call to the daemon after the signal: once it is answered, the daemon has routed the signal.
    desde.interface()->isServiceRegistered(Despertador::servicio);
}

TEST(Despertador, SoloElGestorDeSesionAlVolverDelReposoCuentaComoDespertar) {
    pruebas::BusPrivado bus;
    ASSERT_TRUE(bus.enMarcha());
    QDBusConnection logind = bus.conectar(QStringLiteral("logind"));
    ASSERT_TRUE(logind.registerService(Despertador::servicio));
    QDBusConnection otro = bus.conectar(QStringLiteral("otro"));
    ASSERT_TRUE(otro.isConnected());

    Despertador despertador(bus.conectar(QStringLiteral("programa")));
    ASSERT_TRUE(despertador.escuchando());
    QSignalSpy despertares(&despertador, &Despertador::despertado);

    struct Caso {
        const char* nombre;
        QDBusConnection* desde;
        bool entrando;
        int despertaresDespues;
    };
    const Caso casos[] = {
        {"se va a dormir", &logind, true, 0},
        {"vuelve del reposo", &logind, false, 1},
        {"otro cliente finge la vuelta", &otro, false, 1},
        {"vuelve otra vez", &logind, false, 2},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        anunciar(*c.desde, c.entrando);
        // The listener's own call to the daemon comes back after the routed signal, if any.
        ASSERT_TRUE(QDBusConnection(QStringLiteral("programa")).interface()->isServiceRegistered(Despertador::servicio));
        // What should come is waited for however long a busy machine takes; then a short while
        // shows that nothing more comes.
        EXPECT_TRUE(pruebas::esperarQue([&] { return despertares.size() >= c.despertaresDespues; }));
        pruebas::esperarQue([&] { return despertares.size() > c.despertaresDespues; }, std::chrono::milliseconds(300));
        EXPECT_EQ(despertares.size(), c.despertaresDespues);
    }
}

TEST(Despertador, SinBusNoEscucha) {
    const Despertador despertador(QDBusConnection(QStringLiteral("no-existe")));
    EXPECT_FALSE(despertador.escuchando());
}

}  // namespace
