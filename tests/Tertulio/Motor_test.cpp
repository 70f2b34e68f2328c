#include "CorroCapture/almacen/Diagnostico.h"
#include "Plataforma/Preferencias/Preferencias.h"
#include "Tertulio/actualizador/Instalacion.h"
#include "Tertulio/actualizador/MotorActualizacion.h"
#include "Tertulio/actualizador/Updater.h"
#include "tests/Tertulio/PaqueteDePrueba.h"
#include "tests/fixtures/DormidorPorPlazos.h"
#include "tests/fixtures/Esperar.h"
#include "tests/fixtures/HogarTemporal.h"
#include "tests/fixtures/ImprimirQt.h"
#include "tests/fixtures/Latidos.h"
#include "tests/fixtures/ServidorPrueba.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

using corro::ErrorActualizacion;
using pruebas::EntradaPaquete;
using tertulio::ElementoActualizacion;
using tertulio::Instalacion;
using tertulio::MotorActualizacion;
using tertulio::Updater;

namespace {

QByteArray leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// An installed copy of build 1, a stand-in server offering build 2, and the real engine driven by
// the real updater.
struct Escena {
    pruebas::HogarTemporal hogar;
    pruebas::ServidorPrueba servidor;
    pruebas::FirmaPrueba firma;
    QNetworkAccessManager red;
    Instalacion instalacion = Instalacion::deUsuario();
    std::shared_ptr<plataforma::Preferencias> defaults =
        std::make_shared<plataforma::Preferencias>(hogar.configuracion() + QStringLiteral("/Tertulio/preferencias.json"));
    std::shared_ptr<pruebas::DormidorPorPlazos> dormidor = std::make_shared<pruebas::DormidorPorPlazos>();
    QString marca = hogar.ruta() + QStringLiteral("/arrancada");

    QByteArray archivo = pruebas::paquete(pruebas::versionQueArranca(QStringLiteral("2")));
    ElementoActualizacion elemento;
    QJsonArray items;      // what the list offers; filled from `elemento` unless a case sets it
    QByteArray servido;    // the bytes the download address answers with; `archivo` unless set
    QUrl redirigirA;       // when set, the download address only redirects there
    bool detenerse = false;  // the download address sends half of the archive, then nothing more

    bool ocupado = false;    // the updater's busy test
    bool permitido = true;   // the engine's last look before switching
    std::function<void()> alMirarAntesDeCambiar;
    bool arrancaLaNueva = true;
    int salidas = 0;
    MotorActualizacion* motor = nullptr;
    std::unique_ptr<Updater> updater;

    Escena() {
        qputenv("TERTULIO_PRUEBA_MARCA", QFile::encodeName(marca));
        const QString uno = instalacion.carpeta(QStringLiteral("1"));
        QDir().mkpath(uno + QStringLiteral("/bin"));
        QFile lanzador(uno + QStringLiteral("/bin/tertulio"));
        lanzador.open(QIODevice::WriteOnly);
        lanzador.write("#!/bin/sh\necho \"1 $*\" > \"$TERTULIO_PRUEBA_MARCA\"\n");
        lanzador.close();
        lanzador.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        instalacion.cambiarActual(QStringLiteral("1"));

        elemento = {QStringLiteral("2"), QStringLiteral("2.0"), false,
                    servidor.base().resolved(QUrl(QStringLiteral("/descargas/tertulio-2.tar.gz"))), 0, {}, {}};
        ponerArchivo(archivo);
        servidor.manejar(pruebas::ServidorPrueba::transferencia, [this](const pruebas::PeticionRecibida& p) {
            if (p.ruta == QLatin1String("/actualizaciones/linux-x86_64.json")) {
                const QJsonArray lista = items.isEmpty() ? QJsonArray{pruebas::entradaFirmada(elemento, firma)} : items;
                return pruebas::RespuestaGuion::texto(200, QJsonDocument(QJsonObject{{QStringLiteral("items"), lista}}).toJson(),
                                                      "application/json");
            }
            if (p.ruta == elemento.url.path() && redirigirA.isValid())
                return pruebas::RespuestaGuion::texto(302, "", "text/plain").conCabecera("Location", redirigirA.toEncoded());
            if (p.ruta == elemento.url.path()) {
                pruebas::RespuestaGuion r = pruebas::RespuestaGuion::texto(200, servido, "application/gzip");
                return detenerse ? std::move(r).detenida() : r;
            }
            return pruebas::RespuestaGuion::texto(404, "", "text/plain");
        });
    }

