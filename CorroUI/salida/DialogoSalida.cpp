#include "CorroUI/salida/DialogoSalida.h"

#include "CorroUI/textos/Textos.h"
#include "Plataforma/Escritorio/TemporaryActivation.h"

#include <QCoroSignal>
#include <QPushButton>

namespace corro {

std::unique_ptr<QMessageBox> DialogoSalida::construir(const TextoSalida& texto) {
    auto dialogo = std::make_unique<QMessageBox>();
    dialogo->setIcon(QMessageBox::Warning);
    dialogo->setWindowTitle(QStringLiteral("Tertulio"));
    dialogo->setText(texto.titulo);
    dialogo->setInformativeText(texto.detalle);
    // Buttons in the order they were added; the roles only tell which one ends the program.
    QPushButton* seguir = dialogo->addButton(loc("Seguir aquí"), QMessageBox::RejectRole);
    dialogo->addButton(loc("Salir igualmente"), QMessageBox::DestructiveRole);
    dialogo->setDefaultButton(seguir);
    dialogo->setEscapeButton(seguir);
    return dialogo;
}

QCoro::Task<bool> DialogoSalida::confirmar(TextoSalida texto) {
    const std::unique_ptr<QMessageBox> dialogo = construir(texto);
    // Modal to the whole program (it has no window of its own to hang from), without a nested
    // event loop: recording and uploads go on while the question is open.
    dialogo->setWindowModality(Qt::ApplicationModal);
    dialogo->show();
    dialogo->raise();
    // The question comes to the front, and the front goes back where it was once answered.
    const auto anterior = plataforma::TemporaryActivation::begin(dialogo->windowHandle());
    co_await qCoro(dialogo.get(), &QDialog::finished);
    plataforma::TemporaryActivation::end(anterior);
    QAbstractButton* pulsado = dialogo->clickedButton();
    co_return pulsado && dialogo->buttonRole(pulsado) == QMessageBox::DestructiveRole;
}

}  // namespace corro
