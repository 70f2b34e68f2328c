// The two gate windows on the test display: what each shows, what its buttons and Return do,
// and how the gate hides the application's other windows and brings them back.
#include "CorroCore/CorroLanguage.h"
#include "CorroUI/puerta/ModeloPuertaActualizacion.h"
#include "CorroUI/puerta/ModeloPuertaVersion.h"
#include "CorroUI/puerta/VentanaActualizacion.h"
#include "CorroUI/puerta/VentanaPuertaVersion.h"
#include "tests/fixtures/Esperar.h"
#include "tests/fixtures/ImprimirQt.h"
#include "tests/fixtures/ventanas/VentanaDePrueba.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

using namespace corro;
using prueba::TemaDePrueba;
using prueba::VentanaDePrueba;

namespace {

// The text the interface must show in the language of this run.
QString en(const char* es, const char* ingles) {
    return QString::fromUtf8(CorroLanguage::isSpanish() ? es : ingles);
}

QString texto(QQuickItem* item) { return item ? item->property("text").toString() : QString(); }

PoliticaVersion politica(std::optional<PoliticaVersion::Mensaje> mensaje) {
    PoliticaVersion p;
    p.minima = QStringLiteral("2.0");
    p.mensaje = std::move(mensaje);
    return p;
}

// The view shown as the window shows it, sized to its card.
struct Vista {
    VentanaDePrueba v;
    Vista(const QByteArray& tipo, QObject* modelo)
        : v("import Tertulio.Interfaz\n" + tipo + " {}\n", {{QStringLiteral("modelo"), QVariant::fromValue(modelo)}},
            {464, 600}) {
        auto* raiz = qobject_cast<QQuickItem*>(v.raiz());
        if (raiz) v.ventana().resize(int(raiz->width()), int(raiz->height()));
        v.ventana().requestActivate();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&v.ventana()));
    }
};

TEST(VentanaPuertaVersion, TextosBotonesEIntro) {
    const QUrl destino(QStringLiteral("https://tertulio.example/"));
    const PoliticaVersion::Mensaje delServidor{QStringLiteral("Actualiza <b>ya</b>."), QStringLiteral("Update <b>now</b>.")};
    struct Caso {
        const char* estado;
        std::optional<PoliticaVersion::Mensaje> mensaje;
        QString esperado;
    };
    const Caso casos[] = {
        {"sin-mensaje", std::nullopt,
         en("Esta versión ya no se puede usar. Actualízala para seguir grabando. Tus reuniones y sus actas no se tocan.",
            "This version can no longer be used. Update it to keep recording. Your meetings and their notes stay as they are.")},
        {"con-mensaje", delServidor, CorroLanguage::isSpanish() ? delServidor.es : delServidor.en},
    };
    for (const bool oscuro : {false, true}) {
        TemaDePrueba tema(oscuro);
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.estado);
            QList<QUrl> abiertas;
            int salidas = 0;
            ModeloPuertaVersion modelo(politica(c.mensaje), destino, [&](const QUrl& u) { abiertas << u; }, [&] { ++salidas; });
            Vista vista("PuertaVersionView", &modelo);
            VentanaDePrueba& v = vista.v;
            EXPECT_EQ(texto(v.item(QStringLiteral("titulo"))), en("Hay que actualizar Tertulio", "Tertulio needs to update"));
            EXPECT_EQ(texto(v.item(QStringLiteral("mensaje"))), c.esperado);
            // Server text is shown as it is, never as markup.
            EXPECT_EQ(v.item(QStringLiteral("mensaje"))->property("textFormat").toInt(), int(Qt::PlainText));
            EXPECT_EQ(texto(v.item(QStringLiteral("detalle"))),
                      en("Descarga la versión nueva en la web de Tertulio: ", "Download the new version from Tertulio's website: ") +
                          destino.toString());
            EXPECT_EQ(texto(v.item(QStringLiteral("salir"))), en("Salir", "Quit"));
            EXPECT_EQ(texto(v.item(QStringLiteral("descargar"))), en("Descargar", "Download"));
            v.capturar(QStringLiteral("puerta-version"), QString::fromLatin1(c.estado));

            v.tecla(Qt::Key_Return);
            EXPECT_EQ(abiertas, QList<QUrl>{destino});
            EXPECT_TRUE(v.ventana().isVisible());
            v.clic(v.item(QStringLiteral("descargar")));
            EXPECT_EQ(abiertas.size(), 2);
            EXPECT_EQ(salidas, 0);
            v.clic(v.item(QStringLiteral("salir")));
            EXPECT_EQ(salidas, 1);
        }
    }
}

