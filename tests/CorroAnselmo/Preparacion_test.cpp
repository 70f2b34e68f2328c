#include "CorroAnselmo/DestinoCerebro.h"
#include "CorroAnselmo/ErrorDestinoCerebro.h"
#include "CorroAnselmo/GuionUsuario.h"
#include "tests/fixtures/BancoCerebro.h"
#include "tests/fixtures/Esperar.h"
#include "tests/fixtures/Modo.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <gmock/gmock.h>

#include <csignal>
#include <unistd.h>

using namespace corro;
using namespace std::chrono_literals;
using pruebas::BancoCerebro;
using pruebas::esperar;
using pruebas::modo;

namespace {

using Tipo = ErrorDestinoCerebro::Tipo;
const QString notas = QStringLiteral("# Revisión semanal\n\nAcuerdos y tareas.\n");

std::optional<ErrorDestinoCerebro> falloAlPreparar(DestinoCerebro& destino, QUuid id) {
    try {
        esperar(destino.preparar(id));
    } catch (const ErrorDestinoCerebro& error) {
        return error;
    }
    return std::nullopt;
}

TEST(DestinoCerebro, CarpetasYNombresDeUnaReunion) {
    pruebas::HogarTemporal hogar;
    const auto config = DestinoCerebro::Config::deAnselmo();
    EXPECT_EQ(config.grabadora, hogar.ruta() + QStringLiteral("/Developer/brumaria-recorder"));
    EXPECT_EQ(config.carpeta, hogar.datos() + QStringLiteral("/Tertulio/Cerebro"));
    EXPECT_EQ(config.outbox, config.grabadora + QStringLiteral("/outbox"));
    EXPECT_FALSE(QFileInfo::exists(config.grabadora));

    const QUuid id = QUuid::fromString(QStringLiteral("0F8E2B1C-3A4D-4E5F-9A6B-7C8D9E0F1A2B"));
    EXPECT_EQ(DestinoCerebro::base(id), QStringLiteral("corro-0f8e2b1c-3a4d-4e5f-9a6b-7c8d9e0f1a2b"));
}

TEST(DestinoCerebro, ArgumentosDelEnrutado) {
    const DestinoCerebro::Config config{QStringLiteral("/g"), QStringLiteral("/c c"), QStringLiteral("/g/outbox")};
    using M = Atribucion::Metodo;
    struct Caso {
        MaterialCerebro material;
        QStringList extra;
    } casos[] = {
        {{QString(), {M::pistas, {}, 0, 3}, true},
         {QStringLiteral("--atribucion-metodo"), QStringLiteral("pistas"), QStringLiteral("--atribucion-hablantes"),
          QStringLiteral("3"), QStringLiteral("--truncada")}},
        {{QString(), {M::pistaUnica, QStringLiteral("sistema"), 2, 0}, false},
         {QStringLiteral("--atribucion-metodo"), QStringLiteral("pista_unica"), QStringLiteral("--atribucion-pista"),
          QStringLiteral("sistema"), QStringLiteral("--atribucion-trozos"), QStringLiteral("2")}},
        {{QString(), {M::sinAtribucion, {}, 0, 0}, false},
         {QStringLiteral("--atribucion-metodo"), QStringLiteral("sin_atribucion")}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.extra.join(u' ').toStdString());
        EXPECT_EQ(DestinoCerebro::argumentosEnrutado(config, QStringLiteral("corro-x"), caso.material),
                  QStringList({QStringLiteral("--dir"), QStringLiteral("/c c"), QStringLiteral("--base"),
                               QStringLiteral("corro-x")}) +
                      caso.extra);
    }
}

TEST(DestinoCerebro, PrepararEscribeNotasYTranscripcionPrivadasYEnruta) {
    BancoCerebro banco;
    banco.instalarEnrutador();
    banco.ponerVeredicto(R"({"entity":"acme iberica","project":"Web","confidence":"high",
                             "senal_dura":{"resultado":"corrige","entidad":"Acme Ibérica"},"entity_modelo":"Nube Norte"})");
    const QString transcripcion = QStringLiteral("\n\n  A: hola\nB: adiós  ");
    const QUuid id = banco.reunion(notas, transcripcion, {Atribucion::Metodo::pistaUnica, QStringLiteral("mic"), 2, 3});
    DestinoCerebro destino = banco.destino();
    const QString base = DestinoCerebro::base(id);
    const auto rutas = destino.rutas(base);

