// The archive's bookkeeping files and their reserve: the newer copy is read, whatever stopped the
// reserve from going once the working folder could be written again; real folders that cannot be
// written (immutable), in a temporary home.
#include "CorroAnselmo/ArchivadoCerebro.h"
#include "CorroAnselmo/FicheroConReserva.h"
#include "CorroAnselmo/FicheroPrivado.h"
#include "tests/fixtures/BancoCerebro.h"
#include "tests/fixtures/CarpetaSinEscritura.h"
#include "tests/fixtures/Esperar.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <gmock/gmock.h>

using namespace corro;
using pruebas::BancoCerebro;
using pruebas::CarpetaSinEscritura;

namespace {

// What the program says in its log while a test runs.
class Registro {
public:
    Registro() { anterior_ = qInstallMessageHandler(&Registro::apuntar); }
    ~Registro() { qInstallMessageHandler(anterior_); }
    Registro(const Registro&) = delete;
    Registro& operator=(const Registro&) = delete;
    QStringList avisos() const { return mensajes(); }

private:
    static QStringList& mensajes() {
        static QStringList lista;
        return lista;
    }
    static void apuntar(QtMsgType tipo, const QMessageLogContext&, const QString& texto) {
        if (tipo == QtWarningMsg) mensajes() << texto;
    }
    QtMessageHandler anterior_ = nullptr;
};

class Reserva : public ::testing::Test {
protected:
    pruebas::HogarTemporal hogar;
    const QString carpeta = hogar.ruta() + QStringLiteral("/datos/trabajo");
    const QString reserva = hogar.ruta() + QStringLiteral("/estado/reserva");
    FicheroConReserva fichero{carpeta, reserva, QStringLiteral("lista.json")};

