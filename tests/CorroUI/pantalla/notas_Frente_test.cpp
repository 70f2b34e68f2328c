// The notes window of the real program and the window in front, under a real window manager:
// opened from the tray or the panel while another program is in front, the notes come to the
// front, and that program has it back once they close; their save dialog takes the front from
// them and gives it back when cancelled.
#include "CorroCloud/provisional/NubeProvisional.h"
#include "CorroCore/json/FormasJson.h"
#include "CorroUI/modelo/AppModel.h"
#include "Plataforma/Carpetas/CarpetasXdg.h"
#include "Plataforma/Preferencias/Preferencias.h"
#include "tests/CorroUI/ModeloDePrueba.h"
#include "tests/fixtures/Esperar.h"
#include "tests/fixtures/HogarTemporal.h"
#include "tests/fixtures/ImprimirQt.h"
#include "tests/fixtures/ProgramaReal.h"
#include "tests/fixtures/ventanas/EscritorioPropio.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

namespace {

using pruebas::EscritorioPropio;
using pruebas::ProgramaReal;
using pruebas::VentanaX;

using namespace std::chrono_literals;

const QString kTituloReunion = QStringLiteral("Revisión del presupuesto");

// Another program's window: a plain top-level window of an X client of the test's own, on the
// display DISPLAY names. It goes with its connection.
class OtroPrograma {
public:
    OtroPrograma() : c_(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(c_)) return;
        const xcb_screen_t* pantalla = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
        ventana_ = xcb_generate_id(c_);
        const uint32_t fondo = pantalla->white_pixel;
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, ventana_, pantalla->root, 60, 60, 500, 400, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, pantalla->root_visual, XCB_CW_BACK_PIXEL, &fondo);
        const QByteArray nombre = "Otro programa";
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, ventana_, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                            uint32_t(nombre.size()), nombre.constData());
        xcb_map_window(c_, ventana_);
        xcb_flush(c_);
    }
    ~OtroPrograma() { xcb_disconnect(c_); }
    OtroPrograma(const OtroPrograma&) = delete;
    OtroPrograma& operator=(const OtroPrograma&) = delete;

    quint32 id() const { return ventana_; }

    // Brought to the front as a taskbar brings a window the user picks, until the manager has it
    // in front.
    bool alFrente() const {
        return pruebas::esperarQue(
            [this] {
                pruebas::salidaDe(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QString::number(ventana_)});
                return EscritorioPropio::ventanaActiva() == ventana_;
            },
            30s);
    }

private:
    xcb_connection_t* c_;
    xcb_window_t ventana_ = 0;
};

// The window in front becomes `ventana` and stays so for a second (no window of the program
// takes the front a moment later).
bool alFrenteYSigue(quint32 ventana) {
    if (!pruebas::esperarQue([ventana] { return EscritorioPropio::ventanaActiva() == ventana; }, 30s)) return false;
    for (int i = 0; i < 10; ++i) {
        QThread::msleep(100);
        if (EscritorioPropio::ventanaActiva() != ventana) return false;
    }
    return true;
}