    const std::optional<SugerenciaCerebro> sugerencia = esperar(destino.preparar(id));

    EXPECT_EQ(BancoCerebro::leer(rutas.acta), notas.toUtf8());
    EXPECT_EQ(BancoCerebro::leer(rutas.transcripcion), transcripcion.toUtf8());
    EXPECT_EQ(modo(banco.config.carpeta), 0700U);
    EXPECT_EQ(modo(rutas.acta), 0600U);
    EXPECT_EQ(modo(rutas.transcripcion), 0600U);
    EXPECT_EQ(banco.llamadasEnrutador(),
              QList<QStringList>({{QStringLiteral("--dir"), banco.config.carpeta, QStringLiteral("--base"), base,
                                   QStringLiteral("--atribucion-metodo"), QStringLiteral("pista_unica"),
                                   QStringLiteral("--atribucion-pista"), QStringLiteral("mic"),
                                   QStringLiteral("--atribucion-trozos"), QStringLiteral("2"),
                                   QStringLiteral("--atribucion-hablantes"), QStringLiteral("3")}}));
    ASSERT_TRUE(sugerencia);
    SugerenciaCerebro esperada;
    esperada.entidades = {{QStringLiteral("auto"), QStringLiteral("Automático (decide el agente)")},
                          {QStringLiteral("acme"), QStringLiteral("Acme Ibérica")},
                          {QStringLiteral("yo"), QStringLiteral("Anselmo Personal")},
                          {QStringLiteral("nube"), QStringLiteral("Nube Norte")}};
    esperada.preseleccionada = QStringLiteral("acme");
    esperada.entidadSugerida = QStringLiteral("acme iberica");
    esperada.proyectoSugerido = QStringLiteral("Web");
    esperada.explicacion = QStringLiteral(
        "El pipeline proponía Nube Norte, pero los nombres de la reunión son de Acme Ibérica: se ha corregido.");
    esperada.preseleccionadaPideConfirmar = false;
    EXPECT_EQ(*sugerencia, esperada);
    EXPECT_EQ(destino.sugerencia(id), sugerencia);
}

TEST(DestinoCerebro, SinVeredictoOConUnGuionQueFallaLaSugerenciaPideElegir) {
    struct Caso {
        const char* nombre;
        bool instalar;
        bool fallar;
        std::size_t llamadas;
    } casos[] = {{"sin guion", false, false, 0}, {"guion que sale con 1", true, true, 1}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        BancoCerebro banco;
        if (caso.instalar) banco.instalarEnrutador();
        if (caso.fallar) BancoCerebro::escribir(banco.pipeline() + QStringLiteral("/fallar"), "");
        const QUuid id = banco.reunion(notas);
        DestinoCerebro destino = banco.destino();
        const auto rutas = destino.rutas(DestinoCerebro::base(id));
        BancoCerebro::escribir(rutas.routing, R"({"entity":"Acme Ibérica"})");

        const auto sugerencia = esperar(destino.preparar(id));

        EXPECT_FALSE(QFileInfo::exists(rutas.routing));
        EXPECT_EQ(static_cast<std::size_t>(banco.llamadasEnrutador().size()), caso.llamadas);
        ASSERT_TRUE(sugerencia);
        EXPECT_EQ(sugerencia->preseleccionada, QStringLiteral("auto"));
        EXPECT_EQ(sugerencia->aviso,
                  QStringLiteral("No se pudo deducir entidad ni proyecto. Elígelos tú: no se archiva a ciegas."));
        EXPECT_FALSE(sugerencia->preseleccionadaPideConfirmar);
    }
}