    void ponerArchivo(const QByteArray& bytes) {
        archivo = bytes;
        servido = bytes;
        elemento.longitud = bytes.size();
        elemento.sha256 = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
    }

    void crearUpdater() {
        Updater::Entorno entorno;
        entorno.instalada = true;
        entorno.clave = firma.publicaBase64();
        entorno.buildInstalada = QStringLiteral("1");
        entorno.defaults = defaults;
        entorno.dormidor = dormidor;
        entorno.crearMotor = [this](tertulio::ConductorMotor& conductor) {
            MotorActualizacion::Config config{
                .instalacion = instalacion,
                .buildInstalada = QStringLiteral("1"),
                .clave = *tertulio::ClavePublica::desdeTexto(firma.publicaBase64()),
                .lista = servidor.base().resolved(QUrl(QStringLiteral("/actualizaciones/linux-x86_64.json"))),
                .red = &red,
                .permitido = [this] {
                    if (alMirarAntesDeCambiar) alMirarAntesDeCambiar();
                    return permitido;
                },
                .lanzar = [this](const QString& programa, const QStringList& args) {
                    return arrancaLaNueva && QProcess::startDetached(programa, args);
                },
                .argumentos = {QStringLiteral("--demo")},
                .salir = [this] { ++salidas; },
                .dormidor = dormidor,
            };
            auto m = std::make_unique<MotorActualizacion>(conductor, std::move(config));
            motor = m.get();
            return m;
        };
        updater = std::make_unique<Updater>(std::move(entorno));
        updater->grabando = [this] { return ocupado; };
    }

    // Starts the updater, lets its background check end, then forces the update as the version
    // gate does, and waits until it is installed or has failed.
    void forzarYEsperar(std::chrono::milliseconds limite = std::chrono::seconds(10)) {
        crearUpdater();
        updater->start();
        ASSERT_NE(motor, nullptr);
        ASSERT_TRUE(pruebas::esperarQue([&] { return motor->puedeComprobar(); }));
        ASSERT_TRUE(updater->forzar(QStringLiteral("2.0")));
        ASSERT_TRUE(pruebas::esperarQue([&] { return salidas > 0 || updater->modelo().fallida(); }, limite));
    }

    std::optional<QString> actual() const { return instalacion.buildActual(); }
    QStringList versiones() const { return QDir(instalacion.versiones()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System); }
};

TEST(Motor, UnaVersionBuenaSeInstalaJuntoALaViejaYArrancaLaNueva) {
    Escena e;
    // An older build left from an earlier update: only the current and the previous one stay.
    ASSERT_TRUE(QDir().mkpath(e.instalacion.carpeta(QStringLiteral("0")) + QStringLiteral("/bin")));
    e.forzarYEsperar();
    EXPECT_EQ(e.salidas, 1);
    EXPECT_FALSE(e.updater->modelo().fallida()) << e.updater->modelo().fase().motivo.toStdString();
    EXPECT_EQ(e.actual(), QStringLiteral("2"));
    EXPECT_EQ(e.versiones(), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("actual")}));
    EXPECT_TRUE(leer(corro::Diagnostico::fichero()).contains("actualización: instalada la versión 2"));
    EXPECT_EQ(leer(e.instalacion.carpeta(QStringLiteral("2")) + QStringLiteral("/share/tertulio/LEEME")), "versión 2");
    EXPECT_TRUE(QFileInfo(e.instalacion.ejecutableActual()).isExecutable());
    EXPECT_TRUE(QFileInfo::exists(e.instalacion.carpeta(QStringLiteral("1")) + QStringLiteral("/bin/tertulio")));
    EXPECT_FALSE(QFileInfo::exists(e.instalacion.preparacion()));
    ASSERT_TRUE(pruebas::esperarQue([&] { return leer(e.marca) == "2 --demo\n"; })) << leer(e.marca).toStdString();
}

