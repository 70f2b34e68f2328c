// Every state of the meeting screens in real windows, light and dark, written as pictures when
// TERTULIO_CAPTURAS is set; and what a click or a key on them reaches in the model.
#include "CorroUI/cerebro/TextoFalloCerebro.h"
#include "CorroUI/notas/TranscripcionModelo.h"
#include "CorroUI/pantallas/ProcesandoModelo.h"
#include "CorroUI/tema/TablaTema.h"
#include "CorroUI/textos/Textos.h"
#include "tests/CorroUI/ModeloDePrueba.h"
#include "tests/fixtures/Esperar.h"
#include "tests/fixtures/ImprimirQt.h"
#include "tests/fixtures/ventanas/VentanaDePrueba.h"

#include <QCoroTimer>
#include <QTest>

using namespace corro;
using namespace std::chrono_literals;
using prueba::TemaDePrueba;
using prueba::VentanaDePrueba;

namespace {

QByteArray pantallaDe(const char* vista) {
    return QByteArray(R"(
import QtQuick
import Tertulio.Interfaz
Item {
    id: raiz
    required property QtObject app
    width: 420; height: 640
    PanelSurface { anchors.fill: parent }
    )") + vista + R"( { anchors.fill: parent; app: raiz.app }
}
)";
}

const QByteArray notas = R"(
import QtQuick
import Tertulio.Interfaz
Item {
    id: raiz
    required property QtObject app
    required property string idActa
    width: 620; height: 760
    PanelSurface { anchors.fill: parent; juntas: false }
    ActaView { anchors.fill: parent; app: raiz.app; idActa: raiz.idActa }
}
)";

QVariantMap con(AppModel& m) { return {{QStringLiteral("app"), QVariant::fromValue<QObject*>(&m)}}; }

// The notes view of meeting `id`, with `m` behind it.
QVariantMap conActa(AppModel& m, const QUuid& id) {
    QVariantMap propiedades = con(m);
    propiedades.insert(QStringLiteral("idActa"), id.toString(QUuid::WithoutBraces));
    return propiedades;
}

class Estados : public pruebas::ConModelo {
protected:
    // The notes window the model opens itself has an engine of its own.
    prueba::VigiaAvisosQml vigia;

    ActaLista actaCompleta(QUuid id) const {
        ActaLista a;
        a.id = id;
        a.titulo = QStringLiteral("Plan del trimestre <b>Q3</b>");
        a.fecha = QDateTime::currentDateTime().addSecs(-3600);
        a.resumen = QStringLiteral("Se acordó lanzar la beta en octubre con el equipo actual.");
        a.decisiones = {QStringLiteral("Lanzar la beta el 15 de octubre."), QStringLiteral("Contratar a una persona de soporte.")};
        a.acciones = {{QStringLiteral("Mandar el presupuesto a finanzas"), QStringLiteral("Ana"), true},
                      {QStringLiteral("Reservar la sala para la demo"), std::nullopt, false}};
        a.preguntas = {QStringLiteral("¿Quién lleva la comunicación con los clientes?"), QStringLiteral("¿Hay presupuesto para viajes?")};
        a.markdown = QStringLiteral("# Plan del trimestre\n\nSe acordó lanzar la beta.\n");
        return a;
    }

    // Three remembered meetings, with notes and archive states for the marks.
    void conReuniones(AppModel& m) {
        QList<Reunion> lista;
        for (int i = 0; i < 3; ++i) {
            Reunion r = pruebas::reunionEn(FaseReunion::Lista{});
            r.titulo = QStringList{QStringLiteral("Plan del trimestre"), QStringLiteral("Revisión con el cliente"),
                                   QStringLiteral("1:1 con Luis")}[i];
            r.inicio = QDateTime::currentDateTime().addDays(-i);
            r.duracion = 60.0 * (45 - 15 * i);
            lista << r;
        }
        m.setReuniones(lista);
        enLaNube(m, actaCompleta(lista[0].id()));
    }
};

