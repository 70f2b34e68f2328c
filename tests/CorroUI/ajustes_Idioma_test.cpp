#include "CorroUI/ajustes/LanguageSettings.h"
#include "CorroUI/modelo/ConfirmacionSalida.h"
#include "tests/CorroUI/ModeloDePrueba.h"
#include "tests/fixtures/Archivos.h"
#include "tests/fixtures/Esperar.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>

#include <gtest/gtest.h>

using corro::LanguagePreference;
using corro::LanguageSettings;

namespace {

using namespace std::chrono_literals;

class Idioma : public pruebas::ConModelo {
protected:
    QString clave = QString::fromLatin1(LanguageSettings::preferenceKey);
    QString claveSistema = QString::fromLatin1(LanguageSettings::systemKey);
};

TEST_F(Idioma, LoGuardadoDecideLaPreferenciaDeArranque) {
    const std::pair<QJsonValue, LanguagePreference> casos[] = {
        {QJsonValue(QJsonValue::Undefined), LanguagePreference::system},
        {QJsonValue("es"), LanguagePreference::spanish},
        {QJsonValue("en"), LanguagePreference::english},
        {QJsonValue("system"), LanguagePreference::system},
        {QJsonValue("fr"), LanguagePreference::system},
        {QJsonValue(""), LanguagePreference::system},
        {QJsonValue("EN"), LanguagePreference::system},
        {QJsonValue(1), LanguagePreference::system},
    };
    for (const auto& [guardado, esperada] : casos) {
        SCOPED_TRACE(QJsonDocument(QJsonArray{guardado}).toJson(QJsonDocument::Compact).toStdString());
        preferencias->poner(clave, guardado);
        const LanguageSettings idioma(preferencias);
        EXPECT_EQ(idioma.preference(), esperada);
        EXPECT_EQ(idioma.launchPreference(), esperada);
        EXPECT_FALSE(idioma.needsRelaunch());
    }
}

TEST_F(Idioma, ElegirGuardaDondeLeeElProximoArranque) {
    preferencias->poner(claveSistema, QJsonArray{"fr", "de"});
    LanguageSettings idioma(preferencias);
    QSignalSpy avisos(&idioma, &LanguageSettings::preferenceChanged);

    idioma.choose(LanguagePreference::english);
    EXPECT_EQ(preferencias->texto(clave), "en");
    EXPECT_EQ(preferencias->lista(claveSistema), QJsonArray{"en"});
    EXPECT_TRUE(idioma.needsRelaunch());
    EXPECT_EQ(avisos.size(), 1);

    // The next start reads the same file.
    plataforma::Preferencias releidas(plataforma::CarpetasXdg::preferencias());
    EXPECT_EQ(releidas.lista(claveSistema), QJsonArray{"en"});

    // The same choice again rewrites the keys but tells nobody.
    preferencias->quitar(clave);
    idioma.choose(LanguagePreference::english);
    EXPECT_EQ(preferencias->texto(clave), "en");
    EXPECT_EQ(avisos.size(), 1);

    idioma.choose(LanguagePreference::system);
    EXPECT_TRUE(preferencias->valor(clave).isUndefined());
    EXPECT_TRUE(preferencias->valor(claveSistema).isUndefined());
    EXPECT_FALSE(idioma.needsRelaunch());
    EXPECT_EQ(avisos.size(), 2);
}

// Answers the quit question as told.
class Confirmacion final : public corro::ConfirmacionSalida {
public:
    QCoro::Task<bool> confirmar(corro::TextoSalida) override {
        ++preguntas;
        co_await QCoro::sleepFor(0ms);
        co_return salir;
    }
    bool salir = true;
    int preguntas = 0;
};

class Relanzar : public Idioma {
protected:
    QString programa = hogar.ruta() + "/bin/tertulio";
    QString argumentos = hogar.ruta() + "/bin/argumentos";
    std::shared_ptr<Confirmacion> confirmacion = std::make_shared<Confirmacion>();
    int terminados = 0;

