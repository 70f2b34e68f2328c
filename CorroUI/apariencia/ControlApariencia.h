#pragma once

#include "CorroCore/apariencia/Apariencia.h"
#include "CorroCore/asincronia/Reloj.h"

#include <QObject>
#include <QTimer>

#include <memory>

namespace plataforma {
class Preferencias;
}

namespace corro {

// The application's look: the user's choice, stored under "corro.appearance", and the look it
// resolves to now. In automatic mode one precise one-shot timer re-applies it at the next switch.
class ControlApariencia : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString apariencia READ aparienciaTexto NOTIFY aparienciaChanged)
    Q_PROPERTY(bool oscuro READ oscuro NOTIFY modoChanged)

public:
    static constexpr auto clave = "corro.appearance";

    ControlApariencia(std::shared_ptr<plataforma::Preferencias> preferencias, std::shared_ptr<Reloj> reloj,
                      QTimeZone zona = QTimeZone::systemTimeZone(), QObject* parent = nullptr);

    PreferenciaApariencia apariencia() const { return apariencia_; }
    QString aparienciaTexto() const { return texto(apariencia_); }
    ModoApariencia modo() const { return modo_; }
    bool oscuro() const { return modo_ == ModoApariencia::oscuro; }
    // When the pending automatic switch fires; invalid when none is pending.
    QDateTime proximoDisparo() const { return proximo_; }

    // Applies the choice at `ahora` and, in automatic mode, arms the switch (at launch, on wake).
    void aplicar(const QDateTime& ahora);
    void elegir(PreferenciaApariencia preferencia);
    Q_INVOKABLE void elegir(const QString& texto);

Q_SIGNALS:
    void aparienciaChanged();
    void modoChanged();

private:
    std::shared_ptr<plataforma::Preferencias> preferencias_;
    std::shared_ptr<Reloj> reloj_;
    QTimeZone zona_;
    PreferenciaApariencia apariencia_ = PreferenciaApariencia::automatica;
    ModoApariencia modo_ = ModoApariencia::claro;
    QTimer cambio_;
    QDateTime proximo_;
};

}  // namespace corro
