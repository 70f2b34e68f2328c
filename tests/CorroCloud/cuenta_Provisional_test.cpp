#include "CorroCloud/ErrorNube.h"
#include "CorroCloud/provisional/CuentaProvisional.h"
#include "CorroCloud/provisional/NubeProvisional.h"
#include "CorroCore/CorroLanguage.h"
#include "Plataforma/Preferencias/Preferencias.h"
#include "tests/CorroCloud/FalloNube.h"
#include "tests/fixtures/Esperar.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using corro::ActaLista;
using corro::CuentaProvisional;
using corro::ErrorNube;
using corro::EstadoCuenta;
using corro::NubeProvisional;
using corro::PasoProcesado;

namespace {

using pruebas::errorDe;

class CuentaProvisionalPrueba : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString ruta() const { return dir.filePath(QStringLiteral("preferencias.json")); }
};

TEST_F(CuentaProvisionalPrueba, EntraConCualquierCodigoYSigueDentroTrasReiniciar) {
    {
        plataforma::Preferencias preferencias(ruta());
        CuentaProvisional cuenta(preferencias);
        EXPECT_EQ(cuenta.estado(), EstadoCuenta(EstadoCuenta::SinEntrar{}));
        QSignalSpy cambios(&cuenta, &corro::Cuenta::estadoCambiado);
        pruebas::esperar(cuenta.pedirCodigo(QStringLiteral("ana@example.com")));
        EXPECT_EQ(cambios.count(), 0);
        pruebas::esperar(cuenta.entrarConCodigo(QStringLiteral("ana@example.com"), QStringLiteral("cualquiera")));
        EXPECT_EQ(cuenta.estado(), EstadoCuenta(EstadoCuenta::Dentro{CuentaProvisional::usuario("ana@example.com")}));
        EXPECT_EQ(cambios.count(), 1);
        pruebas::esperar(cuenta.refrescarDerecho());
        pruebas::esperar(cuenta.entrarConCodigo(QStringLiteral("ana@example.com"), QStringLiteral("otro")));
        EXPECT_EQ(cambios.count(), 1);  // the same state tells nobody
    }
    plataforma::Preferencias preferencias(ruta());
    CuentaProvisional otra(preferencias);
    const EstadoCuenta estado = otra.estado();
    const auto* dentro = estado.como<EstadoCuenta::Dentro>();
    ASSERT_NE(dentro, nullptr);
    EXPECT_EQ(dentro->usuario.id, "provisional");
    EXPECT_EQ(dentro->usuario.correo, "ana@example.com");
    EXPECT_EQ(dentro->usuario.nombre, corro::CorroLanguage::pick("Cuenta de prueba", "Test account"));
}

TEST_F(CuentaProvisionalPrueba, AppleYGoogleEntranSinCorreoYSalirOlvida) {
    plataforma::Preferencias preferencias(ruta());
    CuentaProvisional cuenta(preferencias);
    pruebas::esperar(cuenta.entrarConApple());
    EXPECT_EQ(preferencias.texto(CuentaProvisional::claveCorreo), QString());
    EXPECT_EQ(cuenta.estado(), EstadoCuenta(EstadoCuenta::Dentro{CuentaProvisional::usuario(QString())}));
    cuenta.salir();
    EXPECT_EQ(cuenta.estado(), EstadoCuenta(EstadoCuenta::SinEntrar{}));
    pruebas::esperar(cuenta.entrarConGoogle());
    EXPECT_EQ(cuenta.estado(), EstadoCuenta(EstadoCuenta::Dentro{CuentaProvisional::usuario(CuentaProvisional::sinCorreo())}));
    pruebas::esperar(cuenta.borrarCuenta());
    EXPECT_EQ(cuenta.estado(), EstadoCuenta(EstadoCuenta::SinEntrar{}));

    plataforma::Preferencias releidas(ruta());
    EXPECT_EQ(releidas.texto(CuentaProvisional::claveCorreo), std::nullopt);
    EXPECT_EQ(CuentaProvisional(releidas).estado(), EstadoCuenta(EstadoCuenta::SinEntrar{}));
    EXPECT_EQ(CuentaProvisional::sinCorreo(true), "Sin correo, solo en este ordenador");
    EXPECT_EQ(CuentaProvisional::usuario("x", false).nombre, "Test account");
}

