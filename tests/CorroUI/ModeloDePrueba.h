#pragma once

#include "CorroUI/modelo/AppModel.h"
#include "Plataforma/Carpetas/CarpetasXdg.h"
#include "Plataforma/Preferencias/Preferencias.h"
#include "tests/CorroUI/DoblesModelo.h"
#include "tests/fixtures/Esperar.h"
#include "tests/fixtures/HogarTemporal.h"

#include <gtest/gtest.h>

namespace pruebas {

// An application model over the test doubles, in a temporary home.
class ConModelo : public ::testing::Test {
protected:
    // A user who went through the onboarding, unless a test removes the key.
    ConModelo() { preferencias->poner(QStringLiteral("corro.arranque.terminado"), true); }

    HogarTemporal hogar;
    RelojPrueba reloj;
    std::shared_ptr<DormidorPrueba> dormidor = std::make_shared<DormidorPrueba>(reloj);
    std::shared_ptr<plataforma::Preferencias> preferencias =
        std::make_shared<plataforma::Preferencias>(plataforma::CarpetasXdg::preferencias());
    std::shared_ptr<GrabadoraPrueba> grabadora =
        std::make_shared<GrabadoraPrueba>(plataforma::CarpetasXdg::trozos(), reloj);
    std::shared_ptr<NubePrueba> nube = std::make_shared<NubePrueba>();
    std::shared_ptr<PermisosPrueba> permisos = std::make_shared<PermisosPrueba>();
    std::shared_ptr<NotificadorPrueba> notificador = std::make_shared<NotificadorPrueba>();

    // The server rule of the test errors: no connection is no network, anything else is left
    // to the model.
    static std::optional<corro::MotivoFallo> motivoPrueba(std::exception_ptr e) {
        try {
            std::rethrow_exception(e);
        } catch (const SinConexion&) {
            return corro::MotivoFallo::SinRed{};
        } catch (...) {
        }
        return std::nullopt;
    }

    corro::Dependencias dependencias() {
        corro::Dependencias d;
        d.permisos = permisos;
        d.grabadora = grabadora;
        d.nube = nube;
        d.extras.motivo = motivoPrueba;
        return d;
    }

    std::unique_ptr<corro::AppModel> crear(corro::Dependencias d) {
        auto modelo = std::make_unique<corro::AppModel>(std::move(d), preferencias, dormidor,
                                                        std::shared_ptr<corro::Reloj>(&reloj, [](corro::Reloj*) {}));
        modelo->setNotificador(notificador);
        return modelo;
    }

    // Notes as the server double holds them, read into the model as a meeting's notes are: a
    // save only applies what the user changed, so it cannot put notes in place.
    void enLaNube(corro::AppModel& m, const corro::ActaLista& acta) {
        nube->actasGuardadas.insert_or_assign(acta.id, acta);
        ASSERT_TRUE(esperar(m.leerActa(acta.id)));
    }
};

inline corro::Reunion reunionEn(corro::FaseReunion fase, QUuid id = QUuid::createUuid()) {
    using T = corro::FaseReunion::Tipo;
    corro::Reunion r(id, QStringLiteral("R"), QDateTime(QDate(2026, 3, 5), QTime(10, 0), Qt::UTC), 0,
                     corro::FaseReunion::Preparada{}, {}, true);
    // Walk the allowed phases up to the one asked for.
    const T meta = fase.tipo();
    if (meta == T::preparada) return r;
    r.pasar(corro::FaseReunion::Grabando{});
    if (meta == T::grabando) return r;
    if (meta == T::fallida) {
        r.pasar(fase);
        return r;
    }
    r.pasar(corro::FaseReunion::Subiendo{});
    if (meta == T::subiendo) return r;
    r.pasar(corro::FaseReunion::Procesando{});
    if (meta == T::procesando) return r;
    r.pasar(corro::FaseReunion::Lista{});
    return r;
}

}  // namespace pruebas
