// The notes' save dialog on the display: it is awaited, not run in an event loop of its own, so
// the notes may close while it is open.
#include "CorroUI/notas/ActaModelo.h"
#include "tests/CorroUI/ModeloDePrueba.h"
#include "tests/fixtures/Esperar.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QPointer>

using namespace corro;

namespace {

class Descarga : public pruebas::ConModelo {};

// A choice made after the notes closed writes nothing and touches nothing of theirs.
TEST_F(Descarga, ElegidaTrasCerrarLasNotasNoEscribeNada) {
    const QUuid id = QUuid::createUuid();
    auto m = crear(dependencias());
    ActaLista acta;
    acta.id = id;
    acta.titulo = QStringLiteral("Plan");
    acta.fecha = QDateTime(QDate(2026, 3, 5), QTime(10, 0), Qt::UTC);
    acta.markdown = QStringLiteral("# Plan\n\nSe decidió el plan.\n");
    pruebas::esperar(m->guardar(acta, acta));
    auto notas = std::make_unique<ActaModelo>(m.get(), id);
    const QString carpeta = hogar.ruta() + QStringLiteral("/Descargas");
    QDir().mkpath(carpeta);

    notas->descargar();
    QPointer<QFileDialog> dialogo;
    ASSERT_TRUE(pruebas::esperarQue([&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("dialogoDescarga") && w->isVisible()) dialogo = qobject_cast<QFileDialog*>(w);
        return dialogo != nullptr;
    }));
    dialogo->setDirectory(carpeta);
    dialogo->selectFile(QStringLiteral("Plan.md"));
    notas.reset();
    QMetaObject::invokeMethod(dialogo, "accept");
    // The wait ends and takes its dialog with it.
    ASSERT_TRUE(pruebas::esperarQue([&] { return dialogo.isNull(); }));
    EXPECT_TRUE(QDir(carpeta).isEmpty());
}

}  // namespace
