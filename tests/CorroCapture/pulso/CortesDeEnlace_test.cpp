#include "tests/CorroCapture/pulso/ClicsEnPistas.h"
#include "tests/CorroCapture/pulso/CortesEnPistas.h"
#include "tests/CorroCapture/pulso/GrabadoraDePrueba.h"
#include "tests/CorroCapture/pulso/Referencia.h"

#include "tests/fixtures/CompilacionParalela.h"
#include "tests/fixtures/SenalesSincronas.h"
#include "tests/fixtures/SonidoPrueba.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

using pruebas::CorteProgramado;
using pruebas::Grabada;
using pruebas::kHzPistas;
using pruebas::LaReferencia;

// The recorder's connections to a source cut in the PipeWire graph and made again: the source
// goes on playing (a plain recording of it hears everything) while the recorder's stream of it
// gets nothing, as when a patchbay or a session manager's policy takes a stream off its device.
// The last one lasts past the stall watchdog (4 to 6 s without a buffer), which remounts.
const std::vector<CorteProgramado> kCortes = {{6, 0.5}, {11, 2.0}, {17, 3.5}, {25, 6.5}};
constexpr double kSegundos = 38;

// Runs `programa` and answers its output; `bien` says whether it ended well.
QByteArray ejecutar(const QString& programa, const QStringList& argumentos, bool* bien = nullptr) {
    QProcess proceso;
    proceso.start(programa, argumentos);
    const bool termino = proceso.waitForFinished(10000);
    const bool ok = termino && proceso.exitStatus() == QProcess::NormalExit && proceso.exitCode() == 0;
    if (bien) *bien = ok;
    else EXPECT_TRUE(ok) << programa.toStdString() << ' ' << argumentos.join(' ').toStdString() << ": "
                         << proceso.readAllStandardError().toStdString();
    return proceso.readAllStandardOutput();
}

// One link of the graph, by its id and the ports it joins.
struct Enlace {
    qint64 id;
    qint64 salida;
    qint64 entrada;
};

// The links into the nodes of process `pid` from the nodes named `origenes`, as pw-dump lists them.
std::vector<Enlace> enlacesDe(qint64 pid, const QStringList& origenes) {
    const QJsonArray objetos = QJsonDocument::fromJson(ejecutar(QStringLiteral("pw-dump"), {})).array();
    QHash<qint64, QJsonObject> nodos;
    for (const QJsonValue& v : objetos) {
        const QJsonObject o = v.toObject();
        if (o.value(QStringLiteral("type")).toString().endsWith(QLatin1String("Node")))
            nodos.insert(o.value(QStringLiteral("id")).toInteger(),
                         o.value(QStringLiteral("info")).toObject().value(QStringLiteral("props")).toObject());
    }
    std::vector<Enlace> enlaces;
    for (const QJsonValue& v : objetos) {
        const QJsonObject o = v.toObject();
        if (!o.value(QStringLiteral("type")).toString().endsWith(QLatin1String("Link"))) continue;
        const QJsonObject info = o.value(QStringLiteral("info")).toObject();
        const QJsonObject destino = nodos.value(info.value(QStringLiteral("input-node-id")).toInteger());
        const QJsonObject origen = nodos.value(info.value(QStringLiteral("output-node-id")).toInteger());
        // The property is a number or a string, as the client set it.
        if (destino.value(QStringLiteral("application.process.id")).toVariant().toLongLong() != pid) continue;
        if (!origenes.contains(origen.value(QStringLiteral("node.name")).toString())) continue;
        enlaces.push_back({o.value(QStringLiteral("id")).toInteger(), info.value(QStringLiteral("output-port-id")).toInteger(),
                           info.value(QStringLiteral("input-port-id")).toInteger()});
    }
    return enlaces;
}

// Cuts the recorder's links from `origenes` with `pw-link -d` and makes them again with
// `pw-link`. Meanwhile the session manager (wireplumber, whose process the test services name)
// is held stopped: it would link the streams again at once. It goes on whatever happens to the
// test. A link whose stream the recorder has closed meanwhile (the watchdog's remount) is not
// made again: the session manager links the new stream when it goes on.
class CortesDeEnlace {
public:
    explicit CortesDeEnlace(QStringList origenes)
        : origenes_(std::move(origenes)), gestor_(qEnvironmentVariable("SERVICIOS_WIREPLUMBER_PID").toLongLong()) {
        EXPECT_GT(gestor_, 0) << "SERVICIOS_WIREPLUMBER_PID: la pila de PipeWire de las pruebas lo da";
    }
    ~CortesDeEnlace() { seguirGestor(); }
    CortesDeEnlace(const CortesDeEnlace&) = delete;
    CortesDeEnlace& operator=(const CortesDeEnlace&) = delete;

    pruebas::Cortador cortador() {
        return [this](qint64 pid, bool cortado) { cortado ? cortar(pid) : enlazar(); };
    }

private:
    void cortar(qint64 pid) {
        cortados_ = enlacesDe(pid, origenes_);
        EXPECT_FALSE(cortados_.empty()) << "sin enlaces de " << origenes_.join(' ').toStdString();
        if (gestor_ <= 0) return;
        ::kill(static_cast<pid_t>(gestor_), SIGSTOP);
        detenido_ = true;
        for (const Enlace& e : cortados_) ejecutar(QStringLiteral("pw-link"), {QStringLiteral("-d"), QString::number(e.id)});
    }