// The orb's ring at `anillo` in `lugar` is lit: it differs from the bare corner of its place
// once the orb has grown in.
bool anilloEncendido(VentanaDePrueba& v, QQuickItem* lugar, QPointF anillo) {
    return pruebas::esperarQue(
        [&] {
            const QColor a = v.colorEn(lugar, anillo), b = v.colorEn(lugar, {2, 2});
            return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) > 40;
        },
        std::chrono::seconds(20));
}

TEST_F(Estados, Inicio) {
    for (bool oscuro : {false, true}) {
        TemaDePrueba tema(oscuro);
        Dependencias d = dependencias();
        d.capturas = std::make_shared<pruebas::CapturasAjustables>();
        auto m = crear(d);
        {
            VentanaDePrueba v(pantallaDe("InicioView"), con(*m), {420, 640});
            EXPECT_TRUE(v.item(QStringLiteral("sinReuniones")));
            v.capturar(QStringLiteral("inicio"), QStringLiteral("vacia"));
            // The capture switch stores its state at once.
            const bool antes = m->conCapturas();
            v.clic(v.item(QStringLiteral("interruptorCapturas")));
            EXPECT_EQ(m->conCapturas(), !antes);
            EXPECT_EQ(preferencias->valor(QString::fromLatin1(AppModel::claveCapturas)).toBool(), !antes);
            conReuniones(*m);
            m->setAviso(QStringLiteral("No se ha podido borrar la reunión. Mira la conexión y vuelve a probar."));
            EXPECT_TRUE(v.item(QStringLiteral("fila2")));
            // The banner has faded in and the list has moved down under it.
            ASSERT_TRUE(pruebas::esperarQue([&] { return v.item(QStringLiteral("banner"))->opacity() == 1; }));
            QTest::qWait(50);
            v.capturar(QStringLiteral("inicio"), QStringLiteral("reuniones"));
            // A row opens its notes in the notes window.
            QQuickItem* fila = v.item(QStringLiteral("fila1"));
            // The rows are drawn anew when the notes arrive.
            const QUuid elegida = QUuid::fromString(fila->property("idReunion").toString());
            v.clic(fila);
            ASSERT_TRUE(pruebas::esperarQue([&] { return m->ventanaActa() && m->ventanaActa()->visible(); }));
            EXPECT_EQ(m->ventanaActa()->id(), elegida);
            EXPECT_EQ(elegida, m->reuniones()[1].id());
            m->ventanaActa()->cerrar();
        }
    }
}

// The banner of a preparation for the knowledge base that failed, with its cause and what to do,
// wraps under the record button, above the list.
TEST_F(Estados, InicioConElFalloDelCerebro) {
    for (bool oscuro : {false, true}) {
        TemaDePrueba tema(oscuro);
        auto m = crear(dependencias());
        VentanaDePrueba v(pantallaDe("InicioView"), con(*m), {420, 640});
        conReuniones(*m);
        const FalloCerebro fallo{QUuid::createUuid(), FalloCerebro::Causa::faltanEntidades,
                                 hogar.ruta() + QStringLiteral("/Developer/brumaria-recorder/entities.json"),
                                 QDateTime::currentDateTimeUtc()};
        m->setAviso(TextoFalloCerebro::aviso(fallo));
        ASSERT_TRUE(pruebas::esperarQue([&] { return v.item(QStringLiteral("banner"))->opacity() == 1; }));
        QTest::qWait(50);
        // Whole: every line of it above the list.
        QQuickItem* banner = v.item(QStringLiteral("banner"));
        EXPECT_GT(banner->property("lineCount").toInt(), 1);
        EXPECT_LT(banner->mapToScene({0, banner->height()}).y(), v.item(QStringLiteral("fila0"))->mapToScene({0, 0}).y());
        v.capturar(QStringLiteral("inicio"), QStringLiteral("falloCerebro"));
    }
}

