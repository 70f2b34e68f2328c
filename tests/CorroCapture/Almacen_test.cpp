#include "AudioDePrueba.h"

#include "CorroCapture/almacen/Carpetas.h"
#include "CorroCapture/almacen/ErrorAlmacen.h"
#include "CorroCapture/almacen/NombreTrozo.h"
#include "CorroCapture/almacen/Rescate.h"
#include "CorroCapture/codificacion/Troceador.h"
#include "tests/fixtures/HogarTemporal.h"
#include "tests/fixtures/Modo.h"

#include <QDir>
#include <QFile>

#include <gmock/gmock.h>

using namespace corro;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

namespace {

TEST(NombreTrozo, ReadsOnlyTheNamesItWrites) {
    struct Caso {
        const char16_t* nombre;
        std::optional<NombreTrozo::Leido> leido;
    };
    const Caso casos[] = {
        {u"mic-0007.aac", NombreTrozo::Leido{Pista::mic, 7}},
        {u"sistema-0000.aac", NombreTrozo::Leido{Pista::sistema, 0}},
        {u"mic-0042.aac", NombreTrozo::Leido{Pista::mic, 42}},
        {u"mic-10000.aac", NombreTrozo::Leido{Pista::mic, 10000}},  // past four digits, never overwritten
        {u"sistema-123456.aac", NombreTrozo::Leido{Pista::sistema, 123456}},
        {u"mic-007.aac", std::nullopt},
        {u"mic-00007.aac", std::nullopt},
        {u"Mic-0001.aac", std::nullopt},
        {u"mic-0001.AAC", std::nullopt},
        {u"mic-0001.aac.subido", std::nullopt},
        {u"mic-00a1.aac", std::nullopt},
        {u"otra-mic-0001.aac", std::nullopt},
        {u"mic_0001.aac", std::nullopt},
        {u"mic-\uFF10\uFF10\uFF10\uFF11.aac", std::nullopt},  // full-width digits
        {u"mic-99999999999999999999.aac", std::nullopt},
        {u".aac", std::nullopt},
        {u"grabando", std::nullopt},
    };
    for (const Caso& caso : casos) {
        const QString nombre = QString::fromUtf16(caso.nombre);
        SCOPED_TRACE(nombre.toStdString());
        EXPECT_EQ(NombreTrozo::leer(nombre), caso.leido);
        if (caso.leido) {
            EXPECT_EQ(NombreTrozo::archivo(caso.leido->pista, caso.leido->indice), nombre);
        }
    }
}

TEST(NombreTrozo, MeetingFoldersUseTheUpperCaseUuid) {
    const QUuid reunion = QUuid::fromString(QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e"));
    EXPECT_EQ(NombreTrozo::carpeta(reunion, QStringLiteral("/raiz")), QStringLiteral("/raiz/0F8FAD5B-D9CB-469F-A165-70867728950E"));
}

class AlmacenTest : public ::testing::Test {
protected:
    QString carpetaDe(const QUuid& reunion) {
        const QString carpeta = NombreTrozo::carpeta(reunion, raiz);
        EXPECT_TRUE(QDir().mkpath(carpeta));
        return carpeta;
    }
    // A real chunk of `segundos` of tone.
    QString trozo(const QUuid& reunion, Pista pista, qint64 indice, double segundos = 0.25) {
        Troceador troceador(reunion, pista, carpetaDe(reunion), 60, indice, {});
        troceador.escribir(pruebas::tono(440, 0.3F, 16000, static_cast<std::int64_t>(segundos * 16000)), 16000);
        troceador.cerrar();
        return troceador.cerrados().front().archivo.toLocalFile();
    }
    void archivo(const QString& ruta, const QByteArray& datos = {}) {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(datos);
    }
    static std::vector<std::pair<Pista, qint64>> claves(const std::vector<Trozo>& trozos) {
        std::vector<std::pair<Pista, qint64>> v;
        for (const auto& t : trozos) v.emplace_back(t.pista, t.indice);
        return v;
    }

    pruebas::HogarTemporal hogar;
    QString raiz = Carpetas::trozos();
};

TEST_F(AlmacenTest, TheChunkRootLivesInTheUsersDataFolder) {
    EXPECT_EQ(Carpetas::base(), hogar.datos() + QStringLiteral("/Tertulio"));
    EXPECT_EQ(Carpetas::trozos(), hogar.datos() + QStringLiteral("/Tertulio/Trozos"));
    EXPECT_FALSE(QFileInfo::exists(Carpetas::trozos()));
}

TEST_F(AlmacenTest, AFolderListsItsReadableChunksInTrackAndIndexOrder) {
    const QUuid reunion = QUuid::createUuid();
    const QString carpeta = carpetaDe(reunion);
    trozo(reunion, Pista::mic, 1, 0.5);
    trozo(reunion, Pista::mic, 0);
    trozo(reunion, Pista::sistema, 0);
    trozo(reunion, Pista::mic, 10000);
    archivo(carpeta + QStringLiteral("/mic-0001.aac.subido"));
    archivo(carpeta + QStringLiteral("/sistema-0003.aac.subido"));  // its chunk is missing
    archivo(carpeta + QStringLiteral("/mic-0002.aac"), "not audio at all");
    archivo(carpeta + QStringLiteral("/sistema-0001.aac"));  // empty
    archivo(carpeta + QStringLiteral("/grabando.viejo"));
    // A chunk cut short inside a frame, as a crash leaves it: the whole frames still count.
    const QString cortado = trozo(reunion, Pista::sistema, 2, 1.0);
    QFile f(cortado);
    ASSERT_TRUE(f.resize(f.size() - 100));

    const auto contenidos = Rescate::reuniones(raiz);
    ASSERT_THAT(contenidos, SizeIs(1));
    const ContenidoReunion& contenido = contenidos[0];
    EXPECT_EQ(contenido.reunion, reunion);
    EXPECT_TRUE(std::is_sorted(contenido.ficheros.begin(), contenido.ficheros.end()));
    EXPECT_FALSE(contenido.interrumpida());
    EXPECT_FALSE(contenido.cerrada());

    const auto trozos = contenido.trozos(carpeta, &Rescate::duracion);
    EXPECT_THAT(claves(trozos), ElementsAre(std::pair{Pista::mic, 0}, std::pair{Pista::mic, 1}, std::pair{Pista::mic, 10000},
                                            std::pair{Pista::sistema, 0}, std::pair{Pista::sistema, 2}));
    EXPECT_FALSE(trozos[0].subido);
    EXPECT_TRUE(trozos[1].subido);
    EXPECT_NEAR(trozos[1].segundos, 0.5, 1024.0 / 16000);
    EXPECT_EQ(trozos[1].archivo.toLocalFile(), carpeta + QStringLiteral("/mic-0001.aac"));
    const auto audio = pruebas::decodificar(cortado);
    EXPECT_NEAR(trozos[4].segundos, static_cast<double>(audio.muestras.size()) / 16000 - 2 * 1024.0 / 16000, 1024.0 / 16000);
    EXPECT_LT(trozos[4].segundos, 1.0);
}

TEST_F(AlmacenTest, ListingsFollowTheMarkersAndLeaveOutTheRecordingInProgress) {
    // Folder names sort digits before letters.
    const QUuid sinCerrar = QUuid::fromString(QStringLiteral("00000000-0000-4000-8000-000000000001"));
    const QUuid cerrada = QUuid::fromString(QStringLiteral("10000000-0000-4000-8000-000000000001"));
    const QUuid terminada = QUuid::fromString(QStringLiteral("A0000000-0000-4000-8000-000000000001"));
    const QUuid enCurso = QUuid::fromString(QStringLiteral("B0000000-0000-4000-8000-000000000001"));
    const QUuid soloMarcas = QUuid::fromString(QStringLiteral("C0000000-0000-4000-8000-000000000001"));
    trozo(sinCerrar, Pista::mic, 0);
    trozo(sinCerrar, Pista::sistema, 0);
    archivo(carpetaDe(sinCerrar) + QStringLiteral("/grabando"));
    trozo(cerrada, Pista::mic, 0);
    Rescate::marcarCerrada(cerrada, raiz);
    trozo(terminada, Pista::mic, 3);
    Rescate::marcarCerrada(terminada, raiz);
    Rescate::marcarLista(terminada, raiz);
    trozo(enCurso, Pista::mic, 0);
    archivo(carpetaDe(soloMarcas) + QStringLiteral("/grabando"));
    archivo(raiz + QStringLiteral("/notas.txt"));
    archivo(raiz + QStringLiteral("/.oculto"));
    archivo(raiz + QStringLiteral("/D0000000-0000-4000-8000-000000000001"));  // a file named like a meeting

    const auto contenidos = Rescate::reuniones(raiz);
    ASSERT_THAT(contenidos, SizeIs(6));
    EXPECT_EQ(contenidos[0].reunion, sinCerrar);
    EXPECT_TRUE(contenidos[0].interrumpida());
    EXPECT_THAT(contenidos[5].ficheros, IsEmpty());

    const auto pendientes = Rescate::pendientes(raiz, enCurso);
    ASSERT_THAT(pendientes, SizeIs(4));
    EXPECT_EQ(pendientes[0].reunion, sinCerrar);
    EXPECT_EQ(pendientes[1].pista, Pista::sistema);
    EXPECT_EQ(pendientes[2].reunion, cerrada);
    EXPECT_EQ(pendientes[3].reunion, terminada);
    EXPECT_THAT(Rescate::pendientes(raiz, std::nullopt), SizeIs(5));

    Rescate::marcarSubido(pendientes[0]);
    EXPECT_EQ(pruebas::modo(pendientes[0].archivo.toLocalFile() + QStringLiteral(".subido")), 0600U);
    EXPECT_THAT(Rescate::pendientes(raiz, enCurso), SizeIs(3));

    const auto abiertas = Rescate::sinCerrar(raiz, enCurso);
    ASSERT_THAT(abiertas, SizeIs(1));
    EXPECT_THAT(claves(abiertas.at(sinCerrar)), ElementsAre(std::pair{Pista::mic, 0}, std::pair{Pista::sistema, 0}));
    EXPECT_TRUE(abiertas.at(sinCerrar)[0].subido);
    EXPECT_THAT(Rescate::sinCerrar(raiz, std::nullopt), SizeIs(2));

    const auto sinActa = Rescate::cerradasSinActa(raiz, enCurso);
    ASSERT_THAT(sinActa, SizeIs(1));
    EXPECT_TRUE(sinActa.contains(cerrada));
}

// A kill right as a chunk file was created leaves it empty: the listings delete it, so it is
// never uploaded and its meeting's folder goes once the rest is deleted. The meeting being
// recorded keeps its files: its writer may be about to fill one.
TEST_F(AlmacenTest, EmptyChunkFilesAreDeletedAndNeverListedButNotTheRecordingsInProgress) {
    const QUuid cortada = QUuid::createUuid();
    const QUuid enCurso = QUuid::createUuid();
    trozo(cortada, Pista::mic, 0);
    trozo(cortada, Pista::sistema, 0);
    const QString carpeta = carpetaDe(cortada);
    for (const char* nombre : {"/mic-0001.aac", "/sistema-0001.aac"}) archivo(carpeta + QLatin1String(nombre));
    const QString abierto = carpetaDe(enCurso) + QStringLiteral("/mic-0000.aac");
    archivo(abierto);

    const auto abiertas = Rescate::sinCerrar(raiz, enCurso);
    ASSERT_THAT(abiertas, SizeIs(1));
    EXPECT_THAT(claves(abiertas.at(cortada)), ElementsAre(std::pair{Pista::mic, 0}, std::pair{Pista::sistema, 0}));
    EXPECT_FALSE(QFileInfo::exists(carpeta + QStringLiteral("/mic-0001.aac")));
    EXPECT_FALSE(QFileInfo::exists(carpeta + QStringLiteral("/sistema-0001.aac")));
    EXPECT_TRUE(QFileInfo::exists(abierto));

    const auto pendientes = Rescate::pendientes(raiz, enCurso);
    EXPECT_THAT(claves(pendientes), ElementsAre(std::pair{Pista::mic, 0}, std::pair{Pista::sistema, 0}));
    for (const Trozo& t : pendientes) Rescate::marcarSubido(t);
    Rescate::borrar(pendientes, raiz);
    EXPECT_FALSE(QFileInfo::exists(carpeta));
}

TEST_F(AlmacenTest, AMissingRootListsNothing) {
    EXPECT_THAT(Rescate::reuniones(raiz), IsEmpty());
    EXPECT_THAT(Rescate::pendientes(raiz, std::nullopt), IsEmpty());
    EXPECT_THAT(Rescate::sinCerrar(raiz, std::nullopt), IsEmpty());
    EXPECT_THAT(Rescate::cerradasSinActa(raiz, std::nullopt), IsEmpty());
}

TEST_F(AlmacenTest, MarkersOfAMeetingWhoseFolderIsGoneAreSkippedButAChunksAreNot) {
    const QUuid reunion = QUuid::createUuid();
    Rescate::marcarCerrada(reunion, raiz);
    Rescate::marcarLista(reunion, raiz);
    EXPECT_FALSE(QFileInfo::exists(NombreTrozo::carpeta(reunion, raiz)));
    Trozo perdido;
    perdido.reunion = reunion;
    perdido.archivo = QUrl::fromLocalFile(NombreTrozo::carpeta(reunion, raiz) + QStringLiteral("/mic-0000.aac"));
    EXPECT_THROW(Rescate::marcarSubido(perdido), ErrorAlmacen);

    // A chunk whose file is not a chunk of its meeting never leaves a marker anywhere.
    carpetaDe(reunion);
    const QString ajena = NombreTrozo::carpeta(QUuid::createUuid(), raiz) + QStringLiteral("/mic-0000.aac");
    const QUrl malas[] = {QUrl(), QUrl::fromLocalFile(QStringLiteral("mic-0000.aac")), QUrl::fromLocalFile(ajena),
                          QUrl::fromLocalFile(NombreTrozo::carpeta(reunion, raiz) + QStringLiteral("/notas.txt")),
                          QUrl::fromLocalFile(NombreTrozo::carpeta(reunion, raiz) + QStringLiteral("/sistema-0000.aac")),
                          QUrl(QStringLiteral("https://ejemplo.org/mic-0000.aac"))};
    for (const QUrl& mala : malas) {
        SCOPED_TRACE(mala.toString().toStdString());
        perdido.archivo = mala;
        EXPECT_THROW(Rescate::marcarSubido(perdido), ErrorAlmacen);
    }
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral(".subido")));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("mic-0000.aac.subido")));

    Rescate::marcarCerrada(reunion, raiz);
    EXPECT_EQ(pruebas::modo(NombreTrozo::carpeta(reunion, raiz) + QStringLiteral("/cerrada")), 0600U);
}

