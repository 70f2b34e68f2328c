#include "CorroUI/notas/CarpetaMarkdown.h"
#include "CorroUI/notas/DestinoMarkdown.h"
#include "CorroUI/textos/Textos.h"
#include "Plataforma/Carpetas/CarpetasXdg.h"
#include "Plataforma/Preferencias/Preferencias.h"
#include "tests/fixtures/Esperar.h"
#include "tests/fixtures/HogarTemporal.h"
#include "tests/fixtures/ImprimirQt.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <gmock/gmock.h>

using namespace corro;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

namespace {

QByteArray leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no existe>");
}

QStringList ficheros(const QString& carpeta) { return QDir(carpeta).entryList(QDir::Files, QDir::Name); }

ActaLista acta(const QString& titulo, const QString& markdown, QUuid id = QUuid::createUuid()) {
    ActaLista a;
    a.id = id;
    a.titulo = titulo;
    a.fecha = QDateTime(QDate(2026, 3, 5), QTime(10, 0));
    a.markdown = markdown;
    return a;
}

TEST(DestinoMarkdown, NombreDelFichero) {
    const QDate dia(2026, 3, 5);
    const QString largo = QString(200, u'x');
    struct Caso {
        QString titulo;
        QString esperado;
    } casos[] = {
        {QStringLiteral("  Q3: plan / budget.  "), QStringLiteral("2026-03-05 Q3 plan budget")},
        {QStringLiteral("a/b:c\\d"), QStringLiteral("2026-03-05 a b c d")},
        {QStringLiteral(""), QStringLiteral("2026-03-05 ") + loc("Reunión")},
        {QStringLiteral(" . .. "), QStringLiteral("2026-03-05 ") + loc("Reunión")},
        {QStringLiteral("uno\tdos\u00a0tres\u200bcuatro\nfin"), QStringLiteral("2026-03-05 uno dos tres cuatro fin")},
        {largo, QStringLiteral("2026-03-05 ") + QString(120, u'x')},
        // Past 120 characters, or past what keeps the name within 255 bytes, whichever comes first.
        {QString::fromUtf8("ñ").repeated(130), QStringLiteral("2026-03-05 ") + QString::fromUtf8("ñ").repeated(116)},
        {QString::fromUtf8("🇪🇸").repeated(130), QStringLiteral("2026-03-05 ") + QString::fromUtf8("🇪🇸").repeated(29)},
        {QStringLiteral("..oculto"), QStringLiteral("2026-03-05 oculto")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.titulo.toStdString());
        EXPECT_EQ(DestinoMarkdown::nombreFichero(c.titulo, dia), c.esperado);
    }
}

class Entrega : public ::testing::Test {
protected:
    pruebas::HogarTemporal hogar;
    std::shared_ptr<plataforma::Preferencias> preferencias =
        std::make_shared<plataforma::Preferencias>(plataforma::CarpetasXdg::preferencias());
    QString carpeta = hogar.ruta() + QStringLiteral("/Actas");
    DestinoMarkdown destino{preferencias};

    void elegirCarpeta() {
        QDir().mkpath(carpeta);
        CarpetaMarkdown(preferencias).guardar(carpeta);
    }
};

TEST_F(Entrega, SinCarpetaNoEscribeNada) {
    pruebas::esperar(destino.entregar(acta(QStringLiteral("Plan"), QStringLiteral("# Plan"))));
    EXPECT_TRUE(preferencias->valor(QString::fromLatin1(DestinoMarkdown::claveFicheros)).isUndefined());
    EXPECT_FALSE(QFileInfo::exists(carpeta));
}

TEST_F(Entrega, LaMismaReunionReescribeSuFicheroYOtraConElMismoNombreNumera) {
    elegirCarpeta();
    const QUuid id = QUuid::createUuid();
    pruebas::esperar(destino.entregar(acta(QStringLiteral("Plan"), QStringLiteral("# v1"), id)));
    pruebas::esperar(destino.entregar(acta(QStringLiteral("Plan"), QStringLiteral("# v2\n"), id)));
    EXPECT_THAT(ficheros(carpeta), ElementsAre(QStringLiteral("2026-03-05 Plan.md")));
    EXPECT_EQ(leer(carpeta + QStringLiteral("/2026-03-05 Plan.md")), QByteArray("# v2\n"));

    pruebas::esperar(destino.entregar(acta(QStringLiteral("Plan"), QStringLiteral("otra"))));
    pruebas::esperar(destino.entregar(acta(QStringLiteral("Plan"), QStringLiteral("y otra"))));
    EXPECT_THAT(ficheros(carpeta), ElementsAre(QStringLiteral("2026-03-05 Plan 2.md"), QStringLiteral("2026-03-05 Plan 3.md"),
                                               QStringLiteral("2026-03-05 Plan.md")));
    EXPECT_EQ(leer(carpeta + QStringLiteral("/2026-03-05 Plan 2.md")), QByteArray("otra\n"));
    EXPECT_EQ(leer(carpeta + QStringLiteral("/2026-03-05 Plan.md")), QByteArray("# v2\n"));
}

