// The unpacking's caps on what an archive may take: entries count with their own cost on disk
// besides their bytes, and their number is bounded.
#include "CorroUI/puerta/ErrorActualizacion.h"
#include "Tertulio/actualizador/Desempaquetado.h"
#include "tests/Tertulio/PaqueteDePrueba.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using corro::ErrorActualizacion;
using pruebas::EntradaPaquete;
using tertulio::Desempaquetado;

QList<EntradaPaquete> carpetas(int cuantas) {
    QList<EntradaPaquete> r;
    for (int i = 0; i < cuantas; ++i) r.append({QStringLiteral("c%1").arg(i), {}, EntradaPaquete::Tipo::carpeta, 0755});
    return r;
}

TEST(Desempaquetado, CadaEntradaCuentaYNoCabenInfinitas) {
    constexpr qint64 coste = Desempaquetado::costeEntrada;
    struct Caso {
        const char* nombre;
        QList<EntradaPaquete> entradas;
        qint64 limite;
        bool admitido;
    };
    const QList<EntradaPaquete> fichero{{QStringLiteral("f"), QByteArray(1000, 'x')}};
    const Caso casos[] = {
        {"diez carpetas caben justas", carpetas(10), 10 * coste, true},
        {"diez carpetas no caben en un byte menos", carpetas(10), 10 * coste - 1, false},
        {"un fichero cuenta sus bytes y su entrada", fichero, coste + 1000, true},
        {"un fichero con un byte de menos", fichero, coste + 999, false},
        {"el máximo de entradas cabe", carpetas(int(Desempaquetado::maximoEntradas)), qint64(1) << 40, true},
        {"una más que el máximo no, aunque sobre sitio", carpetas(int(Desempaquetado::maximoEntradas) + 1),
         qint64(1) << 40, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QTemporaryDir dir;
        const QString archivo = dir.path() + QStringLiteral("/p.tar.gz");
        QFile f(archivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(pruebas::paquete(c.entradas));
        f.close();
        if (c.admitido) {
            EXPECT_NO_THROW(Desempaquetado::revisar(archivo, c.limite));
            continue;
        }
        try {
            Desempaquetado::revisar(archivo, c.limite);
            ADD_FAILURE() << "admitido";
        } catch (const ErrorActualizacion& e) {
            EXPECT_EQ(e.tipo(), ErrorActualizacion::Tipo::paqueteInseguro);
        }
    }
}

}  // namespace
