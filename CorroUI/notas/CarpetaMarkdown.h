#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace plataforma {
class Preferencias;
}

namespace corro {

// The user's Markdown folder as settings and onboarding show and change it. It meets the
// destination only in the preference the destination reads on every delivery.
class CarpetaMarkdown : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("La carpeta es una sola, la del modelo de la aplicación.")
    Q_PROPERTY(QString carpeta READ carpeta NOTIFY carpetaChanged)
    Q_PROPERTY(QString rutaCorta READ rutaCorta NOTIFY carpetaChanged)

public:
    explicit CarpetaMarkdown(std::shared_ptr<plataforma::Preferencias> preferencias, QObject* parent = nullptr);

    // Empty when there is no folder.
    QString carpeta() const { return carpeta_; }
    // The folder with the home folder written as "~"; empty without a folder.
    QString rutaCorta() const;

    // Asks the user for the folder in the desktop's folder dialog.
    Q_INVOKABLE void elegir();
    Q_INVOKABLE void guardar(const QString& carpeta);
    // Stops writing notes; the table of files already written stays.
    Q_INVOKABLE void quitar();
    // Shows the folder in the desktop's file manager.
    Q_INVOKABLE void abrirEnGestor() const;

Q_SIGNALS:
    void carpetaChanged();

private:
    void poner(const QString& carpeta);

    std::shared_ptr<plataforma::Preferencias> preferencias_;
    QString carpeta_;
};

}  // namespace corro
