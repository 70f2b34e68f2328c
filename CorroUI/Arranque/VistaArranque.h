#pragma once

#include "CorroUI/Arranque/Diagnostico.h"
#include "CorroUI/Arranque/ModeloArranque.h"
#include "CorroUI/Arranque/PasoPermiso.h"
#include "CorroUI/Arranque/PieArranque.h"
#include "CorroUI/ajustes/CampoNombre.h"
#include "CorroUI/ajustes/ConectaIAModelo.h"
#include "CorroUI/notas/CarpetaMarkdown.h"

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace corro {

// What the onboarding's screens draw, read from its model in the shapes QML binds to; every
// button forwards to the model. While it exists the permissions are read every second. Every
// derived value changes with the one signal `cambio`, but the meters' samples, which come twenty
// times a second, change with their own.
class VistaArranque : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(corro::ModeloArranque* modelo READ modelo WRITE setModelo NOTIFY modeloChanged)
    // Steps.
    Q_PROPERTY(int paso READ paso NOTIFY cambio)
    Q_PROPERTY(QString nombrePaso READ nombrePaso NOTIFY cambio)
    Q_PROPERTY(QStringList titulos READ titulos CONSTANT)
    Q_PROPERTY(QString indicador READ indicador NOTIFY cambio)
    Q_PROPERTY(bool repitiendo READ repitiendo NOTIFY modeloChanged)
    // The AI-connection screen's model and the Markdown folder, shared with the settings.
    Q_PROPERTY(corro::ConectaIAModelo* conectaIA READ conectaIA NOTIFY modeloChanged)
    Q_PROPERTY(corro::CarpetaMarkdown* carpeta READ carpeta NOTIFY modeloChanged)
    Q_PROPERTY(corro::PieArranque pie READ pie NOTIFY cambio)
    // The permission of the current step.
    Q_PROPERTY(corro::PasoPermiso permiso READ permiso NOTIFY cambio)
    // Account.
    Q_PROPERTY(bool dentro READ dentro NOTIFY cambio)
    Q_PROPERTY(QString correoDentro READ correoDentro NOTIFY cambio)
    // The name field of the signed-in user, when the server can change the name.
    Q_PROPERTY(bool conCampoNombre READ conCampoNombre NOTIFY cambio)
    Q_PROPERTY(corro::CampoNombre* campoNombre READ campoNombre NOTIFY modeloChanged)
    Q_PROPERTY(bool entrando READ entrando NOTIFY cambio)
    Q_PROPERTY(QString falloCuenta READ falloCuenta NOTIFY cambio)
    Q_PROPERTY(bool conGoogle READ conGoogle NOTIFY modeloChanged)
    Q_PROPERTY(bool sinServidor READ sinServidor NOTIFY modeloChanged)
    Q_PROPERTY(bool puedeUsarOtraCuenta READ puedeUsarOtraCuenta NOTIFY cambio)
    Q_PROPERTY(QString textoCodigoEnviado READ textoCodigoEnviado NOTIFY cambio)
    Q_PROPERTY(QString correo READ correo WRITE ponerCorreo NOTIFY cambio)
    Q_PROPERTY(QString codigo READ codigo WRITE ponerCodigo NOTIFY cambio)
    Q_PROPERTY(bool codigoEnviado READ codigoEnviado NOTIFY cambio)
    Q_PROPERTY(bool trabajandoCuenta READ trabajandoCuenta NOTIFY cambio)
    Q_PROPERTY(QString avisoCuenta READ avisoCuenta NOTIFY cambio)
    Q_PROPERTY(bool correoValido READ correoValido NOTIFY cambio)
    Q_PROPERTY(bool codigoValido READ codigoValido NOTIFY cambio)
    // Recording test: 0 not started, 1 recording, 2 finished.
    Q_PROPERTY(int estadoPrueba READ estadoPrueba NOTIFY cambio)
    // How many samples each meter holds.
    Q_PROPERTY(int muestrasMic READ muestrasMic NOTIFY ondasCambiadas)
    Q_PROPERTY(int muestrasSistema READ muestrasSistema NOTIFY ondasCambiadas)
    Q_PROPERTY(corro::Rotulo etiquetaMic READ etiquetaMic NOTIFY cambio)
    Q_PROPERTY(corro::Rotulo etiquetaSistema READ etiquetaSistema NOTIFY cambio)
    Q_PROPERTY(QString valorMic READ valorMic NOTIFY cambio)
    Q_PROPERTY(QString valorSistema READ valorSistema NOTIFY cambio)
    Q_PROPERTY(corro::arranque::Diagnostico diagnostico READ diagnostico NOTIFY cambio)
    Q_PROPERTY(QString textoCuentaAtras READ textoCuentaAtras NOTIFY cambio)
    Q_PROPERTY(double nivelOrbe READ nivelOrbe NOTIFY ondasCambiadas)
    // AI connection.
    Q_PROPERTY(bool algunaIAVe READ algunaIAVe NOTIFY cambio)
    Q_PROPERTY(QVariantList filasIA READ filasIA NOTIFY cambio)
    // Where the application lives: 0 menu bar and orb, 1 menu bar only.
    Q_PROPERTY(int dondeVive READ dondeVive NOTIFY cambio)
    Q_PROPERTY(QString textoListo READ textoListo NOTIFY cambio)

public:
    explicit VistaArranque(QObject* parent = nullptr);
    ~VistaArranque() override;

    ModeloArranque* modelo() const { return modelo_; }
    void setModelo(ModeloArranque* modelo);

    int paso() const;
    QString nombrePaso() const;
    QStringList titulos() const;
    QString indicador() const;
    bool repitiendo() const { return modelo_ && modelo_->repitiendo(); }
    ConectaIAModelo* conectaIA() const { return modelo_ ? modelo_->conectaIA.data() : nullptr; }
    CarpetaMarkdown* carpeta() const { return modelo_ ? modelo_->carpetaMarkdown.data() : nullptr; }
    PieArranque pie() const;
    PasoPermiso permiso() const;
    bool dentro() const;
    QString correoDentro() const;
    bool conCampoNombre() const;
    CampoNombre* campoNombre() const { return campoNombre_; }
    bool entrando() const;
    QString falloCuenta() const;
    bool conGoogle() const { return modelo_ && modelo_->conGoogle(); }
    bool sinServidor() const { return modelo_ && modelo_->sinServidor(); }
    bool puedeUsarOtraCuenta() const { return modelo_ && modelo_->puedeUsarOtraCuenta(); }
    QString textoCodigoEnviado() const;
    QString correo() const { return modelo_ ? modelo_->correo() : QString(); }
    void ponerCorreo(const QString& correo);
    QString codigo() const { return modelo_ ? modelo_->codigo() : QString(); }
    void ponerCodigo(const QString& codigo);
    bool codigoEnviado() const { return modelo_ && modelo_->codigoEnviado(); }
    bool trabajandoCuenta() const { return modelo_ && modelo_->trabajandoCuenta(); }
    QString avisoCuenta() const { return modelo_ ? modelo_->avisoCuenta() : QString(); }
    bool correoValido() const { return modelo_ && modelo_->correoValido(); }
    bool codigoValido() const { return modelo_ && modelo_->codigoValido(); }
    int muestrasMic() const { return modelo_ ? int(modelo_->ondaMic().size()) : 0; }
    int muestrasSistema() const { return modelo_ ? int(modelo_->ondaSistema().size()) : 0; }
    int estadoPrueba() const;
    Rotulo etiquetaMic() const;
    Rotulo etiquetaSistema() const;
    QString valorMic() const;
    QString valorSistema() const;
    arranque::Diagnostico diagnostico() const;
    QString textoCuentaAtras() const;
    double nivelOrbe() const;
    bool algunaIAVe() const;
    QVariantList filasIA() const;
    int dondeVive() const;
    QString textoListo() const;

    Q_INVOKABLE void irA(int paso);
    Q_INVOKABLE void siguiente();
    Q_INVOKABLE void atras();
    Q_INVOKABLE void cancelar();
    Q_INVOKABLE void pedirPermiso();
    Q_INVOKABLE void mandarCodigo();
    Q_INVOKABLE void entrarConCodigo();
    Q_INVOKABLE void entrarConGoogle();
    Q_INVOKABLE void seguirEnEsteOrdenador();
    Q_INVOKABLE void cambiarCorreo();
    Q_INVOKABLE void usarOtraCuenta();
    Q_INVOKABLE void empezarPrueba();
    Q_INVOKABLE void arreglar();
    Q_INVOKABLE void elegirDondeVive(int opcion);
    Q_INVOKABLE QString tituloOpcion(int opcion) const;
    Q_INVOKABLE QString detalleOpcion(int opcion) const;
    // The geometry of the meters and of the placement miniatures.
    // Every bar of the meter strip of a track (0 microphone, 1 system audio): places without a
    // sample are drawn as silence.
    Q_INVOKABLE QVariantList barras(int pista, double ancho, double alto) const;
    Q_INVOKABLE QRectF llamadaMini(double ancho, double alto, double barra) const;
    Q_INVOKABLE QPointF iconoMini(double ancho, double barra) const;
    Q_INVOKABLE QPointF orbeMini(double ancho, double alto) const;
    Q_INVOKABLE QRectF panelMini(double ancho, double alto, double barra) const;

Q_SIGNALS:
    void modeloChanged();
    void cambio();
    void ondasCambiadas();

private:
    void seguirNombre();

    QPointer<ModeloArranque> modelo_;
    QList<QMetaObject::Connection> conexiones_;
    // Made with the model's name-change operation; follows the signed-in user's name.
    QPointer<CampoNombre> campoNombre_;
};

}  // namespace corro
