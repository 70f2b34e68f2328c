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

class Descarga : public pruebas::ConModelo {
protected:
    std::unique_ptr<AppModel> conActa(const QUuid& id) {
        auto m = crear(dependencias());
        ActaLista acta;
        acta.id = id;
        acta.titulo = QStringLiteral("Plan");
        acta.fecha = QDateTime(QDate(2026, 3, 5), QTime(10, 0), Qt::UTC);
        acta.markdown = QStringLiteral("# Plan\n\nSe decidió el plan.\n");
        enLaNube(*m, acta);
        return m;
    }

    // The save dialog the notes open, once it shows.
    static QPointer<QFileDialog> dialogoAbierto(ActaModelo& notas) {
        notas.descargar();
        QPointer<QFileDialog> dialogo;
        pruebas::esperarQue([&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == QStringLiteral("dialogoDescarga") && w->isVisible()) dialogo = qobject_cast<QFileDialog*>(w);
            return dialogo != nullptr;
        });
        return dialogo;
    }
};

// A choice made after the notes closed writes nothing and touches nothing of theirs.
TEST_F(Descarga, ElegidaTrasCerrarLasNotasNoEscribeNada) {
    const QUuid id = QUuid::createUuid();
    auto m = conActa(id);
    auto notas = std::make_unique<ActaModelo>(m.get(), id);
    const QString carpeta = hogar.ruta() + QStringLiteral("/Descargas");
    QDir().mkpath(carpeta);

    QPointer<QFileDialog> dialogo = dialogoAbierto(*notas);
    ASSERT_TRUE(dialogo);
    dialogo->setDirectory(carpeta);
    dialogo->selectFile(QStringLiteral("Plan.md"));
    notas.reset();
    QMetaObject::invokeMethod(dialogo, "accept");
    // The wait ends and takes its dialog with it.
    ASSERT_TRUE(pruebas::esperarQue([&] { return dialogo.isNull(); }));
    EXPECT_TRUE(QDir(carpeta).isEmpty());
}

// The dialog opens where a user keeps documents, not in the folder the program was started from:
// the home folder while there is no documents folder, the documents folder once there is one, and
// afterwards the folder the notes were last saved into.
TEST_F(Descarga, AbreDondeElUsuarioGuardaSusDocumentos) {
    const QUuid id = QUuid::createUuid();
    auto m = conActa(id);
    ActaModelo notas(m.get(), id);
    const QString arranque = hogar.ruta() + QStringLiteral("/arranque");
    const QString documentos = hogar.ruta() + QStringLiteral("/Documents");
    const QString otra = hogar.ruta() + QStringLiteral("/actas del equipo");
    ASSERT_TRUE(QDir().mkpath(arranque));
    ASSERT_TRUE(QDir().mkpath(otra));
    const QString previa = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(arranque));
    const auto carpetaAlAbrir = [&] {
        QPointer<QFileDialog> dialogo = dialogoAbierto(notas);
        if (!dialogo) return QStringLiteral("(sin diálogo)");
        const QString carpeta = dialogo->directory().absolutePath();
        QMetaObject::invokeMethod(dialogo, "reject");
        pruebas::esperarQue([&] { return dialogo.isNull(); });
        return carpeta;
    };

    EXPECT_EQ(carpetaAlAbrir(), QDir(hogar.ruta()).absolutePath());
    ASSERT_TRUE(QDir().mkpath(documentos));
    EXPECT_EQ(carpetaAlAbrir(), QDir(documentos).absolutePath());

    QPointer<QFileDialog> dialogo = dialogoAbierto(notas);
    ASSERT_TRUE(dialogo);
    dialogo->setDirectory(otra);
    dialogo->selectFile(otra + QStringLiteral("/Plan.md"));
    QMetaObject::invokeMethod(dialogo, "accept");
    ASSERT_TRUE(pruebas::esperarQue([&] { return QFile::exists(otra + QStringLiteral("/Plan.md")); }));
    pruebas::esperarQue([&] { return dialogo.isNull(); });
    EXPECT_EQ(carpetaAlAbrir(), QDir(otra).absolutePath());
    QDir::setCurrent(previa);
}

}  // namespace