TEST(DestinoCerebro, PrepararFallaSinEscribirNada) {
    struct Caso {
        const char* nombre;
        QByteArray entidades;
        QString markdown;
        QString transcripcion;
        bool servidorCaido;
        ErrorDestinoCerebro::Tipo tipo;
        int pedidas;
    } casos[] = {
        {"lista vacía", "[]", notas, QStringLiteral("A: hola"), false, Tipo::sinGrabadora, 0},
        {"lista sin nombre", R"([{"id":"a"}])", notas, QStringLiteral("A: hola"), false, Tipo::sinGrabadora, 0},
        {"ámbito numérico", R"([{"id":"a","name":"A","scope":1}])", notas, QStringLiteral("A: hola"), false,
         Tipo::sinGrabadora, 0},
        {"sin voz antes que la transcripción", "", QStringLiteral("\n  # GRABACIÓN sin voz reconocible\n"), QString(),
         false, Tipo::sinVoz, 1},
        {"transcripción en blanco", "", notas, QStringLiteral(" \n\t\n"), false, Tipo::sinTranscripcion, 1},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        BancoCerebro banco;
        banco.instalarEnrutador();
        if (!caso.entidades.isEmpty()) banco.ponerEntidades(caso.entidades);
        const QUuid id = banco.reunion(caso.markdown, caso.transcripcion);
        DestinoCerebro destino = banco.destino();

        const auto fallo = falloAlPreparar(destino, id);

        ASSERT_TRUE(fallo);
        EXPECT_EQ(fallo->tipo(), caso.tipo);
        if (caso.tipo == Tipo::sinGrabadora) {
            EXPECT_EQ(fallo->detalle(), banco.config.entidades());
        }
        EXPECT_EQ(banco.pedidas, caso.pedidas);
        EXPECT_FALSE(QFileInfo::exists(banco.config.carpeta));
        EXPECT_TRUE(banco.llamadasEnrutador().isEmpty());
    }
}

TEST(DestinoCerebro, SinEntidadesNiSeLeeLaListaYApagadoNoTocaNada) {
    BancoCerebro banco;
    QFile::remove(banco.config.entidades());
    const QUuid id = banco.reunion(notas);
    DestinoCerebro destino = banco.destino();
    const auto fallo = falloAlPreparar(destino, id);
    ASSERT_TRUE(fallo);
    EXPECT_EQ(*fallo, ErrorDestinoCerebro(Tipo::sinGrabadora, banco.config.entidades()));

    banco.activo = false;
    EXPECT_EQ(esperar(destino.preparar(id)), std::nullopt);
    EXPECT_EQ(banco.pedidas, 0);
    EXPECT_FALSE(QFileInfo::exists(banco.config.carpeta));
}

TEST(DestinoCerebro, ElFalloDelServidorPasaTalCual) {
    BancoCerebro banco;
    banco.servidorCaido = true;
    const QUuid id = banco.reunion(notas);
    DestinoCerebro destino = banco.destino();
    EXPECT_THROW(esperar(destino.preparar(id)), std::runtime_error);
    EXPECT_FALSE(QFileInfo::exists(banco.config.carpeta));
}

TEST(DestinoCerebro, UnaCarpetaQueNoSePuedeCrearEsUnErrorDeEscritura) {
    BancoCerebro banco;
    BancoCerebro::escribir(banco.config.carpeta, "un fichero donde iría la carpeta");
    const QUuid id = banco.reunion(notas);
    DestinoCerebro destino = banco.destino();
    const auto fallo = falloAlPreparar(destino, id);
    ASSERT_TRUE(fallo);
    EXPECT_EQ(fallo->tipo(), Tipo::escritura);
}

TEST(DestinoCerebro, CadaValorLlegaAlGuionComoUnSoloArgumento) {
    BancoCerebro banco;
    banco.instalarEnrutador();
    // The working folder's own name is hostile too.
    const QString carpeta = banco.hogar.ruta() + QStringLiteral("/da ta $(touch pwned) 'x' \"y\"/Cerebro");
    banco.config.carpeta = carpeta;
    const QString pista = QStringLiteral("-e \"a b\" $(touch pwned) `touch pwned` 'q'; touch pwned");
    const QUuid id = banco.reunion(notas, QStringLiteral("A: hola"), {Atribucion::Metodo::pistas, pista, 0, 0});
    DestinoCerebro destino = banco.destino();

    esperar(destino.preparar(id));

    const auto llamadas = banco.llamadasEnrutador();
    ASSERT_EQ(llamadas.size(), 1);
    EXPECT_EQ(llamadas.first(), DestinoCerebro::argumentosEnrutado(destino.config, DestinoCerebro::base(id),
                                                                   banco.servidor.at(id).second));
    EXPECT_TRUE(llamadas.first().contains(pista));
    EXPECT_TRUE(llamadas.first().contains(carpeta));
    EXPECT_TRUE(QDir(banco.hogar.ruta()).entryList({QStringLiteral("pwned")}).isEmpty());
    EXPECT_TRUE(QDir(banco.pipeline()).entryList({QStringLiteral("pwned")}).isEmpty());
    EXPECT_TRUE(QDir::current().entryList({QStringLiteral("pwned")}).isEmpty());
}

