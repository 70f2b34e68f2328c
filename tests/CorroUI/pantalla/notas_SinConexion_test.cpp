// The real program with a signed-in user against the stand-in server: what the user does to a
// meeting's notes while the server is out of reach survives a quit, and reaches the server once
// it answers again, in a later launch. The program is read as a screen reader reads it, and
// clicked and typed into where its controls say they are.
#include "CorroCloud/cuenta/LlaveroLicencia.h"
#include "CorroCore/json/FormasJson.h"
#include "CorroCore/json/Primitivas.h"
#include "CorroUI/modelo/AppModel.h"
#include "Plataforma/Carpetas/CarpetasXdg.h"
#include "Plataforma/Preferencias/Preferencias.h"
#include "tests/CorroUI/ModeloDePrueba.h"
#include "tests/fixtures/Accesibles.h"
#include "tests/fixtures/Esperar.h"
#include "tests/fixtures/HogarTemporal.h"
#include "tests/fixtures/ProgramaReal.h"
#include "tests/fixtures/ServidorPrueba.h"

#include <QCoroTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using pruebas::kTitulo;
using pruebas::ProgramaReal;
using pruebas::RespuestaGuion;
using pruebas::VentanaX;
using namespace std::chrono_literals;

const QString kAccion = QStringLiteral("Reservar la sala del jueves");
const QString kPregunta = QStringLiteral("¿Quién trae el proyector?");
const QString kRespuesta = QStringLiteral("Lo trae Marta");

class NotasSinConexion : public ::testing::Test {
protected:
    // A signed-in user past the first-run setup, with a Markdown folder and one past meeting,
    // whose notes (one action, one open question) the server holds.
    void SetUp() override {
        reunion.titulo = QStringLiteral("Preparar la presentación");
        corro::ActaLista notas;
        notas.id = reunion.id();
        notas.titulo = reunion.titulo;
        notas.fecha = reunion.inicio;
        notas.resumen = QStringLiteral("Se prepara la presentación.");
        notas.acciones = {{kAccion, std::nullopt, false}};
        notas.preguntas = {kPregunta};
        notas.markdown = QStringLiteral("# Preparar la presentación\n\nSe prepara la presentación.\n\n## Acciones\n\n- [ ] ") +
                         kAccion + QStringLiteral("\n");
        servidor.ponerActa(corro::json::textoUuid(reunion.id()), corro::aJson(notas));
        servidor.manejar(QStringLiteral("yo"), [](const pruebas::PeticionRecibida&) {
            return RespuestaGuion::json(200, {{"usuario", QJsonObject{{"id", "u1"}, {"correo", "ana@empresa.es"}, {"nombre", "Ana"}}}, {"licenciaId", "L1"}});
        });

        ASSERT_TRUE(QDir().mkpath(carpetaNotas));
        plataforma::Preferencias p(plataforma::CarpetasXdg::preferencias());
        p.poner(QStringLiteral("corro.language"), QStringLiteral("es"));
        p.poner(QStringLiteral("AppleLanguages"), QJsonArray{QStringLiteral("es")});
        p.poner(QStringLiteral("corro.arranque.terminado"), true);
        p.poner(QStringLiteral("corro.markdown.carpeta"), carpetaNotas);
        p.poner(QLatin1String(corro::AppModel::claveReuniones), QJsonArray{corro::aJson(reunion)});
        ASSERT_TRUE(p.sincronizar());
        pruebas::esperar(corro::LlaveroLicencia::deTertulio().guardarSinBloquear(QStringLiteral("licencia-de-prueba")));
    }

