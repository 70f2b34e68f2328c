#include "CorroUI/Arranque/PasoPermiso.h"

#include "CorroUI/textos/Textos.h"

namespace corro {

namespace {

QString simboloPaso(Permiso permiso) {
    switch (permiso) {
    case Permiso::microfono: return QStringLiteral("microfono");
    case Permiso::audioSistema: return QStringLiteral("altavoz");
    case Permiso::pantalla: return QStringLiteral("pantalla");
    case Permiso::notificaciones: return QStringLiteral("campana");
    }
    return {};
}

Rotulo rotulo(Permiso permiso, EstadoPermiso estado) {
    switch (estado) {
    case EstadoPermiso::concedido: return {loc("Permitido"), QStringLiteral("check"), Tono::positivo};
    case EstadoPermiso::falta:
        return {loc("No permitido"), QStringLiteral("cerrar"),
                esOpcional(permiso) ? Tono::precaucion : Tono::peligro};
    case EstadoPermiso::sePideAlUsar: break;
    }
    return {loc("Sin confirmar"), {}, Tono::secundario};
}

// Why the permission does not hold, in words the user can act on.
QString causa(Permiso permiso, EstadoPermiso estado) {
    const bool falta = estado == EstadoPermiso::falta;
    switch (permiso) {
    case Permiso::microfono:
        return falta ? loc("El servidor de sonido no deja grabar a Tertulio.")
                     : loc("No encuentro ningún micro, o el servidor de sonido no contesta.");
    case Permiso::audioSistema:
        return falta ? loc("El servidor de sonido no deja grabar a Tertulio.")
                     : loc("Aún no he podido comprobar el audio del ordenador: lo comprobará la prueba de grabación.");
    case Permiso::pantalla:
        return loc("Las capturas solo se pueden hacer en una sesión X11 del escritorio.");
    case Permiso::notificaciones:
        return falta ? loc("No hay ningún servicio de avisos en el escritorio.")
                     : loc("Estoy mirando si el escritorio puede enseñar avisos.");
    }
    return {};
}

// What the user can do about it when no button can.
QString remedio(Permiso permiso, EstadoPermiso estado, bool conBoton) {
    if (conBoton) return loc("Cámbialo en los ajustes que abre el botón y vuelve aquí.");
    switch (permiso) {
    case Permiso::microfono:
        return estado == EstadoPermiso::falta
                   ? loc("Mira la configuración del servidor de sonido (PulseAudio o PipeWire) y vuelve aquí.")
                   : loc("Conecta un micro o unos auriculares y vuelve aquí.");
    case Permiso::audioSistema:
        return estado == EstadoPermiso::falta
                   ? loc("Mira la configuración del servidor de sonido (PulseAudio o PipeWire) y vuelve aquí.")
                   : QString();
    case Permiso::pantalla:
        return loc("Para tenerlas, entra en el escritorio con una sesión «Xorg» o «X11».");
    case Permiso::notificaciones:
        return estado == EstadoPermiso::falta ? loc("Arranca el servicio de avisos de tu escritorio y vuelve aquí.")
                                              : QString();
    }
    return {};
}

}  // namespace

QString PasoPermiso::tituloPaso(Permiso permiso) {
    switch (permiso) {
    case Permiso::microfono: return loc("Tu micrófono");
    case Permiso::audioSistema: return loc("El audio del ordenador");
    case Permiso::pantalla: return loc("Capturas de pantalla");
    case Permiso::notificaciones: return loc("Avisos");
    }
    return {};
}

QString PasoPermiso::paraQue(Permiso permiso) {
    switch (permiso) {
    case Permiso::microfono: return loc("Para grabar tu voz.");
    case Permiso::audioSistema:
        return loc("Para grabar lo que dicen los demás en la llamada. Solo se graba mientras tú lo pides.");
    case Permiso::pantalla:
        return loc("Opcional. Hace capturas de lo que se enseña en la reunión, como diapositivas, para que salgan en el acta.");
    case Permiso::notificaciones: return loc("Opcional. Te avisa cuando el acta está lista.");
    }
    return {};
}

PasoPermiso PasoPermiso::de(Permiso permiso, EstadoPermiso estado, bool abreAjustes) {
    PasoPermiso vista{simboloPaso(permiso), tituloPaso(permiso), paraQue(permiso), rotulo(permiso, estado), {}, {}, {}};
    if (estado == EstadoPermiso::concedido) return vista;
    // Only a refusal has a setting behind it; the screen has none on any desktop.
    const bool conBoton = estado == EstadoPermiso::falta && abreAjustes && permiso != Permiso::pantalla;
    if (conBoton) {
        vista.boton = loc("Abrir los ajustes");
        vista.ayudaBoton = loc("Abre los ajustes del escritorio donde se cambia");
    }
    const QString despues = remedio(permiso, estado, conBoton);
    vista.nota = despues.isEmpty() ? causa(permiso, estado) : causa(permiso, estado) + u' ' + despues;
    return vista;
}

}  // namespace corro
