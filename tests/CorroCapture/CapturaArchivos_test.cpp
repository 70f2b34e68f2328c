#include "CorroCapture/pantalla/CapturaAutomatica.h"
#include "CorroCapture/pantalla/CapturasNativas.h"
#include "CorroCapture/pantalla/ControlesCaptura.h"
#include "Plataforma/Pantalla/PantallaX11.h"
#include "tests/fixtures/Archivos.h"
#include "tests/fixtures/Esperar.h"
#include "tests/fixtures/HogarTemporal.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtEndian>

#include <gmock/gmock.h>

using namespace corro;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

using pruebas::escribir;
using pruebas::nombresEn;

QByteArray pngDe(const QImage& imagen) {
    QByteArray datos;
    QBuffer b(&datos);
    b.open(QIODevice::WriteOnly);
    imagen.save(&b, "PNG");
    return datos;
}

quint32 crc32(const QByteArray& datos) {
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : datos) {
        crc ^= static_cast<quint8>(c);
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A valid PNG of exactly `total` bytes: `png` with a private ancillary chunk before IEND.
QByteArray pngDeTamano(const QByteArray& png, qsizetype total) {
    const qsizetype relleno = total - png.size() - 12;
    QByteArray trozo = QByteArray("prVt") + QByteArray(relleno, 'r');
    QByteArray cabeza(4, '\0');
    qToBigEndian(static_cast<quint32>(relleno), cabeza.data());
    QByteArray cola(4, '\0');
    qToBigEndian(crc32(trozo), cola.data());
    QByteArray salida = png.left(png.size() - 12) + cabeza + trozo + cola + png.right(12);
    return salida;
}

TEST(CapturaArchivos, PngReducidoAlLadoMaximoSinAgrandar) {
    struct Caso {
        int ancho, alto, anchoEsperado, altoEsperado;
    } casos[] = {
        {3024, 1964, 1568, 1018}, {1000, 600, 1000, 600}, {2880, 1800, 1567, 979},
        {4000, 1, 1568, 1},       {600, 1800, 522, 1568},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.ancho << "x" << c.alto);
        QImage imagen(c.ancho, c.alto, QImage::Format_RGB32);
        imagen.fill(Qt::darkCyan);
        const std::optional<QByteArray> png = CapturaAutomatica::png(imagen, CapturaAutomatica::ladoMaximo);
        ASSERT_TRUE(png);
        ASSERT_GT(png->size(), 26);
        EXPECT_EQ(qFromBigEndian<quint32>(png->constData() + 16), static_cast<quint32>(c.anchoEsperado));
        EXPECT_EQ(qFromBigEndian<quint32>(png->constData() + 20), static_cast<quint32>(c.altoEsperado));
        EXPECT_EQ(png->at(24), 8) << "8 bits a sample";
        EXPECT_EQ(png->at(25), 6) << "RGBA";
        EXPECT_EQ(QImage::fromData(*png, "PNG").pixelColor(0, 0), QColor(Qt::darkCyan));
    }
    EXPECT_FALSE(CapturaAutomatica::png(QImage(), CapturaAutomatica::ladoMaximo));
}

TEST(CapturaArchivos, FirmaDeUnaImagen) {
    // Left half black, right half white, on a screen-sized picture: every cell is one or the other.
    QImage mitades(1280, 720, QImage::Format_RGB32);
    mitades.fill(Qt::white);
    QPainter(&mitades).fillRect(0, 0, 640, 720, Qt::black);
    const FirmaPantalla firma = CapturaAutomatica::firma(mitades);
    ASSERT_EQ(firma.valores.size(), 576u);
    for (int fila = 0; fila < FirmaPantalla::alto; ++fila) {
        for (int columna = 0; columna < FirmaPantalla::ancho; ++columna) {
            SCOPED_TRACE(testing::Message() << fila << "," << columna);
            EXPECT_EQ(firma.valores[static_cast<std::size_t>(fila * 32 + columna)], columna < 16 ? 0 : 255);
        }
    }
    // Grey levels come through, whatever the picture's shape.
    QImage gris(50, 2000, QImage::Format_RGB32);
    gris.fill(QColor(128, 128, 128));
    EXPECT_EQ(CapturaAutomatica::firma(gris), FirmaPantalla{std::vector<std::uint8_t>(576, 128)});
    EXPECT_EQ(CapturaAutomatica::firma(QImage()), FirmaPantalla{std::vector<std::uint8_t>(576, 0)});
}

