#pragma once

#include "CorroUI/ajustes/CampoNombre.h"
#include "CorroUI/ajustes/ConectaIAModelo.h"
#include "CorroUI/ajustes/LanguageSettings.h"
#include "CorroUI/ajustes/PantallaAjustes.h"
#include "CorroUI/ajustes/PrivacidadForm.h"
#include "CorroUI/notas/CarpetaMarkdown.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace corro {

class AppModel;

// The settings screen as the panel draws it: which face shows, the cards in their order, and
// what each card reads and does through the application model. Main thread only.
class ModeloAjustes : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("built over the application model")
    // -1 closed, 0 the list of cards, 1 the AI-connection screen.
    Q_PROPERTY(int pantalla READ pantalla NOTIFY pantallaChanged)
    // The settings are open and no onboarding takes the panel.
    Q_PROPERTY(bool mostrar READ mostrar NOTIFY pantallaChanged)
    // Each card: {clave, titulo, simbolo}.
    Q_PROPERTY(QVariantList tarjetas READ tarjetas CONSTANT)
    Q_PROPERTY(bool grabando READ grabando NOTIFY grabandoChanged)
    // The account card: "dentro", "fallo", "sinEntrar" or "entrando", and what it shows.
    Q_PROPERTY(QString estadoCuenta READ estadoCuenta NOTIFY cuentaChanged)
    Q_PROPERTY(QString nombre READ nombre NOTIFY cuentaChanged)
    Q_PROPERTY(QString correo READ correo NOTIFY cuentaChanged)
    Q_PROPERTY(QString textoFallo READ textoFallo NOTIFY cuentaChanged)
    Q_PROPERTY(bool mostrarNombre READ mostrarNombre NOTIFY cuentaChanged)
    Q_PROPERTY(bool conCampoNombre READ conCampoNombre NOTIFY cuentaChanged)
    Q_PROPERTY(corro::CampoNombre* campoNombre READ campoNombre CONSTANT)
    // The AI card's count line and whether it reads as good news.
    Q_PROPERTY(QString resumenIA READ resumenIA NOTIFY resumenIAChanged)
    Q_PROPERTY(bool resumenPositivo READ resumenPositivo NOTIFY resumenIAChanged)
    Q_PROPERTY(corro::ConectaIAModelo* conectaIA READ conectaIA CONSTANT)
    Q_PROPERTY(corro::CarpetaMarkdown* carpeta READ carpeta CONSTANT)
    Q_PROPERTY(corro::LanguageSettings* idioma READ idioma CONSTANT)
    Q_PROPERTY(int apariencia READ apariencia WRITE elegirApariencia NOTIFY aparienciaChanged)
    Q_PROPERTY(QStringList opcionesApariencia READ opcionesApariencia CONSTANT)
    Q_PROPERTY(int dondeVive READ dondeVive WRITE elegirDondeVive NOTIFY dondeViveChanged)
    Q_PROPERTY(QStringList opcionesDondeVive READ opcionesDondeVive CONSTANT)
    Q_PROPERTY(corro::PrivacidadForm* privacidad READ privacidad CONSTANT)
    Q_PROPERTY(bool archivar READ archivar WRITE setArchivar NOTIFY archivarChanged)
    // What the archive's card says while the knowledge base's folder is missing; empty once it is there.
    Q_PROPERTY(QString faltaCerebro READ faltaCerebro NOTIFY visita)
    // Why the last preparation for the knowledge base failed and what to do; empty when none stands.
    Q_PROPERTY(QString falloCerebro READ falloCerebro NOTIFY falloCerebroChanged)
    Q_PROPERTY(QString version READ version CONSTANT)
    Q_PROPERTY(QString textoActualizaciones READ textoActualizaciones CONSTANT)

public:
    explicit ModeloAjustes(AppModel& app, QObject* parent = nullptr);

    int pantalla() const;
    bool mostrar() const;
    QVariantList tarjetas() const;
    bool grabando() const;

    QString estadoCuenta() const;
    QString nombre() const;
    QString correo() const;
    QString textoFallo() const;
    bool mostrarNombre() const;
    bool conCampoNombre() const;
    CampoNombre* campoNombre() const { return campoNombre_; }

    // "Ninguna ve tus reuniones todavía", "1 IA ya ve tus reuniones", "%lld IAs ya ven tus reuniones".
    static QString resumenIA(int cuantas);
    QString resumenIA() const;
    bool resumenPositivo() const;
    ConectaIAModelo* conectaIA() const;
    CarpetaMarkdown* carpeta() const;
    LanguageSettings* idioma() const;

    int apariencia() const;
    void elegirApariencia(int indice);
    static QStringList opcionesApariencia();
    int dondeVive() const;
    void elegirDondeVive(int indice);
    static QStringList opcionesDondeVive();
    PrivacidadForm* privacidad() const { return privacidad_; }
    bool archivar() const;
    void setArchivar(bool archivar);
    QString faltaCerebro() const;
    QString falloCerebro() const;
    // "Tertulio <version>", or "Tertulio de desarrollo" without one.
    static QString version();
    // What keeps this copy up to date, in the updates card.
    static QString textoActualizaciones();

    // Escape: from the AI-connection screen back to the list, from the list out of the
    // settings. True when the key was the settings' to take.
    Q_INVOKABLE bool escape();
    Q_INVOKABLE void hecho();
    Q_INVOKABLE void abrirConectaIA();
    Q_INVOKABLE void volver();
    Q_INVOKABLE void cerrarSesion();
    // "Entrar" and "Volver a probar": the onboarding, repeated, takes the panel.
    Q_INVOKABLE void entrar();

Q_SIGNALS:
    void pantallaChanged();
    void grabandoChanged();
    void cuentaChanged();
    void resumenIAChanged();
    void aparienciaChanged();
    void dondeViveChanged();
    void archivarChanged();
    // The settings came on screen after being closed: the views go back to their top.
    void visita();
    void falloCerebroChanged();

private:
    void cuentaCambiada();
    void alCambiarPantalla();

    AppModel& app_;
    CampoNombre* campoNombre_;
    PrivacidadForm* privacidad_;
    // The screen shown before the last change; none while the settings were closed.
    std::optional<PantallaAjustes> anterior_;
};

}  // namespace corro