// The window manager stacks `arriba` above `abajo` (its _NET_CLIENT_LIST_STACKING, bottom first).
QString pila() {
    return QString::fromUtf8(
        pruebas::salidaDe(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")}));
}

bool encimaDe(quint32 arriba, quint32 abajo) {
    QList<quint32> orden;
    for (const QString& v : pila().section(u'#', 1).split(u',', Qt::SkipEmptyParts)) orden << v.trimmed().toUInt(nullptr, 0);
    const auto sitioArriba = orden.indexOf(arriba), sitioAbajo = orden.indexOf(abajo);
    return sitioArriba >= 0 && sitioAbajo >= 0 && sitioArriba > sitioAbajo;
}

std::string enHex(quint32 ventana) { return QStringLiteral("0x%1").arg(ventana, 0, 16).toStdString(); }

class FrenteDeLasNotas : public ::testing::Test {
protected:
    // A user past the first-run setup with one past meeting and its notes, as an earlier run
    // leaves them: in the list of this computer's meetings and in the store of the offline
    // server parts the build runs with.
    void SetUp() override {
        corro::Reunion r = pruebas::reunionEn(corro::FaseReunion::Lista{});
        r.titulo = kTituloReunion;
        corro::NubeProvisional nube(plataforma::CarpetasXdg::provisional());
        pruebas::esperar(nube.crearReunion(r));
        pruebas::esperar(nube.cerrarReunion(r.id(), 1800));
        pruebas::esperar(nube.acta(r.id()));
        plataforma::Preferencias p(plataforma::CarpetasXdg::preferencias());
        p.poner(QStringLiteral("corro.arranque.terminado"), true);
        p.poner(QLatin1String(corro::AppModel::claveReuniones), QJsonArray{corro::aJson(r)});
        ASSERT_TRUE(p.sincronizar());
    }

    // Starts the program on a desktop of its own, with another program's window in front.
    void arrancar() {
        ASSERT_TRUE(escritorio.listo());
        ASSERT_TRUE(programa.arrancar());
        const std::optional<VentanaX> o = programa.esperarVentana(pruebas::kTitulo, pruebas::kOrbe);
        ASSERT_TRUE(o);
        orbe = *o;
        otro.emplace();
        ASSERT_TRUE(otro->alFrente());
    }

    // A window of the program that shows up after the ones it had in `antes`.
    std::optional<VentanaX> ventanaNueva(const QList<VentanaX>& antes, std::chrono::milliseconds limite = 30s) const {
        std::optional<VentanaX> nueva;
        pruebas::esperarQue(
            [&] {
                for (const VentanaX& v : programa.ventanas()) {
                    const bool conocida =
                        std::any_of(antes.begin(), antes.end(), [&](const VentanaX& a) { return a.id == v.id; });
                    if (!conocida) nueva = v;
                }
                return nueva.has_value();
            },
            limite);
        return nueva;
    }

    // Clicks at `punto` of `ventana` until a new window of the program shows (the click does
    // nothing while the view under it is still being drawn).
    std::optional<VentanaX> clicHastaVentanaNueva(const VentanaX& ventana, QPoint punto) const {
        const QList<VentanaX> antes = programa.ventanas();
        std::optional<VentanaX> nueva;
        pruebas::esperarQue(
            [&] {
                ProgramaReal::clic(ventana, punto);
                return (nueva = ventanaNueva(antes, 5s)).has_value();
            },
            60s);
        return nueva;
    }

    // The notes opened from the tray menu: a right click on the tray icon, and in the menu the
    // meeting, just above "Ajustes…" and "Salir de Tertulio". The menu takes the keyboard a
    // moment after it shows, later on a busy machine, and keys sent before that go to the window
    // in front (here a plain window that ignores them); and a look at the screen can miss a
    // window for a moment, which then seems new. A menu that leaves no notes is closed and the
    // menu opened again, up to three times.
    std::optional<VentanaX> notasDesdeLaBandeja() const {
        const std::optional<VentanaX> icono = programa.esperarIconoDeBandeja();
        if (!icono) return std::nullopt;
        for (int intento = 0; intento < 3; ++intento) {
            const QList<VentanaX> antes = programa.ventanas();
            if (!ProgramaReal::clic(*icono, icono->geometria.center() - icono->geometria.topLeft(), 3)) return std::nullopt;
            const std::optional<VentanaX> menu = ventanaNueva(antes);
            if (!menu) continue;
            for (const char* tecla : {"Up", "Up", "Up", "Return"}) {
                if (!ProgramaReal::teclas(QString::fromLatin1(tecla))) return std::nullopt;
            }
            const std::optional<VentanaX> notas =
                programa.esperarVentana(QRegularExpression::escape(kTituloReunion), {}, 20s);
            if (notas) return notas;
            ProgramaReal::teclas(QStringLiteral("Escape"));
            seCierra(menu->id);
        }
        return std::nullopt;
    }

    // The notes opened from the expanded panel: a click on the orb, then on the meeting's row
    // under "Últimas reuniones".
    std::optional<VentanaX> notasDesdeElPanel() const {
        if (!ProgramaReal::clic(orbe, {38, 38})) return std::nullopt;
        const std::optional<VentanaX> panel = programa.esperarVentana(pruebas::kTitulo, pruebas::kPanel);
        if (!panel) return std::nullopt;
        return clicHastaVentanaNueva(*panel, {177, 377});
    }

    // The window in front is `ventana` and stays so.
    static void alFrente(quint32 ventana, const char* cual) {
        EXPECT_TRUE(alFrenteYSigue(ventana)) << "al frente " << enHex(EscritorioPropio::ventanaActiva()) << ", " << cual
                                             << " " << enHex(ventana);
    }

    // Whether the window leaves the screen (closed, not just behind another).
    bool seCierra(quint32 ventana) const {
        return pruebas::esperarQue([&] {
            const QList<VentanaX> ventanas = programa.ventanas();
            return std::none_of(ventanas.begin(), ventanas.end(), [&](const VentanaX& v) { return v.id == ventana; });
        });
    }

    // The window is no longer on the screen.
    void cerrada(quint32 ventana) const { EXPECT_TRUE(seCierra(ventana)) << enHex(ventana); }

    pruebas::HogarTemporal hogar;
    EscritorioPropio escritorio{EscritorioPropio::Bandeja::arriba};
    ProgramaReal programa{QStringLiteral(TERTULIO_PROGRAMA)};
    VentanaX orbe;
    std::optional<OtroPrograma> otro;
};

// Through either door, tray menu or panel, the notes come to the front over the other program,
// and closing them with the window manager's close key gives that program the front back.
TEST_F(FrenteDeLasNotas, VienenAlFrenteYLoDevuelvenAlCerrarse) {
    ASSERT_NO_FATAL_FAILURE(arrancar());
    const std::pair<const char*, std::function<std::optional<VentanaX>()>> puertas[] = {
        {"bandeja", [this] { return notasDesdeLaBandeja(); }}, {"panel", [this] { return notasDesdeElPanel(); }}};
    for (const auto& [nombre, abrir] : puertas) {
        SCOPED_TRACE(nombre);
        ASSERT_TRUE(otro->alFrente());
        const std::optional<VentanaX> notas = abrir();
        ASSERT_TRUE(notas);
        ASSERT_EQ(notas->titulo, kTituloReunion);
        alFrente(notas->id, "las notas");
        ASSERT_TRUE(ProgramaReal::teclas(QStringLiteral("alt+F4")));
        alFrente(otro->id(), "el otro programa");
        cerrada(notas->id);
    }
    EXPECT_TRUE(programa.terminar());
}

// "Descargar .md" opens the save dialog in front of the notes; cancelled, it gives the front
// back to them.
TEST_F(FrenteDeLasNotas, ElDialogoDeDescargaDevuelveElFrenteALasNotas) {
    ASSERT_NO_FATAL_FAILURE(arrancar());
    const std::optional<VentanaX> notas = notasDesdeLaBandeja();
    ASSERT_TRUE(notas);
    alFrente(notas->id, "las notas");
    // "Descargar .md" in the notes' bottom bar.
    const std::optional<VentanaX> dialogo = clicHastaVentanaNueva(*notas, {269, 724});
    ASSERT_TRUE(dialogo);
    alFrente(dialogo->id, "el diálogo");
    ASSERT_TRUE(ProgramaReal::teclas(QStringLiteral("Escape")));
    cerrada(dialogo->id);
    alFrente(notas->id, "las notas");
    EXPECT_TRUE(programa.terminar());
}

// The notes opened from the open panel come above it, whole; once they close the panel is open
// where it was, above the other program again.
TEST_F(FrenteDeLasNotas, LasNotasQuedanEncimaDelPanelQueLasAbre) {
    ASSERT_NO_FATAL_FAILURE(arrancar());
    const std::optional<VentanaX> notas = notasDesdeElPanel();
    ASSERT_TRUE(notas);
    const std::optional<VentanaX> panel = programa.esperarVentana(pruebas::kTitulo, pruebas::kPanel, 5s);
    ASSERT_TRUE(panel);
    ASSERT_TRUE(notas->geometria.intersects(panel->geometria));
    EXPECT_TRUE(pruebas::esperarQue([&] { return encimaDe(notas->id, panel->id); }))
        << "notas " << enHex(notas->id) << ", panel " << enHex(panel->id) << ", " << pila().toStdString();
    // The close key goes to the window in front: the notes, once they have it.
    alFrente(notas->id, "las notas");
    ASSERT_TRUE(ProgramaReal::teclas(QStringLiteral("alt+F4")));
    cerrada(notas->id);
    const std::optional<VentanaX> despues = programa.esperarVentana(pruebas::kTitulo, pruebas::kPanel, 5s);
    ASSERT_TRUE(despues);
    EXPECT_EQ(despues->geometria, panel->geometria);
    EXPECT_TRUE(pruebas::esperarQue([&] { return encimaDe(panel->id, otro->id()); }))
        << pila().toStdString();
    EXPECT_TRUE(programa.terminar());
}

}  // namespace