// The address as kept in the preferences, by this version (empty for none) or by an earlier one
// that kept the words shown for it, in the language of that day: the user's address is in the
// language asked for now.
TEST_F(CuentaProvisionalPrueba, SinCorreoSeEscribeEnElIdiomaDeAhora) {
    const struct {
        const char* guardado;
        const char* enEspanol;
        const char* enIngles;
    } casos[] = {
        {"", "Sin correo, solo en este ordenador", "No email, this computer only"},
        {"No email, this computer only", "Sin correo, solo en este ordenador", "No email, this computer only"},
        {"Sin correo, solo en este ordenador", "Sin correo, solo en este ordenador", "No email, this computer only"},
        {"ana@example.com", "ana@example.com", "ana@example.com"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.guardado);
        const QString guardado = QString::fromUtf8(c.guardado);
        EXPECT_EQ(CuentaProvisional::usuario(guardado, true).correo, QString::fromUtf8(c.enEspanol));
        EXPECT_EQ(CuentaProvisional::usuario(guardado, false).correo, QString::fromUtf8(c.enIngles));
        {
            plataforma::Preferencias preferencias(ruta());
            preferencias.poner(CuentaProvisional::claveCorreo, guardado);
            ASSERT_TRUE(preferencias.sincronizar());
        }
        plataforma::Preferencias preferencias(ruta());
        EXPECT_EQ(CuentaProvisional(preferencias).estado(), EstadoCuenta(EstadoCuenta::Dentro{CuentaProvisional::usuario(guardado)}));
    }
}

TEST(NubeProvisional, SeisLecturasDeProgreso) {
    NubeProvisional nube;
    const QUuid id = QUuid::createUuid();
    EXPECT_EQ(errorDe(nube.progreso(id)), ErrorNube(ErrorNube::SinHacer{}));
    pruebas::esperar(nube.cerrarReunion(id, 150));
    const std::optional<PasoProcesado> enCurso[] = {PasoProcesado::atribuir, PasoProcesado::acta, PasoProcesado::preguntas,
                                                    PasoProcesado::cerrar, std::nullopt, std::nullopt};
    const int hechos[] = {1, 2, 3, 4, 5, 5};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const corro::ProgresoProcesado p = pruebas::esperar(nube.progreso(id));
        EXPECT_EQ(p.hechos.size(), hechos[i]);
        EXPECT_TRUE(p.hechos.contains(corro::todos<PasoProcesado>()[hechos[i] - 1]));
        EXPECT_EQ(p.enCurso, enCurso[i]);
        EXPECT_FALSE(p.fallo);
    }
    // Closing again restarts the simulated processing.
    pruebas::esperar(nube.cerrarReunion(id, 150));
    EXPECT_EQ(pruebas::esperar(nube.progreso(id)).hechos.size(), 1);
}

TEST(NubeProvisional, ActaDeEjemploEnEspanol) {
    const QUuid id = QUuid::createUuid();
    const QDateTime fecha = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
    const ActaLista acta = NubeProvisional::actaDeEjemplo(id, QStringLiteral("Equipo"), fecha, 150, 6, true);
    EXPECT_EQ(acta.markdown,
              QStringLiteral("# Equipo\n\nActa de ejemplo: el servidor que saca el acta todavía no está hecho. Se han grabado "
                             "3 minutos en 6 trozos de audio, guardados en este ordenador.\n\n## Decisiones\n\n- Probar "
                             "Tertulio con una reunión de verdad.\n\n## Acciones\n\n- [ ] Escuchar los trozos y comprobar que "
                             "se oyen las dos partes"));
    EXPECT_EQ(acta.id, id);
    EXPECT_EQ(acta.fecha, fecha);
    EXPECT_EQ(acta.preguntas, QStringList{QStringLiteral("¿Se te oye a ti y a los demás?")});
    ASSERT_EQ(acta.acciones.size(), 1);
    EXPECT_FALSE(acta.acciones[0].hecha);
    EXPECT_EQ(acta.acciones[0].responsable, std::nullopt);

    const ActaLista en = NubeProvisional::actaDeEjemplo(id, QString(), fecha, 150, 6, false);
    EXPECT_TRUE(en.markdown.startsWith(QStringLiteral("# \n\nSample notes: the server that writes the notes isn't built yet. "
                                                      "3 minutes were recorded in 6 audio chunks")));
    EXPECT_TRUE(en.markdown.endsWith(QStringLiteral("## Actions\n\n- [ ] Listen to the chunks and check both sides can be heard")));
}

