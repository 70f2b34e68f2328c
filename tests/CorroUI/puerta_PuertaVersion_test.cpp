#include "CorroCloud/version/PoliticaVersionServidor.h"
#include "CorroUI/puerta/PuertaVersion.h"
#include "Plataforma/Escritorio/Despertador.h"
#include "Plataforma/Preferencias/Preferencias.h"
#include "tests/fixtures/BusPrivado.h"
#include "tests/fixtures/DormidorPorPlazos.h"
#include "tests/fixtures/Esperar.h"
#include "tests/fixtures/HogarTemporal.h"
#include "tests/fixtures/ServidorPrueba.h"

#include <QCoroSignal>
#include <QDBusMessage>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <deque>

using corro::PoliticaVersion;
using corro::PuertaVersion;
using Tipo = PuertaVersion::Estado::Tipo;

namespace {

PoliticaVersion conMinima(QString minima, QString ultima = {}) {
    PoliticaVersion p;
    p.minima = std::move(minima);
    if (!ultima.isEmpty()) p.ultima = std::move(ultima);
    return p;
}

// Answers the gate's fetches one at a time, when the test says so and in the order it chooses.
class ServidorManual final : public QObject {
    Q_OBJECT
public:
    QCoro::Task<PoliticaVersion> consultar() {
        const int numero = pedidas++;
        for (;;) {
            const int respondida = co_await qCoro(this, &ServidorManual::responder);
            if (respondida == numero) break;
        }
        const std::optional<PoliticaVersion> r = respuestas.at(numero);
        if (!r) throw std::runtime_error("sin red");
        co_return *r;
    }
    void contestar(int numero, std::optional<PoliticaVersion> respuesta) {
        respuestas[numero] = std::move(respuesta);
        Q_EMIT responder(numero);
        QCoreApplication::processEvents();
    }
    int pedidas = 0;
    std::map<int, std::optional<PoliticaVersion>> respuestas;

Q_SIGNALS:
    void responder(int numero);
};

// A gate over a fetch the test answers, with its effects counted.
struct Banco {
    pruebas::HogarTemporal hogar;
    std::shared_ptr<plataforma::Preferencias> defaults =
        std::make_shared<plataforma::Preferencias>(hogar.configuracion() + QStringLiteral("/Tertulio/preferencias.json"));
    std::shared_ptr<pruebas::DormidorPorPlazos> dormidor = std::make_shared<pruebas::DormidorPorPlazos>();
    ServidorManual servidor;
    bool ocupado = false;
    std::optional<bool> actualizadorToma;  // none: no self-updater
    QList<PoliticaVersion> tapados;
    QList<PoliticaVersion> forzados;
    int destapados = 0;
    std::unique_ptr<PuertaVersion> puerta;