TEST_F(Estados, CtrlRGrabaSoloCuandoSePuede) {
    auto m = crear(dependencias());
    VentanaDePrueba v(pantallaDe("InicioView"), con(*m), {420, 640});
    v.ventana().requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&v.ventana()));
    m->setEnCurso(pruebas::reunionEn(FaseReunion::Preparada{}));
    v.tecla(Qt::Key_R, Qt::ControlModifier);
    QTest::qWait(50);
    EXPECT_EQ(grabadora->estado(), EstadoGrabadora{});
    m->setEnCurso(std::nullopt);
    v.tecla(Qt::Key_R, Qt::ControlModifier);
    ASSERT_TRUE(pruebas::esperarQue([&] { return m->grabando(); }));
}

TEST_F(Estados, Grabando) {
    for (bool oscuro : {false, true}) {
        TemaDePrueba tema(oscuro);
        Dependencias d = dependencias();
        auto capturas = std::make_shared<pruebas::CapturasAjustables>();
        d.capturas = capturas;
        d.capturaManual = []() -> QCoro::Task<ResultadoCapturaManual> { co_return ResultadoCapturaManual::Hecha{1}; };
        auto m = crear(d);
        m->setConCapturas(true);
        pruebas::esperar(m->grabar());
        grabadora->ponerEstado(EstadoGrabadora::Grabando{QDateTime::currentDateTimeUtc().addSecs(-754)});
        VentanaDePrueba v(pantallaDe("GrabandoView"), con(*m), {420, 640});
        for (int i = 0; i < 40; ++i) {
            grabadora->ponerNiveles(0.15 + 0.6 * std::abs(std::sin(i / 3.0)), 0.1 + 0.5 * std::abs(std::cos(i / 4.0)));
            QTest::qWait(55);
        }
        // The recording orb in its 140 × 120 place: its ring lights up where the place is bare.
        QQuickItem* lugar = v.mostrado(QStringLiteral("lugarOrbe"));
        ASSERT_NE(lugar, nullptr);
        EXPECT_EQ(lugar->size(), QSizeF(140, 120));
        ASSERT_NE(v.mostrado(QStringLiteral("orbeGrabando")), nullptr);
        EXPECT_TRUE(anilloEncendido(v, lugar, {70 + 42, 60}));
        // The end button and its caption stay above the panel's footer seam; the notice line
        // lies under it.
        auto* raiz = qobject_cast<QQuickItem*>(v.raiz());
        ASSERT_NE(raiz, nullptr);
        const double costura = raiz->height() - corro::tema::metricas::footerSeam;
        const auto marco = [&](const char* nombre) {
            QQuickItem* item = v.mostrado(QString::fromLatin1(nombre));
            return item ? item->mapRectToItem(raiz, QRectF(QPointF(), item->size())) : QRectF();
        };
        EXPECT_LE(marco("botonTerminar").bottom(), costura);
        EXPECT_LE(marco("rotuloTerminar").bottom(), costura);
        EXPECT_GE(marco("textoAviso").top(), costura);
        v.capturar(QStringLiteral("grabando"), QStringLiteral("normal"));
        v.clic(v.item(QStringLiteral("botonPausa")));
        EXPECT_TRUE(capturas->pausadas());
        grabadora->ponerCaidas({Pista::sistema});
        Q_EMIT grabadora->pistasCaidasCambiadas();
        ASSERT_TRUE(pruebas::esperarQue([&] {
            return v.item(QStringLiteral("textoAviso"))->property("text").toString() == *AppModel::textoPistasCaidas({Pista::sistema});
        }));
        v.capturar(QStringLiteral("grabando"), QStringLiteral("avisoYPausa"));
        capturas->disponibles_ = false;
        Q_EMIT capturas->disponiblesCambiado();
        EXPECT_TRUE(v.item(QStringLiteral("sinPermisoPantalla")));
        v.capturar(QStringLiteral("grabando"), QStringLiteral("sinPermiso"));
    }
}