TEST(CapturaArchivos, HastaTresMiBEsPngYUnByteMasJpeg) {
    QImage imagen(40, 30, QImage::Format_RGB32);
    imagen.fill(Qt::magenta);
    const QByteArray justo = pngDeTamano(pngDe(imagen), 3 * 1024 * 1024);
    ASSERT_EQ(justo.size(), 3'145'728);
    ASSERT_FALSE(QImage::fromData(justo, "PNG").isNull()) << "the padded file is a valid PNG";

    const auto enPng = ControlesCaptura::datosDePng(justo);
    ASSERT_TRUE(enPng);
    EXPECT_EQ(enPng->extension, "png");
    EXPECT_EQ(enPng->datos, justo);

    const auto enJpeg = ControlesCaptura::datosDePng(pngDeTamano(pngDe(imagen), 3 * 1024 * 1024 + 1));
    ASSERT_TRUE(enJpeg);
    EXPECT_EQ(enJpeg->extension, "jpg");
    EXPECT_TRUE(enJpeg->datos.startsWith("\xFF\xD8\xFF"));
    const QImage leida = QImage::fromData(enJpeg->datos, "JPEG");
    EXPECT_EQ(leida.size(), imagen.size());

    EXPECT_FALSE(ControlesCaptura::datosDePng(QByteArray(4 * 1024 * 1024, 'z'))) << "not a PNG";
}

TEST(CapturaArchivos, NombresDeLosFicheros) {
    EXPECT_EQ(CapturaAutomatica::carpeta("/r/M", "capturas"), "/r/M/capturas.auto");
    EXPECT_EQ(CapturaAutomatica::nombre("capturas", 1, 1), "capturas.shot-01-1.png");
    EXPECT_EQ(CapturaAutomatica::nombre("capturas", 123, 2), "capturas.shot-123-2.png");
    EXPECT_EQ(ControlesCaptura::nombreManual(3, "png"), "capturas.manual-03.png");
    EXPECT_EQ(ControlesCaptura::nombreManual(120, "jpg"), "capturas.manual-120.jpg");
}

TEST(CapturaArchivos, PromocionDeLaCuarentena) {
    QTemporaryDir dir;
    const QString m = dir.path();
    const QString cuarentena = CapturaAutomatica::carpeta(m, "capturas");
    for (const char* n : {"02.png", "01.png", "03.png", "notas.txt"}) escribir(cuarentena + "/" + n, n);

    EXPECT_EQ(CapturaAutomatica::pendientes(m, "capturas"),
              QStringList({cuarentena + "/01.png", cuarentena + "/02.png", cuarentena + "/03.png"}));
    EXPECT_EQ(CapturaAutomatica::promocionar(m, "capturas", 0), 3);
    EXPECT_THAT(nombresEn(m), ElementsAre("capturas.shot-01-1.png", "capturas.shot-02-1.png", "capturas.shot-03-1.png"));
    QFile primera(m + "/capturas.shot-01-1.png");
    ASSERT_TRUE(primera.open(QIODevice::ReadOnly));
    EXPECT_EQ(primera.readAll(), "01.png") << "promoted in name order";

    // Nothing left: the answer is 0 and an empty folder goes; a missing one is fine too.
    QDir().mkpath(cuarentena);
    EXPECT_EQ(CapturaAutomatica::promocionar(m, "capturas", 0), 0);
    EXPECT_FALSE(QFileInfo::exists(cuarentena));
    EXPECT_EQ(CapturaAutomatica::promocionar(m, "capturas", 0), 0);
}

