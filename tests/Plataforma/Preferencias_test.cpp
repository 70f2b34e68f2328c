#include "Plataforma/Carpetas/CarpetasXdg.h"
#include "Plataforma/Preferencias/Preferencias.h"
#include "tests/fixtures/HogarTemporal.h"
#include "tests/fixtures/Modo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

#include <gmock/gmock.h>

using plataforma::CarpetasXdg;
using plataforma::Preferencias;

namespace {

TEST(Carpetas, SiguenALasVariablesXdgYCaenEnHomeSiSonRelativas) {
    pruebas::HogarTemporal hogar;
    EXPECT_EQ(CarpetasXdg::trozos(), hogar.datos() + QStringLiteral("/Tertulio/Trozos"));
    EXPECT_EQ(CarpetasXdg::diagnostico(), hogar.estado() + QStringLiteral("/Tertulio/diagnostico.log"));
    qputenv("XDG_STATE_HOME", "relativa/estado");
    EXPECT_EQ(CarpetasXdg::estado(), hogar.ruta() + QStringLiteral("/.local/state/Tertulio"));
}

TEST(Carpetas, LasCarpetasNuevasSonPrivadas) {
    pruebas::HogarTemporal hogar;
    ASSERT_TRUE(CarpetasXdg::crearPrivada(CarpetasXdg::nube() + QStringLiteral("/a")));
    for (const QString& ruta : {CarpetasXdg::datos(), CarpetasXdg::nube() + QStringLiteral("/a")}) {
        SCOPED_TRACE(ruta.toStdString());
        EXPECT_EQ(pruebas::modo(ruta), 0700U);
    }
}

TEST(Preferencias, CadaTipoVuelveComoSeGuardoYOtroTipoSeLeeComoAusente) {
    pruebas::HogarTemporal hogar;
    const QString ruta = CarpetasXdg::preferencias();
    {
        Preferencias p(ruta);
        p.poner(QStringLiteral("corro.bool"), true);
        p.poner(QStringLiteral("corro.numero"), 2.5);
        p.poner(QStringLiteral("corro.entero"), 30);
        p.poner(QStringLiteral("corro.texto"), QStringLiteral("hola"));
        p.poner(QStringLiteral("corro.lista"), QJsonArray{1, QStringLiteral("b"), false});
        p.poner(QStringLiteral("corro.objeto"), QJsonObject{{QStringLiteral("k"), QJsonArray{}}});
        ASSERT_TRUE(p.sincronizar());
    }
    Preferencias p(ruta);
    EXPECT_EQ(p.booleano(QStringLiteral("corro.bool")), true);
    EXPECT_EQ(p.numero(QStringLiteral("corro.numero")), 2.5);
    EXPECT_EQ(p.numero(QStringLiteral("corro.entero")), 30.0);
    EXPECT_EQ(p.texto(QStringLiteral("corro.texto")), QStringLiteral("hola"));
    EXPECT_EQ(p.lista(QStringLiteral("corro.lista")), (QJsonArray{1, QStringLiteral("b"), false}));
    EXPECT_EQ(p.objeto(QStringLiteral("corro.objeto")), (QJsonObject{{QStringLiteral("k"), QJsonArray{}}}));
    EXPECT_EQ(p.booleano(QStringLiteral("corro.texto")), std::nullopt);
    EXPECT_EQ(p.texto(QStringLiteral("corro.bool")), std::nullopt);
    EXPECT_EQ(p.numero(QStringLiteral("corro.falta")), std::nullopt);
    EXPECT_TRUE(p.valor(QStringLiteral("corro.falta")).isUndefined());

    QFile archivo(ruta);
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QJsonDocument::fromJson(archivo.readAll()).object().value(QStringLiteral("corro.bool")).isBool());
    EXPECT_EQ(pruebas::modo(ruta), 0600U);
}

TEST(Preferencias, QuitarYNuloBorranLaClave) {
    pruebas::HogarTemporal hogar;
    Preferencias p(CarpetasXdg::preferencias());
    p.poner(QStringLiteral("a"), 1);
    p.poner(QStringLiteral("b"), 2);
    p.quitar(QStringLiteral("a"));
    p.poner(QStringLiteral("b"), QJsonValue::Null);
    EXPECT_TRUE(p.valor(QStringLiteral("a")).isUndefined());
    EXPECT_TRUE(p.valor(QStringLiteral("b")).isUndefined());
}

TEST(Preferencias, UnArchivoDanadoSeApartaSinBorrarseYSeEmpiezaVacio) {
    pruebas::HogarTemporal hogar;
    const QString ruta = CarpetasXdg::preferencias();
    for (const QByteArray& malo : {QByteArray("{\"corro.a\": tru"), QByteArray("[1,2]")}) {
        SCOPED_TRACE(malo.toStdString());
        QDir().mkpath(QFileInfo(ruta).path());
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(malo);
        f.close();

        Preferencias p(ruta);
        ASSERT_FALSE(p.apartado().isEmpty());
        QFile apartado(p.apartado());
        ASSERT_TRUE(apartado.open(QIODevice::ReadOnly));
        EXPECT_EQ(apartado.readAll(), malo);
        EXPECT_TRUE(p.valor(QStringLiteral("corro.a")).isUndefined());
        p.poner(QStringLiteral("corro.a"), true);
        ASSERT_TRUE(p.sincronizar());
        EXPECT_EQ(Preferencias(ruta).booleano(QStringLiteral("corro.a")), true);
        QFile::remove(p.apartado());
    }
}

}  // namespace
