// Screenshots taken by hand: the outcome, its notice and banner, the count shown while
// recording, and their way to the stand-in server with the meeting.
#include "CorroCore/json/Primitivas.h"
#include "tests/CorroUI/ModeloConServidor.h"
#include "tests/fixtures/ImprimirQt.h"

#include <QImage>
#include <QSignalSpy>

#include <gmock/gmock.h>

using namespace corro;

namespace {

class CapturasPrueba final : public CapturasPantalla {
public:
    int hechas() const override { return hechas_; }
    bool pausadas() const override { return false; }
    bool disponibles() const override { return true; }
    void empezar(QUuid) override {}
    void pausar(bool) override {}
    void parar() override {}
    int limpiarHuerfanas() override { return 0; }
    void ponerHechas(int n) {
        hechas_ = n;
        Q_EMIT hechasCambiadas();
    }

private:
    int hechas_ = 0;
};

struct Aviso {
    QString texto;
    bool bien;
    bool operator==(const Aviso&) const = default;
};

class ModeloCapturas : public pruebas::ConServidorPrueba {
protected:
    QList<Aviso> avisos;
    int llamadas = 0;

    std::unique_ptr<AppModel> conCaptura(std::function<ResultadoCapturaManual()> resultado) {
        Dependencias d = dependencias();
        d.capturaManual = [this, resultado]() -> QCoro::Task<ResultadoCapturaManual> {
            ++llamadas;
            co_return resultado();
        };
        auto m = crear(d);
        m->avisoFlotante = [this](const QString& texto, bool bien) { avisos << Aviso{texto, bien}; };
        return m;
    }
};

TEST_F(ModeloCapturas, CadaResultadoConSuAvisoSuBannerYSuPermiso) {
    const QString bannerPermiso =
        loc("Falta el permiso de grabación de pantalla. Actívalo en Ajustes y vuelve a capturar.");
    struct Caso {
        const char* que;
        std::function<ResultadoCapturaManual()> captura;
        ResultadoCapturaManual esperado;
        Aviso aviso;
        QString banner;
        int aMano;
    } casos[] = {
        {"hecha", [] { return ResultadoCapturaManual::Hecha{7}; }, ResultadoCapturaManual::Hecha{7},
         {locf("Captura %lld añadida", {7}), true}, {}, 1},
        {"sin permiso", [] { return ResultadoCapturaManual::SinPermiso{}; }, ResultadoCapturaManual::SinPermiso{},
         {loc("Falta el permiso de pantalla. Te abro el ajuste."), false}, bannerPermiso, 0},
        {"fallida", [] { return ResultadoCapturaManual::Fallida{}; }, ResultadoCapturaManual::Fallida{},
         {loc("No se ha podido hacer la captura"), false}, {}, 0},
        {"la captura lanza", []() -> ResultadoCapturaManual { throw std::runtime_error("disco lleno"); },
         ResultadoCapturaManual::Fallida{}, {loc("No se ha podido hacer la captura"), false}, {}, 0},
    };
    grabadora->ponerEstado(EstadoGrabadora::Grabando{reloj.ahora()});
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        avisos.clear();
        permisos->pedidos.clear();
        auto m = conCaptura(c.captura);
        EXPECT_TRUE(m->puedeCapturarAMano());
        EXPECT_EQ(pruebas::esperar(m->capturarPantalla()), c.esperado);
        EXPECT_EQ(avisos, QList<Aviso>{c.aviso});
        EXPECT_EQ(m->aviso(), c.banner);
        // Compared as vectors: Qt compares two empty lists through a null pointer.
        EXPECT_EQ(std::vector<Permiso>(permisos->pedidos.begin(), permisos->pedidos.end()),
                  c.banner.isEmpty() ? std::vector<Permiso>{} : std::vector<Permiso>{Permiso::pantalla});
        EXPECT_EQ(m->capturasAMano(), c.aMano);
    }
}

TEST_F(ModeloCapturas, SinGrabarNoSeCaptura) {
    auto m = conCaptura([] { return ResultadoCapturaManual::Hecha{1}; });
    // The meeting's phase does not count: only what the recorder does.
    m->setEnCurso(pruebas::reunionEn(FaseReunion::Grabando{}));
    for (const EstadoGrabadora& estado : {EstadoGrabadora(EstadoGrabadora::Preparando{}),
                                          EstadoGrabadora(EstadoGrabadora::Parada{}),
                                          EstadoGrabadora(EstadoGrabadora::Fallo{FalloCaptura::SinDispositivo{}})}) {
        grabadora->ponerEstado(estado);
        EXPECT_EQ(pruebas::esperar(m->capturarPantalla()), ResultadoCapturaManual(ResultadoCapturaManual::NoGrabando{}));
    }
    EXPECT_EQ(llamadas, 0);
    EXPECT_EQ(avisos.size(), 3);
    EXPECT_EQ(avisos.last(), (Aviso{loc("No estás grabando: no hay captura"), false}));
    EXPECT_TRUE(m->aviso().isEmpty());
}

