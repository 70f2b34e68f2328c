#include "CorroCapture/almacen/NombreTrozo.h"
#include "CorroCapture/pantalla/CapturasNativas.h"
#include "CorroCapture/pantalla/ControlesCaptura.h"
#include "Plataforma/Pantalla/PantallaX11.h"
#include "tests/CorroCapture/pantalla/RelojYDormidorManuales.h"
#include "tests/fixtures/Archivos.h"
#include "tests/fixtures/Esperar.h"
#include "tests/fixtures/HogarTemporal.h"
#include "tests/fixtures/Modo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <gmock/gmock.h>

using namespace corro;
using namespace std::chrono_literals;
using ::testing::ElementsAre;

namespace {

using Resultado = ResultadoCapturaManual;

// The screen as another program shows it: the root window's picture, set by ImageMagick.
// (Windows of this test process would be painted out of every grab, as Tertulio's own are.)
void ponerFondo(const QImage& imagen) {
    QTemporaryDir dir;
    const QString ruta = dir.filePath("fondo.png");
    ASSERT_TRUE(imagen.save(ruta));
    QProcess display;
    display.start("display", {"-window", "root", ruta});
    ASSERT_TRUE(display.waitForFinished(20'000));
}

QImage lienzo(QColor fondo, QRect zona = {}, QColor color = {}) {
    QImage imagen(QGuiApplication::primaryScreen()->geometry().size(), QImage::Format_RGB32);
    imagen.fill(fondo);
    if (!zona.isNull()) QPainter(&imagen).fillRect(zona, color);
    return imagen;
}

QByteArray leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

using pruebas::escribir;
using pruebas::nombresEn;

// The real X11 grabs, with the faults a session may bring: access withdrawn, a grab that fails.
class PantallaConFallos final : public plataforma::Pantalla {
public:
    bool accesoConcedido() const override { return conAcceso && real.accesoConcedido(); }
    std::uint32_t displayDelRaton() const override { return real.displayDelRaton(); }
    std::optional<QImage> fotografiar(std::uint32_t display) const override {
        return fotoFalla ? std::nullopt : real.fotografiar(display);
    }

    plataforma::PantallaX11 real;
    bool conAcceso = true;
    bool fotoFalla = false;
};

class CapturaEnPantalla : public ::testing::Test {
protected:
    void SetUp() override {
        // The grab layer refuses inside a Wayland session; these tests run on their own X display.
        qunsetenv("WAYLAND_DISPLAY");
        qunsetenv("XDG_SESSION_TYPE");
        ASSERT_TRUE(pantalla.accesoConcedido()) << "needs an X display";
        QDir().mkpath(carpeta());
    }
    void TearDown() override {
        controles.pararCapturas();
        dormidor.soltar();
    }

    QString carpeta() const { return NombreTrozo::carpeta(reunion, raiz); }
    qint64 hechas() const { return controles.numeroCapturas(); }

    pruebas::HogarTemporal hogar;
    PantallaConFallos pantalla;
    pruebas::RelojManual reloj;
    pruebas::DormidorManual dormidor{reloj};
    const QUuid reunion = QUuid::createUuid();
    std::optional<QUuid> grabando = reunion;
    const QString raiz = hogar.datos() + "/Tertulio/Trozos";
    ControlesCaptura controles{raiz, pantalla, dormidor, reloj, [this] { return grabando; }};
    CapturasNativas servicio{controles};
    const QImage quieta = lienzo(QColor(60, 60, 60), {0, 0, 400, 300}, Qt::white);
    const QImage otra = lienzo(QColor(0, 0, 160), {200, 200, 600, 300}, Qt::yellow);
};

TEST_F(CapturaEnPantalla, GuardaLoQueCambiaYSeAsientaYPromueveAlTerminar) {
    // `otra` with a patch of about a dozen cells changed: too small a change to keep.
    QImage retoque = otra;
    QPainter(&retoque).fillRect(QRect(900, 500, 150, 120), Qt::red);

    ponerFondo(quieta);
    QSignalSpy hechasCambiadas(&servicio, &CapturasPantalla::hechasCambiadas);
    servicio.empezar(reunion);
    ASSERT_TRUE(controles.automatica().enMarcha());
    EXPECT_TRUE(servicio.disponibles());
    EXPECT_EQ(controles.automatica().displayID(), 1u);

    ASSERT_TRUE(dormidor.paso());
    EXPECT_EQ(hechas(), 0) << "the first sample has nothing to compare with";
    ASSERT_TRUE(dormidor.paso());
    EXPECT_EQ(hechas(), 1) << "still: the first screenshot";
    EXPECT_EQ(servicio.hechas(), 1);
    EXPECT_EQ(hechasCambiadas.count(), 1);
    EXPECT_EQ(dormidor.esperaPedida(), 2000ms);

    ponerFondo(otra);
    ASSERT_TRUE(dormidor.paso());
    EXPECT_EQ(hechas(), 1) << "the screen just moved";
    ASSERT_TRUE(dormidor.paso());
    EXPECT_EQ(hechas(), 1) << "settled, but too soon after the last one";
    reloj.avanzar(45s);
    ASSERT_TRUE(dormidor.paso());
    EXPECT_EQ(hechas(), 2) << "changed, settled and far enough apart";

    ponerFondo(retoque);
    reloj.avanzar(60s);
    ASSERT_TRUE(dormidor.paso());
    ASSERT_TRUE(dormidor.paso());
    EXPECT_EQ(hechas(), 2) << "too small a change";

    const QString cuarentena = CapturaAutomatica::carpeta(carpeta(), "capturas");
    EXPECT_THAT(nombresEn(cuarentena), ElementsAre("01.png", "02.png"));
    EXPECT_EQ(pruebas::modo(cuarentena), 0700u);
    EXPECT_EQ(pruebas::modo(cuarentena + "/02.png"), 0600u);
    const QImage segunda(cuarentena + "/02.png");
    ASSERT_FALSE(segunda.isNull());
    EXPECT_EQ(segunda.size(), otra.size());
    EXPECT_EQ(segunda.pixelColor(300, 300), QColor(Qt::yellow));
    EXPECT_EQ(segunda.pixelColor(100, 700), QColor(0, 0, 160));

    // A manual screenshot counts after the automatic ones of this recording.
    EXPECT_EQ(pruebas::esperar(controles.capturarAhora()), Resultado(Resultado::Hecha{3}));

    controles.grabacionTerminada(carpeta());
    EXPECT_FALSE(controles.automatica().enMarcha());
    EXPECT_THAT(nombresEn(carpeta()),
                ElementsAre("capturas.manual-01.png", "capturas.shot-01-1.png", "capturas.shot-02-1.png"));
    int manuales = 0;
    for (const CapturaGuardada& c : controles.capturasGuardadas(reunion)) manuales += c.manual ? 1 : 0;
    EXPECT_EQ(controles.capturasGuardadas(reunion).size(), 3);
    EXPECT_EQ(manuales, 1);
}

TEST_F(CapturaEnPantalla, LaPausaNoGuardaYPararLaQuita) {
    ponerFondo(quieta);
    servicio.empezar(reunion);
    QSignalSpy pausadas(&servicio, &CapturasPantalla::pausadasCambiado);
    servicio.pausar(true);
    EXPECT_TRUE(servicio.pausadas());
    EXPECT_TRUE(controles.capturasEnPausa());
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(dormidor.paso());
    EXPECT_EQ(hechas(), 0) << "paused: photographed, never kept";
    servicio.pausar(false);
    ASSERT_TRUE(dormidor.paso());
    EXPECT_EQ(hechas(), 1) << "the paused samples were the motion reference";

    servicio.pausar(true);
    servicio.parar();
    EXPECT_FALSE(servicio.pausadas());
    EXPECT_FALSE(controles.automatica().enMarcha());
    EXPECT_FALSE(controles.capturasAutomaticas());
    EXPECT_EQ(pausadas.count(), 4);

    servicio.empezar(reunion);
    EXPECT_TRUE(controles.automatica().enMarcha());
    EXPECT_FALSE(controles.capturasEnPausa());
    EXPECT_EQ(hechas(), 0) << "each start counts afresh";
}

TEST_F(CapturaEnPantalla, EmpezarSoloValeParaLaReunionQueSeGraba) {
    servicio.pausar(true);
    servicio.empezar(QUuid::createUuid());
    EXPECT_FALSE(controles.automatica().enMarcha());
    EXPECT_TRUE(servicio.pausadas());
    grabando.reset();
    servicio.empezar(reunion);
    EXPECT_FALSE(controles.automatica().enMarcha());
    EXPECT_FALSE(controles.capturasAutomaticas());
    EXPECT_EQ(controles.automatica().intentosDeArranque(), 0);
}

TEST_F(CapturaEnPantalla, LasVentanasPropiasNoSalenEnLaCaptura) {
    ponerFondo(lienzo(Qt::red));
    QWidget ventana;
    ventana.setWindowFlag(Qt::FramelessWindowHint);
    ventana.setStyleSheet("background: #00ff00");
    ventana.setGeometry(100, 150, 300, 200);
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));

    ASSERT_EQ(pruebas::esperar(controles.capturarAhora()), Resultado(Resultado::Hecha{1}));
    const QImage foto(carpeta() + "/capturas.manual-01.png");
    ASSERT_FALSE(foto.isNull());
    const QPoint dentro = ventana.frameGeometry().center();
    EXPECT_EQ(foto.pixelColor(dentro), QColor(Qt::black));
    EXPECT_EQ(foto.pixelColor(dentro + QPoint(400, 0)), QColor(Qt::red));
    EXPECT_EQ(pruebas::modo(carpeta() + "/capturas.manual-01.png"), 0600u);
}

TEST_F(CapturaEnPantalla, LasManualesSiguenLaNumeracionYNuncaPisan) {
    ponerFondo(quieta);
    escribir(carpeta() + "/capturas.manual-01.png", "parte anterior");
    escribir(carpeta() + "/capturas.manual-02.jpg", "parte anterior");
    controles.grabacionEmpezada();

    EXPECT_EQ(pruebas::esperar(controles.capturarAhora()), Resultado(Resultado::Hecha{1}));
    EXPECT_EQ(pruebas::esperar(controles.capturarAhora()), Resultado(Resultado::Hecha{2}));
    EXPECT_EQ(leer(carpeta() + "/capturas.manual-01.png"), "parte anterior");
    EXPECT_EQ(leer(carpeta() + "/capturas.manual-02.jpg"), "parte anterior");
    EXPECT_FALSE(QImage(carpeta() + "/capturas.manual-03.png").isNull());
    EXPECT_FALSE(QImage(carpeta() + "/capturas.manual-04.png").isNull());

    grabando.reset();
    EXPECT_EQ(pruebas::esperar(controles.capturarAhora()), Resultado(Resultado::NoGrabando{}));
}

TEST_F(CapturaEnPantalla, UnaEscrituraFallidaNoGastaSuNumero) {
    ponerFondo(quieta);
    // The meeting folder's place is taken by a file: nothing can be written into it.
    QDir(carpeta()).removeRecursively();
    escribir(carpeta(), "no soy una carpeta");
    EXPECT_EQ(pruebas::esperar(controles.capturarAhora()), Resultado(Resultado::Fallida{}));
    EXPECT_EQ(controles.capturasManuales(), 0);

    QFile::remove(carpeta());
    QDir().mkpath(carpeta());
    EXPECT_EQ(pruebas::esperar(controles.capturarAhora()), Resultado(Resultado::Hecha{1}));
    EXPECT_THAT(nombresEn(carpeta()), ElementsAre("capturas.manual-01.png"));
}

TEST_F(CapturaEnPantalla, UnaCarpetaSinEscrituraDejaElServicioNoDisponible) {
    QDir(carpeta()).removeRecursively();
    escribir(carpeta(), "no soy una carpeta");
    QSignalSpy disponibles(&servicio, &CapturasPantalla::disponiblesCambiado);
    servicio.empezar(reunion);

    ASSERT_TRUE(controles.sinCapturas());
    const auto* sinCarpeta = controles.sinCapturas()->como<MotivoSinCapturas::SinCarpeta>();
    ASSERT_NE(sinCarpeta, nullptr);
    EXPECT_FALSE(sinCarpeta->descripcion.isEmpty());
    EXPECT_EQ(controles.automatica().motivoParada(), QString("no se pudo crear la cuarentena"));
    EXPECT_FALSE(controles.automatica().enMarcha());
    EXPECT_FALSE(servicio.disponibles()) << "even with screen access";
    EXPECT_TRUE(pantalla.accesoConcedido());
    EXPECT_EQ(disponibles.count(), 1);
}

TEST_F(CapturaEnPantalla, UnaReunionReanudadaSigueLaNumeracionDeLaCuarentena) {
    const QString cuarentena = CapturaAutomatica::carpeta(carpeta(), "capturas");
    escribir(cuarentena + "/01.png", "de la parte cortada");
    escribir(carpeta() + "/capturas.shot-01-1.png", "de una parte terminada");

    ponerFondo(quieta);
    servicio.empezar(reunion);
    ASSERT_TRUE(dormidor.paso());
    ASSERT_TRUE(dormidor.paso());
    EXPECT_EQ(hechas(), 1);
    EXPECT_THAT(nombresEn(cuarentena), ElementsAre("01.png", "02.png"));
    EXPECT_EQ(leer(cuarentena + "/01.png"), "de la parte cortada");

    controles.grabacionTerminada(carpeta());
    EXPECT_EQ(leer(carpeta() + "/capturas.shot-01-1.png"), "de una parte terminada");
    EXPECT_EQ(leer(carpeta() + "/capturas.shot-02-1.png"), "de la parte cortada");
    EXPECT_FALSE(QImage(carpeta() + "/capturas.shot-03-1.png").isNull());
    EXPECT_FALSE(QFileInfo::exists(cuarentena));
}

TEST_F(CapturaEnPantalla, SinAccesoNoArrancaYParaElBucleQueCorria) {
    ponerFondo(quieta);
    servicio.empezar(reunion);
    ASSERT_TRUE(controles.automatica().enMarcha());

    // A grab that fails is skipped: nothing is counted, the loop goes on.
    pantalla.fotoFalla = true;
    ASSERT_TRUE(dormidor.paso());
    ASSERT_TRUE(dormidor.paso());
    EXPECT_EQ(hechas(), 0);
    pantalla.fotoFalla = false;
    ASSERT_TRUE(dormidor.paso());
    ASSERT_TRUE(dormidor.paso());
    EXPECT_EQ(hechas(), 1);

    pantalla.conAcceso = false;
    EXPECT_FALSE(servicio.disponibles()) << "access withdrawn while the loop reports nothing";
    controles.arrancarCapturas(carpeta());
    EXPECT_EQ(controles.sinCapturas(), MotivoSinCapturas(MotivoSinCapturas::SinPermiso{}));
    EXPECT_FALSE(controles.automatica().enMarcha());
    EXPECT_EQ(hechas(), 0);
    EXPECT_EQ(pruebas::esperar(controles.capturarAhora()), Resultado(Resultado::SinPermiso{}));
}

TEST_F(CapturaEnPantalla, UnaManualCuyaGrabacionCambiaMientrasSeCodificaFalla) {
    ponerFondo(quieta);
    auto tarea = controles.capturarAhora();
    grabando = QUuid::createUuid();
    EXPECT_EQ(pruebas::esperar(std::move(tarea)), Resultado(Resultado::Fallida{}));
    EXPECT_EQ(controles.capturasManuales(), 0);
    EXPECT_THAT(nombresEn(carpeta()), ::testing::IsEmpty());
}

}  // namespace