TEST(NubeProvisional, TextoDeLaDuracion) {
    const std::pair<double, const char*> casos[] = {
        {150, "3 minutos"}, {89, "1 minuto"}, {20, "1 minuto"}, {90, "2 minutos"}, {0, "1 minuto"},
        {-500, "1 minuto"}, {std::numeric_limits<double>::quiet_NaN(), "1 minuto"},
        {std::numeric_limits<double>::infinity(), "1 minuto"}, {6000, "100 minutos"}};
    for (const auto& [segundos, texto] : casos) {
        SCOPED_TRACE(segundos);
        const QString resumen = NubeProvisional::actaDeEjemplo({}, {}, {}, segundos, 0, true).resumen;
        EXPECT_TRUE(resumen.contains(QStringLiteral("grabado ") + QString::fromUtf8(texto) + QStringLiteral(" en 0 trozos")))
            << resumen.toStdString();
    }
    EXPECT_TRUE(NubeProvisional::actaDeEjemplo({}, {}, {}, 60, 2, false).resumen.contains("1 minute were recorded in 2"));
}

TEST(NubeProvisional, ReunionTrozosActaYBorrado) {
    QTemporaryDir dir;
    NubeProvisional nube;
    const QUuid id = QUuid::createUuid();
    const QDateTime inicio = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
    pruebas::esperar(nube.crearReunion(corro::Reunion(id, QStringLiteral("Semanal"), inicio, 0,
                                                      corro::FaseReunion::Grabando{}, {}, false)));
    EXPECT_EQ(errorDe(nube.acta(id)), ErrorNube(ErrorNube::SinHacer{}));

    const QString ruta = dir.filePath(QStringLiteral("mic-0001.aac"));
    QFile(ruta).open(QIODevice::WriteOnly);
    corro::Trozo trozo{id, corro::Pista::mic, 1, QUrl::fromLocalFile(ruta), 60, false};
    // A chunk sent again counts once: the count is of chunk files.
    for (int i = 0; i < 3; ++i) pruebas::esperar(nube.subir(trozo));
    const QString otra = dir.filePath(QStringLiteral("sistema-0001.aac"));
    QFile(otra).open(QIODevice::WriteOnly);
    pruebas::esperar(nube.subir(corro::Trozo{id, corro::Pista::sistema, 1, QUrl::fromLocalFile(otra), 60, false}));
    trozo.archivo = QUrl::fromLocalFile(dir.filePath(QStringLiteral("no-esta.aac")));
    EXPECT_EQ(errorDe(nube.subir(trozo)), ErrorNube(ErrorNube::SinHacer{}));

    pruebas::esperar(nube.cerrarReunion(id, 150));
    const ActaLista primera = pruebas::esperar(nube.acta(id));
    EXPECT_EQ(primera.titulo, "Semanal");
    EXPECT_EQ(primera.fecha, inicio);
    EXPECT_EQ(primera, NubeProvisional::actaDeEjemplo(id, "Semanal", inicio, 150, 2));
    EXPECT_EQ(pruebas::esperar(nube.acta(id)), primera);

    ActaLista editada = primera;
    editada.resumen = QStringLiteral("A mano");
    pruebas::esperar(nube.guardarActa(editada));
    EXPECT_EQ(pruebas::esperar(nube.acta(id)), editada);

    pruebas::esperar(nube.borrarReunion(id));
    EXPECT_EQ(errorDe(nube.acta(id)), ErrorNube(ErrorNube::SinHacer{}));
    EXPECT_EQ(errorDe(nube.progreso(id)), ErrorNube(ErrorNube::SinHacer{}));
    pruebas::esperar(nube.borrarReunion(QUuid::createUuid()));

    // A meeting closed without ever being created: an empty title and today's date.
    const QUuid suelta = QUuid::createUuid();
    pruebas::esperar(nube.cerrarReunion(suelta, 30));
    const ActaLista sinCrear = pruebas::esperar(nube.acta(suelta));
    EXPECT_TRUE(sinCrear.titulo.isEmpty());
    EXPECT_LE(qAbs(sinCrear.fecha.secsTo(QDateTime::currentDateTimeUtc())), 60);
}