TEST_F(AlmacenTest, DeletingChunksRemovesFoldersLeftWithOnlyMarkers) {
    const QUuid sola = QUuid::fromString(QStringLiteral("10000000-0000-4000-8000-000000000001"));
    const QUuid conCaptura = QUuid::fromString(QStringLiteral("20000000-0000-4000-8000-000000000001"));
    trozo(sola, Pista::mic, 0);
    trozo(sola, Pista::sistema, 0);
    archivo(carpetaDe(sola) + QStringLiteral("/grabando"));
    Rescate::marcarCerrada(sola, raiz);
    Rescate::marcarLista(sola, raiz);
    trozo(conCaptura, Pista::mic, 0);
    archivo(carpetaDe(conCaptura) + QStringLiteral("/capturas.manual-01.png"));
    const auto todos = Rescate::pendientes(raiz, std::nullopt);
    ASSERT_THAT(todos, SizeIs(3));
    for (const auto& t : todos) Rescate::marcarSubido(t);
    // One chunk is already gone: its marker still goes and its folder is still examined.
    ASSERT_TRUE(QFile::remove(todos[1].archivo.toLocalFile()));
    std::vector<Trozo> aBorrar{todos[0], todos[1]};
    Trozo fuera = todos[0];  // outside its meeting's folder: nothing is deleted for it
    const QString ajeno = hogar.datos() + QStringLiteral("/mic-0000.aac");
    ASSERT_TRUE(QFile::copy(fuera.archivo.toLocalFile(), ajeno));
    fuera.archivo = QUrl::fromLocalFile(ajeno);
    aBorrar.push_back(fuera);
    Trozo subiendo = todos[0];
    subiendo.archivo = QUrl::fromLocalFile(NombreTrozo::carpeta(sola, raiz) + QStringLiteral("/../") +
                                           NombreTrozo::textoReunion(conCaptura) + QStringLiteral("/mic-0000.aac"));
    aBorrar.push_back(subiendo);

    Rescate::borrar(aBorrar, raiz);
    EXPECT_FALSE(QFileInfo::exists(NombreTrozo::carpeta(sola, raiz)));
    EXPECT_TRUE(QFileInfo::exists(ajeno));
    // The chunk that only claimed to belong to the other meeting is still there.
    EXPECT_THAT(QDir(NombreTrozo::carpeta(conCaptura, raiz)).entryList(QDir::Files),
                ElementsAre(QStringLiteral("capturas.manual-01.png"), QStringLiteral("mic-0000.aac"),
                            QStringLiteral("mic-0000.aac.subido")));
    Rescate::borrar({todos[2]}, raiz);
    EXPECT_THAT(QDir(NombreTrozo::carpeta(conCaptura, raiz)).entryList(QDir::Files),
                ElementsAre(QStringLiteral("capturas.manual-01.png")));
}

}  // namespace