    explicit Banco(QString instalada = QStringLiteral("1.4.0")) {
        std::function<bool(const PoliticaVersion&)> forzar;
        puerta = std::make_unique<PuertaVersion>(
            corro::Variante::web, std::move(instalada), [this] { return servidor.consultar(); }, [this] { return ocupado; },
            [this](const PoliticaVersion& p) {
                if (!actualizadorToma) return false;
                forzados << p;
                return *actualizadorToma;
            },
            defaults, dormidor);
        puerta->alTapar = [this](const PoliticaVersion& p) { tapados << p; };
        puerta->alDestapar = [this] { ++destapados; };
    }
    void llevarA(Tipo tipo, const PoliticaVersion& q) {
        if (tipo == Tipo::libre) return;
        ocupado = tipo == Tipo::esperando;
        puerta->aplicar(q);
        ASSERT_EQ(puerta->estado().tipo, tipo);
        tapados.clear();
        forzados.clear();
        destapados = 0;
    }
};

const PoliticaVersion q = conMinima(QStringLiteral("1.5"), QStringLiteral("1.6"));
const PoliticaVersion p = conMinima(QStringLiteral("1.4.1-beta"));
const PoliticaVersion igual = conMinima(QStringLiteral("1.4"));

TEST(PuertaVersion, TablaDeTransiciones) {
    enum class Evento { aplicar, revisar };
    struct Caso {
        const char* nombre;
        Tipo desde;
        Evento evento;
        std::optional<PoliticaVersion> politica;
        bool ocupado;
        PuertaVersion::Estado hasta;
        int tapados;
        int destapados;
    };
    const std::optional<PoliticaVersion> ninguna;
    const PoliticaVersion sinMinima = conMinima(QString());
    const Caso casos[] = {
        {"libre, por debajo, sin reunión", Tipo::libre, Evento::aplicar, p, false, PuertaVersion::Estado::tapada(p), 1, 0},
        {"libre, por debajo, con reunión", Tipo::libre, Evento::aplicar, p, true, PuertaVersion::Estado::esperando(p), 0, 0},
        {"libre, versión igual a la mínima", Tipo::libre, Evento::aplicar, igual, false, {}, 0, 0},
        {"libre, mínima vacía", Tipo::libre, Evento::aplicar, sinMinima, false, {}, 0, 0},
        {"libre, sin política", Tipo::libre, Evento::aplicar, ninguna, false, {}, 0, 0},
        {"esperando, por debajo, ya libre", Tipo::esperando, Evento::aplicar, p, false, PuertaVersion::Estado::tapada(p), 1, 0},
        {"esperando, por debajo, aún ocupado", Tipo::esperando, Evento::aplicar, p, true, PuertaVersion::Estado::esperando(p), 0, 0},
        {"esperando, ya no bloquea", Tipo::esperando, Evento::aplicar, igual, true, {}, 0, 1},
        {"esperando, sin política", Tipo::esperando, Evento::aplicar, ninguna, false, {}, 0, 1},
        {"esperando, revisión libre", Tipo::esperando, Evento::revisar, ninguna, false, PuertaVersion::Estado::tapada(q), 1, 0},
        {"esperando, revisión ocupada", Tipo::esperando, Evento::revisar, ninguna, true, PuertaVersion::Estado::esperando(q), 0, 0},
        {"tapada, por debajo aunque ocupado", Tipo::tapada, Evento::aplicar, p, true, PuertaVersion::Estado::tapada(p), 1, 0},
        {"tapada, ya no bloquea", Tipo::tapada, Evento::aplicar, igual, false, {}, 0, 1},
        {"tapada, revisión", Tipo::tapada, Evento::revisar, ninguna, false, PuertaVersion::Estado::tapada(q), 0, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Banco b;
        b.llevarA(c.desde, q);
        b.ocupado = c.ocupado;
        if (c.evento == Evento::aplicar) {
            b.puerta->aplicar(c.politica);
        } else {
            b.puerta->revisar();
        }
        EXPECT_EQ(b.puerta->estado(), c.hasta);
        EXPECT_EQ(b.tapados.size(), c.tapados);
        if (c.tapados) {
            EXPECT_EQ(b.tapados.last(), *c.hasta.politica);
        }
        EXPECT_EQ(b.destapados, c.destapados);
    }
}

TEST(PuertaVersion, ConActualizadorLaVentanaPropiaNoSaleYElTraspasoSeRepite) {
    Banco b;
    b.actualizadorToma = true;
    b.puerta->aplicar(q);
    b.puerta->aplicar(q);
    EXPECT_EQ(b.puerta->estado(), PuertaVersion::Estado::tapada(q));
    EXPECT_EQ(b.forzados, (QList<PoliticaVersion>{q, q}));
    EXPECT_TRUE(b.tapados.isEmpty());

    Banco sin;
    sin.actualizadorToma = false;
    sin.puerta->aplicar(q);
    EXPECT_EQ(sin.forzados.size(), 1);
    EXPECT_EQ(sin.tapados, QList<PoliticaVersion>{q});
}

TEST(PuertaVersion, LaVersionSinTextoEsCeroYCualquierMinimaLaBloquea) {
    Banco b(QStringLiteral("0"));
    b.puerta->aplicar(conMinima(QStringLiteral("0.0.1")));
    EXPECT_EQ(b.puerta->estado().tipo, Tipo::tapada);
    Banco raro(QStringLiteral("no es versión"));
    raro.puerta->aplicar(q);
    EXPECT_EQ(raro.puerta->estado().tipo, Tipo::libre);
}

TEST(PuertaVersion, LaConsultaGuardaLaPoliticaYUnFalloUsaLaGuardada) {
    Banco b;
    b.puerta->arrancar(nullptr);
    ASSERT_TRUE(pruebas::esperarQue([&] { return b.servidor.pedidas == 1; }));
    b.servidor.contestar(0, q);
    EXPECT_EQ(b.puerta->estado(), PuertaVersion::Estado::tapada(q));
    EXPECT_EQ(b.puerta->recordada(), q);

    // The next fetch fails: the cached policy decides, as a fresh one would.
    b.dormidor->pasar(PuertaVersion::intervalo);
    ASSERT_EQ(b.servidor.pedidas, 2);
    b.servidor.contestar(1, std::nullopt);
    EXPECT_EQ(b.puerta->estado(), PuertaVersion::Estado::tapada(q));

    // An empty policy replaces the cached one and opens the gate; later failures find it.
    b.dormidor->pasar(PuertaVersion::intervalo);
    b.servidor.contestar(2, PoliticaVersion{});
    EXPECT_EQ(b.puerta->estado().tipo, Tipo::libre);
    EXPECT_EQ(b.destapados, 1);
    b.dormidor->pasar(PuertaVersion::intervalo);
    b.servidor.contestar(3, std::nullopt);
    EXPECT_EQ(b.puerta->estado().tipo, Tipo::libre);
    EXPECT_EQ(b.puerta->recordada(), PoliticaVersion{});
}

TEST(PuertaVersion, UnaGuardadaIlegibleCuentaComoNinguna) {
    Banco b;
    for (const QJsonValue& guardado : {QJsonValue(QStringLiteral("{\"minima\":\"9\"}")),
                                       QJsonValue(QJsonObject{{QStringLiteral("mensaje"), QJsonObject{{QStringLiteral("es"), QStringLiteral("x")}}}})}) {
        b.defaults->poner(PuertaVersion::clavePolitica, guardado);
        EXPECT_EQ(b.puerta->recordada(), std::nullopt);
    }
    b.defaults->poner(PuertaVersion::clavePolitica, QJsonObject{{QStringLiteral("minima"), QStringLiteral("9")}});
    EXPECT_EQ(b.puerta->recordada(), conMinima(QStringLiteral("9")));
}

TEST(PuertaVersion, SoloCuentaLaRespuestaDeLaUltimaConsulta) {
    struct Caso {
        const char* nombre;
        std::optional<PoliticaVersion> primera;
        std::optional<PoliticaVersion> segunda;
        Tipo final;
    };
    const Caso casos[] = {
        {"la vieja bloquea, la nueva no", q, igual, Tipo::libre},
        {"la vieja no bloquea, la nueva sí", igual, q, Tipo::tapada},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Banco b;
        b.puerta->arrancar(nullptr);
        b.dormidor->pasar(PuertaVersion::intervalo);
        ASSERT_EQ(b.servidor.pedidas, 2);
        b.servidor.contestar(1, c.segunda);
        b.servidor.contestar(0, c.primera);
        EXPECT_EQ(b.puerta->estado().tipo, c.final);
        EXPECT_EQ(b.puerta->recordada(), c.segunda);
    }
}

TEST(PuertaVersion, ElTicDeQuinceSegundosCierraLaEsperaSinConsultar) {
    Banco b;
    b.ocupado = true;
    b.puerta->arrancar(nullptr);
    ASSERT_TRUE(pruebas::esperarQue([&] { return b.servidor.pedidas == 1; }));
    b.servidor.contestar(0, q);
    EXPECT_EQ(b.puerta->estado(), PuertaVersion::Estado::esperando(q));

    b.dormidor->pasar(PuertaVersion::intervaloRevision);
    EXPECT_EQ(b.puerta->estado().tipo, Tipo::esperando);
    b.ocupado = false;
    b.dormidor->pasar(PuertaVersion::intervaloRevision);
    EXPECT_EQ(b.puerta->estado(), PuertaVersion::Estado::tapada(q));
    EXPECT_EQ(b.tapados, QList<PoliticaVersion>{q});
    EXPECT_EQ(b.servidor.pedidas, 1);
}

void anunciarDespertar(QDBusConnection& logind, bool entrando) {
    QDBusMessage senal = QDBusMessage::createSignal(plataforma::Despertador::ruta, plataforma::Despertador::interfaz,
                                                    QStringLiteral("PrepareForSleep"));
    senal << entrando;
    logind.send(senal);
}

TEST(PuertaVersion, AlDespertarConsultaEnseguida) {
    pruebas::BusPrivado bus;
    ASSERT_TRUE(bus.enMarcha());
    QDBusConnection logind = bus.conectar(QStringLiteral("logind"));
    ASSERT_TRUE(logind.registerService(plataforma::Despertador::servicio));
    plataforma::Despertador despertador(bus.conectar(QStringLiteral("programa")));

    Banco b;
    b.puerta->arrancar(&despertador);
    ASSERT_TRUE(pruebas::esperarQue([&] { return b.servidor.pedidas == 1; }));
    b.servidor.contestar(0, igual);

    anunciarDespertar(logind, true);
    anunciarDespertar(logind, false);
    ASSERT_TRUE(pruebas::esperarQue([&] { return b.servidor.pedidas == 2; }));
    b.servidor.contestar(1, q);
    EXPECT_EQ(b.puerta->estado(), PuertaVersion::Estado::tapada(q));
    // Going to sleep fetches nothing.
    EXPECT_FALSE(pruebas::esperarQue([&] { return b.servidor.pedidas > 2; }, std::chrono::milliseconds(200)));
}

// The whole road against the stand-in server's version address.
TEST(PuertaVersion, ContraElServidorDePrueba) {
    const QByteArray minima = R"({"min_version": "%1", "latest_version": "2.0"})";
    struct Caso {
        const char* nombre;
        std::optional<pruebas::RespuestaGuion> respuesta;  // none: nobody listens
        std::optional<PoliticaVersion> guardada;
        Tipo esperado;
    };
    const auto documento = [&](const char* v) {
        return pruebas::RespuestaGuion::texto(200, QByteArray(minima).replace("%1", v), "application/json");
    };
    const Caso casos[] = {
        {"mínima por encima de la instalada", documento("1.5"), std::nullopt, Tipo::tapada},
        {"mínima igual a la instalada", documento("1.4.0"), q, Tipo::libre},
        {"mínima por debajo de la instalada", documento("1.3.9"), q, Tipo::libre},
        {"servidor inalcanzable, sin nada guardado", std::nullopt, std::nullopt, Tipo::libre},
        {"servidor inalcanzable, con una que bloquea guardada", std::nullopt, q, Tipo::tapada},
        {"documento roto, con una que bloquea guardada", pruebas::RespuestaGuion::texto(200, "{\"min_version\": 3}", "application/json"), q, Tipo::tapada},
        {"estado 503, sin nada guardado", pruebas::RespuestaGuion::texto(503, "{}", "application/json"), std::nullopt, Tipo::libre},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        pruebas::ServidorPrueba servidor;
        QUrl url = servidor.base().resolved(QUrl(QStringLiteral("/version.json")));
        QTcpServer cerrado;
        if (c.respuesta) {
            servidor.manejar(pruebas::ServidorPrueba::transferencia, [r = *c.respuesta](const pruebas::PeticionRecibida&) { return r; });
        } else {
            ASSERT_TRUE(cerrado.listen(QHostAddress::LocalHost, 0));
            url.setPort(cerrado.serverPort());
            cerrado.close();
        }
        QNetworkAccessManager red;
        Banco b;
        if (c.guardada) b.defaults->poner(PuertaVersion::clavePolitica, QJsonDocument::fromJson(c.guardada->aJson()).object());
        PuertaVersion puerta(corro::Variante::web, QStringLiteral("1.4.0"),
                             [&] { return corro::PoliticaVersionServidor::pedir(url, &red); }, [] { return false; }, {},
                             b.defaults, b.dormidor);
        int tapados = 0;
        puerta.alTapar = [&](const PoliticaVersion&) { ++tapados; };
        pruebas::esperar(puerta.comprobar());
        EXPECT_EQ(puerta.estado().tipo, c.esperado);
        EXPECT_EQ(tapados, c.esperado == Tipo::tapada ? 1 : 0);
        if (c.respuesta && c.respuesta->status == 200 && c.respuesta->cuerpo.contains("\"1.")) {
            EXPECT_EQ(servidor.peticiones().size(), 1);
            EXPECT_EQ(puerta.recordada()->ultima, QStringLiteral("2.0"));
        }
    }
}

}  // namespace

#include "puerta_PuertaVersion_test.moc"
