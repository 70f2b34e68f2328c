#include "AudioDePrueba.h"

#include "CorroCapture/ErrorCoreAudio.h"
#include "CorroCapture/almacen/LectorAdts.h"
#include "CorroCapture/codificacion/Troceador.h"
#include "tests/fixtures/HogarTemporal.h"
#include "tests/fixtures/Modo.h"

#include <QDir>
#include <QFile>

#include <gmock/gmock.h>

#include <csignal>
#include <sys/resource.h>

extern "C" {
#include <libavcodec/avcodec.h>
}

using namespace corro;
using ::testing::SizeIs;

namespace {

class TroceadorTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(QDir().mkpath(carpeta)); }

    Troceador nuevo(double duracion = 1.0, qint64 indice = 0) {
        return Troceador(reunion, Pista::mic, carpeta, duracion, indice, [this](const Trozo& t) { avisados.push_back(t); });
    }
    QString ruta(const char* nombre) const { return carpeta + QLatin1Char('/') + QLatin1String(nombre); }

    pruebas::HogarTemporal hogar;
    QString carpeta = hogar.datos() + QStringLiteral("/reunion");
    QUuid reunion = QUuid::createUuid();
    std::vector<Trozo> avisados;
};

TEST_F(TroceadorTest, ChunksAreAacLc16kMonoCutOnTheExactFrameCount) {
    auto troceador = nuevo();
    const auto muestras = pruebas::tono(440, 0.5F, 48000, 48001);
    troceador.escribir(muestras, 48000);

    ASSERT_THAT(avisados, SizeIs(1));
    const Trozo& primero = avisados[0];
    EXPECT_EQ(primero.reunion, reunion);
    EXPECT_EQ(primero.pista, Pista::mic);
    EXPECT_EQ(primero.indice, 0);
    EXPECT_DOUBLE_EQ(primero.segundos, 1.0);
    EXPECT_FALSE(primero.subido);
    EXPECT_EQ(primero.archivo.toLocalFile(), ruta("mic-0000.aac"));
    EXPECT_EQ(troceador.framesEnTrozo(), 1);  // the 48001st frame opened the next chunk
    EXPECT_EQ(troceador.indice(), 1);
    EXPECT_EQ(pruebas::modo(ruta("mic-0000.aac")), 0600U);

    const auto audio = pruebas::decodificar(ruta("mic-0000.aac"));
    EXPECT_EQ(audio.formato, QStringLiteral("aac"));
    EXPECT_EQ(audio.codec, QStringLiteral("aac"));
    EXPECT_EQ(audio.perfil, FF_PROFILE_AAC_LOW);
    EXPECT_EQ(audio.frecuencia, 16000);
    EXPECT_EQ(audio.canales, 1);
    // 1024 priming samples, then the second fed, then at most one frame of padding.
    const auto decodificadas = static_cast<std::int64_t>(audio.muestras.size()) - 1024;
    EXPECT_GE(decodificadas, 16000);
    EXPECT_LT(decodificadas, 16000 + 1024);
    const std::span<const float> cuerpo(audio.muestras.data() + 2048, 12000);
    EXPECT_GT(pruebas::potencia(cuerpo, 440, 16000), 100 * pruebas::potencia(cuerpo, 1000, 16000));

    const auto leido = LectorAdts::leer(ruta("mic-0000.aac"));
    ASSERT_TRUE(leido.has_value());
    EXPECT_EQ(leido->frecuencia, 16000);
    EXPECT_EQ(leido->cuadros, audio.paquetes);
    EXPECT_EQ(leido->muestras, audio.paquetes * 1024);
    EXPECT_NEAR(leido->segundos(), 1.0, 1024.0 / 16000);

    troceador.cerrar();
    troceador.cerrar();  // nothing open: no second report
    ASSERT_THAT(avisados, SizeIs(2));
    EXPECT_EQ(avisados[1].indice, 1);
    EXPECT_DOUBLE_EQ(avisados[1].segundos, 1.0 / 48000);
    EXPECT_EQ(troceador.indice(), 2);
    EXPECT_EQ(troceador.cerrados(), avisados);
}

