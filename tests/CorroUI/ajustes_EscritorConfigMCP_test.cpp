#include "CorroUI/ajustes/ConfigMCP.h"
#include "CorroUI/ajustes/EscritorConfigMCP.h"
#include "tests/fixtures/Archivos.h"
#include "tests/fixtures/HogarTemporal.h"
#include "tests/fixtures/Modo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <mutex>
#include <thread>

using corro::ErrorConfig;
using corro::EscritorConfigMCP;
using corro::ResultadoConfig;

namespace {

using TipoR = ResultadoConfig::Tipo;
using TipoE = ErrorConfig::Tipo;

const QJsonObject entrada{{"url", "https://ejemplo.test/mcp"}};
const QDateTime momento(QDate(2026, 12, 14), QTime(21, 5, 9), Qt::LocalTime);
const QString sufijo = QStringLiteral(".antes-de-tertulio-20261214-210509");

QByteArray leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QJsonObject servidoresEn(const QString& ruta) {
    return QJsonDocument::fromJson(leer(ruta)).object().value("mcpServers").toObject();
}

class Escritor : public ::testing::Test {
protected:
    pruebas::HogarTemporal hogar;
    QString fichero = corro::ConfigMCP::ficheroCursor(hogar.ruta());
    EscritorConfigMCP escritor{fichero, [] { return momento; }};