TEST_F(Entrega, UnFicheroBorradoSeVuelveAEscribirYLaTablaSeActualiza) {
    elegirCarpeta();
    const QUuid id = QUuid::createUuid();
    pruebas::esperar(destino.entregar(acta(QStringLiteral("Plan"), QStringLiteral("uno"), id)));
    // The user renames the file: it is theirs now, and the meeting gets a new one.
    QFile::rename(carpeta + QStringLiteral("/2026-03-05 Plan.md"), carpeta + QStringLiteral("/mio.md"));
    pruebas::esperar(destino.entregar(acta(QStringLiteral("Plan"), QStringLiteral("dos"), id)));
    EXPECT_THAT(ficheros(carpeta), UnorderedElementsAre(QStringLiteral("2026-03-05 Plan.md"), QStringLiteral("mio.md")));
    EXPECT_EQ(leer(carpeta + QStringLiteral("/mio.md")), QByteArray("uno\n"));
    EXPECT_EQ(leer(carpeta + QStringLiteral("/2026-03-05 Plan.md")), QByteArray("dos\n"));
}

TEST_F(Entrega, UnaTablaDanadaSeLeeVaciaYUnaEntradaFueraDeLaCarpetaNoSeSigue) {
    elegirCarpeta();
    const QUuid id = QUuid::createUuid();
    const QString clave = id.toString(QUuid::WithoutBraces).toUpper();
    QFile ajeno(hogar.ruta() + QStringLiteral("/ajeno.md"));
    ASSERT_TRUE(ajeno.open(QIODevice::WriteOnly));
    ajeno.write("del usuario");
    ajeno.close();

    const QJsonObject tablas[] = {
        {{QStringLiteral("OTRA"), 3}, {clave, QStringLiteral("x.md")}},
        {{clave, QStringLiteral("../ajeno.md")}},
    };
    for (const auto& tabla : tablas) {
        preferencias->poner(QString::fromLatin1(DestinoMarkdown::claveFicheros), tabla);
        for (const QString& f : ficheros(carpeta)) QFile::remove(carpeta + u'/' + f);
        pruebas::esperar(destino.entregar(acta(QStringLiteral("Plan"), QStringLiteral("nuevo"), id)));
        EXPECT_EQ(preferencias->objeto(QString::fromLatin1(DestinoMarkdown::claveFicheros)),
                  (QJsonObject{{clave, QStringLiteral("2026-03-05 Plan.md")}}));
        EXPECT_EQ(leer(hogar.ruta() + QStringLiteral("/ajeno.md")), QByteArray("del usuario"));
    }
}

TEST_F(Entrega, TrasDejarDeGuardarYVolverALaCarpetaSeReescribeElMismoFichero) {
    elegirCarpeta();
    CarpetaMarkdown forma(preferencias);
    QSignalSpy cambios(&forma, &CarpetaMarkdown::carpetaChanged);
    EXPECT_EQ(forma.rutaCorta(), QStringLiteral("~/Actas"));
    const QUuid id = QUuid::createUuid();
    pruebas::esperar(destino.entregar(acta(QStringLiteral("Plan"), QStringLiteral("uno"), id)));
    forma.quitar();
    pruebas::esperar(destino.entregar(acta(QStringLiteral("Plan"), QStringLiteral("sin carpeta"), id)));
    EXPECT_EQ(leer(carpeta + QStringLiteral("/2026-03-05 Plan.md")), QByteArray("uno\n"));
    forma.guardar(carpeta);
    forma.guardar(carpeta);
    EXPECT_EQ(cambios.count(), 2);
    pruebas::esperar(destino.entregar(acta(QStringLiteral("Plan"), QStringLiteral("dos"), id)));
    EXPECT_THAT(ficheros(carpeta), ElementsAre(QStringLiteral("2026-03-05 Plan.md")));
    EXPECT_EQ(leer(carpeta + QStringLiteral("/2026-03-05 Plan.md")), QByteArray("dos\n"));
}

TEST_F(Entrega, EnOtraCarpetaNoSeReescribeUnFicheroDelUsuarioConElMismoNombre) {
    elegirCarpeta();
    const QUuid id = QUuid::createUuid();
    pruebas::esperar(destino.entregar(acta(QStringLiteral("Plan"), QStringLiteral("uno"), id)));
    const QString otra = hogar.ruta() + QStringLiteral("/Otra");
    QDir().mkpath(otra);
    QFile suyo(otra + QStringLiteral("/2026-03-05 Plan.md"));
    ASSERT_TRUE(suyo.open(QIODevice::WriteOnly));
    suyo.write("del usuario");
    suyo.close();
    CarpetaMarkdown(preferencias).guardar(otra);
    pruebas::esperar(destino.entregar(acta(QStringLiteral("Plan"), QStringLiteral("dos"), id)));
    EXPECT_EQ(leer(otra + QStringLiteral("/2026-03-05 Plan.md")), QByteArray("del usuario"));
    EXPECT_EQ(leer(otra + QStringLiteral("/2026-03-05 Plan 2.md")), QByteArray("dos\n"));
}

TEST_F(Entrega, UnaCarpetaQueNoSePuedeEscribirEsUnErrorYLaTablaNoCambia) {
    QDir().mkpath(carpeta);
    DestinoMarkdown aUnFichero([this] { return std::optional(carpeta + QStringLiteral("/no-carpeta/x")); }, preferencias);
    QFile bloqueo(carpeta + QStringLiteral("/no-carpeta"));
    ASSERT_TRUE(bloqueo.open(QIODevice::WriteOnly));
    bloqueo.close();
    EXPECT_THROW(pruebas::esperar(aUnFichero.entregar(acta(QStringLiteral("Plan"), QStringLiteral("x")))), ErrorMarkdown);
    EXPECT_TRUE(preferencias->valor(QString::fromLatin1(DestinoMarkdown::claveFicheros)).isUndefined());
}

}  // namespace