TEST_F(Estados, Procesando) {
    const Trozo base{{}, Pista::mic, 0, QUrl::fromLocalFile(QStringLiteral("/x/mic-0000.aac")), 60, false};
    for (bool oscuro : {false, true}) {
        TemaDePrueba tema(oscuro);
        auto m = crear(dependencias());
        Reunion r = pruebas::reunionEn(FaseReunion::Grabando{});
        r.titulo = QStringLiteral("Plan del trimestre");
        for (int i = 0; i < 10; ++i) {
            Trozo t = base;
            t.reunion = r.id();
            t.indice = i;
            t.subido = i < 3;
            r.apuntar(t);
        }
        r.pasar(FaseReunion::Subiendo{});
        m->setEnCurso(r);
        VentanaDePrueba v(pantallaDe("ProcesandoView"), con(*m), {420, 640});
        auto* modelo = qobject_cast<ProcesandoModelo*>(v.item(QStringLiteral("procesandoView"))->property("modelo").value<QObject*>());
        ASSERT_NE(modelo, nullptr);
        EXPECT_EQ(modelo->porcentaje(), QStringLiteral("5 %"));
        // The 88-point orb over the steps, its ring lit, no attention dot while nothing failed.
        QQuickItem* lugar = v.mostrado(QStringLiteral("lugarOrbe"));
        ASSERT_NE(lugar, nullptr);
        ASSERT_NE(v.mostrado(QStringLiteral("orbeProcesando")), nullptr);
        EXPECT_TRUE(anilloEncendido(v, lugar, {lugar->width() / 2 + 60, 60}));
        QQuickItem* punto = v.item(QStringLiteral("puntoAtencion"));
        ASSERT_NE(punto, nullptr);
        EXPECT_LT(punto->opacity(), 0.01);
        v.capturar(QStringLiteral("procesando"), QStringLiteral("subiendo"));

        Reunion procesando = pruebas::reunionEn(FaseReunion::Procesando{}, r.id());
        procesando.titulo = r.titulo;
        m->setEnCurso(procesando);
        m->setProgreso({{PasoProcesado::transcribir, PasoProcesado::atribuir}, PasoProcesado::acta, std::nullopt});
        EXPECT_EQ(modelo->porcentaje(), QStringLiteral("58 %"));
        v.capturar(QStringLiteral("procesando"), QStringLiteral("pasos"));

        Reunion fallida = pruebas::reunionEn(FaseReunion::Fallida{MotivoFallo::Servidor{QStringLiteral("El servidor no ha podido transcribir el audio.")}}, r.id());
        fallida.titulo = r.titulo;
        m->setEnCurso(fallida);
        // A failure brings the orb's attention dot.
        EXPECT_TRUE(pruebas::esperarQue([&] { return punto->opacity() > 0.99 && punto->scale() > 0.99; }));
        v.capturar(QStringLiteral("procesando"), QStringLiteral("fallida"));
        // "Descartar" asks first; "Cancelar" leaves everything as it was.
        v.clic(v.item(QStringLiteral("botonDescartar")));
        EXPECT_TRUE(modelo->confirmandoDescartar());
        v.capturar(QStringLiteral("procesando"), QStringLiteral("descartar"));
        v.clic(v.item(QStringLiteral("cancelar")));
        EXPECT_FALSE(modelo->confirmandoDescartar());
        EXPECT_TRUE(m->enCurso().has_value());
        v.clic(v.item(QStringLiteral("botonDescartar")));
        v.clic(v.item(QStringLiteral("confirmar")));
        ASSERT_TRUE(pruebas::esperarQue([&] { return !m->enCurso(); }));
    }
}