TEST(Motor, NadaCambiaEnElDiscoCuandoAlgoNoCuadra) {
    using T = ErrorActualizacion::Tipo;
    const pruebas::FirmaPrueba otraClave;
    struct Caso {
        const char* nombre;
        std::function<void(Escena&)> estropear;
        T error;
        // What the diagnostic log says about it.
        const char* apunte = "actualización: fallida: ";
    };
    const auto conEntradas = [](QList<EntradaPaquete> extra) {
        return [extra](Escena& e) {
            QList<EntradaPaquete> entradas = pruebas::versionQueArranca(QStringLiteral("2"));
            entradas += extra;
            e.ponerArchivo(pruebas::paquete(entradas));
        };
    };
    const Caso casos[] = {
        {"archivo alterado, misma longitud",
         [](Escena& e) { e.servido[e.servido.size() / 2] = char(e.servido[e.servido.size() / 2] ^ 0x55); }, T::alterada},
        {"llegan menos bytes de los firmados", [](Escena& e) { e.servido.chop(10); }, T::descargaIncompleta},
        {"llegan más bytes de los firmados", [](Escena& e) { e.servido += QByteArray(4096, 'x'); }, T::alterada},
        {"firmada con otra clave",
         [&](Escena& e) { e.items = {pruebas::entradaFirmada(e.elemento, otraClave)}; }, T::sinFirma},
        {"firma hecha sobre otro valor de crítica",
         [](Escena& e) {
             QJsonObject o = pruebas::entradaFirmada(e.elemento, e.firma);
             o[QStringLiteral("critical")] = true;
             e.items = {o};
         },
         T::sinFirma},
        {"una entrada ajena mal firmada junto a la buena",
         [&](Escena& e) {
             ElementoActualizacion vieja = e.elemento;
             vieja.build = QStringLiteral("0.5");
             e.items = {pruebas::entradaFirmada(e.elemento, e.firma), pruebas::entradaFirmada(vieja, otraClave)};
         },
         T::sinFirma},
        {"solo se ofrece una versión más vieja",
         [](Escena& e) {
             e.elemento.build = QStringLiteral("0.9");
             e.items = {pruebas::entradaFirmada(e.elemento, e.firma)};
         },
         T::noEncontrada, "actualización: la versión que exige el servidor no se ofrece"},
        {"el paquete sube con ../", conEntradas({{QStringLiteral("bin/../../fuera"), "x"}}), T::paqueteInseguro},
        {"el paquete lleva una ruta absoluta", conEntradas({{QStringLiteral("/tmp/tertulio-fuera"), "x"}}), T::paqueteInseguro},
        {"un enlace que sale de la carpeta",
         conEntradas({{QStringLiteral("share/fuera"), "../../../..", EntradaPaquete::Tipo::enlace}}), T::paqueteInseguro},
        {"un enlace absoluto", conEntradas({{QStringLiteral("bin/sh"), "/bin/sh", EntradaPaquete::Tipo::enlace}}),
         T::paqueteInseguro},
        {"un enlace duro a un fichero de fuera",
         conEntradas({{QStringLiteral("bin/clave"), "../../etc/passwd", EntradaPaquete::Tipo::enlaceDuro}}), T::paqueteInseguro},
        {"una cadena de enlaces, cada uno inofensivo, que acaba fuera",
         conEntradas({{QStringLiteral("s0"), ".", EntradaPaquete::Tipo::enlace},
                      {QStringLiteral("s1"), "s0/..", EntradaPaquete::Tipo::enlace},
                      {QStringLiteral("s2"), "s1/tmp", EntradaPaquete::Tipo::enlace}}),
         T::paqueteInseguro},
        {"un fichero escrito a través de un enlace del paquete",
         conEntradas({{QStringLiteral("share/aqui"), ".", EntradaPaquete::Tipo::enlace},
                      {QStringLiteral("share/aqui/nuevo"), "x"}}),
         T::paqueteInseguro},
        {"desempaquetado ocupa mucho más que lo firmado",
         conEntradas({{QStringLiteral("share/ceros"), QByteArray(8 << 20, '\0')}}), T::paqueteInseguro},
        {"doscientas mil carpetas vacías: ningún byte de fichero, pero ocupan disco",
         [](Escena& e) {
             QList<EntradaPaquete> entradas = pruebas::versionQueArranca(QStringLiteral("2"));
             for (int i = 0; i < 200'000; ++i)
                 entradas.append({QStringLiteral("share/c%1").arg(i), {}, EntradaPaquete::Tipo::carpeta, 0755});
             e.ponerArchivo(pruebas::paquete(entradas));
         },
         T::paqueteInseguro},
        {"un paquete que no es un tar", [](Escena& e) { e.ponerArchivo(QByteArray(4096, 'z')); }, T::paqueteIlegible},
        {"la descarga redirige a una dirección que no es https ni de este ordenador",
         [](Escena& e) {
             e.redirigirA = QUrl(QStringLiteral("http://192.0.2.1/tertulio-2.tar.gz"));
         },
         T::sinRed},
        {"una reunión empieza justo antes del cambio", [](Escena& e) { e.permitido = false; }, T::descargaIncompleta,
         "actualización: la versión 2 espera: hay una reunión en marcha"},
        {"la copia nueva no arranca", [](Escena& e) { e.arrancaLaNueva = false; }, T::noArranca},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Escena e;
        c.estropear(e);
        e.forzarYEsperar();
        EXPECT_EQ(e.salidas, 0);
        EXPECT_TRUE(e.updater->puertaMostrada());
        EXPECT_TRUE(e.updater->modelo().fallida());
        EXPECT_EQ(e.updater->modelo().fase().motivo, ErrorActualizacion(c.error).descripcion());
        EXPECT_EQ(e.actual(), QStringLiteral("1"));
        EXPECT_EQ(e.versiones(), (QStringList{QStringLiteral("1"), QStringLiteral("actual")}));
        EXPECT_FALSE(QFileInfo::exists(e.instalacion.preparacion()));
        EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/tertulio-fuera")));
        EXPECT_FALSE(QFileInfo::exists(e.marca));
        EXPECT_TRUE(leer(corro::Diagnostico::fichero()).contains(c.apunte)) << leer(corro::Diagnostico::fichero()).toStdString();
    }
}

// A plain file server in a process of its own (python's), so that sending a large file costs
// the test's interface thread nothing. Serves the files of a temporary folder on 127.0.0.1.
class ServidorDeFicheros {
public:
    ServidorDeFicheros() {
        proceso_.setProcessChannelMode(QProcess::SeparateChannels);
        proceso_.start(QStringLiteral("python3"), {QStringLiteral("-u"), QStringLiteral("-m"), QStringLiteral("http.server"),
                                                   QStringLiteral("0"), QStringLiteral("--bind"), QStringLiteral("127.0.0.1"),
                                                   QStringLiteral("--directory"), carpeta_.path()});
        // "Serving HTTP on 127.0.0.1 port 40123 (http://127.0.0.1:40123/) ..."
        static const QRegularExpression puerto(QStringLiteral("port (\\d+)"));
        QByteArray dicho;
        pruebas::esperarQue([&] {
            dicho += proceso_.readAllStandardOutput();
            const QRegularExpressionMatch m = puerto.match(QString::fromLatin1(dicho));
            if (m.hasMatch()) puerto_ = m.captured(1).toInt();
            return puerto_ != 0;
        });
    }
    ~ServidorDeFicheros() {
        proceso_.kill();
        proceso_.waitForFinished();
    }
    QUrl poner(const QString& nombre, const QByteArray& bytes) {
        QFile f(carpeta_.path() + QLatin1Char('/') + nombre);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) return {};
        return QUrl(QStringLiteral("http://127.0.0.1:%1/%2").arg(puerto_).arg(nombre));
    }

private:
    QTemporaryDir carpeta_;
    QProcess proceso_;
    int puerto_ = 0;
};

