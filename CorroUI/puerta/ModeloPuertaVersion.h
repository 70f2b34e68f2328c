#pragma once

#include "CorroCore/version/PoliticaVersion.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace corro {

// What the version gate window says for one policy, and its two ways out: quit, or download the
// new version from the service's site. The texts are fixed when the window opens.
class ModeloPuertaVersion : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("lo crea la ventana de la puerta de versiones")
    Q_PROPERTY(QString titulo READ titulo CONSTANT)
    Q_PROPERTY(QString mensaje READ mensaje CONSTANT)
    Q_PROPERTY(QString detalle READ detalle CONSTANT)
    Q_PROPERTY(QString textoSalir READ textoSalir CONSTANT)
    Q_PROPERTY(QString textoDescargar READ textoDescargar CONSTANT)

public:
    // `destino` is where the download button leads; `abrir` opens it, `salir` quits.
    ModeloPuertaVersion(const PoliticaVersion& politica, QUrl destino, std::function<void(const QUrl&)> abrir,
                        std::function<void()> salir, QObject* parent = nullptr);

    QString titulo() const;
    // The server's own message in the interface language, else the standard one.
    QString mensaje() const { return mensaje_; }
    QString detalle() const;
    QString textoSalir() const;
    QString textoDescargar() const;
    const QUrl& destino() const { return destino_; }

    Q_INVOKABLE void actualizar();
    Q_INVOKABLE void salir();

private:
    QString mensaje_;
    QUrl destino_;
    std::function<void(const QUrl&)> abrir_;
    std::function<void()> salir_;
};

}  // namespace corro