    QStringList copias(const QString& carpeta) const {
        return QDir(carpeta).entryList({QStringLiteral("*.antes-de-tertulio-*")}, QDir::Files | QDir::Hidden, QDir::Name);
    }
};

struct CasoPoner {
    const char* nombre;
    std::optional<QByteArray> antes;  // none: no file
    unsigned modo;
    std::variant<TipoR, TipoE> esperado;
    // The file afterwards, byte for byte, when something was written to an existing file:
    // everything of the user's stays as written, only Tertulio's entry is new.
    QByteArray despues = {};
    // The file has a second name (a hard link) beside it.
    bool otroNombre = false;
};

// What a one-line file gets: the entry on the same line.
const QByteArray entradaEnLinea = R"("tertulio": {"url":"https://ejemplo.test/mcp"})";

TEST_F(Escritor, PonerSegunLoQueTieneElFichero) {
    const CasoPoner casos[] = {
        {"sin fichero", std::nullopt, 0, TipoR::creada},
        {"en blanco", " \n\t\n", 0644, TipoR::anadida,
         "{\n    \"mcpServers\": {\n        \"tertulio\": {\n            \"url\": \"https://ejemplo.test/mcp\"\n        }\n    }\n}\n"},
        {"sin mcpServers", R"({"editor": {"tema": "oscuro"}})", 0600, TipoR::anadida,
         R"({"editor": {"tema": "oscuro"}, "mcpServers": {)" + entradaEnLinea + "}}"},
        {"mcpServers nulo", R"({"mcpServers": null, "zeta": 1})", 0640, TipoR::anadida,
         R"({"mcpServers": {)" + entradaEnLinea + R"(}, "zeta": 1})"},
        {"con otros servidores", R"({"zeta": [1, 2], "mcpServers": {"otro": {"command": "npx", "args": ["a/b"]}}})", 0640,
         TipoR::anadida, R"({"zeta": [1, 2], "mcpServers": {"otro": {"command": "npx", "args": ["a/b"]}, )" + entradaEnLinea + "}}"},
        {"ya estaba", R"({"mcpServers": {"tertulio": {"url": "https://ejemplo.test/mcp"}}})", 0600, TipoR::yaEstaba},
        {"otra url", R"({"mcpServers": {"tertulio": {"url": "https://otra/mcp"}, "z": 1}})", 0600, TipoR::actualizada,
         R"({"mcpServers": {)" + entradaEnLinea + R"(, "z": 1}})"},
        {"un miembro de más", R"({"mcpServers": {"tertulio": {"url": "https://ejemplo.test/mcp", "x": 1}}})", 0600,
         TipoR::actualizada, R"({"mcpServers": {)" + entradaEnLinea + "}}"},
        {"entrada de texto", R"({"mcpServers": {"tertulio": "https://ejemplo.test/mcp"}})", 0600, TipoR::anadida,
         R"({"mcpServers": {)" + entradaEnLinea + "}}"},
        {"la misma clave en objetos hermanos", R"({"a": {"k": 1}, "b": {"k": 2}, "mcpServers": {}})", 0600, TipoR::anadida,
         R"({"a": {"k": 1}, "b": {"k": 2}, "mcpServers": {)" + entradaEnLinea + "}}"},
        {"un entero mayor que 2^53 y números escritos a su manera",
         R"({"n": 12345678901234567891, "f": 1.50, "e": 1E+2, "mcpServers": {}, "s": "\u00e9\/"})", 0600, TipoR::anadida,
         R"({"n": 12345678901234567891, "f": 1.50, "e": 1E+2, "mcpServers": {)" + entradaEnLinea + R"(}, "s": "\u00e9\/"})"},
        {"varias líneas",
         "{\n  \"mcpServers\": {\n    \"otro\": {\n      \"url\": \"https://x/mcp\"\n    }\n  },\n  \"grande\": 9007199254740993\n}",
         0600, TipoR::anadida,
         "{\n  \"mcpServers\": {\n    \"otro\": {\n      \"url\": \"https://x/mcp\"\n    },\n    \"tertulio\": {\n"
         "        \"url\": \"https://ejemplo.test/mcp\"\n    }\n  },\n  \"grande\": 9007199254740993\n}"},
        {"varias líneas sin mcpServers", "{\n\t\"b\": 18446744073709551617\n}\n", 0600, TipoR::anadida,
         "{\n\t\"b\": 18446744073709551617,\n\t\"mcpServers\": {\n\t    \"tertulio\": {\n\t        \"url\": "
         "\"https://ejemplo.test/mcp\"\n\t    }\n\t}\n}\n"},
        {"coma sobrante", R"({"mcpServers": {},})", 0600, TipoE::ilegible},
        {"comentario", "// mío\n{\"mcpServers\": {}}", 0600, TipoE::ilegible},
        {"cortado", R"({"mcpServers": {"otro": )", 0600, TipoE::ilegible},
        {"solo un número", "42", 0600, TipoE::ilegible},
        {"solo un texto", "\"hola\"", 0600, TipoE::ilegible},
        {"clave repetida", R"({"mcpServers": {}, "a": 1, "a": 2})", 0600, TipoE::ilegible},
        {"clave repetida honda y escapada", R"({"mcpServers": {"otro": {"url": 1, "\u0075rl": 2}}})", 0600, TipoE::ilegible},
        {"raíz lista", R"([{"mcpServers": {}}])", 0600, TipoE::formatoInesperado},
        {"mcpServers lista", R"({"mcpServers": []})", 0600, TipoE::formatoInesperado},
        {"mcpServers texto", R"({"mcpServers": "x"})", 0600, TipoE::formatoInesperado},
        {"solo lectura", R"({"mcpServers": {}})", 0444, TipoE::soloLectura},
        {"solo lectura y en blanco", "\n", 0400, TipoE::soloLectura},
        {"con otro nombre", R"({"mcpServers": {}, "n": 12345678901234567891})", 0600, TipoE::variosEnlaces, {}, true},
    };
    for (const CasoPoner& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        const QString carpeta = QFileInfo(fichero).path();
        const QString otroNombre = hogar.ruta() + "/mcp-otro-nombre.json";
        QDir(carpeta).removeRecursively();
        QFile::remove(otroNombre);
        if (caso.antes) {
            pruebas::escribir(fichero, *caso.antes);
            ASSERT_EQ(::chmod(QFile::encodeName(fichero).constData(), caso.modo), 0);
            if (caso.otroNombre) {
                ASSERT_EQ(::link(QFile::encodeName(fichero).constData(), QFile::encodeName(otroNombre).constData()), 0);
            }
        }

        if (const auto* error = std::get_if<TipoE>(&caso.esperado)) {
            try {
                escritor.poner("tertulio", entrada);
                ADD_FAILURE() << "no ha fallado";
            } catch (const ErrorConfig& e) {
                EXPECT_EQ(e.tipo(), *error);
            }
            EXPECT_EQ(leer(fichero), *caso.antes) << "el fichero ha cambiado";
            EXPECT_EQ(pruebas::modo(fichero), caso.modo);
            EXPECT_EQ(pruebas::nombresEn(carpeta), QStringList{"mcp.json"});
            if (caso.otroNombre) {
                EXPECT_EQ(leer(otroNombre), *caso.antes);
                QFileInfo otro(otroNombre);
                EXPECT_EQ(QFileInfo(fichero).fileTime(QFile::FileMetadataChangeTime), otro.fileTime(QFile::FileMetadataChangeTime));
            }
            continue;
        }

        const TipoR tipo = std::get<TipoR>(caso.esperado);
        const ResultadoConfig r = escritor.poner("tertulio", entrada);
        EXPECT_EQ(r.tipo, tipo);
        const QByteArray despues = leer(fichero);
        EXPECT_EQ(servidoresEn(fichero).value("tertulio").toObject(), entrada);
        if (tipo == TipoR::yaEstaba) {
            EXPECT_EQ(despues, *caso.antes);
            EXPECT_TRUE(r.copia.isEmpty());
            EXPECT_EQ(pruebas::nombresEn(carpeta), QStringList{"mcp.json"});
            continue;
        }
        if (tipo == TipoR::creada) {
            EXPECT_TRUE(despues.endsWith("}\n") && !despues.endsWith("\n\n"));
            EXPECT_TRUE(r.copia.isEmpty());
            EXPECT_EQ(pruebas::modo(fichero), 0600U);
            EXPECT_EQ(pruebas::nombresEn(carpeta), QStringList{"mcp.json"});
            EXPECT_EQ(QJsonDocument::fromJson(despues).object().keys(), QStringList{"mcpServers"});
            continue;
        }
        EXPECT_EQ(despues.toStdString(), caso.despues.toStdString());
        EXPECT_TRUE(QJsonDocument::fromJson(despues).isObject()) << "the result must still be JSON";
        EXPECT_EQ(r.copia, carpeta + "/mcp.json" + sufijo);
        EXPECT_EQ(leer(r.copia), *caso.antes);
        EXPECT_EQ(pruebas::modo(r.copia), caso.modo);
        EXPECT_EQ(pruebas::modo(fichero), caso.modo);
        EXPECT_EQ(pruebas::nombresEn(carpeta), (QStringList{"mcp.json", "mcp.json" + sufijo}));
    }
}

TEST_F(Escritor, QuitarDejaMcpServersVacioYNoEscribeSinLaEntrada) {
    pruebas::escribir(fichero, R"({"mcpServers": {"tertulio": {"url": "x"}}})");
    const std::optional<QString> copia = escritor.quitar("tertulio");
    ASSERT_TRUE(copia);
    EXPECT_EQ(leer(*copia), R"({"mcpServers": {"tertulio": {"url": "x"}}})");
    EXPECT_TRUE(QJsonDocument::fromJson(leer(fichero)).object().value("mcpServers").isObject());
    EXPECT_TRUE(servidoresEn(fichero).isEmpty());

    for (const QByteArray& sinEntrada : {QByteArray("  \n"), QByteArray(R"({"mcpServers": null})"), QByteArray("{}")}) {
        SCOPED_TRACE(sinEntrada.toStdString());
        QDir(QFileInfo(fichero).path()).removeRecursively();
        pruebas::escribir(fichero, sinEntrada);
        EXPECT_EQ(escritor.quitar("tertulio"), std::nullopt);
        EXPECT_EQ(leer(fichero), sinEntrada);
        EXPECT_EQ(copias(QFileInfo(fichero).path()), QStringList());
    }
    QDir(QFileInfo(fichero).path()).removeRecursively();
    EXPECT_EQ(escritor.quitar("tertulio"), std::nullopt);
    EXPECT_FALSE(QFileInfo::exists(fichero));
}

TEST_F(Escritor, QuitarDejaElRestoComoEstaba) {
    const QByteArray antes = "{\n  \"a\": 12345678901234567891,\n  \"mcpServers\": {\n    \"otro\": {\"url\": \"y\"},\n"
                             "    \"tertulio\": {\"url\": \"x\"}\n  }\n}\n";
    pruebas::escribir(fichero, antes);
    ASSERT_TRUE(escritor.quitar("tertulio"));
    EXPECT_EQ(leer(fichero).toStdString(),
              "{\n  \"a\": 12345678901234567891,\n  \"mcpServers\": {\n    \"otro\": {\"url\": \"y\"}\n  }\n}\n");
    ASSERT_TRUE(escritor.quitar("otro"));
    EXPECT_EQ(leer(fichero).toStdString(), "{\n  \"a\": 12345678901234567891,\n  \"mcpServers\": {}\n}\n");
}

// Another program saves the file in place again and again (emptying it, then writing it in two
// goes) while two writers of ours add their entries: nothing of anyone's is lost, and no reading
// caught halfway through a rewrite is taken for the file.
TEST_F(Escritor, NadaSePierdeConOtroProgramaReescribiendoYDosEscritores) {
    const QByteArray antes = "{\n  \"grande\": 12345678901234567891,\n  \"mcpServers\": {\n    \"suyo\": {\"url\": \"y\"}\n  }\n}\n";
    pruebas::escribir(fichero, antes);
    const QByteArray ruta = QFile::encodeName(fichero);
    constexpr int reescrituras = 300;
    constexpr int porEscritor = 25;

    const pid_t otro = ::fork();
    ASSERT_GE(otro, 0);
    if (otro == 0) {
        // Only system calls here: the child of a threaded process.
        static char datos[1 << 16];
        for (int i = 0; i < reescrituras; ++i) {
            const int fd = ::open(ruta.constData(), O_RDWR);
            if (fd < 0) ::_exit(2);
            const ssize_t n = ::read(fd, datos, sizeof datos);
            if (n <= 0 || ::ftruncate(fd, 0) != 0) ::_exit(3);
            ::usleep(300);
            if (::pwrite(fd, datos, size_t(n / 2), 0) != n / 2) ::_exit(4);
            ::usleep(300);
            if (::pwrite(fd, datos + n / 2, size_t(n - n / 2), n / 2) != n - n / 2) ::_exit(5);
            ::close(fd);
            ::usleep(500);
        }
        ::_exit(0);
    }

    std::vector<std::string> fallos;
    std::mutex cerrojo;
    const auto anadir = [&](const QString& prefijo) {
        const EscritorConfigMCP suyo(fichero);
        for (int i = 0; i < porEscritor; ++i) {
            try {
                suyo.poner(prefijo + QString::number(i), entrada);
            } catch (const ErrorConfig& e) {
                const std::lock_guard bloqueo(cerrojo);
                fallos.push_back(e.descripcion().toStdString());
            }
        }
    };
    std::thread uno(anadir, QStringLiteral("uno-"));
    std::thread dos(anadir, QStringLiteral("dos-"));
    uno.join();
    dos.join();
    int estado = 0;
    ASSERT_EQ(::waitpid(otro, &estado, 0), otro);
    EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << estado;

    EXPECT_THAT(fallos, ::testing::IsEmpty());
    const QByteArray despues = leer(fichero);
    EXPECT_TRUE(despues.contains("\"grande\": 12345678901234567891,")) << despues.toStdString();
    const QJsonObject servidores = servidoresEn(fichero);
    EXPECT_EQ(servidores.value("suyo").toObject(), (QJsonObject{{"url", "y"}}));
    for (int i = 0; i < porEscritor; ++i) {
        EXPECT_EQ(servidores.value("uno-" + QString::number(i)).toObject(), entrada) << i;
        EXPECT_EQ(servidores.value("dos-" + QString::number(i)).toObject(), entrada) << i;
    }
    EXPECT_EQ(servidores.size(), 1 + 2 * porEscritor);
    EXPECT_EQ(QDir(QFileInfo(fichero).path()).entryList({".mcp.json.tertulio-*"}, QDir::Files | QDir::Hidden), QStringList());
}

TEST_F(Escritor, TresCambiosEnUnSegundoGuardanTresCopias) {
    const QByteArray primero = R"({"mcpServers": {"otro": {"url": "y"}}})";
    pruebas::escribir(fichero, primero);
    const QByteArray tras1 = (escritor.poner("tertulio", entrada), leer(fichero));
    ASSERT_TRUE(escritor.quitar("tertulio"));
    const QByteArray tras2 = leer(fichero);
    EXPECT_EQ(escritor.poner("tertulio", entrada).tipo, TipoR::anadida);

    const QString base = fichero + sufijo;
    EXPECT_EQ(leer(base), primero);
    EXPECT_EQ(leer(base + "-2"), tras1);
    EXPECT_EQ(leer(base + "-3"), tras2);
    EXPECT_EQ(copias(QFileInfo(fichero).path()).size(), 3);
}

TEST_F(Escritor, UnEnlaceSeSigueHastaElFicheroDeVerdad) {
    const QString real = hogar.ruta() + "/dotfiles/cursor/config.json";
    pruebas::escribir(real, R"({"mcpServers": {}})");
    ::chmod(QFile::encodeName(real).constData(), 0640);
    QDir().mkpath(QFileInfo(fichero).path());
    ASSERT_TRUE(QFile::link("../dotfiles/cursor/config.json", fichero));

    const ResultadoConfig r = escritor.poner("tertulio", entrada);
    EXPECT_EQ(r.tipo, TipoR::anadida);
    EXPECT_TRUE(QFileInfo(fichero).isSymLink());
    EXPECT_EQ(servidoresEn(real).value("tertulio").toObject(), entrada);
    EXPECT_EQ(r.copia, hogar.ruta() + "/dotfiles/cursor/config.json" + sufijo);
    EXPECT_EQ(pruebas::modo(real), 0640U);
    EXPECT_TRUE(escritor.estaPuesta("tertulio", entrada));
    EXPECT_EQ(copias(QFileInfo(fichero).path()), QStringList());
}

// A link that leads nowhere, a file of another user behind a link or in place, a folder or a
// pipe at the path: nothing is created, changed or copied, and nothing waits on a pipe.
TEST_F(Escritor, SoloCambiaUnFicheroNormalDelUsuario) {
    struct Caso {
        const char* nombre;
        std::function<void()> preparar;
        QString intacto;  // the file that must keep its bytes; empty when none exists
        bool sinFichero = false;  // nothing to read: removing an entry has nothing to do
    };
    const QString ajeno = hogar.ruta() + "/otro/mcp.json";
    const QByteArray bytesAjeno = R"({"mcpServers": {"otro": {"url": "z"}}})";
    const auto deOtro = [&] {
        pruebas::escribir(ajeno, bytesAjeno);
        ASSERT_EQ(::chown(QFile::encodeName(ajeno).constData(), 65534, 65534), 0);
    };
    const Caso casos[] = {
        {"enlace colgante",
         [&] {
             QDir().mkpath(QFileInfo(fichero).path());
             QFile::link(hogar.ruta() + "/no-existe/mcp.json", fichero);
         },
         {},
         true},
        {"enlace a un fichero ajeno",
         [&] {
             deOtro();
             QDir().mkpath(QFileInfo(fichero).path());
             QFile::link(ajeno, fichero);
         },
         ajeno},
        {"fichero ajeno", [&] {
             pruebas::escribir(fichero, bytesAjeno);
             ASSERT_EQ(::chown(QFile::encodeName(fichero).constData(), 65534, 65534), 0);
         },
         fichero},
        {"carpeta", [&] { QDir().mkpath(fichero); }, {}},
        {"tubería",
         [&] {
             QDir().mkpath(QFileInfo(fichero).path());
             ASSERT_EQ(::mkfifo(QFile::encodeName(fichero).constData(), 0600), 0);
         },
         {}},
    };
    if (::geteuid() != 0) {
        GTEST_SKIP() << "giving a file to another user needs root";
    }
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        QDir(hogar.ruta() + "/.cursor").removeRecursively();
        QDir(hogar.ruta() + "/otro").removeRecursively();
        caso.preparar();
        try {
            escritor.poner("tertulio", entrada);
            ADD_FAILURE() << "poner no ha fallado";
        } catch (const ErrorConfig& e) {
            EXPECT_EQ(e.tipo(), TipoE::sinAcceso);
        }
        try {
            EXPECT_EQ(escritor.quitar("otro"), std::nullopt);
            EXPECT_TRUE(caso.sinFichero) << "quitar no ha fallado";
        } catch (const ErrorConfig& e) {
            EXPECT_EQ(e.tipo(), TipoE::sinAcceso);
        }
        EXPECT_FALSE(QFileInfo::exists(hogar.ruta() + "/no-existe"));
        if (!caso.intacto.isEmpty()) {
            EXPECT_EQ(leer(caso.intacto), bytesAjeno);
        }
        EXPECT_EQ(copias(hogar.ruta() + "/.cursor"), QStringList());
        EXPECT_EQ(copias(hogar.ruta() + "/otro"), QStringList());
    }
}

TEST(ClavesRepetidas, PorObjetoYTrasQuitarEscapes) {
    const std::pair<const char*, bool> casos[] = {
        {R"({"a": 1, "b": 2})", false},
        {R"({"a": 1, "a": 2})", true},
        {R"({"a": {"a": 1}})", false},
        {R"({"x": {"a": 1}, "y": {"a": 2}})", false},
        {R"({"a": 1, "\u0061": 2})", true},
        {R"({"a": "\"a\"", "b": ["a", "a"]})", false},
        {R"([{"k": 1}, {"k": 1}])", false},
        {R"({"l": [{"k": 1, "k": 2}]})", true},
        {R"({"a\\": 1, "a\\": 2})", true},
    };
    for (const auto& [json, repetida] : casos) {
        SCOPED_TRACE(json);
        EXPECT_EQ(EscritorConfigMCP::tieneClavesRepetidas(json), repetida);
    }
}

TEST(TextosMCP, BloqueYComando) {
    const QString bloque = corro::ConfigMCP::bloqueCursor();
    EXPECT_FALSE(bloque.endsWith('\n'));
    EXPECT_EQ(QJsonDocument::fromJson(bloque.toUtf8()).object(),
              (QJsonObject{{"mcpServers", QJsonObject{{"tertulio", corro::ConfigMCP::entradaCursor()}}}}));
    EXPECT_EQ(corro::ConfigMCP::comandoClaudeCode(),
              "claude mcp add --transport http --scope user tertulio " + corro::ConfigMCP::direccion());
    EXPECT_EQ(corro::ConfigMCP::ficheroCursor("/home/ana"), "/home/ana/.cursor/mcp.json");
}

}  // namespace