// With a folder, what the offline server made is there for the next start: the meeting, its
// chunk count, where the processing was, the notes as last saved. The summary stops saying the
// audio is on this computer once the chunks are gone.
TEST(NubeProvisional, LoGuardadoSigueTrasReiniciar) {
    QTemporaryDir dir;
    const QString carpeta = dir.filePath(QStringLiteral("provisional"));
    const QUuid id = QUuid::createUuid();
    const QUuid aMedias = QUuid::createUuid();
    const QDateTime inicio = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
    const QString trozo = dir.filePath(QStringLiteral("mic-0001.aac"));
    QFile(trozo).open(QIODevice::WriteOnly);
    ActaLista editada;
    {
        NubeProvisional nube(carpeta);
        pruebas::esperar(nube.crearReunion(
            corro::Reunion(id, QStringLiteral("Semanal"), inicio, 0, corro::FaseReunion::Grabando{}, {}, false)));
        pruebas::esperar(nube.subir(corro::Trozo{id, corro::Pista::mic, 1, QUrl::fromLocalFile(trozo), 60, false}));
        pruebas::esperar(nube.cerrarReunion(id, 150));
        editada = pruebas::esperar(nube.acta(id));
        editada.acciones[0].hecha = true;
        pruebas::esperar(nube.guardarActa(editada));
        pruebas::esperar(nube.cerrarReunion(aMedias, 60));
        pruebas::esperar(nube.progreso(aMedias));
    }
    NubeProvisional otra(carpeta);
    EXPECT_EQ(pruebas::esperar(otra.acta(id)), editada);
    const auto elegir = [](const char* es, const char* en) { return corro::CorroLanguage::pick(QString::fromUtf8(es), QString::fromUtf8(en)); };
    EXPECT_TRUE(editada.resumen.endsWith(elegir("en 1 trozos de audio, guardados en este ordenador.", "in 1 audio chunks, saved on this computer.")));
    EXPECT_EQ(pruebas::esperar(otra.progreso(aMedias)).hechos.size(), 2);

    QFile::remove(trozo);
    const ActaLista sinAudio = pruebas::esperar(NubeProvisional(carpeta).acta(id));
    EXPECT_TRUE(sinAudio.resumen.endsWith(elegir("en 1 trozos de audio.", "in 1 audio chunks."))) << sinAudio.resumen.toStdString();
    EXPECT_FALSE(sinAudio.markdown.contains(elegir("guardados en este ordenador", "saved on this computer")));
    EXPECT_TRUE(sinAudio.markdown.contains(sinAudio.resumen));
    EXPECT_TRUE(sinAudio.acciones[0].hecha);

    pruebas::esperar(otra.borrarReunion(id));
    EXPECT_EQ(errorDe(NubeProvisional(carpeta).acta(id)), ErrorNube(ErrorNube::SinHacer{}));
    EXPECT_EQ(QDir(carpeta).entryList({QStringLiteral("*.json")}, QDir::Files),
              QStringList{aMedias.toString(QUuid::WithoutBraces) + QStringLiteral(".json")});
}

// A meeting whose audio goes once its notes are ready: its notes never say the audio is kept,
// though its chunk files are still there when the notes are made.
TEST(NubeProvisional, ElAudioQueSeBorraNoSeDaPorGuardado) {
    QTemporaryDir dir;
    const QUuid id = QUuid::createUuid();
    const QString trozo = dir.filePath(QStringLiteral("mic-0001.aac"));
    QFile(trozo).open(QIODevice::WriteOnly);
    const QString carpeta = dir.filePath(QStringLiteral("provisional"));
    {
        NubeProvisional nube(carpeta);
        pruebas::esperar(nube.crearReunion(corro::Reunion(id, QStringLiteral("Semanal"), QDateTime::currentDateTimeUtc(), 0,
                                                          corro::FaseReunion::Grabando{}, {}, true)));
        pruebas::esperar(nube.subir(corro::Trozo{id, corro::Pista::mic, 1, QUrl::fromLocalFile(trozo), 60, false}));
        pruebas::esperar(nube.cerrarReunion(id, 60));
    }
    // The choice is kept with the meeting, as the rest, for a later launch.
    const ActaLista acta = pruebas::esperar(NubeProvisional(carpeta).acta(id));
    const auto elegir = [](const char* es, const char* en) { return corro::CorroLanguage::pick(QString::fromUtf8(es), QString::fromUtf8(en)); };
    EXPECT_TRUE(acta.resumen.endsWith(elegir("en 1 trozos de audio.", "in 1 audio chunks."))) << acta.resumen.toStdString();
    EXPECT_TRUE(acta.markdown.contains(acta.resumen));
}

}  // namespace
