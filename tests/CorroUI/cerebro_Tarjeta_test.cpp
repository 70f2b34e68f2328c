// The "Tu cerebro" card's model over the application model and the real archive queue.
#include "CorroUI/cerebro/CerebroActaModelo.h"
#include "CorroUI/textos/Textos.h"
#include "tests/CorroUI/ModeloConCerebro.h"
#include "tests/fixtures/ImprimirQt.h"

#include <gmock/gmock.h>

using namespace corro;
using namespace std::chrono_literals;
using pruebas::BancoCerebro;
using pruebas::notas;
using Contenido = CerebroActaModelo::Contenido;

namespace {

const char* const conAcme = R"({"entity":"Acme Ibérica","project":"Web"})";

class TarjetaCerebro : public pruebas::ModeloCerebro {
protected:
    TarjetaCerebro() {
        QFile::remove(banco.config.archivador());  // the test plays the worker
        banco.ponerVeredicto(conAcme);
    }

    // What each save asked of the archive: the entity and whether it was confirmed.
    QList<std::pair<QString, bool>> guardados;

    std::unique_ptr<AppModel> crearContado() {
        cerebro.guardar = [this](QUuid id, std::optional<QString> entidad, bool confirmada) {
            guardados.append({entidad.value_or(QString()), confirmada});
            return ArchivadoCerebro::automatico(archivo).guardar(id, std::move(entidad), confirmada);
        };
        return crearConCerebro();
    }
};

TEST_F(TarjetaCerebro, CadaEstadoMuestraLoSuyo) {
    const QString noPreparada = loc("Todavía no está preparada. Lo vuelvo a intentar al abrir la app.");
    enum Como { preparando, porGuardar, sinSugerencia, enCola, archivada, aparcada, aparcadaSinMotivo, colaFallida, sinVoz, apagado };
    struct Caso {
        const char* que;
        Como como;
        Contenido contenido;
        QString texto;
        QString aviso;
        QString motivo;
        bool selector;
    } casos[] = {
        {"preparándose", preparando, Contenido::Espera, loc("Mirando a dónde va…"), {}, {}, false},
        {"por guardar", porGuardar, Contenido::Eleccion, {}, {}, {}, true},
        {"sin lista de entidades", sinSugerencia, Contenido::Nota, noPreparada, {}, {}, false},
        {"en cola", enCola, Contenido::Espera, loc("Guardando en tu cerebro…"), {}, {}, false},
        {"archivada", archivada, Contenido::Archivada, loc("Guardada en tu cerebro."), {}, {}, false},
        {"aparcada", aparcada, Contenido::Aparcada, {}, loc("No se ha guardado sola: elige su entidad y pulsa Guardar."),
         QStringLiteral("<b>no</b> estoy seguro"), true},
        {"aparcada sin motivo ni sugerencia", aparcadaSinMotivo, Contenido::Aparcada, {},
         loc("No se ha guardado sola: elige su entidad y pulsa Guardar."), {}, false},
        {"no se pudo encolar", colaFallida, Contenido::Eleccion, {},
         loc("No se ha podido dejar en la cola del archivador. Prueba otra vez."), {}, true},
        {"sin voz", sinVoz, Contenido::Nota, loc("No hubo voz en esta reunión: no hay nada que guardar en tu cerebro."), {}, {}, false},
        {"archivo apagado", apagado, Contenido::Nada, {}, {}, {}, false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.que);
        banco.activo = caso.como != apagado;
        auto m = crearContado();
        const QUuid id = banco.reunion(caso.como == sinVoz ? QStringLiteral("# Grabación sin voz reconocible\n") : notas);
        m->setReuniones({pruebas::reunionEn(FaseReunion::Lista{}, id)});
        const QString failed = banco.config.outbox + QStringLiteral("/failed/") + base(id);
        banco.puerta.cerrada = caso.como == preparando;
        m->archivarEnCerebro(id);
        if (caso.como == sinSugerencia || caso.como == aparcadaSinMotivo) {
            // Prepared, then the entity list goes: a card opened now has nothing to offer.
            ASSERT_TRUE(pruebas::esperarQue([&] { return cacheado(*m, id) == EstadoCerebro(EstadoCerebro::PorGuardar{}); }));
            banco.ponerEntidades("[]");
        }
        CerebroActaModelo tarjeta(m.get(), id);
        switch (caso.como) {
        case preparando: break;
        case enCola: pruebas::esperar(m->guardarEnCerebro(id, QStringLiteral("acme"), true)); break;
        case archivada: m->marcarGuardadaEnCerebro(id); break;
        case aparcada:
        case aparcadaSinMotivo:
            BancoCerebro::escribir(failed + QStringLiteral(".needs-confirmation.json"), "{\"title\":\"T\"}");
            BancoCerebro::escribir(failed + QStringLiteral(".needs-confirmation.reason.json"),
                                   caso.como == aparcada ? R"({"reason":"<b>no</b> estoy seguro"})" : R"({"reason":""})");
            m->refrescarCerebro({id});
            break;
        case colaFallida:
            ASSERT_TRUE(pruebas::esperarQue([&] { return tarjeta.contenido() == Contenido::Eleccion; }));
            QDir().mkpath(job(id));  // the job cannot be written
            pruebas::esperar(m->guardarEnCerebro(id, QStringLiteral("acme"), true));
            break;
        default: break;
        }
        if (caso.como != preparando) {
            ASSERT_TRUE(pruebas::esperarQue([&] { return tarjeta.contenido() == caso.contenido; }));
        }
        EXPECT_EQ(tarjeta.contenido(), caso.contenido);
        EXPECT_EQ(tarjeta.mostrar(), caso.contenido != Contenido::Nada);
        EXPECT_EQ(tarjeta.texto(), caso.texto);
        EXPECT_EQ(tarjeta.aviso(), caso.aviso);
        EXPECT_EQ(tarjeta.motivo(), caso.motivo);
        EXPECT_EQ(tarjeta.conSelector(), caso.selector);
        banco.puerta.abrir();
        banco.ponerEntidades(R"([{"id":"acme","name":"Acme Ibérica"},{"id":"nube","name":"Nube Norte"}])");
        QDir(job(id)).removeRecursively();
    }
}

TEST_F(TarjetaCerebro, LaSugerenciaSeCargaUnaVezYLaEleccionSeMantiene) {
    auto m = crearContado();
    const QUuid id = banco.reunion(notas);
    m->setReuniones({pruebas::reunionEn(FaseReunion::Lista{}, id)});
    banco.puerta.cerrada = true;
    m->archivarEnCerebro(id);
    CerebroActaModelo tarjeta(m.get(), id);
    // Shown while the note is prepared: nothing to choose yet.
    EXPECT_FALSE(tarjeta.sugerencia());
    EXPECT_EQ(tarjeta.elegida(), EntidadCerebro::automatico);

    banco.puerta.abrir();
    ASSERT_TRUE(pruebas::esperarQue([&] { return tarjeta.contenido() == Contenido::Eleccion; }));
    EXPECT_EQ(tarjeta.elegida(), QStringLiteral("acme"));
    EXPECT_EQ(tarjeta.nombres().value(tarjeta.indiceElegida()), QStringLiteral("Acme Ibérica"));
    EXPECT_EQ(tarjeta.sugerido(), locf("Sugerido: %@", {QStringLiteral("Acme Ibérica \u00B7 Web")}));

    // The user picks another; a failed save and the routing changing meanwhile leave the pick alone.
    const int indiceNube = int(tarjeta.nombres().indexOf(QStringLiteral("Nube Norte")));
    tarjeta.setIndiceElegida(indiceNube);
    banco.ponerVeredicto(R"({"entity":"Nube Norte"})");
    QDir().mkpath(job(id));
    banco.puerta.cerrada = true;
    tarjeta.guardar();
    tarjeta.guardar();  // a second press while it saves does nothing
    EXPECT_TRUE(tarjeta.guardando());
    banco.puerta.abrir();
    ASSERT_TRUE(pruebas::esperarQue([&] { return !tarjeta.guardando(); }));
    EXPECT_EQ(tarjeta.aviso(), loc("No se ha podido dejar en la cola del archivador. Prueba otra vez."));
    EXPECT_EQ(tarjeta.elegida(), QStringLiteral("nube"));
    EXPECT_EQ(tarjeta.indiceElegida(), indiceNube);
    EXPECT_EQ(guardados, (QList<std::pair<QString, bool>>{{QStringLiteral("nube"), true}}));
}

TEST_F(TarjetaCerebro, GuardarConfirmaTodoMenosLaEleccionAutomatica) {
    struct Caso {
        const char* que;
        QString entidad;
        bool confirmada;
    } casos[] = {
        {"la preseleccionada", QStringLiteral("acme"), true},
        {"otra", QStringLiteral("nube"), true},
        {"automática", EntidadCerebro::automatico, false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.que);
        guardados.clear();
        auto m = crearContado();
        const QUuid id = preparada(*m);
        CerebroActaModelo tarjeta(m.get(), id);
        ASSERT_EQ(tarjeta.contenido(), Contenido::Eleccion);
        const auto& entidades = tarjeta.sugerencia()->entidades;
        const auto en = std::find_if(entidades.cbegin(), entidades.cend(),
                                     [&](const EntidadCerebro& e) { return e.id == caso.entidad; });
        ASSERT_NE(en, entidades.cend());
        tarjeta.setIndiceElegida(int(en - entidades.cbegin()));
        rondas->alDormir = [&](int) { archivarJob(id); };

        tarjeta.guardar();
        ASSERT_TRUE(pruebas::esperarQue([&] { return !tarjeta.guardando(); }));

        EXPECT_EQ(guardados, (QList<std::pair<QString, bool>>{{caso.entidad, caso.confirmada}}));
        EXPECT_EQ(tarjeta.contenido(), Contenido::Archivada);
        rondas->alDormir = nullptr;
    }
}

TEST_F(TarjetaCerebro, LaMarcaAManoSoloConSuOperacion) {
    for (const bool conMarca : {true, false}) {
        SCOPED_TRACE(conMarca);
        cerebro = ArchivadoCerebro::automatico(archivo);
        if (!conMarca) cerebro.marcarGuardada = nullptr;
        auto m = crearContado();
        const QUuid id = preparada(*m);
        CerebroActaModelo tarjeta(m.get(), id);
        EXPECT_EQ(tarjeta.conMarcaAMano(), conMarca);
        tarjeta.marcarGuardada();
        EXPECT_EQ(tarjeta.contenido(), conMarca ? Contenido::Archivada : Contenido::Eleccion);
    }
}

TEST_F(TarjetaCerebro, LasLineasDeLaSugerencia) {
    struct Caso {
        const char* que;
        QByteArray veredicto;
        QString sugerido;
    } casos[] = {
        {"entidad y proyecto", conAcme, locf("Sugerido: %@", {QStringLiteral("Acme Ibérica \u00B7 Web")})},
        {"solo entidad", R"({"entity":"Acme Ibérica"})", locf("Sugerido: %@", {QStringLiteral("Acme Ibérica")})},
        {"proyecto sin entidad", R"({"project":"Web"})", loc("Sin entidad sugerida: elígela tú.")},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.que);
        banco.ponerVeredicto(caso.veredicto);
        auto m = crearContado();
        CerebroActaModelo tarjeta(m.get(), preparada(*m));
        EXPECT_EQ(tarjeta.sugerido(), caso.sugerido);
        EXPECT_TRUE(tarjeta.lineaTruncada().isEmpty());
    }
    banco.ponerVeredicto(R"({"entity":"Acme Ibérica","acta_truncada":true})");
    auto m = crearContado();
    CerebroActaModelo tarjeta(m.get(), preparada(*m));
    EXPECT_EQ(tarjeta.lineaTruncada(), loc("El acta salió cortada por longitud: revisa el final antes de guardar."));
}

}  // namespace