TEST_F(ModeloCapturas, SinFuncionDeCapturaOSinAvisoFlotante) {
    grabadora->ponerEstado(EstadoGrabadora::Grabando{reloj.ahora()});
    auto sinFuncion = crear(dependencias());
    EXPECT_FALSE(sinFuncion->puedeCapturarAMano());
    EXPECT_EQ(pruebas::esperar(sinFuncion->capturarPantalla()), ResultadoCapturaManual(ResultadoCapturaManual::Fallida{}));

    auto sinAviso = conCaptura([] { return ResultadoCapturaManual::SinPermiso{}; });
    sinAviso->avisoFlotante = nullptr;
    EXPECT_EQ(pruebas::esperar(sinAviso->capturarPantalla()), ResultadoCapturaManual(ResultadoCapturaManual::SinPermiso{}));
    EXPECT_FALSE(sinAviso->aviso().isEmpty());
    EXPECT_EQ(permisos->pedidos, QList<Permiso>{Permiso::pantalla});
}

TEST_F(ModeloCapturas, LaCuentaDeCapturasDeLaReunion) {
    auto capturas = std::make_shared<CapturasPrueba>();
    Dependencias d = dependencias();
    d.capturas = capturas;
    qint64 numero = 0;
    d.capturaManual = [&numero]() -> QCoro::Task<ResultadoCapturaManual> { co_return ResultadoCapturaManual::Hecha{++numero}; };
    auto m = crear(d);
    m->avisoFlotante = [this](const QString& texto, bool bien) { avisos << Aviso{texto, bien}; };
    QSignalSpy cambios(m.get(), &AppModel::capturasHechasChanged);

    pruebas::esperar(m->grabar());
    capturas->ponerHechas(5);
    // Automatic screenshots switched off: only those taken by hand count.
    EXPECT_EQ(m->capturasHechas(), 0);
    pruebas::esperar(m->capturarPantalla());
    pruebas::esperar(m->capturarPantalla());
    EXPECT_EQ(m->capturasHechas(), 2);
    // Each notice carries the number the capture function gave it.
    EXPECT_EQ(avisos, (QList<Aviso>{{locf("Captura %lld añadida", {1}), true}, {locf("Captura %lld añadida", {2}), true}}));
    EXPECT_NE(avisos[0].texto, avisos[1].texto);
    m->setConCapturas(true);
    EXPECT_EQ(m->capturasHechas(), 7);
    EXPECT_GE(cambios.count(), 4);

    // The next meeting starts its own count.
    pruebas::esperar(m->terminar());
    ASSERT_TRUE(pruebas::esperarQue([&] { return !m->enCurso(); }));
    capturas->ponerHechas(0);
    pruebas::esperar(m->grabar());
    EXPECT_EQ(m->capturasAMano(), 0);
    EXPECT_EQ(m->capturasHechas(), 0);
}

TEST_F(ModeloCapturas, LasCapturasAManoSubenConSuReunion) {
    Dependencias d = conServidor();
    d.capturaManual = [this]() -> QCoro::Task<ResultadoCapturaManual> {
        const qint64 n = ++llamadas;
        QImage imagen(8, 8, QImage::Format_RGB32);
        imagen.fill(Qt::darkCyan);
        const QString ruta = grabadora->carpetaReunion() + QStringLiteral("/capturas.manual-%1.png").arg(n, 2, 10, QLatin1Char('0'));
        if (!imagen.save(ruta, "PNG")) co_return ResultadoCapturaManual::Fallida{};
        co_return ResultadoCapturaManual::Hecha{n};
    };
    auto m = crear(d);
    pruebas::esperar(m->grabar());
    ASSERT_TRUE(m->enCurso());
    const QString id = json::textoUuid(m->enCurso()->id());
    ASSERT_EQ(pruebas::esperar(m->capturarPantalla()), ResultadoCapturaManual(ResultadoCapturaManual::Hecha{1}));
    ASSERT_EQ(pruebas::esperar(m->capturarPantalla()), ResultadoCapturaManual(ResultadoCapturaManual::Hecha{2}));
    grabadora->cerrarTrozo(Pista::mic, 60);
    pruebas::esperar(m->terminar());
    ASSERT_TRUE(pruebas::esperarQue([&] { return !m->enCurso(); }, std::chrono::seconds(30)));
    ASSERT_EQ(m->reuniones().size(), 1);
    EXPECT_EQ(m->reuniones()[0].fase().tipo(), FaseReunion::Tipo::lista);
    const auto confirmadas = servidor.peticionesDe(QStringLiteral("captura_lista"));
    ASSERT_EQ(confirmadas.size(), 2);
    for (const auto& p : confirmadas) EXPECT_EQ(p.json().value(QStringLiteral("reunionId")).toString(), id);
}

}  // namespace