TEST_F(Estados, Acta) {
    for (bool oscuro : {false, true}) {
        TemaDePrueba tema(oscuro);
        auto m = crear(dependencias());
        const QUuid id = QUuid::createUuid();
        enLaNube(*m, actaCompleta(id));
        VentanaDePrueba v(notas, conActa(*m, id), {620, 760});
        // Outside text stays text: the title's tags are shown, not applied.
        EXPECT_EQ(v.item(QStringLiteral("tituloActa"))->property("text").toString(), actaCompleta(id).titulo);
        EXPECT_EQ(v.item(QStringLiteral("contador"))->property("text").toString(), locf("%lld de %lld", {qint64(1), qint64(2)}));
        v.capturar(QStringLiteral("acta"), QStringLiteral("preguntas"));

        v.clic(v.item(QStringLiteral("accion1")));
        ASSERT_TRUE(pruebas::esperarQue([&] { return m->actas().at(id).acciones.at(1).hecha; }));
        v.clic(v.item(QStringLiteral("saltar")));
        v.clic(v.item(QStringLiteral("respuesta")));
        for (const char c : std::string("Nadie todavia")) QTest::keyClick(&v.ventana(), c);
        QTest::keyClick(&v.ventana(), Qt::Key_Return);
        ASSERT_TRUE(pruebas::esperarQue([&] { return m->actas().at(id).markdown.contains(QStringLiteral("Nadie todavia")); }));
        v.clic(v.item(QStringLiteral("enviarIA")));
        v.capturar(QStringLiteral("acta"), QStringLiteral("gracias"));
        v.clic(v.item(QStringLiteral("borrar")));
        EXPECT_TRUE(v.item(QStringLiteral("confirmarBorrar")));
        v.capturar(QStringLiteral("acta"), QStringLiteral("borrar"));
        v.clic(v.item(QStringLiteral("cancelar")));
        EXPECT_EQ(m->actas().count(id), 1u);
    }
}

// Notes that change underneath (a save coming back) leave the keyboard with someone typing an
// answer: the rest of what they type, and Return, still reach the answer.
TEST_F(Estados, LaRespuestaConservaElTecladoSiCambianLasNotas) {
    auto m = crear(dependencias());
    const QUuid id = QUuid::createUuid();
    enLaNube(*m, actaCompleta(id));
    VentanaDePrueba v(notas, conActa(*m, id), {620, 760});
    QQuickItem* campo = v.item(QStringLiteral("respuesta"));
    v.clic(campo);
    for (const char c : std::string("Ana ")) QTest::keyClick(&v.ventana(), c);
    pruebas::esperar(m->cambiarActa(id, [](ActaLista a) {
        a.resumen = QStringLiteral("Resumen revisado en el servidor.");
        return a;
    }));
    ASSERT_EQ(m->actas().at(id).resumen, QStringLiteral("Resumen revisado en el servidor."));
    EXPECT_TRUE(campo->hasActiveFocus());
    for (const char c : std::string("y Luis")) QTest::keyClick(&v.ventana(), c);
    QTest::keyClick(&v.ventana(), Qt::Key_Return);
    // Without a server, the answers go into the notes once the card is done.
    v.clic(v.item(QStringLiteral("saltar")));
    ASSERT_TRUE(pruebas::esperarQue([&] { return m->actas().at(id).markdown.contains(QStringLiteral("Ana y Luis")); }));
}

