#pragma once

#include "CorroCore/asincronia/Reloj.h"
#include "CorroUI/modelo/AppModel.h"
#include "CorroUI/pantallas/AvisoGrabacion.h"
#include "CorroUI/pantallas/HistorialNiveles.h"

#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <memory>

namespace corro {


// What the recording screen shows, and its three timers: the level samples (20 a second, 5 with
// reduced motion), the clock (every second) and the warning line (every 5 seconds and whenever
// the model changes). The timers run only while the screen is shown.
class GrabandoModelo : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The application model, as the screen that holds this model hands it over.
    Q_PROPERTY(QObject* app READ app WRITE setAppObjeto NOTIFY appChanged)
    Q_PROPERTY(bool activo READ activo WRITE setActivo NOTIFY activoChanged)
    Q_PROPERTY(bool reducirMovimiento READ reducirMovimiento WRITE setReducirMovimiento NOTIFY reducirMovimientoChanged)
    Q_PROPERTY(QString reloj READ reloj NOTIFY relojChanged)
    Q_PROPERTY(QList<double> historialMic READ historialMic NOTIFY historialChanged)
    Q_PROPERTY(QList<double> historialSistema READ historialSistema NOTIFY historialChanged)
    Q_PROPERTY(QString seOyeAmbas READ seOyeAmbas NOTIFY historialChanged)
    Q_PROPERTY(double nivelOrbe READ nivelOrbe NOTIFY historialChanged)
    Q_PROPERTY(bool conFilaCapturas READ conFilaCapturas NOTIFY capturasChanged)
    Q_PROPERTY(bool conContador READ conContador NOTIFY capturasChanged)
    Q_PROPERTY(QString textoContador READ textoContador NOTIFY capturasChanged)
    Q_PROPERTY(QString valorContador READ valorContador NOTIFY capturasChanged)
    Q_PROPERTY(bool capturasPausadas READ capturasPausadas NOTIFY capturasChanged)
    Q_PROPERTY(bool conCapturaManual READ conCapturaManual NOTIFY capturasChanged)
    Q_PROPERTY(bool conPausa READ conPausa NOTIFY capturasChanged)
    Q_PROPERTY(bool sinPermisoPantalla READ sinPermisoPantalla NOTIFY capturasChanged)
    Q_PROPERTY(bool parando READ parando NOTIFY parandoChanged)
    Q_PROPERTY(QString aviso READ aviso NOTIFY avisoChanged)
    Q_PROPERTY(QString avisoSimbolo READ avisoSimbolo NOTIFY avisoChanged)
    Q_PROPERTY(bool avisoDeCuidado READ avisoDeCuidado NOTIFY avisoChanged)
    Q_PROPERTY(bool avisoCambiante READ avisoCambiante NOTIFY avisoChanged)

public:
    static constexpr std::chrono::milliseconds intervaloMuestras{50};
    static constexpr std::chrono::milliseconds intervaloMuestrasReducido{200};
    static constexpr std::chrono::milliseconds intervaloReloj{1'000};
    static constexpr std::chrono::milliseconds intervaloAviso{5'000};
    // A track counts as heard above this level.
    static constexpr double umbralSonido = 0.003;

    explicit GrabandoModelo(QObject* parent = nullptr);
    GrabandoModelo(AppModel* app, std::shared_ptr<Reloj> reloj, QObject* parent = nullptr);

    AppModel* app() const { return app_; }
    void setApp(AppModel* app);
    void setAppObjeto(QObject* app) { setApp(qobject_cast<AppModel*>(app)); }
    bool activo() const { return activo_; }
    void setActivo(bool activo);
    bool reducirMovimiento() const { return reducirMovimiento_; }
    void setReducirMovimiento(bool reducir);

    // "mm:ss", or "h:mm:ss" from an hour on, of the time recorded, including what a resumed
    // recording had before its cut.
    QString reloj() const { return reloj_; }
    const HistorialNiveles& historial() const { return historial_; }
    // How often the levels are sampled while the screen is shown.
    std::chrono::milliseconds intervaloMuestreo() const { return muestras_.intervalAsDuration(); }
    QList<double> historialMic() const { return historial_.mic; }
    QList<double> historialSistema() const { return historial_.sistema; }
    // "Sí" when both tracks are heard now, else "Todavía no".
    QString seOyeAmbas() const;
    double nivelOrbe() const;

    // The screenshot row and its parts.
    bool conFilaCapturas() const;
    bool conContador() const;
    QString textoContador() const;
    QString valorContador() const;
    bool capturasPausadas() const;
    bool conCapturaManual() const;
    bool conPausa() const;
    bool sinPermisoPantalla() const;
    bool parando() const;

    const AvisoGrabacion& avisoActual() const { return aviso_; }
    QString aviso() const { return aviso_.texto; }
    QString avisoSimbolo() const { return aviso_.simbolo; }
    bool avisoDeCuidado() const { return aviso_.tono == AvisoGrabacion::Tono::cuidado; }
    bool avisoCambiante() const { return aviso_.cambiante; }

    // One level sample: the recorder's levels now, appended to the history.
    void muestrear();
    void actualizarReloj();
    void actualizarAviso();

    Q_INVOKABLE void terminar();
    Q_INVOKABLE void capturar();
    Q_INVOKABLE void pausarCapturas();

Q_SIGNALS:
    void appChanged();
    void activoChanged();
    void reducirMovimientoChanged();
    void relojChanged();
    void historialChanged();
    void capturasChanged();
    void parandoChanged();
    void avisoChanged();

private:
    bool conServicioCapturas() const;
    void conectar();
    void programar();

    QPointer<AppModel> app_;
    std::shared_ptr<Reloj> relojSistema_;
    bool activo_ = false;
    bool reducirMovimiento_ = false;
    QString reloj_;
    HistorialNiveles historial_;
    AvisoGrabacion aviso_;
    QTimer muestras_;
    QTimer segundos_;
    QTimer avisos_;
    QList<QMetaObject::Connection> conexiones_;
};

}  // namespace corro
