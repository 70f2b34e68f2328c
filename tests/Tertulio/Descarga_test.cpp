// The update archive's download on a thread of its own, against the stand-in server: cancelled,
// or with a server that stops sending or hangs up, the transfer ends at once, its thread with it,
// and the folder keeps no part of the archive.
#include "CorroUI/puerta/ErrorActualizacion.h"
#include "Tertulio/actualizador/DescargaAparte.h"
#include "tests/fixtures/Esperar.h"
#include "tests/fixtures/HogarTemporal.h"
#include "tests/fixtures/ImprimirQt.h"
#include "tests/fixtures/NucleosOcupados.h"
#include "tests/fixtures/ServidorPrueba.h"

#include <QDir>
#include <QElapsedTimer>
#include <QList>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>

using corro::ErrorActualizacion;
using pruebas::RespuestaGuion;
using tertulio::DescargaAparte;

namespace {

using namespace std::chrono_literals;
using Tipo = ErrorActualizacion::Tipo;

// Far below the minute without data after which the transfer would end by itself.
constexpr auto kAlMomento = 2s;

TEST(DescargaAparte, CanceladaOConElServidorParadoTerminaEnseguidaSinDejarNada) {
    struct Caso {
        const char* nombre;
        std::function<RespuestaGuion(QByteArray)> respuesta;
        bool esperarDatos;  // cancelled once the first bytes are on disk, else before any
        bool cancelar;
        // What it fails with: the network layer ends a reply cut short with an error or without.
        QList<Tipo> fallos;
        bool nucleosOcupados = false;
    };
    const Caso casos[] = {
        {"cabeceras y media descarga, luego nada: cancelada",
         [](QByteArray b) { return RespuestaGuion::texto(200, std::move(b), "application/gzip").detenida(); }, true, true,
         {Tipo::descargaIncompleta}},
        {"lo mismo con todos los núcleos ocupados",
         [](QByteArray b) { return RespuestaGuion::texto(200, std::move(b), "application/gzip").detenida(); }, true, true,
         {Tipo::descargaIncompleta}, true},
        {"el servidor no contesta nada: cancelada",
         [](QByteArray b) { return RespuestaGuion::texto(200, std::move(b), "application/gzip").tarde(10min); }, false,
         true, {Tipo::descargaIncompleta}},
        {"el servidor cuelga a media descarga",
         [](QByteArray b) { return RespuestaGuion::texto(200, std::move(b), "application/gzip").cortada(); }, true, false,
         {Tipo::sinRed, Tipo::descargaIncompleta}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        std::optional<pruebas::NucleosOcupados> ocupados;
        if (caso.nucleosOcupados) ocupados.emplace();
        pruebas::HogarTemporal hogar;
        pruebas::ServidorPrueba servidor;
        const QByteArray archivo(256 << 10, '\x5a');
        servidor.manejar(pruebas::ServidorPrueba::transferencia,
                         [&](const pruebas::PeticionRecibida&) { return caso.respuesta(archivo); });
        const QString carpeta = hogar.ruta() + QStringLiteral("/preparacion");
        ASSERT_TRUE(QDir().mkpath(carpeta));
        const QString ruta = carpeta + QStringLiteral("/2.descarga");
        const QUrl url = servidor.base().resolved(QUrl(QStringLiteral("/descargas/tertulio-2.tar.gz")));

        corro::Cancelacion cancelacion;
        std::atomic<qint64> recibidos{0};
        std::optional<Tipo> fallo;
        std::unique_ptr<QThread> hilo(QThread::create([&] {
            try {
                DescargaAparte::bajar(url, ruta, archivo.size(), [&](qint64 n) { recibidos += n; }, cancelacion);
            } catch (const ErrorActualizacion& e) {
                fallo = e.tipo();
            }
        }));
        hilo->start();
        if (caso.esperarDatos) {
            ASSERT_TRUE(pruebas::esperarQue([&] { return recibidos > 0; }, 30s));
        } else {
            ASSERT_TRUE(pruebas::esperarQue([&] { return !servidor.peticiones().isEmpty(); }, 30s));
        }
        QElapsedTimer reloj;
        reloj.start();
        if (caso.cancelar) cancelacion.cancelar();
        // The thread ends by itself: the server's events need this thread's loop meanwhile.
        const bool terminado = pruebas::esperarQue([&] { return hilo->isFinished(); }, 30s);
        EXPECT_TRUE(terminado);
        EXPECT_LT(reloj.elapsed(), std::chrono::milliseconds(kAlMomento).count());
        // Otherwise the transfer's own minute without data ends it, before its thread goes.
        if (!terminado) hilo->wait();
        ASSERT_TRUE(fallo);
        EXPECT_TRUE(caso.fallos.contains(*fallo)) << int(*fallo);
        EXPECT_LT(recibidos, archivo.size());
        EXPECT_EQ(QDir(carpeta).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }
}

}  // namespace