TEST_F(TroceadorTest, ARateChangeEndsTheChunkButAnEmptyBlockDoesNot) {
    auto troceador = nuevo(60.0, 7);
    troceador.escribir(pruebas::tono(440, 0.5F, 48000, 24000), 48000);
    troceador.escribir({}, 44100);
    EXPECT_TRUE(avisados.empty());
    troceador.escribir(pruebas::tono(440, 0.5F, 44100, 4410), 44100);
    ASSERT_THAT(avisados, SizeIs(1));
    EXPECT_EQ(avisados[0].indice, 7);
    EXPECT_DOUBLE_EQ(avisados[0].segundos, 0.5);
    troceador.cerrar();
    ASSERT_THAT(avisados, SizeIs(2));
    EXPECT_EQ(avisados[1].archivo.toLocalFile(), ruta("mic-0008.aac"));
    EXPECT_DOUBLE_EQ(avisados[1].segundos, 0.1);
    const auto audio = pruebas::decodificar(ruta("mic-0008.aac"));
    EXPECT_EQ(audio.frecuencia, 16000);
    EXPECT_NEAR(static_cast<double>(audio.muestras.size() - 1024) / 16000, 0.1, 1024.0 / 16000);
}

TEST_F(TroceadorTest, AnExistingFileIsReplacedAndMadePrivate) {
    QFile viejo(ruta("mic-0000.aac"));
    ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
    viejo.write(QByteArray(100000, 'x'));
    viejo.close();
    ASSERT_TRUE(viejo.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther));

    auto troceador = nuevo();
    troceador.escribir(pruebas::tono(440, 0.5F, 16000, 16000), 16000);
    EXPECT_EQ(pruebas::modo(ruta("mic-0000.aac")), 0600U);
    const auto leido = LectorAdts::leer(ruta("mic-0000.aac"));
    ASSERT_TRUE(leido.has_value());
    EXPECT_LT(QFileInfo(ruta("mic-0000.aac")).size(), 100000);
}

TEST_F(TroceadorTest, AMissingFolderFailsTheCreateAndTheSameNameIsTriedAgain) {
    auto troceador = nuevo();
    ASSERT_TRUE(QDir(carpeta).removeRecursively());
    try {
        troceador.escribir(pruebas::tono(440, 0.5F, 16000, 100), 16000);
        FAIL() << "no failure";
    } catch (const ErrorCoreAudio& e) {
        EXPECT_EQ(e.operacion(), QStringLiteral("crear el trozo"));
        EXPECT_EQ(e.descripcion(), QStringLiteral("crear el trozo: OSStatus %1").arg(AVERROR(ENOENT)));
    }
    EXPECT_EQ(troceador.indice(), 0);
    ASSERT_TRUE(QDir().mkpath(carpeta));
    troceador.escribir(pruebas::tono(440, 0.5F, 16000, 16000), 16000);
    ASSERT_THAT(avisados, SizeIs(1));
    EXPECT_EQ(avisados[0].archivo.toLocalFile(), ruta("mic-0000.aac"));
}

// A full disk, as the kernel reports it when a file may grow no further.
TEST_F(TroceadorTest, AWriteThatFailsKeepsTheFramesAlreadyWritten) {
    auto troceador = nuevo(10.0);
    rlimit antes{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &antes), 0);
    const auto senal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tope = antes;
    tope.rlim_cur = 3000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tope), 0);
    bool fallo = false;
    try {
        troceador.escribir(pruebas::tono(440, 0.5F, 16000, 32000), 16000);
    } catch (const ErrorCoreAudio& e) {
        fallo = true;
        EXPECT_EQ(e.operacion(), QStringLiteral("escribir el trozo"));
        EXPECT_EQ(e.estado(), AVERROR(EFBIG));
    }
    setrlimit(RLIMIT_FSIZE, &antes);
    std::signal(SIGXFSZ, senal);
    EXPECT_TRUE(fallo);
    EXPECT_TRUE(avisados.empty());
    const auto audio = pruebas::decodificar(ruta("mic-0000.aac"));
    EXPECT_GT(audio.paquetes, 3);
    // The frame cut short by the failed write is not counted.
    const auto cuadros = LectorAdts::leer(ruta("mic-0000.aac"))->cuadros;
    EXPECT_GE(cuadros, audio.paquetes - 1);
    EXPECT_LE(cuadros, audio.paquetes);
}

}  // namespace
