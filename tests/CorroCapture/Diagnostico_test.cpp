#include "CorroCapture/almacen/Diagnostico.h"
#include "tests/fixtures/HogarTemporal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <gmock/gmock.h>

using namespace corro;

namespace {

class DiagnosticoTest : public ::testing::Test {
protected:
    QByteArray leer() {
        QFile f(Diagnostico::fichero());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void escribir(const QByteArray& datos) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(Diagnostico::fichero()).path()));
        QFile f(Diagnostico::fichero());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(datos);
    }
    QByteArray lineas(int desde, int hasta) {  // "l<desde>\n" … "l<hasta - 1>\n"
        QByteArray texto;
        for (int i = desde; i < hasta; ++i) texto += "l" + QByteArray::number(i) + "\n";
        return texto;
    }

    pruebas::HogarTemporal hogar;
    QDateTime ahora = QDateTime(QDate(2026, 3, 5), QTime(9, 7, 2, 450), Qt::UTC);
};

TEST_F(DiagnosticoTest, TheFirstEntryCreatesTheLog) {
    EXPECT_EQ(Diagnostico::fichero(), hogar.estado() + QStringLiteral("/Tertulio/diagnostico.log"));
    Diagnostico::apuntar(QStringLiteral("otros callados: tap de nuevo. ñ"), Diagnostico::fichero(), ahora);
    EXPECT_EQ(leer(), QByteArray("2026-03-05T09:07:02Z otros callados: tap de nuevo. \xc3\xb1\n"));
    Diagnostico::apuntar(QString(), Diagnostico::fichero(), ahora.addSecs(3600).toOffsetFromUtc(7200));
    EXPECT_TRUE(leer().endsWith("\n2026-03-05T10:07:02Z \n"));
}

TEST_F(DiagnosticoTest, KeepsTheLast500NonEmptyLines) {
    struct Caso {
        const char* nombre;
        QByteArray antes;
        QByteArray despues;
    };
    const Caso casos[] = {
        {"full", lineas(0, 500), lineas(1, 500) + "2026-03-05T09:07:02Z nueva\n"},
        {"edited by hand", lineas(0, 700), lineas(201, 700) + "2026-03-05T09:07:02Z nueva\n"},
        {"blank lines", "a\n\n\nb\n\n", "a\nb\n2026-03-05T09:07:02Z nueva\n"},
        {"not UTF-8", "a\xff\xfe\n", "2026-03-05T09:07:02Z nueva\n"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        escribir(caso.antes);
        Diagnostico::apuntar(QStringLiteral("nueva"), Diagnostico::fichero(), ahora);
        EXPECT_EQ(leer(), caso.despues);
    }
}

TEST_F(DiagnosticoTest, ATextWithALineFeedCountsAsTwoLinesLater) {
    escribir(lineas(0, 499));
    Diagnostico::apuntar(QStringLiteral("uno\ndos"), Diagnostico::fichero(), ahora);
    Diagnostico::apuntar(QStringLiteral("tres"), Diagnostico::fichero(), ahora);
    const QList<QByteArray> resultado = leer().split('\n');
    ASSERT_EQ(resultado.size(), 501);  // 500 lines and the final line feed
    EXPECT_EQ(resultado[0], "l2");
    EXPECT_EQ(resultado[497], "2026-03-05T09:07:02Z uno");
    EXPECT_EQ(resultado[498], "dos");
}

TEST_F(DiagnosticoTest, AnUnwritableLogIsSilentlySkipped) {
    const QString carpetaFichero = hogar.ruta() + QStringLiteral("/archivo");
    QFile f(carpetaFichero);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    Diagnostico::apuntar(QStringLiteral("x"), carpetaFichero + QStringLiteral("/diagnostico.log"), ahora);
    EXPECT_EQ(QFileInfo(carpetaFichero).size(), 0);
}

}  // namespace
