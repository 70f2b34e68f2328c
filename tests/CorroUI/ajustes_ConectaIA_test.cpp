#include "CorroCapture/almacen/Diagnostico.h"
#include "CorroCloud/ClienteAPI.h"
#include "tests/fixtures/LicenciaEnMemoria.h"
#include "CorroCloud/ia/ConexionesTertulio.h"
#include "CorroUI/ajustes/ConectaIAModelo.h"
#include "CorroUI/ajustes/ConfigMCP.h"
#include "tests/fixtures/Archivos.h"
#include "tests/fixtures/DormidorAnotado.h"
#include "tests/fixtures/Esperar.h"
#include "tests/fixtures/HogarTemporal.h"
#include "tests/fixtures/Modo.h"
#include "tests/fixtures/ServidorPrueba.h"

#include <QCoroTimer>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QSignalSpy>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using corro::AvisoIA;
using corro::ComoSeConecta;
using corro::ConectaIAModelo;
using corro::ConfigMCP;
using corro::DondeAbrir;
using corro::EnlacesIA;
using corro::EstadoConexionIA;
using corro::FilaIA;
using pruebas::RespuestaGuion;

namespace {

// A sleeper that holds every sleep until the test lets it go, so a test decides when the next
// round of the refresh loop starts and can cancel the loop in the middle of a sleep.
class DormidorConPuerta final : public corro::Dormidor {
public:
    QCoro::Task<void> dormir(std::chrono::milliseconds espera, corro::Cancelacion cancelacion) override {
        esperas.push_back(espera);
        const size_t turno = esperas.size();
        while (soltadas_ < turno) co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        cancelacion.comprobar();
    }
    // Ends the sleep under way (or the next one).
    void soltar() { ++soltadas_; }
    std::vector<std::chrono::milliseconds> esperas;

private:
    size_t soltadas_ = 0;
};

QByteArray leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class ConectaIA : public ::testing::Test {
protected:
    pruebas::HogarTemporal hogar;
    pruebas::ServidorPrueba servidor;
    QNetworkAccessManager red;
    std::shared_ptr<corro::ClienteAPI> cliente;
    std::shared_ptr<corro::ConexionesTertulio> conexiones;
    std::shared_ptr<DormidorConPuerta> dormidor = std::make_shared<DormidorConPuerta>();
    QJsonArray lista;
    // What was copied and opened, in order.
    QStringList hechos;

    void SetUp() override {
        corro::PoliticaReintentos reintentos;
        reintentos.dormir = std::make_shared<pruebas::DormidorAnotado>();
        cliente = std::make_shared<corro::ClienteAPI>(servidor.api(), corro::IdentidadApp{"web", "1", "1", "pc"},
                                                      std::make_shared<pruebas::LicenciaEnMemoria>(QStringLiteral("lic")),
                                                      &red, reintentos);
        conexiones = std::make_shared<corro::ConexionesTertulio>(cliente);
        servidor.manejar("conexiones", [this](const pruebas::PeticionRecibida&) {
            return RespuestaGuion::json(200, {{"conexiones", lista}});
        });
        servidor.manejar("conexion_quitar", [this](const pruebas::PeticionRecibida& p) {
            QJsonArray quedan;
            for (const auto& c : lista) {
                if (c.toObject().value("ia") != p.json().value("ia")) quedan.append(c);
            }
            lista = quedan;
            return RespuestaGuion::json(200, {{"ok", true}});
        });
    }

    // The MCP address of a build that names a service site.
    const QString direccion = QStringLiteral("https://ejemplo.test/mcp");

    std::unique_ptr<ConectaIAModelo> crear(const QString& conDireccion) {
        return std::make_unique<ConectaIAModelo>(
            conexiones, corro::Variante::web, hogar.ruta(), conDireccion,
            [this](const QString& texto, bool secreto) { hechos << (secreto ? "secreto:" : "copia:") + texto; },
            [this](const DondeAbrir& d) { hechos << "abrir:" + d.id + "|" + d.url.toString(); }, dormidor);
    }
    std::unique_ptr<ConectaIAModelo> crear() { return crear(direccion); }

    QString fichero() const { return ConfigMCP::ficheroCursor(hogar.ruta()); }
    qsizetype refrescos() const { return servidor.peticionesDe("conexiones").size(); }

    static QJsonObject conexion(const QString& id, const QString& ia, const QString& estado) {
        return {{"id", id}, {"ia", ia}, {"estado", estado}};
    }
};

TEST_F(ConectaIA, CadaFilaSabeComoSeConectaYSusPasos) {
    auto modelo = crear();
    using T = ComoSeConecta::Tipo;
    struct Caso {
        FilaIA fila;
        ComoSeConecta como;
        QString copiable;
        QString boton;
        int pasos;
    };
    const Caso casos[] = {
        {FilaIA::claudeEscritorio,
         {T::copiarYAbrir, {}, {DondeAbrir::Tipo::app, EnlacesIA::appClaude(), EnlacesIA::conectoresClaude()}},
         direccion, "Copiar y abrir", 4},
        {FilaIA::claudeWeb, {T::copiarYAbrir, {}, {DondeAbrir::Tipo::web, {}, EnlacesIA::conectoresClaude()}},
         direccion, "Copiar y abrir", 4},
        {FilaIA::chatgpt, {T::copiarYAbrir, {}, {DondeAbrir::Tipo::web, {}, EnlacesIA::conectoresChatGPT()}},
         direccion, "Copiar y abrir", 4},
        {FilaIA::cursor, {T::escribirFichero, fichero(), {}}, direccion, "Añadir a Cursor", 3},
        {FilaIA::claudeCode, {T::copiarComando, {}, {}}, ConfigMCP::comandoClaudeCode(direccion), "Copiar comando", 2},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(corro::texto(caso.fila).toStdString());
        EXPECT_EQ(modelo->como(caso.fila), caso.como);
        EXPECT_EQ(modelo->textoACopiar(caso.fila), caso.copiable);
        EXPECT_EQ(modelo->textoBoton(caso.fila), caso.boton);
        EXPECT_EQ(corro::pasos(caso.fila).size(), caso.pasos);
    }
    EXPECT_EQ(EnlacesIA::conectoresClaude().toString(), "https://claude.ai/customize/connectors?modal=add-custom-connector");
    EXPECT_EQ(EnlacesIA::conectoresChatGPT().fragment(), "settings/Connectors");
}

TEST_F(ConectaIA, ConectarCopiaAntesDeAbrirYRefresca) {
    auto modelo = crear();
    const QString& dir = direccion;
    struct Caso {
        FilaIA fila;
        QStringList hechos;
        AvisoIA aviso;
    };
    const Caso casos[] = {
        {FilaIA::claudeEscritorio,
         {"copia:" + dir, "abrir:" + EnlacesIA::appClaude() + "|" + EnlacesIA::conectoresClaude().toString()},
         AvisoIA::direccionCopiada},
        {FilaIA::chatgpt, {"copia:" + dir, "abrir:|" + EnlacesIA::conectoresChatGPT().toString()}, AvisoIA::direccionCopiada},
        {FilaIA::claudeCode, {"copia:" + ConfigMCP::comandoClaudeCode(direccion)}, AvisoIA::comandoCopiado},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(corro::texto(caso.fila).toStdString());
        hechos.clear();
        const qsizetype antes = refrescos();
        modelo->conectar(caso.fila);
        EXPECT_EQ(hechos, caso.hechos);
        EXPECT_EQ(modelo->aviso(caso.fila), caso.aviso);
        EXPECT_EQ(modelo->abierta(), caso.fila);
        EXPECT_TRUE(pruebas::esperarQue([&] { return refrescos() == antes + 1; }));
    }
    // The secondary copy opens nothing, refreshes nothing and leaves the open row alone.
    hechos.clear();
    const qsizetype antes = refrescos();
    modelo->copiar(FilaIA::claudeWeb);
    EXPECT_EQ(hechos, QStringList{"copia:" + dir});
    EXPECT_EQ(modelo->aviso(FilaIA::claudeWeb), AvisoIA::direccionCopiada);
    EXPECT_EQ(modelo->abierta(), FilaIA::claudeCode);
    pruebas::esperarQue([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_EQ(refrescos(), antes);
    EXPECT_FALSE(modelo->aviso(FilaIA::cursor));
}

TEST_F(ConectaIA, CursorEscribeElFicheroOCopiaElBloque) {
    struct Caso {
        const char* nombre;
        std::optional<QByteArray> antes;
        AvisoIA aviso;
        bool configurado;
        bool cambia;
        unsigned modo = 0600;
        bool otroNombre = false;
    };
    const Caso casos[] = {
        {"sin fichero", std::nullopt, AvisoIA::creadaEnCursor, true, true},
        {"con otros", R"({"mcpServers": {"otro": {"url": "y"}}})", AvisoIA::anadidaACursor, true, true},
        {"ya estaba",
         QJsonDocument(QJsonObject{{"mcpServers", QJsonObject{{"tertulio", ConfigMCP::entradaCursor(direccion)}}}}).toJson(),
         AvisoIA::yaEstabaEnCursor, true, false},
        {"no es JSON", "{\"mcpServers\": {,}", AvisoIA::noSePudoEscribir, false, false},
        {"clave repetida", R"({"mcpServers": {}, "mcpServers": {}})", AvisoIA::noSePudoEscribir, false, false},
        {"solo lectura", R"({"mcpServers": {}})", AvisoIA::cursorSoloLectura, false, false, 0444},
        {"con otro nombre", R"({"mcpServers": {}})", AvisoIA::cursorConVariosNombres, false, false, 0600, true},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        QDir(QFileInfo(fichero()).path()).removeRecursively();
        QFile::remove(corro::Diagnostico::fichero());
        if (caso.antes) {
            pruebas::escribir(fichero(), *caso.antes);
            ::chmod(QFile::encodeName(fichero()).constData(), caso.modo);
            if (caso.otroNombre) {
                ASSERT_EQ(::link(QFile::encodeName(fichero()).constData(), QFile::encodeName(hogar.ruta() + "/duro.json").constData()), 0);
            }
        }
        auto modelo = crear();
        hechos.clear();
        const qsizetype antes = refrescos();
        modelo->conectar(FilaIA::cursor);
        EXPECT_EQ(modelo->abierta(), FilaIA::cursor);
        ASSERT_TRUE(pruebas::esperarQue([&] { return modelo->aviso(FilaIA::cursor).has_value(); }));
        EXPECT_EQ(modelo->aviso(FilaIA::cursor), caso.aviso);
        EXPECT_EQ(modelo->cursorConfigurado(), caso.configurado);
        EXPECT_EQ(modelo->textoBoton(FilaIA::cursor), caso.configurado ? "Ya está en Cursor" : "Añadir a Cursor");
        const QStringList copias =
            QDir(QFileInfo(fichero()).path()).entryList({"*.antes-de-tertulio-*"}, QDir::Files | QDir::Hidden);
        // The notice speaks of a backup exactly when one was made.
        EXPECT_EQ(corro::texto(caso.aviso).contains("copia al lado"), !copias.isEmpty());
        if (caso.cambia) {
            EXPECT_NE(leer(fichero()), caso.antes.value_or(QByteArray()));
        } else {
            EXPECT_EQ(leer(fichero()), *caso.antes);
            EXPECT_EQ(pruebas::modo(fichero()), caso.modo);
            EXPECT_THAT(copias, ::testing::IsEmpty());
        }
        const bool fallo = corro::esFallo(caso.aviso);
        const QStringList copiado{"copia:" + ConfigMCP::bloqueCursor(direccion)};
        EXPECT_EQ(hechos, fallo ? copiado : QStringList());
        // A refusal's reason is in the diagnostic log.
        EXPECT_EQ(leer(corro::Diagnostico::fichero()).contains("configuración de Cursor sin cambiar"), fallo);
        EXPECT_TRUE(pruebas::esperarQue([&] { return refrescos() == antes + 1; }));
    }
}

// A build that names no server has no address: no row copies, opens or writes anything.
TEST_F(ConectaIA, SinServidorNoHayNadaQueConectar) {
    auto modelo = crear(QString());
    for (const FilaIA fila : corro::todos<FilaIA>()) {
        SCOPED_TRACE(int(fila));
        modelo->conectar(fila);
        EXPECT_EQ(modelo->aviso(fila), AvisoIA::sinServidor);
        modelo->copiar(fila);
        EXPECT_EQ(modelo->aviso(fila), AvisoIA::sinServidor);
    }
    EXPECT_EQ(hechos, QStringList());
    EXPECT_FALSE(QFileInfo::exists(hogar.ruta() + "/.cursor"));
    EXPECT_FALSE(modelo->cursorConfigurado());
}

// A demo run reads the editor's file but never writes it: adding copies the block and says why,
// and disconnecting leaves the file as the user has it, byte for byte, with no backup beside it.
TEST_F(ConectaIA, EnDemostracionNoSeEscribeElFicheroDelEditor) {
    lista = {conexion("b", "cursor", "yaVeReuniones")};
    const QByteArray suyo = R"({"mcpServers": {"tertulio": {"url": "https://ejemplo.test/mcp"}, "otro": {"n": 9007199254740993}}})";
    pruebas::escribir(fichero(), suyo);
    auto modelo = crear();
    modelo->enDemostracion();
    ASSERT_TRUE(pruebas::esperarQue([&] { return modelo->cursorConfigurado(); }));
    hechos.clear();
    qsizetype antes = refrescos();
    modelo->conectar(FilaIA::cursor);
    EXPECT_EQ(modelo->aviso(FilaIA::cursor), AvisoIA::enDemostracion);
    EXPECT_EQ(hechos, QStringList{"copia:" + ConfigMCP::bloqueCursor(direccion)});
    EXPECT_TRUE(pruebas::esperarQue([&] { return refrescos() == antes + 1; }));
    pruebas::esperar(modelo->desconectar(FilaIA::cursor));
    EXPECT_EQ(modelo->aviso(FilaIA::cursor), AvisoIA::desconectada);
    EXPECT_EQ(leer(fichero()), suyo);
    EXPECT_THAT(QDir(QFileInfo(fichero()).path()).entryList({"*.antes-de-tertulio-*"}, QDir::Files | QDir::Hidden),
                ::testing::IsEmpty());

    // Without a file, none is made.
    QDir(QFileInfo(fichero()).path()).removeRecursively();
    antes = refrescos();
    modelo->conectar(FilaIA::cursor);
    EXPECT_EQ(modelo->aviso(FilaIA::cursor), AvisoIA::enDemostracion);
    EXPECT_TRUE(pruebas::esperarQue([&] { return refrescos() == antes + 1; }));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(fichero()).path()));
}

TEST_F(ConectaIA, DesconectarQuitaLaEntradaYCompartenClaude) {
    lista = {conexion("a", "claude", "yaVeReuniones"), conexion("b", "cursor", "yaVeReuniones"),
             conexion("c", "chatgpt", "conectadaSinUso"), conexion("d", "claude", "conectadaSinUso")};
    auto modelo = crear();
    pruebas::esperar(conexiones->refrescar());
    EXPECT_EQ(modelo->cuantasVen(), 2);
    EXPECT_EQ(modelo->estado(FilaIA::claudeWeb), EstadoConexionIA::yaVeReuniones);

    modelo->conectar(FilaIA::cursor);
    ASSERT_TRUE(pruebas::esperarQue([&] { return modelo->cursorConfigurado(); }));
    const QByteArray conEntrada = leer(fichero());

    pruebas::esperar(modelo->desconectar(FilaIA::cursor));
    EXPECT_EQ(modelo->aviso(FilaIA::cursor), AvisoIA::desconectada);
    EXPECT_TRUE(pruebas::esperarQue([&] { return !modelo->cursorConfigurado(); }));
    EXPECT_TRUE(QJsonDocument::fromJson(leer(fichero())).object().value("mcpServers").toObject().isEmpty());
    const QStringList copias = QDir(QFileInfo(fichero()).path()).entryList({"*.antes-de-tertulio-*"}, QDir::Files);
    ASSERT_EQ(copias.size(), 1);
    EXPECT_EQ(leer(QFileInfo(fichero()).path() + "/" + copias.at(0)), conEntrada);

    pruebas::esperar(modelo->desconectar(FilaIA::claudeEscritorio));
    EXPECT_EQ(modelo->estado(FilaIA::claudeEscritorio), EstadoConexionIA::sinConectar);
    EXPECT_EQ(modelo->estado(FilaIA::claudeWeb), EstadoConexionIA::sinConectar);
    EXPECT_EQ(modelo->aviso(FilaIA::claudeEscritorio), AvisoIA::desconectada);
    EXPECT_FALSE(modelo->aviso(FilaIA::claudeWeb));
    EXPECT_EQ(modelo->cuantasVen(), 0);

    // The server refuses: the notice says so and the editor's file is not touched.
    modelo->conectar(FilaIA::cursor);
    ASSERT_TRUE(pruebas::esperarQue([&] { return modelo->cursorConfigurado(); }));
    const QByteArray puesto = leer(fichero());
    servidor.encolar("conexion_quitar", 10, RespuestaGuion::error(500, "interno"));
    pruebas::esperar(modelo->desconectar(FilaIA::cursor));
    EXPECT_EQ(modelo->aviso(FilaIA::cursor), AvisoIA::falloAlDesconectar);
    EXPECT_EQ(leer(fichero()), puesto);
    EXPECT_TRUE(modelo->cursorConfigurado());
}

TEST_F(ConectaIA, ElBucleVigilaMientrasSeVeYParaAlOcultarseDuranteLaEspera) {
    auto modelo = crear();
    // An entry added by hand shows only when the screen is shown again.
    modelo->setVisible(true);
    EXPECT_TRUE(pruebas::esperarQue([&] { return refrescos() == 1 && dormidor->esperas.size() == 1; }));
    ASSERT_TRUE(pruebas::esperarQue([&] { return !modelo->leyendoCursor(); }));
    EXPECT_EQ(dormidor->esperas.at(0), ConectaIAModelo::intervalo);
    pruebas::escribir(fichero(),
                      QJsonDocument(QJsonObject{{"mcpServers", QJsonObject{{"tertulio", ConfigMCP::entradaCursor(direccion)}}}}).toJson());

    dormidor->soltar();
    EXPECT_TRUE(pruebas::esperarQue([&] { return refrescos() == 2 && dormidor->esperas.size() == 2; }));
    EXPECT_FALSE(modelo->cursorConfigurado());

    modelo->setVisible(false);
    dormidor->soltar();
    EXPECT_TRUE(pruebas::esperarQue([&] { return !modelo->vigilando(); }));
    pruebas::esperarQue([] { return false; }, std::chrono::milliseconds(150));
    EXPECT_EQ(refrescos(), 2);
    EXPECT_EQ(dormidor->esperas.size(), 2U);

    modelo->setVisible(true);
    EXPECT_TRUE(pruebas::esperarQue([&] { return modelo->cursorConfigurado(); }));
    EXPECT_TRUE(pruebas::esperarQue([&] { return refrescos() == 3; }));
    modelo->setVisible(false);
    dormidor->soltar();
}

}  // namespace
