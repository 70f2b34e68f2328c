// The real quit question on the test display: its texts, its buttons and what each answer means.
#include "CorroUI/salida/DialogoSalida.h"
#include "CorroUI/textos/Textos.h"
#include "tests/fixtures/Esperar.h"
#include "tests/fixtures/ImprimirQt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace corro;

namespace {

const TextoSalida texto{QStringLiteral("Título"), QStringLiteral("Detalle")};

QStringList textos(const QList<QAbstractButton*>& botones) {
    QStringList t;
    for (const QAbstractButton* b : botones) t << b->text();
    return t;
}

TEST(DialogoSalida, TextosYBotones) {
    const std::unique_ptr<QMessageBox> dialogo = DialogoSalida::construir(texto);
    EXPECT_EQ(dialogo->text(), texto.titulo);
    EXPECT_EQ(dialogo->informativeText(), texto.detalle);
    EXPECT_EQ(textos(dialogo->buttons()), (QStringList{loc("Seguir aquí"), loc("Salir igualmente")}));
    ASSERT_NE(dialogo->defaultButton(), nullptr);
    EXPECT_EQ(dialogo->defaultButton()->text(), loc("Seguir aquí"));
}

TEST(DialogoSalida, SoloSalirIgualmenteSale) {
    struct Caso {
        const char* que;
        std::function<void(QMessageBox&)> responder;
        bool salir;
    } casos[] = {
        {"salir igualmente",
         [](QMessageBox& d) { QTest::mouseClick(d.buttons().at(1), Qt::LeftButton); }, true},
        {"seguir aquí", [](QMessageBox& d) { QTest::mouseClick(d.buttons().at(0), Qt::LeftButton); }, false},
        {"intro", [](QMessageBox& d) { QTest::keyClick(&d, Qt::Key_Return); }, false},
        {"escape", [](QMessageBox& d) { QTest::keyClick(&d, Qt::Key_Escape); }, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        DialogoSalida confirmacion;
        std::optional<bool> respuesta;
        auto preguntar = [](DialogoSalida& dialogo, std::optional<bool>& r) -> QCoro::Task<void> {
            r = co_await dialogo.confirmar(texto);
        };
        QCoro::Task<void> tarea = preguntar(confirmacion, respuesta);
        QMessageBox* abierto = nullptr;
        ASSERT_TRUE(pruebas::esperarQue([&] {
            abierto = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            return abierto && abierto->isVisible();
        }));
        EXPECT_EQ(abierto->text(), texto.titulo);
        EXPECT_EQ(abierto->windowModality(), Qt::ApplicationModal);
        c.responder(*abierto);
        ASSERT_TRUE(pruebas::esperarQue([&] { return respuesta.has_value(); }));
        EXPECT_EQ(*respuesta, c.salir);
    }
}

}  // namespace