TEST(VentanaActualizacion, CadaFaseConSuLeyendaYSusBotones) {
    const QString motivo = en("La descarga no ha terminado.", "The download didn't finish.");
    struct Caso {
        const char* estado;
        FaseActualizacion fase;
        std::optional<QString> version;
        QString leyenda;
        double progreso;
    };
    const Caso casos[] = {
        {"buscando", FaseActualizacion::comprobando(), std::nullopt, en("Buscando la versión nueva…", "Looking for the new version…"), -1},
        {"descargando-sin-tamano", FaseActualizacion::descargando(), QStringLiteral("2.1"), en("Descargando…", "Downloading…"), -1},
        {"descargando", FaseActualizacion::descargando(0.4), QStringLiteral("2.1"), en("Descargando…", "Downloading…"), 0.4},
        {"instalando", FaseActualizacion::instalando(), QStringLiteral("2.1"), en("Instalando…", "Installing…"), -1},
        {"fallida", FaseActualizacion::fallida(motivo), QStringLiteral("2.1"), QString(), -1},
    };
    for (const bool oscuro : {false, true}) {
        TemaDePrueba tema(oscuro);
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.estado);
            ModeloPuertaActualizacion modelo;
            modelo.setFase(c.fase);
            modelo.setVersionExigida(c.version);
            int reintentos = 0;
            int salidas = 0;
            modelo.alReintentar = [&] { ++reintentos; };
            modelo.alSalir = [&] { ++salidas; };
            Vista vista("UpdateGateView", &modelo);
            VentanaDePrueba& v = vista.v;
            const bool fallida = c.fase.tipo == FaseActualizacion::Tipo::fallida;

            EXPECT_EQ(texto(v.item(QStringLiteral("titulo"))), en("Hay que actualizar Tertulio", "Tertulio needs to update"));
            const QString mensaje =
                c.version ? en("Esta versión ya no se puede usar. La 2.1 se instala sola y Tertulio se vuelve a abrir en unos segundos. Tus reuniones y sus actas no se tocan.",
                               "This version can no longer be used. Version 2.1 installs by itself and Tertulio reopens in a few seconds. Your meetings and their notes stay as they are.")
                          : en("Esta versión ya no se puede usar. La versión nueva se instala sola y Tertulio se vuelve a abrir en unos segundos. Tus reuniones y sus actas no se tocan.",
                               "This version can no longer be used. The new version installs by itself and Tertulio reopens in a few seconds. Your meetings and their notes stay as they are.");
            EXPECT_EQ(texto(v.item(QStringLiteral("mensaje"))), mensaje);
            EXPECT_EQ(v.item(QStringLiteral("fase"))->isVisible(), !fallida);
            EXPECT_EQ(v.item(QStringLiteral("fallo"))->isVisible(), fallida);
            EXPECT_EQ(v.item(QStringLiteral("reintentar"))->isVisible(), fallida);
            EXPECT_EQ(texto(v.item(QStringLiteral("salir"))), en("Salir", "Quit"));
            if (fallida) {
                EXPECT_EQ(texto(v.item(QStringLiteral("textoFallo"))),
                          en("No se ha podido actualizar. La descarga no ha terminado. Revisa la conexión y vuelve a probar.",
                             "Couldn't update. The download didn't finish. Check your connection and try again."));
                EXPECT_EQ(texto(v.item(QStringLiteral("reintentar"))), en("Reintentar", "Try again"));
            } else {
                EXPECT_EQ(texto(v.item(QStringLiteral("leyenda"))), c.leyenda);
                EXPECT_DOUBLE_EQ(v.item(QStringLiteral("barra"))->property("valor").toDouble(), c.progreso);
            }
            v.capturar(QStringLiteral("puerta-actualizacion"), QString::fromLatin1(c.estado));

            // Return retries only after a failure.
            v.tecla(Qt::Key_Return);
            EXPECT_EQ(reintentos, fallida ? 1 : 0);
            v.clic(v.item(QStringLiteral("salir")));
            EXPECT_EQ(salidas, 1);
        }
    }
}

TEST(VentanaActualizacion, UnMotivoLargoSeParteSinEnsancharLaTarjeta) {
    ModeloPuertaActualizacion modelo;
    modelo.setFase(FaseActualizacion::fallida(QString(30, QLatin1Char(' ')).replace(QLatin1Char(' '), QStringLiteral("motivo largo "))));
    Vista vista("UpdateGateView", &modelo);
    QQuickItem* fallo = vista.v.item(QStringLiteral("textoFallo"));
    ASSERT_NE(fallo, nullptr);
    EXPECT_GT(fallo->property("lineCount").toInt(), 3);
    EXPECT_LE(fallo->mapRectToScene(fallo->boundingRect()).right(), 432);
}

