#include "CorroCore/CapturasParaSubir.h"

#include "tests/CorroCore/Impresion.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <random>

using namespace corro;

namespace {

const QDateTime inicio(QDate(2026, 3, 5), QTime(9, 0), Qt::UTC);

CapturaGuardada captura(const QString& nombre, double segundo, bool manual) {
    return CapturaGuardada{QUrl::fromLocalFile(QStringLiteral("/tmp/capturas/") + nombre),
                           inicio.addMSecs(qint64(segundo * 1000)), manual};
}

// "a3" for automatic number 3, "m1" for manual number 1.
QStringList nombres(const QList<CapturasParaSubir::Elegida>& elegidas) {
    QStringList lista;
    for (const auto& e : elegidas) lista.append(e.captura.archivo.fileName().section(u'.', 0, 0));
    return lista;
}

QStringList nombres(const QList<CapturaGuardada>& capturas) {
    QStringList lista;
    for (const auto& c : capturas) lista.append(c.archivo.fileName().section(u'.', 0, 0));
    return lista;
}

QList<CapturaGuardada> automaticas(int cuantas, double cada = 10) {
    QList<CapturaGuardada> lista;
    for (int i = 0; i < cuantas; ++i) lista.append(captura(QStringLiteral("a%1.png").arg(i), i * cada, false));
    return lista;
}

}  // namespace

TEST(CapturasParaSubir, EjemploDeTreintaAutomaticasYCuatroManuales) {
    QList<CapturaGuardada> todas = automaticas(30);
    todas += {captura("m0.png", 5, true), captura("m1.png", 95, true), captura("m2.png", 151, true),
              captura("m3.png", 295, true)};
    std::shuffle(todas.begin(), todas.end(), std::mt19937(7));

    const auto elegidas = CapturasParaSubir::elegir(todas, inicio, CapturasParaSubir::maximo);
    // Automatic ones at 0, 4, 8, 12, 17, 21, 25 and 29 (step 29/7), merged in time order.
    EXPECT_EQ(nombres(elegidas), QStringLiteral("a0 m0 a4 a8 m1 a12 m2 a17 a21 a25 a29 m3").split(u' '));
    for (qsizetype i = 0; i < elegidas.size(); ++i) EXPECT_EQ(elegidas[i].indice, i);
    EXPECT_DOUBLE_EQ(elegidas[1].segundo, 5);
    EXPECT_DOUBLE_EQ(elegidas[11].segundo, 295);
}

TEST(CapturasParaSubir, CasosLimite) {
    struct Caso {
        const char* nombre;
        QList<CapturaGuardada> capturas;
        int tope;
        QString esperado;
    };
    QList<CapturaGuardada> muchasManuales;
    for (int i = 0; i < 13; ++i) muchasManuales.append(captura(QStringLiteral("m%1.png").arg(i), 100 + i, true));
    muchasManuales += automaticas(5);
    const QList<CapturaGuardada> cinco{captura("a2.png", 30, false), captura("m0.png", 10, true),
                                       captura("a0.png", 0, false), captura("a1.png", 20, false),
                                       captura("m1.png", 40, true)};
    const Caso casos[] = {
        {"sin capturas", {}, 12, {}},
        // 12 of 13 manual ones, spread: step 12/11 drops only index 6.
        {"doce manuales o más: ninguna automática", muchasManuales, 12,
         QStringLiteral("m0 m1 m2 m3 m4 m5 m7 m8 m9 m10 m11 m12")},
        {"cinco en total", cinco, 12, QStringLiteral("a0 m0 a1 a2 m1")},
        {"misma fecha: por nombre de archivo", {captura("b.png", 10, false), captura("a.png", 10, false)}, 12,
         QStringLiteral("a b")},
        {"máximo cero", cinco, 0, {}},
        {"máximo negativo", cinco, -3, {}},
        {"una sola: la última", automaticas(4), 1, QStringLiteral("a3")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const auto elegidas = CapturasParaSubir::elegir(c.capturas, inicio, c.tope);
        EXPECT_EQ(nombres(elegidas).join(u' '), c.esperado);
        for (qsizetype i = 0; i < elegidas.size(); ++i) EXPECT_EQ(elegidas[i].indice, i);
    }
}

TEST(CapturasParaSubir, AntesDelInicioEsElSegundoCero) {
    const auto elegidas = CapturasParaSubir::elegir({captura("a.png", -30, false), captura("b.png", 2.5, false)},
                                                    inicio, 12);
    ASSERT_EQ(elegidas.size(), 2);
    EXPECT_EQ(elegidas[0].segundo, 0);
    EXPECT_DOUBLE_EQ(elegidas[1].segundo, 2.5);
}

TEST(CapturasParaSubir, RepartirRedondeaLaMitadHaciaArriba) {
    struct Caso {
        int cuantas;
        int n;
        QString esperado;
    };
    const Caso casos[] = {
        {6, 5, QStringLiteral("a0 a1 a3 a4 a5")},  // step 1.25: 2.5 gives 3
        {6, 1, QStringLiteral("a5")},
        {6, 0, {}},
        {6, 6, QStringLiteral("a0 a1 a2 a3 a4 a5")},
        {3, 9, QStringLiteral("a0 a1 a2")},
        {30, 8, QStringLiteral("a0 a4 a8 a12 a17 a21 a25 a29")},
        {0, 3, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.cuantas << " en " << c.n);
        EXPECT_EQ(nombres(CapturasParaSubir::repartir(automaticas(c.cuantas), c.n)).join(u' '), c.esperado);
    }
}