TEST_F(Estados, VentanaDelActaSeReutiliza) {
    auto m = crear(dependencias());
    const QUuid una = QUuid::createUuid();
    const QUuid otra = QUuid::createUuid();
    enLaNube(*m, actaCompleta(una));
    ActaLista segunda = actaCompleta(otra);
    segunda.titulo = QStringLiteral("Revisión con el cliente");
    enLaNube(*m, segunda);
    pruebas::esperar(m->abrirActa(una));
    QQuickWindow* ventana = m->ventanaActa()->ventana();
    ASSERT_NE(ventana, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(ventana));
    EXPECT_EQ(ventana->size(), QSize(620, 760));
    EXPECT_EQ(ventana->minimumSize(), QSize(480, 520));
    ventana->setPosition(40, 30);
    QTest::qWait(50);
    const QPoint movida = ventana->position();
    // Open while shown: same window, same place, new content.
    pruebas::esperar(m->abrirActa(otra));
    EXPECT_EQ(m->ventanaActa()->ventana(), ventana);
    EXPECT_EQ(ventana->position(), movida);
    EXPECT_EQ(ventana->title(), segunda.titulo);
    // Closed by the user: hidden, and shown again on the next opening.
    ventana->close();
    ASSERT_TRUE(pruebas::esperarQue([&] { return !m->ventanaActa()->visible(); }));
    pruebas::esperar(m->abrirActa(una));
    EXPECT_EQ(m->ventanaActa()->ventana(), ventana);
    EXPECT_TRUE(ventana->isVisible());
}

TEST_F(Estados, Transcripcion) {
    struct Caso {
        const char* estado;
        bool falla;
        std::optional<QString> texto;
        const char* visible;
    };
    const Caso casos[] = {
        {"lineas", false, QStringLiteral("Ana: empezamos por el presupuesto.\n\nLuis: vale, yo lo mando hoy.\nAna: perfecto."), "lineas"},
        {"sinGuardar", false, std::nullopt, "sinTranscripcion"},
        {"fallo", true, std::nullopt, "reintentarTranscripcion"},
    };
    for (bool oscuro : {false, true}) {
        TemaDePrueba tema(oscuro);
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.estado);
            const Caso caso = c;
            TranscripcionModelo modelo(QStringLiteral("Plan del trimestre"), QUuid::createUuid(),
                                       [caso](QUuid) -> QCoro::Task<std::optional<QString>> {
                                           co_await QCoro::sleepFor(1ms);
                                           if (caso.falla) throw std::runtime_error("sin red");
                                           co_return caso.texto;
                                       });
            pruebas::esperar(modelo.leer());
            VentanaDePrueba v(R"(
import QtQuick
import Tertulio.Interfaz
HojaTranscripcion { }
)",
                              {{QStringLiteral("modelo"), QVariant::fromValue<QObject*>(&modelo)}});
            EXPECT_TRUE(v.item(QString::fromUtf8(c.visible)));
            v.capturar(QStringLiteral("transcripcion"), QString::fromUtf8(c.estado));
        }
    }
}

TEST_F(Estados, CarpetaMarkdown) {
    for (bool oscuro : {false, true}) {
        TemaDePrueba tema(oscuro);
        auto m = crear(dependencias());
        m->carpetaMarkdown().quitar();
        VentanaDePrueba v(R"(
import QtQuick
import Tertulio.Interfaz
Item {
    id: raiz
    required property CarpetaMarkdown carpeta
    width: 420; height: 200
    CarpetaMarkdownForm { x: 20; y: 20; width: 380; carpeta: raiz.carpeta }
}
)",
                          {{QStringLiteral("carpeta"), QVariant::fromValue<QObject*>(&m->carpetaMarkdown())}}, {420, 200});
        EXPECT_TRUE(v.item(QStringLiteral("elegirCarpeta")));
        v.capturar(QStringLiteral("carpetaMarkdown"), QStringLiteral("sinCarpeta"));
        const QString carpeta = hogar.ruta() + QStringLiteral("/Documentos/Actas");
        QDir().mkpath(carpeta);
        m->carpetaMarkdown().guardar(carpeta);
        EXPECT_EQ(v.item(QStringLiteral("rutaCarpeta"))->property("text").toString(), QStringLiteral("~/Documentos/Actas"));
        v.capturar(QStringLiteral("carpetaMarkdown"), QStringLiteral("conCarpeta"));
        v.clic(v.item(QStringLiteral("dejarDeGuardar")));
        EXPECT_TRUE(m->carpetaMarkdown().carpeta().isEmpty());
    }
}

}  // namespace