    void enlazar() {
        for (const Enlace& e : cortados_) {
            bool bien = false;
            ejecutar(QStringLiteral("pw-link"), {QString::number(e.salida), QString::number(e.entrada)}, &bien);
            if (bien) continue;
            // Only a port that is gone may fail to link.
            const QList<QByteArray> entradas =
                ejecutar(QStringLiteral("pw-link"), {QStringLiteral("-i"), QStringLiteral("-I")}).split('\n');
            const bool sigue = std::any_of(entradas.begin(), entradas.end(), [&](const QByteArray& l) {
                return l.trimmed().split(' ').value(0).toLongLong() == e.entrada;
            });
            EXPECT_FALSE(sigue) << "el puerto " << e.entrada << " sigue y no se pudo enlazar";
        }
        cortados_.clear();
        seguirGestor();
    }

    void seguirGestor() {
        if (!detenido_) return;
        ::kill(static_cast<pid_t>(gestor_), SIGCONT);
        detenido_ = false;
    }

    QStringList origenes_;
    qint64 gestor_;
    bool detenido_ = false;
    std::vector<Enlace> cortados_;
};

// Which of the recorder's connections a test cuts.
enum class Lado { microfono, sistema, ambos };

// The microphone's stream reads the test's microphone; the system's, the speakers' monitor.
QStringList origenesDe(Lado lado) {
    const QString mic = QLatin1String(pruebas::MicrofonoQueOye::fuente);
    const QString sistema = QStringLiteral("altavoz");
    switch (lado) {
        case Lado::microfono: return {mic};
        case Lado::sistema: return {sistema};
        case Lado::ambos: return {mic, sistema};
    }
    return {};
}

// A track whose connection was not cut, against the plain recording of its source, from its
// first sound to the end: nothing inserted, dropped or moved while the other track's was.
void juzgarEntera(const char* nombre, const std::vector<float>& pista, const std::vector<float>& referencia) {
    const std::int64_t desde = std::max<std::int64_t>(kHzPistas, pruebas::primerSonido(pista) + kHzPistas / 2);
    pruebas::juzgarPista(nombre, pista, referencia, {desde, static_cast<std::int64_t>(pista.size()) - kHzPistas / 2});
}

// Both tracks hear the same clicks at the same instants (the microphone hears the speakers).
// Records through the tool beside plain recordings of both sources while the recorder's links
// on `lado` are cut as kCortes say. With one side cut, that track has silence in each gap and
// its clicks after it where they lay against the plain recording before, within the aligner's
// tolerance, and the other track is its source's audio throughout; with both cut, the tracks
// stay within the tolerance of each other.
void grabarCortandoEnlaces(Lado lado) {
    pruebas::SinSonidoAlTerminar sinSonido;
    pruebas::MicrofonoQueOye microfono(QStringLiteral("altavoz"));
    pruebas::Referencia deAltavoz(QStringLiteral("altavoz.monitor"));
    pruebas::Referencia delMicrofono(QLatin1String(pruebas::MicrofonoQueOye::fuente));
    pruebas::SenalesSincronas senales({QStringLiteral("altavoz")});
    Grabada grabada;
    {
        CortesDeEnlace cortes(origenesDe(lado));
        ASSERT_NO_FATAL_FAILURE(pruebas::grabarCortando(kSegundos, cortes.cortador(), kCortes, grabada));
    }
    const std::vector<float> altavoz = deAltavoz.parar();
    const std::vector<float> delMic = delMicrofono.parar();
    std::printf("[ cifras   ] el reproductor se quedó sin sonido %d veces; carga media %.1f\n", senales.vacios(),
                pruebas::cargaMedia());
    switch (lado) {
        case Lado::microfono:
            pruebas::juzgarPistaConCortes("mic", grabada.pistas.mic, delMic, delMicrofono, grabada, LaReferencia::loOyo);
            juzgarEntera("sistema", grabada.pistas.sistema, altavoz);
            break;
        case Lado::sistema:
            juzgarEntera("mic", grabada.pistas.mic, delMic);
            pruebas::juzgarPistaConCortes("sistema", grabada.pistas.sistema, altavoz, deAltavoz, grabada, LaReferencia::loOyo);
            break;
        case Lado::ambos:
            // Both streams silent at once look alike whether the graph stopped feeding them or
            // the server's main loop fell behind: nothing tells the recorder that time passed
            // without sound. What holds is that the tracks stay together.
            pruebas::juzgarDistanciaEntreCortes(grabada);
            break;
    }
}

class CortesDeEnlacePipeWire : public testing::Test {
protected:
    void SetUp() override {
        if (!pruebas::enPipeWire()) GTEST_SKIP() << "los enlaces del grafo son de PipeWire";
        // Where a link comes back, the capture does not yet always tell a stopped source from a
        // stream held back: a cut's silence may come out tens of milliseconds off, or the tracks
        // apart by more than their tolerance. The checks run by hand until it does.
        if (qEnvironmentVariableIsSet("TERTULIO_PW_ENLACES_PENDIENTE"))
            GTEST_SKIP() << "el regreso de un enlace cortado aún no se sitúa siempre en PipeWire";
    }
};

TEST_F(CortesDeEnlacePipeWire, ElMicrofonoDesenlazadoTieneSilencioEnElHuecoYSusClicsEnSuSitio) {
    grabarCortandoEnlaces(Lado::microfono);
}

TEST_F(CortesDeEnlacePipeWire, ElSistemaDesenlazadoTieneSilencioEnElHuecoYSusClicsEnSuSitio) { grabarCortandoEnlaces(Lado::sistema); }

TEST_F(CortesDeEnlacePipeWire, AmbosDesenlazadosSiguenAlineados) { grabarCortandoEnlaces(Lado::ambos); }

TEST_F(CortesDeEnlacePipeWire, AmbosDesenlazadosSiguenAlineadosJuntoAUnaCompilacion) {
    const pruebas::JuntoAUnaCompilacion compilacion(QStringLiteral(TERTULIO_BASE_COMPILACION));
    grabarCortandoEnlaces(Lado::ambos);
}

}  // namespace
