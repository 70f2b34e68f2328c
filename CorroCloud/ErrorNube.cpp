#include "CorroCloud/ErrorNube.h"

#include "CorroCloud/version/ErrorTransporte.h"
#include "CorroCore/CorroLanguage.h"

#include <array>

namespace corro {

namespace {

struct Par {
    const char* es;
    const char* en;
};

QString elegir(const Par& par) {
    return CorroLanguage::pick(QString::fromUtf8(par.es), QString::fromUtf8(par.en));
}

// Texts in case order; tope and codigoMal choose among theirs by code.
constexpr Par topeAbiertas{"Tienes demasiadas reuniones esperando su acta. Espera a que salga alguna.",
                           "Too many meetings are waiting for their notes. Wait for one to finish."};
constexpr Par topeReunion{"Esta reunión ha pasado del máximo de horas por reunión.",
                          "This meeting went past the maximum hours per meeting."};
constexpr Par topeDiario{"Has subido mucho audio hoy. Lo grabado se queda en este ordenador y sube mañana.",
                         "You've uploaded a lot of audio today. It stays on this computer and uploads tomorrow."};
constexpr Par codigoCaducado{"El código ha caducado. Pide otro.", "The code has expired. Ask for another one."};
constexpr Par codigoIncorrecto{"Ese código no es correcto.", "That code isn't right."};
constexpr Par audioIncompleto{"Parte del audio no ha llegado bien al servidor.",
                              "Part of the audio didn't reach the server properly."};
constexpr Par sesionTerminada{"Tu sesión en este ordenador ha terminado. Vuelve a entrar.",
                              "Your session on this computer has ended. Sign in again."};

constexpr std::array<Par, 18> textos{{
    {},  // tope: by code
    audioIncompleto,
    {},  // codigoMal: by reason
    {"Tertulio no responde bien ahora mismo. Prueba en un momento.",
     "Tertulio isn't responding properly right now. Try again in a moment."},
    {"Esto todavía no funciona en esta versión.", "This doesn't work in this version yet."},
    {"No hay conexión con Tertulio.", "Can't reach Tertulio."},
    sesionTerminada,
    sesionTerminada,
    {"Esa reunión ya no está en el servidor.", "That meeting is no longer on the server."},
    {"Esa reunión ya no se puede cambiar así.", "That meeting can't be changed that way anymore."},
    {"El acta todavía no está.", "The notes aren't ready yet."},
    {"No ha llegado audio de esta reunión.", "No audio arrived for this meeting."},
    audioIncompleto,
    {"No se ha podido comprobar quién eres. Vuelve a probar.", "We couldn't verify who you are. Try again."},
    {"Ese correo ya tiene una cuenta. Entra con el método que usaste la primera vez.",
     "That email already has an account. Sign in the way you did the first time."},
    {"Hay que actualizar Tertulio para seguir.", "Tertulio needs updating to continue."},
    {"Cancelado.", "Cancelled."},
    {"Ese correo es de usar y tirar. Usa tu correo de siempre.", "That's a disposable email. Use your usual email."},
}};

constexpr std::array<const char*, 18> nombres{
    "ErrorNube.tope",     "ErrorNube.rechazado", "ErrorNube.codigoMal",   "ErrorNube.servidor",
    "ErrorNube.sinHacer", "ErrorNube.sinRed",    "ErrorNube.licencia",    "ErrorNube.sinEntrar",
    "ErrorNube.noExiste", "ErrorNube.estado",    "ErrorNube.noLista",     "ErrorNube.vacia",
    "ErrorNube.faltaAudio", "ErrorNube.token",   "ErrorNube.cuentaUnida", "ErrorNube.actualizar",
    "ErrorNube.cancelado", "ErrorNube.correoDesechable"};

static_assert(std::variant_size_v<ErrorNube::Variante> == textos.size());

}  // namespace

QString ErrorNube::descripcion() const {
    if (const Tope* tope = como<Tope>()) {
        if (tope->codigo == QLatin1String("abiertas")) return elegir(topeAbiertas);
        if (tope->codigo == QLatin1String("segundosReunion")) return elegir(topeReunion);
        return elegir(topeDiario);
    }
    if (const CodigoMal* codigo = como<CodigoMal>()) {
        return elegir(codigo->motivo == QLatin1String("expired") ? codigoCaducado : codigoIncorrecto);
    }
    return elegir(textos[indice()]);
}

MotivoFallo ErrorNube::motivo() const {
    if (es<SinRed>()) return MotivoFallo::SinRed{};
    return MotivoFallo::Servidor{descripcion()};
}

std::optional<MotivoFallo> ErrorNube::motivoDe(std::exception_ptr fallo) {
    try {
        if (fallo) std::rethrow_exception(fallo);
    } catch (const ErrorNube& error) {
        return error.motivo();
    } catch (const ErrorTransporte&) {
        // No answer came at all, whatever the reason: the server was out of reach.
        return MotivoFallo::SinRed{};
    } catch (...) {
    }
    return std::nullopt;
}

const char* ErrorNube::what() const noexcept { return nombres[indice()]; }

}  // namespace corro