    // ["A"] in the working folder, then ["A","B"] in the reserve while the folder takes nothing;
    // false when the folder cannot be made so here.
    bool conReservaVigente() {
        EXPECT_EQ(fichero.escribir(R"(["A"])"), QString());
        CarpetaSinEscritura sinEscritura(carpeta, CarpetaSinEscritura::Forma::inmutable);
        if (!sinEscritura.rotaOAvisa()) return false;
        EXPECT_EQ(fichero.escribir(R"(["A","B"])"), QString());
        EXPECT_TRUE(QFileInfo::exists(fichero.rutaReserva()));
        EXPECT_EQ(fichero.leer(), QByteArray(R"(["A","B"])"));
        return true;
    }
};

// Whatever left the reserve behind once the folder could be written again, what the working
// folder took last is read, by this program and by the next launch.
TEST_F(Reserva, LaCarpetaEscritaDespuesGanaALaReservaQueQueda) {
    enum class Como { reservaQueNoSeQuita, muereEntreLasDosEscrituras, muereTrasEscribirLoDeAntes };
    struct Caso {
        const char* nombre;
        Como como;
        QByteArray enLaCarpeta;
    };
    const Caso casos[] = {
        {"la reserva no se puede quitar", Como::reservaQueNoSeQuita, R"(["B","C"])"},
        {"muere entre las dos escrituras", Como::muereEntreLasDosEscrituras, R"(["B","C"])"},
        // The same bytes the folder held when the reserve was written: told apart all the same.
        {"muere tras escribir lo que la carpeta ya tenía", Como::muereTrasEscribirLoDeAntes, R"(["A"])"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QDir(carpeta).removeRecursively();
        QDir(reserva).removeRecursively();
        if (!conReservaVigente()) return;
        Registro registro;
        std::optional<CarpetaSinEscritura> reservaFija;
        if (c.como == Como::reservaQueNoSeQuita) {
            reservaFija.emplace(reserva, CarpetaSinEscritura::Forma::inmutable);
            if (!reservaFija->rotaOAvisa()) return;
            EXPECT_EQ(fichero.escribir(c.enLaCarpeta), QString());
            EXPECT_THAT(registro.avisos().join(u'\n').toStdString(),
                        ::testing::HasSubstr(("la reserva " + fichero.rutaReserva() + " no se puede quitar").toStdString()));
        } else {
            // The program's first write, and the end before the second.
            ASSERT_EQ(FicheroPrivado::escribir(fichero.ruta(), c.enLaCarpeta), QString());
        }
        EXPECT_TRUE(QFileInfo::exists(fichero.rutaReserva()));
        EXPECT_EQ(fichero.leer(), c.enLaCarpeta);
        EXPECT_EQ(FicheroConReserva(carpeta, reserva, QStringLiteral("lista.json")).leer(), c.enLaCarpeta);
        reservaFija.reset();
        // The next write that reaches the folder takes the reserve away.
        EXPECT_EQ(fichero.escribir(R"(["D"])"), QString());
        EXPECT_FALSE(QFileInfo::exists(fichero.rutaReserva()));
        EXPECT_EQ(fichero.leer(), QByteArray(R"(["D"])"));
    }
}

// The reserve stays the newer copy for as long as nothing reaches the folder: also when the folder
// is not there at all, and after the reserve was written again.
TEST_F(Reserva, LaReservaEsLaNuevaMientrasLaCarpetaNoTomaNada) {
    for (const CarpetaSinEscritura::Forma forma : CarpetaSinEscritura::formas) {
        SCOPED_TRACE(CarpetaSinEscritura::nombre(forma));
        QDir(carpeta).removeRecursively();
        QDir(reserva).removeRecursively();
        {
            CarpetaSinEscritura sinEscritura(carpeta, forma);
            if (!sinEscritura.rotaOAvisa()) continue;
            EXPECT_EQ(fichero.escribir(R"(["A"])"), QString());
            EXPECT_EQ(fichero.escribir(R"(["A","B"])"), QString());
            EXPECT_EQ(fichero.leer(), QByteArray(R"(["A","B"])"));
        }
        // Writable again, not yet written: the reserve is still the newer copy.
        EXPECT_EQ(FicheroConReserva(carpeta, reserva, QStringLiteral("lista.json")).leer(), QByteArray(R"(["A","B"])"));
        EXPECT_EQ(fichero.escribir(R"(["B"])"), QString());
        EXPECT_EQ(fichero.leer(), QByteArray(R"(["B"])"));
        EXPECT_EQ(pruebas::BancoCerebro::leer(fichero.ruta()), QByteArray(R"(["B"])"));
    }
}

// The working folder could not be reached at all when the reserve was written (gone with the disk
// it lives on, or a file where it should be), and then comes back with the file it held before:
// that file is older than the reserve, which is read, and the next write keeps what it held.
TEST_F(Reserva, LaCarpetaQueVuelveConSuFicheroViejoNoGanaALaReserva) {
    const QString fuera = carpeta + QStringLiteral(".fuera");
    for (const CarpetaSinEscritura::Forma forma : {CarpetaSinEscritura::Forma::madreInmutable,
                                                   CarpetaSinEscritura::Forma::ficheroEnSuLugar}) {
        SCOPED_TRACE(CarpetaSinEscritura::nombre(forma));
        QDir(carpeta).removeRecursively();
        QDir(fuera).removeRecursively();
        QDir(reserva).removeRecursively();
        ASSERT_EQ(fichero.escribir(R"(["A"])"), QString());
        ASSERT_TRUE(QDir().rename(carpeta, fuera));
        {
            CarpetaSinEscritura sinCarpeta(carpeta, forma);
            if (!sinCarpeta.rotaOAvisa()) continue;
            EXPECT_EQ(fichero.escribir(R"(["A","B"])"), QString());
            EXPECT_EQ(fichero.leer(), QByteArray(R"(["A","B"])"));
        }
        ASSERT_TRUE(QDir().rename(fuera, carpeta));
        EXPECT_EQ(pruebas::BancoCerebro::leer(fichero.ruta()), QByteArray(R"(["A"])"));
        EXPECT_EQ(fichero.leer(), QByteArray(R"(["A","B"])"));
        EXPECT_EQ(FicheroConReserva(carpeta, reserva, QStringLiteral("lista.json")).leer(), QByteArray(R"(["A","B"])"));
        EXPECT_EQ(fichero.escribir(R"(["A","B","C"])"), QString());
        EXPECT_FALSE(QFileInfo::exists(fichero.rutaReserva()));
        EXPECT_EQ(fichero.leer(), QByteArray(R"(["A","B","C"])"));
    }
}

// A reserve in the plain form an earlier version wrote is still read: the later written of the
// two copies wins.
TEST_F(Reserva, UnaReservaSinCabeceraSeLeePorSuFecha) {
    const QDateTime antes = QDateTime::currentDateTimeUtc().addSecs(-60);
    const auto escribirCon = [](const QString& ruta, const QByteArray& datos, const QDateTime& fecha) {
        QDir().mkpath(QFileInfo(ruta).path());
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(datos);
        // Written out first: data still buffered would reach the file as it closes, and stamp it now.
        ASSERT_TRUE(f.flush());
        ASSERT_TRUE(f.setFileTime(fecha, QFileDevice::FileModificationTime));
    };
    escribirCon(fichero.ruta(), R"(["A"])", antes);
    escribirCon(fichero.rutaReserva(), R"(["A","B"])", antes.addSecs(10));
    EXPECT_EQ(fichero.leer(), QByteArray(R"(["A","B"])"));
    escribirCon(fichero.ruta(), R"(["B","C"])", antes.addSecs(20));
    EXPECT_EQ(fichero.leer(), QByteArray(R"(["B","C"])"));
    QFile::remove(fichero.ruta());
    EXPECT_EQ(fichero.leer(), QByteArray(R"(["A","B"])"));
}

// The archive's pending list after a launch that died between the two writes: the meetings the
// working folder lists are the ones retried; the one done meanwhile is not asked for again.
TEST(ReservaDelArchivo, LaListaPendienteEsLaDeLaCarpetaTrasMorirEntreLasDosEscrituras) {
    BancoCerebro banco;
    const QString nota = QStringLiteral("# Revisión semanal\n\nAcuerdos.\n");
    const QUuid a = banco.reunion(nota);
    const QUuid b = banco.reunion(nota);
    const QUuid c = banco.reunion(nota);
    const auto lista = [](std::initializer_list<QUuid> ids) {
        QByteArray json = "[";
        for (const QUuid& id : ids) json += (json.size() > 1 ? ",\"" : "\"") + id.toString(QUuid::WithoutBraces).toUpper().toUtf8() + '"';
        return json + ']';
    };
    FicheroConReserva pendientes(banco.config.carpeta, banco.config.reserva, QStringLiteral("pendientes.json"));
    {
        CarpetaSinEscritura sinEscritura(banco.config.carpeta, CarpetaSinEscritura::Forma::inmutable);
        if (!sinEscritura.rotaOAvisa()) return;
        ASSERT_EQ(pendientes.escribir(lista({a, b})), QString());
    }
    ASSERT_EQ(FicheroPrivado::escribir(pendientes.ruta(), lista({b, c})), QString());

    banco.servidorCaido = true;
    ArchivadoCerebro archivo(banco.destino());
    EXPECT_EQ(archivo.pendientes(), (QList<QUuid>{b, c}));
    EXPECT_EQ(pruebas::esperar(archivo.reintentar()),
              (std::map<QUuid, EstadoCerebro>{{b, EstadoCerebro::Pendiente{}}, {c, EstadoCerebro::Pendiente{}}}));
    EXPECT_EQ(banco.pedidas, 2);
    EXPECT_EQ(archivo.pendientes(), (QList<QUuid>{b, c}));
}

// The archive's pending list written while its working folder was away, the folder back with the
// list it had: the meetings of the newer list are the ones retried.
TEST(ReservaDelArchivo, LaListaPendienteEsLaNuevaCuandoVuelveLaCarpetaConLaVieja) {
    BancoCerebro banco;
    const QString nota = QStringLiteral("# Revisión semanal\n\nAcuerdos.\n");
    const QUuid a = banco.reunion(nota);
    const QUuid b = banco.reunion(nota);
    const auto lista = [](std::initializer_list<QUuid> ids) {
        QJsonArray json;
        for (const QUuid& id : ids) json.append(id.toString(QUuid::WithoutBraces).toUpper());
        return QJsonDocument(json).toJson(QJsonDocument::Compact);
    };
    FicheroConReserva pendientes(banco.config.carpeta, banco.config.reserva, QStringLiteral("pendientes.json"));
    ASSERT_EQ(pendientes.escribir(lista({a})), QString());
    const QString fuera = banco.config.carpeta + QStringLiteral(".fuera");
    ASSERT_TRUE(QDir().rename(banco.config.carpeta, fuera));
    {
        CarpetaSinEscritura sinCarpeta(banco.config.carpeta, CarpetaSinEscritura::Forma::madreInmutable);
        if (!sinCarpeta.rotaOAvisa()) return;
        ASSERT_EQ(pendientes.escribir(lista({a, b})), QString());
    }
    ASSERT_TRUE(QDir().rename(fuera, banco.config.carpeta));

    banco.servidorCaido = true;
    ArchivadoCerebro archivo(banco.destino());
    EXPECT_EQ(archivo.pendientes(), (QList<QUuid>{a, b}));
    EXPECT_EQ(pruebas::esperar(archivo.reintentar()),
              (std::map<QUuid, EstadoCerebro>{{a, EstadoCerebro::Pendiente{}}, {b, EstadoCerebro::Pendiente{}}}));
    EXPECT_EQ(archivo.pendientes(), (QList<QUuid>{a, b}));
    EXPECT_EQ(pendientes.leer(), lista({a, b}));
}

}  // namespace
