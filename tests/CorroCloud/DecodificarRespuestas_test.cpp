#include "DecodificarRespuestas.h"

#include <gmock/gmock.h>

#include <QDir>
#include <QFile>

#include <random>

namespace {

QList<QByteArray> semillas() {
    QList<QByteArray> resultado;
    const QDir carpeta(QStringLiteral(TERTULIO_FUENTES "/tests/CorroCloud/fuzz/semillas"));
    for (const QString& nombre : carpeta.entryList(QDir::Files)) {
        QFile f(carpeta.filePath(nombre));
        if (f.open(QIODevice::ReadOnly)) resultado.append(f.readAll());
    }
    return resultado;
}

// The seed answers read as what they are.
TEST(DecodificarRespuestas, LasSemillasSeLeen) {
    const QList<QByteArray> todas = semillas();
    ASSERT_EQ(todas.size(), 5);
    for (const QByteArray& semilla : todas) {
        SCOPED_TRACE(semilla.toStdString());
        EXPECT_GE(pruebas::decodificarRespuestas(semilla), 1);
    }
}

// The same entry point as the libFuzzer target, over a fixed run of mutated answers: every bad
// answer is refused with the typed error, none crashes the sanitizers or escapes untyped.
TEST(DecodificarRespuestas, RespuestasMutadasSonErroresTipados) {
    const QList<QByteArray> todas = semillas();
    ASSERT_FALSE(todas.isEmpty());
    const QByteArray piezas[]{"{", "}", "[", "]", "\"", ":", ",", "null", "true", "1e999", "-0", "\"\\u0000\"", "\"\\ud800\"",
                              "{\"acta\":{}}", "[[[[[[[[", "\xff\xfe", "9223372036854775808", "\"2026-02-30T25:61:00Z\""};
    std::mt19937 azar(20261214);
    int leidas = 0;
    for (int i = 0; i < 4000; ++i) {
        QByteArray b = todas[int(azar() % todas.size())];
        for (int cambios = 1 + int(azar() % 4); cambios > 0 && !b.isEmpty(); --cambios) {
            const qsizetype pos = qsizetype(azar() % std::uint32_t(b.size()));
            switch (azar() % 4) {
            case 0: b[pos] = char(azar() % 256); break;
            case 1: b.truncate(pos); break;
            case 2: b.insert(pos, piezas[azar() % std::size(piezas)]); break;
            default: b.remove(pos, 1 + qsizetype(azar() % 8)); break;
            }
        }
        ASSERT_NO_THROW(leidas += pruebas::decodificarRespuestas(b)) << b.toStdString();
    }
    EXPECT_GT(leidas, 0) << "some mutations still read as answers";
}

}  // namespace