TEST(CapturaArchivos, LaPromocionNuncaReemplazaUnaCapturaYaPromovida) {
    QTemporaryDir dir;
    const QString m = dir.path();
    escribir(m + "/capturas.shot-01-1.png", "parte anterior 1");
    escribir(m + "/capturas.shot-02-1.png", "parte anterior 2");
    escribir(CapturaAutomatica::carpeta(m, "capturas") + "/01.png", "nueva");

    EXPECT_EQ(CapturaAutomatica::promocionar(m, "capturas", 0), 1);
    QFile anterior(m + "/capturas.shot-01-1.png");
    ASSERT_TRUE(anterior.open(QIODevice::ReadOnly));
    EXPECT_EQ(anterior.readAll(), "parte anterior 1");
    QFile nueva(m + "/capturas.shot-03-1.png");
    ASSERT_TRUE(nueva.open(QIODevice::ReadOnly));
    EXPECT_EQ(nueva.readAll(), "nueva");
}

TEST(CapturaArchivos, UnaCapturaQueNoPuedeSalirSeQuedaEnCuarentena) {
    QTemporaryDir dir;
    const QString m = dir.path();
    // A stem so long that the promoted name is longer than a file name may be: the move fails.
    const QString base(245, QLatin1Char('b'));
    escribir(CapturaAutomatica::carpeta(m, base) + "/01.png", "sin salida");

    EXPECT_EQ(CapturaAutomatica::promocionar(m, base, 0), 0);
    EXPECT_EQ(CapturaAutomatica::pendientes(m, base), QStringList{CapturaAutomatica::carpeta(m, base) + "/01.png"});
}

TEST(CapturaArchivos, CuarentenasHuerfanas) {
    QTemporaryDir dir;
    const QString m = dir.path();
    escribir(m + "/b.auto/01.png");
    escribir(m + "/b.auto/02.png");
    escribir(m + "/b.auto/leeme.txt");
    QDir().mkpath(m + "/a.auto");
    escribir(m + "/z.auto");

    using C = CapturaAutomatica::Cuarentena;
    EXPECT_THAT(CapturaAutomatica::cuarentenasHuerfanas(m, std::nullopt), ElementsAre(C{"a", 0}, C{"b", 2}));
    EXPECT_THAT(CapturaAutomatica::cuarentenasHuerfanas(m, QString("a")), ElementsAre(C{"b", 2}));
    EXPECT_THAT(CapturaAutomatica::cuarentenasHuerfanas(m + "/falta", std::nullopt), IsEmpty());
}

TEST(CapturaArchivos, ListaSoloLasCapturasGuardadas) {
    QTemporaryDir dir;
    const QString m = dir.path();
    for (const char* n : {"capturas.shot-01-1.PNG", "capturas.manual-01.gif", "capturas.manual-02.jpg",
                          "capturas.manual-03.jpeg", "otra.png", "capturas.png", "mic-0000.aac"}) {
        escribir(m + "/" + n);
    }
    escribir(m + "/capturas.auto/01.png");

    QStringList nombres;
    for (const CapturaGuardada& c : ControlesCaptura::capturas(m)) {
        const QString nombre = QFileInfo(c.archivo.toLocalFile()).fileName();
        nombres << nombre + (c.manual ? " manual" : " auto");
        EXPECT_TRUE(c.fecha.isValid());
        EXPECT_LE(qAbs(c.fecha.secsTo(QDateTime::currentDateTimeUtc())), 60);
    }
    nombres.sort();
    EXPECT_EQ(nombres, QStringList({"capturas.manual-02.jpg manual", "capturas.manual-03.jpeg manual",
                                    "capturas.shot-01-1.PNG auto"}));
    EXPECT_THAT(ControlesCaptura::capturas(m + "/falta"), IsEmpty());
}