TEST(DestinoCerebro, NoSeEjecutaUnGuionQueOtrosPodrianCambiar) {
    struct Caso {
        const char* nombre;
        unsigned modo;
        bool otroDueno;
    } casos[] = {{"escribible por el grupo", 0620, false},
                 {"escribible por todos", 0606, false},
                 {"de otro usuario", 0600, true}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        BancoCerebro banco;
        banco.instalarEnrutador(caso.modo);
        if (caso.otroDueno) {
            const uid_t otro = ::geteuid() == 0 ? 65534 : 0;
            if (::chown(QFile::encodeName(banco.config.guionEnrutado()).constData(), otro, gid_t(-1)) != 0) {
                GTEST_SKIP() << "solo root puede dar el guion a otro usuario";
            }
        }
        banco.ponerVeredicto(R"({"entity":"Acme Ibérica"})");
        const QUuid id = banco.reunion(notas);

        EXPECT_FALSE(esperar(DestinoCerebro::enrutarConNode(banco.config, DestinoCerebro::base(id),
                                                            banco.servidor.at(id).second)));
        EXPECT_TRUE(banco.llamadasEnrutador().isEmpty());
        EXPECT_FALSE(QFileInfo::exists(banco.destino().rutas(DestinoCerebro::base(id)).routing));
    }
}

bool procesoAcabado(pid_t pid) {
    QFile estado(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!estado.open(QIODevice::ReadOnly)) return true;
    const QByteArray linea = estado.readAll();
    const qsizetype cierre = linea.lastIndexOf(')');
    return cierre >= 0 && linea.mid(cierre + 2, 1) == "Z";  // a zombie is already dead
}

TEST(DestinoCerebro, UnGuionQueNoAcabaSeParaEnSuLimiteConLoQueLanzo) {
    BancoCerebro banco;
    banco.instalarEnrutador();
    BancoCerebro::escribir(banco.pipeline() + QStringLiteral("/colgar"), "");
    const QUuid id = banco.reunion(notas);
    DestinoCerebro destino = banco.destino(false, 3s);

    QElapsedTimer reloj;
    reloj.start();
    const auto sugerencia = esperar(destino.preparar(id), 20s);
    EXPECT_LT(reloj.elapsed(), 15000);

    ASSERT_TRUE(sugerencia);
    EXPECT_EQ(sugerencia->preseleccionada, QStringLiteral("auto"));
    const QList<QByteArray> pids = BancoCerebro::leer(banco.pipeline() + QStringLiteral("/pids")).split(' ');
    ASSERT_EQ(pids.size(), 2);
    for (const QByteArray& pid : pids) {
        SCOPED_TRACE(pid.toStdString());
        EXPECT_TRUE(pruebas::esperarQue([&] { return procesoAcabado(pid.toInt()); }, 5s));
    }
}

}  // namespace

namespace {

TEST(GuionUsuario, SoloUnaSalidaConCeroEsExito) {
    struct Caso {
        const char* nombre;
        QString programa;
        QStringList argumentos;
        bool exito;
    } casos[] = {
        {"sale con 0", QStringLiteral("/bin/zsh"), {QStringLiteral("-c"), QStringLiteral("exit 0")}, true},
        {"sale con 3", QStringLiteral("/bin/zsh"), {QStringLiteral("-c"), QStringLiteral("exit 3")}, false},
        {"muere por una señal", QStringLiteral("/bin/zsh"), {QStringLiteral("-c"), QStringLiteral("kill -9 $$")}, false},
        {"no existe", QStringLiteral("/no/existe/zsh"), {}, false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        EXPECT_EQ(esperar(GuionUsuario::ejecutar(caso.programa, caso.argumentos, 10s)), caso.exito);
    }
}

}  // namespace
