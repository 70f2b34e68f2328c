#pragma once

#include "CorroUI/puerta/ErrorActualizacion.h"
#include "Tertulio/actualizador/ElementoActualizacion.h"

#include <functional>

namespace tertulio {

// What the update engine tells the one who drives it, and the two questions it asks. Called on
// the main thread; each question is answered before the call returns.
class ConductorMotor {
public:
    enum class Respuesta { instalar, descartar };
    using Responder = std::function<void(Respuesta)>;

    virtual ~ConductorMotor() = default;

    // A newer build was found and its signature holds (before it is offered).
    virtual void validaEncontrada(const ElementoActualizacion& elemento) = 0;
    // A check asked for by the user begins.
    virtual void comprobacionIniciada() = 0;
    // Install or leave this build?
    virtual void encontrada(const ElementoActualizacion& elemento, const Responder& responder) = 0;
    virtual void sinActualizacion() = 0;
    virtual void error(const corro::ErrorActualizacion& error) = 0;
    virtual void descargaIniciada() = 0;
    virtual void longitudEsperada(quint64 bytes) = 0;
    virtual void datosRecibidos(quint64 bytes) = 0;
    virtual void extraccionIniciada() = 0;
    // The new version is verified and unpacked: switch to it and restart now?
    virtual void listaParaInstalar(const Responder& responder) = 0;
    virtual void instalando() = 0;
    // The new copy runs; this one is about to end.
    virtual void instaladaYRelanzada() = 0;
    // The install was called off after the download.
    virtual void instalacionDescartada() = 0;
};

// The update engine as its driver sees it.
class Motor {
public:
    virtual ~Motor() = default;
    // Starts the engine's own schedule of background checks. Throws ErrorActualizacion when it
    // cannot work.
    virtual void arrancar() = 0;
    // One check; a visible one begins with comprobacionIniciada().
    virtual void comprobar(bool visible) = 0;
    // False while a check or an install is under way.
    virtual bool puedeComprobar() const = 0;
};

}  // namespace tertulio