// A large archive (128 MB) is downloaded, hashed, written and unpacked while the interface
// thread keeps its 20-ms beat. The beat is read at the engine's last look before switching: the
// stand-in launcher that follows forks this large test process.
TEST(Motor, UnArchivoGrandeNoDetieneLaInterfaz) {
    Escena e;
    QList<EntradaPaquete> entradas = pruebas::versionQueArranca(QStringLiteral("2"));
    entradas.append({QStringLiteral("share/tertulio/grande"), QByteArray(128 << 20, '\x5a')});
    e.ponerArchivo(pruebas::paquete(entradas, pruebas::Compresion::ninguna));
    ServidorDeFicheros ficheros;
    e.elemento.url = ficheros.poner(QStringLiteral("tertulio-2.tar"), e.archivo);
    ASSERT_TRUE(e.elemento.url.isValid());
    e.archivo.clear();
    e.servido.clear();
    // The archive just written is on disk before the beat starts: a later fsync of a small file
    // (the preferences) would otherwise wait for it.
    ::sync();
    // The network manager starts its own thread at its first request; the program's has long
    // done so before any update.
    std::unique_ptr<QNetworkReply> calentar(e.red.get(QNetworkRequest(e.servidor.base())));
    ASSERT_TRUE(pruebas::esperarQue([&] { return calentar->isFinished(); }));

    std::optional<pruebas::Latidos> latidos;
    latidos.emplace();
    e.alMirarAntesDeCambiar = [&] { latidos->peorRetraso(); };
    e.forzarYEsperar(std::chrono::minutes(3));
    latidos->informar("archivo de 128 MB bajado, comprobado y desempaquetado");
    EXPECT_EQ(e.salidas, 1) << e.updater->modelo().fase().motivo.toStdString();
    EXPECT_EQ(e.actual(), QStringLiteral("2"));
    EXPECT_EQ(QFileInfo(e.instalacion.carpeta(QStringLiteral("2")) + QStringLiteral("/share/tertulio/grande")).size(), 128 << 20);
    EXPECT_LE(latidos->peorRetraso(), std::chrono::milliseconds(100));
}