    void SetUp() override {
        pruebas::escribir(programa, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.tmp\"\n"
                                    "mv \"$0.tmp\" \"$(dirname \"$0\")/argumentos\"\n");
        QFile::setPermissions(programa, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    std::unique_ptr<corro::AppModel> crearModelo() {
        auto modelo = crear(dependencias());
        modelo->confirmacionSalida = confirmacion;
        modelo->terminarPrograma = [this] { ++terminados; };
        modelo->idioma().instancia = {programa, {"--demo", "dos palabras"}};
        return modelo;
    }

    QByteArray recibidos() const {
        QFile f(argumentos);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(Relanzar, ArrancaOtraCopiaConLosMismosArgumentosYLuegoSale) {
    auto modelo = crearModelo();
    modelo->idioma().relaunch();
    ASSERT_TRUE(pruebas::esperarQue([&] { return terminados == 1 && !recibidos().isEmpty(); }));
    EXPECT_EQ(recibidos(), "--demo\ndos palabras\n");
    EXPECT_EQ(confirmacion->preguntas, 0);
}

TEST_F(Relanzar, ConUnaReunionEnMarchaPreguntaComoAlSalir) {
    using corro::FaseReunion;
    for (const bool salir : {false, true}) {
        SCOPED_TRACE(salir);
        QFile::remove(argumentos);
        terminados = 0;
        confirmacion->salir = salir;
        confirmacion->preguntas = 0;
        auto modelo = crearModelo();
        modelo->setEnCurso(pruebas::reunionEn(FaseReunion(FaseReunion::Procesando{})));
        modelo->idioma().relaunch();
        EXPECT_TRUE(pruebas::esperarQue([&] { return confirmacion->preguntas == 1; }));
        // A relaunch is waited for as long as a busy machine takes; its absence for a short while.
        EXPECT_EQ(pruebas::esperarQue([&] { return terminados == 1 && !recibidos().isEmpty(); }, salir ? 30s : 300ms), salir);
        EXPECT_EQ(modelo->saliendo(), salir);
    }
}

// A new copy that does not start leaves this one running, and able to quit later.
TEST_F(Relanzar, SiLaCopiaNuevaNoArrancaNoSeSale) {
    auto modelo = crearModelo();
    QFile::setPermissions(programa, QFile::ReadOwner | QFile::WriteOwner);
    modelo->idioma().relaunch();
    pruebas::esperarQue([] { return false; }, 100ms);
    EXPECT_EQ(terminados, 0);

    // Executable when checked, gone when started: the quit under way is abandoned.
    QFile::setPermissions(programa, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    bool arrancada = true;
    pruebas::esperar(modelo->quit([&] { return arrancada = false; }));
    EXPECT_FALSE(arrancada);
    EXPECT_EQ(terminados, 0);
    EXPECT_FALSE(modelo->saliendo());

    pruebas::esperar(modelo->quit());
    EXPECT_EQ(terminados, 1);
}

TEST_F(Idioma, AbrirYCerrarLosAjustes) {
    auto modelo = crear(dependencias());
    QSignalSpy cambios(modelo.get(), &corro::AppModel::ajustesChanged);
    EXPECT_EQ(modelo->ajustes(), std::nullopt);
    modelo->cerrarAjustes();
    EXPECT_EQ(cambios.size(), 0);
    modelo->abrirAjustes(corro::PantallaAjustes::inicio);
    modelo->abrirAjustes(corro::PantallaAjustes::inicio);
    EXPECT_EQ(cambios.size(), 1);
    modelo->abrirAjustes(corro::PantallaAjustes::conectaIA);
    EXPECT_EQ(modelo->ajustes(), corro::PantallaAjustes::conectaIA);
    modelo->cerrarAjustes();
    EXPECT_EQ(modelo->ajustes(), std::nullopt);
    EXPECT_EQ(cambios.size(), 3);
}

}  // namespace