    bool arrancar(ProgramaReal& p) {
        p.ponerVariable(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        p.ponerVariable(QStringLiteral("TERTULIO_API"), servidor.api().toString());
        return p.arrancar() && p.esperarVentana(kTitulo, pruebas::kOrbe, 60s);
    }

    // The panel of a running copy, opened as from the desktop's menu: by launching it again.
    std::optional<VentanaX> abrirPanel(ProgramaReal& p) {
        ProgramaReal segundo(QStringLiteral(TERTULIO_PROGRAMA));
        segundo.ponerVariable(QStringLiteral("TERTULIO_API"), servidor.api().toString());
        if (!segundo.arrancar() || !pruebas::esperarQue([&] { return segundo.proceso().state() == QProcess::NotRunning; }, 60s)) {
            return std::nullopt;
        }
        return p.esperarVentana(kTitulo, pruebas::kPanel, 60s);
    }

    // A click where the control named `nombre` shows, once it shows.
    static bool pulsar(const ProgramaReal& p, const QString& nombre) {
        std::optional<QRect> lugar;
        if (!pruebas::esperarQue([&] { return (lugar = pruebas::lugarAccesible(p.pid(), nombre, 16)).has_value(); }, 60s)) {
            return false;
        }
        return ProgramaReal::clic(VentanaX{}, lugar->center());
    }

    // The changes this computer keeps for the meeting, as the program left them on disk.
    QJsonArray guardados() const {
        QFile f(plataforma::CarpetasXdg::datos() + QStringLiteral("/cambios/") + corro::json::textoUuid(reunion.id()) +
                QStringLiteral(".json"));
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QJsonDocument::fromJson(f.readAll()).object().value(QStringLiteral("cambios")).toArray();
    }

    QString markdown() const {
        const QStringList nombres = QDir(carpetaNotas).entryList({QStringLiteral("*.md")}, QDir::Files);
        if (nombres.size() != 1) return {};
        QFile f(carpetaNotas + u'/' + nombres.constFirst());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    QJsonObject enElServidor() const { return servidor.actaDe(corro::json::textoUuid(reunion.id())); }

    // Whether a save carries the action ticked.
    static bool marcaLaAccion(const pruebas::PeticionRecibida& p) {
        const QJsonArray acciones = p.json().value(QStringLiteral("acta")).toObject().value(QStringLiteral("acciones")).toArray();
        return std::any_of(acciones.begin(), acciones.end(), [](const QJsonValue& a) {
            return a.toObject().value(QStringLiteral("texto")).toString() == kAccion && a.toObject().value(QStringLiteral("hecha")).toBool();
        });
    }

    pruebas::HogarTemporal hogar;
    pruebas::ServidorPrueba servidor;
    corro::Reunion reunion = pruebas::reunionEn(corro::FaseReunion::Lista{});
    QString carpetaNotas = hogar.ruta() + QStringLiteral("/Notas");
};

// A tick and an answer given while the server is out of reach, the program quit and started
// again with the server still away, then the server back: both reach it, once.
TEST_F(NotasSinConexion, UnaMarcaYUnaRespuestaLleganAlVolverElServidor) {
    {
        ProgramaReal p(QStringLiteral(TERTULIO_PROGRAMA));
        ASSERT_TRUE(arrancar(p));
        ASSERT_TRUE(abrirPanel(p));
        ASSERT_TRUE(pulsar(p, reunion.titulo));
        // The notes are open, read from the server, once their question shows.
        ASSERT_TRUE(pruebas::esperarQue([&] { return pruebas::lugarAccesible(p.pid(), kPregunta, 16).has_value(); }, 60s))
            << pruebas::textosAccesibles(p.pid(), 16).join(u'|').toStdString();
        servidor.apagar();
        // The answer first: nothing holds its sending back, so it is tried, and refused, at once.
        ASSERT_TRUE(pulsar(p, kPregunta));
        ASSERT_TRUE(ProgramaReal::escribir(kRespuesta));
        ASSERT_TRUE(ProgramaReal::teclas(QStringLiteral("Return")));
        ASSERT_TRUE(pruebas::esperarQue([&] { return guardados().size() == 1; }, 30s));
        ASSERT_TRUE(pulsar(p, kAccion));
        ASSERT_TRUE(pruebas::esperarQue([&] { return guardados().size() == 2; }, 30s))
            << QJsonDocument(guardados()).toJson().toStdString();
        // Both stay on disk through the client's retries against the closed port.
        EXPECT_FALSE(pruebas::esperarQue([&] { return guardados().size() != 2; }, 15s))
            << QJsonDocument(guardados()).toJson().toStdString();
        EXPECT_TRUE(p.terminar());
    }
    EXPECT_EQ(guardados().size(), 2);
    EXPECT_TRUE(servidor.peticionesDe(QStringLiteral("pregunta_responder")).isEmpty());
    EXPECT_TRUE(servidor.peticionesDe(QStringLiteral("acta_guardar")).isEmpty());

    ProgramaReal p(QStringLiteral(TERTULIO_PROGRAMA));
    ASSERT_TRUE(arrancar(p));
    // Still away for a while after the start, then back.
    pruebas::esperar(QCoro::sleepFor(3s));
    EXPECT_EQ(guardados().size(), 2);
    ASSERT_TRUE(servidor.encender());
    const auto llegaron = [&] {
        const QJsonObject notas = enElServidor();
        return notas.value(QStringLiteral("decisiones")).toArray().contains(kRespuesta) &&
               notas.value(QStringLiteral("acciones")).toArray().at(0).toObject().value(QStringLiteral("hecha")).toBool();
    };
    ASSERT_TRUE(pruebas::esperarQue(llegaron, 60s)) << QJsonDocument(enElServidor()).toJson().toStdString();
    ASSERT_TRUE(pruebas::esperarQue([&] { return guardados().isEmpty(); }, 30s));
    // Give a second sending of either the time to come before counting.
    pruebas::esperar(QCoro::sleepFor(5s));
    EXPECT_EQ(servidor.peticionesDe(QStringLiteral("pregunta_responder")).size(), 1) << servidor.acciones().join(u' ').toStdString();
    const QList<pruebas::PeticionRecibida> guardadas = servidor.peticionesDe(QStringLiteral("acta_guardar"));
    EXPECT_EQ(std::count_if(guardadas.begin(), guardadas.end(), marcaLaAccion), 1) << servidor.acciones().join(u' ').toStdString();
    EXPECT_EQ(enElServidor().value(QStringLiteral("decisiones")).toArray(), QJsonArray{kRespuesta});
    EXPECT_EQ(enElServidor().value(QStringLiteral("preguntas")).toArray(), QJsonArray{});
    EXPECT_TRUE(pruebas::esperarQue([&] { return markdown().contains(QStringLiteral("- [x] ") + kAccion); }, 30s))
        << markdown().toStdString();
    EXPECT_TRUE(p.terminar());
}

}  // namespace
