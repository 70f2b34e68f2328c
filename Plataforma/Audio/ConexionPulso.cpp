#include "Plataforma/Audio/ConexionPulso.h"

#include "Plataforma/Audio/ErrorPulso.h"

#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/operation.h>
#include <pulse/proplist.h>
#include <pulse/rtclock.h>
#include <pulse/subscribe.h>
#include <pulse/thread-mainloop.h>

#include <memory>

namespace plataforma {

namespace {

constexpr auto kFacilidades =
    static_cast<pa_subscription_mask_t>(PA_SUBSCRIPTION_MASK_SERVER | PA_SUBSCRIPTION_MASK_SINK | PA_SUBSCRIPTION_MASK_SOURCE);

struct Plazo {
    pa_threaded_mainloop* bucle;
    bool vencido = false;
};

void alVencer(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* datos) {
    auto* plazo = static_cast<Plazo*>(datos);
    plazo->vencido = true;
    pa_threaded_mainloop_signal(plazo->bucle, 0);
}

void alSuscripcion(pa_context*, pa_subscription_event_type_t tipo, uint32_t, void* datos) {
    const auto facilidad = tipo & PA_SUBSCRIPTION_EVENT_FACILITY_MASK;
    const auto suceso = tipo & PA_SUBSCRIPTION_EVENT_TYPE_MASK;
    // A changed default comes as a server event; a device list change as a new or removed sink
    // or source. Volume and state changes of devices do not concern capture.
    if (facilidad == PA_SUBSCRIPTION_EVENT_SERVER || suceso != PA_SUBSCRIPTION_EVENT_CHANGE) {
        const auto& oyente = *static_cast<std::function<void()>*>(datos);
        oyente();
    }
}

}  // namespace

ConexionPulso::ConexionPulso(std::chrono::milliseconds limite, Oyentes oyentes) : limite_(limite) {
    try {
        conectar(std::move(oyentes));
    } catch (...) {
        liberar();
        throw;
    }
}

ConexionPulso::~ConexionPulso() { liberar(); }

void ConexionPulso::conectar(Oyentes oyentes) {
    oyentes_ = std::move(oyentes);
    bucle_ = pa_threaded_mainloop_new();
    if (!bucle_) throw ErrorPulso(QStringLiteral("crear el bucle de sonido"), PA_ERR_INTERNAL);
    pa_threaded_mainloop_set_name(bucle_, "pulso");

    std::unique_ptr<pa_proplist, decltype(&pa_proplist_free)> propiedades(pa_proplist_new(), &pa_proplist_free);
    pa_proplist_sets(propiedades.get(), PA_PROP_APPLICATION_NAME, "Tertulio");
    pa_proplist_sets(propiedades.get(), PA_PROP_APPLICATION_ID, "ai.brumaria.tertulio");
    contexto_ = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(bucle_), "Tertulio", propiedades.get());
    if (!contexto_) throw ErrorPulso(QStringLiteral("crear el contexto de sonido"), PA_ERR_INTERNAL);
    pa_context_set_state_callback(contexto_, &ConexionPulso::alEstado, this);
    if (pa_threaded_mainloop_start(bucle_) < 0) throw ErrorPulso(QStringLiteral("arrancar el bucle de sonido"), PA_ERR_INTERNAL);

    Cerrojo cerrojo(*this);
    if (pa_context_connect(contexto_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        throw ErrorPulso(QStringLiteral("conectar con el servidor de sonido"), pa_context_errno(contexto_));
    if (!esperarQue([this] { return lista(); }))
        throw ErrorPulso(QStringLiteral("conectar con el servidor de sonido"), codigoDeFallo());
    fueLista_ = true;
    if (oyentes_.alCambiarDispositivos) {
        pa_context_set_subscribe_callback(contexto_, &alSuscripcion, &oyentes_.alCambiarDispositivos);
        completar(pa_context_subscribe(contexto_, kFacilidades, nullptr, nullptr),
                  "suscribirse a los cambios de dispositivo");
    }
}

void ConexionPulso::liberar() {
    if (!bucle_) return;
    pa_threaded_mainloop_lock(bucle_);
    if (contexto_) {
        // No news from a connection we are closing ourselves.
        pa_context_set_state_callback(contexto_, nullptr, nullptr);
        pa_context_set_subscribe_callback(contexto_, nullptr, nullptr);
        pa_context_disconnect(contexto_);
        pa_context_unref(contexto_);
        contexto_ = nullptr;
    }
    pa_threaded_mainloop_unlock(bucle_);
    pa_threaded_mainloop_stop(bucle_);
    pa_threaded_mainloop_free(bucle_);
    bucle_ = nullptr;
}

void ConexionPulso::alEstado(pa_context* contexto, void* datos) {
    auto* self = static_cast<ConexionPulso*>(datos);
    const auto estado = pa_context_get_state(contexto);
    if ((estado == PA_CONTEXT_FAILED || estado == PA_CONTEXT_TERMINATED) && self->fueLista_ && self->oyentes_.alCaer)
        self->oyentes_.alCaer();
    self->despertar();
}

ConexionPulso::Cerrojo::Cerrojo(ConexionPulso& conexion) : bucle_(conexion.bucle_) { pa_threaded_mainloop_lock(bucle_); }

ConexionPulso::Cerrojo::~Cerrojo() { pa_threaded_mainloop_unlock(bucle_); }

bool ConexionPulso::lista() const { return pa_context_get_state(contexto_) == PA_CONTEXT_READY; }

int ConexionPulso::codigoDeFallo() const {
    if (PA_CONTEXT_IS_GOOD(pa_context_get_state(contexto_))) return PA_ERR_TIMEOUT;
    const int codigo = pa_context_errno(contexto_);
    return codigo == PA_OK ? PA_ERR_CONNECTIONTERMINATED : codigo;
}

bool ConexionPulso::esperarQue(const std::function<bool()>& listo, std::chrono::milliseconds limite) {
    Plazo plazo{bucle_};
    const auto microsegundos = static_cast<pa_usec_t>(std::chrono::duration_cast<std::chrono::microseconds>(limite).count());
    pa_time_event* evento = pa_context_rttime_new(contexto_, pa_rtclock_now() + microsegundos, &alVencer, &plazo);
    while (!listo() && !plazo.vencido && PA_CONTEXT_IS_GOOD(pa_context_get_state(contexto_)))
        pa_threaded_mainloop_wait(bucle_);
    if (evento) pa_threaded_mainloop_get_api(bucle_)->time_free(evento);
    return listo();
}

void ConexionPulso::completar(pa_operation* op, const char* operacion) {
    if (!op) throw ErrorPulso(QString::fromUtf8(operacion), pa_context_errno(contexto_));
    pa_operation_set_state_callback(
        op, [](pa_operation*, void* datos) { static_cast<ConexionPulso*>(datos)->despertar(); }, this);
    esperarQue([op] { return pa_operation_get_state(op) != PA_OPERATION_RUNNING; });
    // Cancelled by a dying connection or still running at the time limit: no answer came.
    const bool hecha = pa_operation_get_state(op) == PA_OPERATION_DONE;
    if (!hecha) pa_operation_cancel(op);
    pa_operation_unref(op);
    if (!hecha) throw ErrorPulso(QString::fromUtf8(operacion), codigoDeFallo());
}

void ConexionPulso::despertar() { pa_threaded_mainloop_signal(bucle_, 0); }

}  // namespace plataforma
