#include "CorroUI/notas/CarpetaMarkdown.h"

#include "CorroUI/notas/DestinoMarkdown.h"
#include "CorroUI/textos/RutaCorta.h"
#include "CorroUI/textos/Textos.h"
#include "Plataforma/Carpetas/CarpetasXdg.h"
#include "Plataforma/Preferencias/Preferencias.h"

#include <QDesktopServices>
#include <QDir>
#include "Plataforma/Escritorio/TemporaryActivation.h"

#include <QFileDialog>
#include <QUrl>

namespace corro {

CarpetaMarkdown::CarpetaMarkdown(std::shared_ptr<plataforma::Preferencias> preferencias, QObject* parent)
    : QObject(parent), preferencias_(std::move(preferencias)) {
    poner(DestinoMarkdown::carpetaGuardada(*preferencias_).value_or(QString()));
}

QString CarpetaMarkdown::rutaCorta() const { return carpeta_.isEmpty() ? QString() : corro::rutaCorta(carpeta_); }

void CarpetaMarkdown::elegir() {
    QFileDialog dialogo;
    dialogo.setFileMode(QFileDialog::Directory);
    dialogo.setOption(QFileDialog::ShowDirsOnly);
    dialogo.setWindowTitle(loc("Elige dónde guardar cada acta en Markdown."));
    dialogo.setLabelText(QFileDialog::Accept, loc("Guardar aquí"));
    // The current choice, else the home folder: never the folder the program was started from.
    dialogo.setDirectory(carpeta_.isEmpty() ? plataforma::CarpetasXdg::inicio() : carpeta_);
    dialogo.setWindowModality(Qt::ApplicationModal);
    dialogo.show();
    // The dialog comes to the front, and the front goes back where it was once it is answered.
    const auto anterior = plataforma::TemporaryActivation::begin(dialogo.windowHandle());
    const int respuesta = dialogo.exec();
    plataforma::TemporaryActivation::end(anterior);
    if (respuesta == QDialog::Accepted && !dialogo.selectedFiles().isEmpty()) {
        guardar(dialogo.selectedFiles().constFirst());
    }
}

void CarpetaMarkdown::guardar(const QString& carpeta) {
    const QString limpia = QDir::cleanPath(QDir(carpeta).absolutePath());
    preferencias_->poner(QString::fromLatin1(DestinoMarkdown::claveCarpeta), limpia);
    preferencias_->sincronizar();
    poner(limpia);
}

void CarpetaMarkdown::quitar() {
    preferencias_->quitar(QString::fromLatin1(DestinoMarkdown::claveCarpeta));
    preferencias_->sincronizar();
    poner({});
}

void CarpetaMarkdown::abrirEnGestor() const {
    if (!carpeta_.isEmpty()) QDesktopServices::openUrl(QUrl::fromLocalFile(carpeta_));
}

void CarpetaMarkdown::poner(const QString& carpeta) {
    if (carpeta == carpeta_) return;
    carpeta_ = carpeta;
    Q_EMIT carpetaChanged();
}

}  // namespace corro