// The engine goes (the program ends) while the archive's server has stopped sending: the download
// ends at once, not after its minute without data, and the preparation folder keeps no part of
// the archive.
TEST(Motor, SiElMotorSeVaLaDescargaParadaTerminaSinDejarNada) {
    Escena e;
    e.detenerse = true;
    e.crearUpdater();
    e.updater->start();
    ASSERT_TRUE(pruebas::esperarQue([&] { return e.motor->puedeComprobar(); }));
    ASSERT_TRUE(e.updater->forzar(QStringLiteral("2.0")));
    const QString descarga = e.instalacion.preparacion() + QStringLiteral("/2.descarga");
    ASSERT_TRUE(pruebas::esperarQue([&] { return e.updater->modelo().fase().progreso.value_or(0) > 0; }, std::chrono::seconds(30)));
    ASSERT_TRUE(QFileInfo::exists(descarga));

    QElapsedTimer reloj;
    reloj.start();
    e.updater.reset();
    ASSERT_TRUE(pruebas::esperarQue([&] { return !QFileInfo::exists(descarga); }, std::chrono::seconds(30)));
    EXPECT_LT(reloj.elapsed(), 2000);
    EXPECT_EQ(QDir(e.instalacion.preparacion()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList());
}

TEST(Motor, UnaReunionEnMarchaAplazaLaActualizacionHastaQueAcabe) {
    Escena e;
    e.ocupado = true;
    e.crearUpdater();
    e.updater->start();
    ASSERT_TRUE(pruebas::esperarQue([&] { return e.motor->puedeComprobar(); }));
    const qsizetype antes = e.servidor.peticiones().size();
    EXPECT_TRUE(e.updater->forzar(QStringLiteral("2.0")));
    EXPECT_FALSE(e.updater->puertaMostrada());

    // Each 30-second look finds the meeting still going: nothing shown, nothing fetched.
    for (int vuelta = 0; vuelta < 3; ++vuelta) ASSERT_TRUE(e.dormidor->pasar(Updater::esperaOcupado));
    EXPECT_FALSE(e.updater->puertaMostrada());
    EXPECT_EQ(e.servidor.peticiones().size(), antes);

    e.ocupado = false;
    e.dormidor->pasar(Updater::esperaOcupado);
    EXPECT_TRUE(e.updater->puertaMostrada());
    ASSERT_TRUE(pruebas::esperarQue([&] { return e.salidas > 0 || e.updater->modelo().fallida(); }));
    EXPECT_EQ(e.salidas, 1);
    EXPECT_EQ(e.actual(), QStringLiteral("2"));
}

}  // namespace