// Without a graphical session (this program has no GUI application) no picture can be taken,
// and every path says so rather than producing an empty picture.
class SinPantalla : public ::testing::Test {
protected:
    pruebas::HogarTemporal hogar;
    plataforma::PantallaX11 pantalla;
    DormidorReal dormidor;
    RelojSistema reloj;
    std::optional<QUuid> grabando = QUuid::createUuid();
    const QString raiz = hogar.datos() + "/Tertulio/Trozos";
    ControlesCaptura controles{raiz, pantalla, dormidor, reloj, [this] { return grabando; }};
};

TEST_F(SinPantalla, ElServicioNoEstaDisponibleYNadaSeEscribe) {
    EXPECT_FALSE(pantalla.accesoConcedido());
    EXPECT_FALSE(pantalla.fotografiar(1));

    CapturasNativas servicio(controles);
    QSignalSpy disponibles(&servicio, &CapturasPantalla::disponiblesCambiado);
    servicio.empezar(*grabando);
    EXPECT_EQ(controles.sinCapturas(), MotivoSinCapturas(MotivoSinCapturas::SinPermiso{}));
    EXPECT_EQ(controles.automatica().motivoParada(), QString("sin permiso de Grabación de pantalla"));
    EXPECT_FALSE(controles.automatica().enMarcha());
    EXPECT_FALSE(servicio.disponibles());
    EXPECT_EQ(disponibles.count(), 1);

    EXPECT_EQ(pruebas::esperar(controles.capturarAhora()), ResultadoCapturaManual(ResultadoCapturaManual::SinPermiso{}));
    grabando.reset();
    EXPECT_EQ(pruebas::esperar(controles.capturarAhora()), ResultadoCapturaManual(ResultadoCapturaManual::NoGrabando{}));
    EXPECT_FALSE(QFileInfo::exists(raiz));
}

TEST_F(SinPantalla, CadaArranqueCuentaTambienUnaParada) {
    CapturaAutomatica& a = controles.automatica();
    a.parar();
    EXPECT_EQ(a.paradas(), 1);
    a.arrancar(raiz, "capturas", {}, {});
    a.arrancar(raiz, "capturas", {}, {});
    EXPECT_EQ(a.intentosDeArranque(), 2);
    EXPECT_EQ(a.paradas(), 3);
}

TEST(CapturaArchivos, LimpiarHuerfanasRespetaLaGrabacionEnCurso) {
    pruebas::HogarTemporal hogar;
    plataforma::PantallaX11 pantalla;
    DormidorReal dormidor;
    RelojSistema reloj;
    const QString raiz = hogar.datos() + "/Trozos";
    const QUuid enCurso = QUuid::createUuid();
    const QUuid cortada = QUuid::createUuid();
    const auto carpeta = [&](const QUuid& u) { return raiz + "/" + u.toString(QUuid::WithoutBraces).toUpper(); };
    escribir(carpeta(enCurso) + "/capturas.auto/01.png");
    escribir(carpeta(cortada) + "/capturas.auto/01.png");
    escribir(carpeta(cortada) + "/capturas.auto/02.png");
    escribir(carpeta(cortada) + "/otra.auto/01.png");
    escribir(carpeta(cortada) + "/capturas.shot-01-1.png");
    escribir(raiz + "/no-es-reunion/capturas.auto/01.png");

    ControlesCaptura controles(raiz, pantalla, dormidor, reloj, [&] { return std::optional(enCurso); });
    EXPECT_EQ(controles.limpiarCapturasHuerfanas(), 3);
    EXPECT_TRUE(QFileInfo::exists(carpeta(enCurso) + "/capturas.auto/01.png"));
    EXPECT_THAT(nombresEn(carpeta(cortada)), ElementsAre("capturas.shot-01-1.png"));
    EXPECT_TRUE(QFileInfo::exists(raiz + "/no-es-reunion/capturas.auto/01.png"));
    EXPECT_EQ(controles.limpiarCapturasHuerfanas(), 0);
}

}  // namespace