// An ordinary window of the application, shown.
std::unique_ptr<QQuickWindow> otraVentana(const QString& nombre, bool bajoLaPuerta = false) {
    auto w = std::make_unique<QQuickWindow>();
    w->setTitle(nombre);
    w->resize(200, 120);
    w->show();
    if (!bajoLaPuerta) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    }
    return w;
}

TEST(VentanaPuertaVersion, EscondeLasDemasVentanasYLasDevuelve) {
    QQmlEngine motor;
    prueba::prepararMotor(motor);
    int salidas = 0;
    VentanaPuertaVersion puerta(motor, Variante::web, [](const QUrl&) {}, [&] { ++salidas; });
    const auto primera = otraVentana(QStringLiteral("primera"));
    const auto segunda = otraVentana(QStringLiteral("segunda"));
    const auto oculta = std::make_unique<QQuickWindow>();  // never shown: stays so

    const PoliticaVersion::Mensaje uno{QStringLiteral("uno"), QStringLiteral("one")};
    const PoliticaVersion::Mensaje dos{QStringLiteral("dos"), QStringLiteral("two")};
    puerta.mostrar(politica(uno));
    ASSERT_TRUE(puerta.mostrada());
    QQuickWindow* tapa = puerta.tapa().ventana();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(tapa));
    EXPECT_TRUE(tapa->flags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(tapa->flags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(primera->isVisible());
    EXPECT_FALSE(segunda->isVisible());
    EXPECT_FALSE(oculta->isVisible());
    EXPECT_EQ(puerta.tapa().escondidas(), (QList<QWindow*>{primera.get(), segunda.get()}));
    // Sized to its card.
    const QQuickItem* tarjeta = tapa->contentItem()->childItems().value(0);
    ASSERT_NE(tarjeta, nullptr);
    EXPECT_TRUE(pruebas::esperarQue([&] { return tapa->size() == QSize(464, int(tarjeta->height())); }))
        << tapa->height() << " " << tarjeta->height();

    // A window opened under the gate is hidden at once; one hidden twice is listed once.
    const auto tercera = otraVentana(QStringLiteral("tercera"), true);
    EXPECT_TRUE(pruebas::esperarQue([&] { return !tercera->isVisible(); }));
    primera->show();
    EXPECT_TRUE(pruebas::esperarQue([&] { return !primera->isVisible(); }));
    EXPECT_EQ(puerta.tapa().escondidas(), (QList<QWindow*>{primera.get(), segunda.get(), tercera.get()}));

    // A second policy brings the same window forward with the first message.
    puerta.mostrar(politica(dos));
    EXPECT_EQ(puerta.tapa().ventana(), tapa);
    EXPECT_EQ(puerta.modelo()->mensaje(), CorroLanguage::isSpanish() ? uno.es : uno.en);

    puerta.quitar();
    EXPECT_FALSE(puerta.mostrada());
    EXPECT_TRUE(primera->isVisible());
    EXPECT_TRUE(segunda->isVisible());
    EXPECT_TRUE(tercera->isVisible());
    EXPECT_FALSE(oculta->isVisible());
    EXPECT_TRUE(puerta.tapa().escondidas().isEmpty());
    // Taking it down again changes nothing; a window shown now stays.
    puerta.quitar();
    const auto cuarta = otraVentana(QStringLiteral("cuarta"));
    QTest::qWait(50);
    EXPECT_TRUE(cuarta->isVisible());

    // Shown again, it carries the new policy.
    puerta.mostrar(politica(dos));
    EXPECT_EQ(puerta.modelo()->mensaje(), CorroLanguage::isSpanish() ? dos.es : dos.en);
    puerta.quitar();
    EXPECT_EQ(salidas, 0);
}

TEST(VentanaActualizacion, LaPuertaDelActualizadorTambienTapa) {
    QQmlEngine motor;
    prueba::prepararMotor(motor);
    ModeloPuertaActualizacion modelo;
    VentanaActualizacion puerta(motor, modelo);
    const auto otra = otraVentana(QStringLiteral("panel"));
    puerta.mostrar();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(puerta.tapa().ventana()));
    EXPECT_FALSE(otra->isVisible());
    modelo.setFase(FaseActualizacion::descargando(0.5));
    puerta.quitar();
    EXPECT_TRUE(otra->isVisible());
}

}  // namespace
