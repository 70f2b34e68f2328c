#pragma once

#include <QObject>

class QWindow;

namespace corro {

// The floating window's place in the stack: above every other program's windows, as the orb and
// the panel must be, but below the program's own ordinary windows (a file dialog, the notes
// window) while one of them has the keyboard, so that a window the panel opened is never hidden
// under it, nor while a menu of one of them is open. When they close or the user goes to another
// program, the floating window is above all again, where it was. Lives as the floating window's
// child.
class CapaFlotante : public QObject {
public:
    explicit CapaFlotante(QWindow& flotante);

    bool encima() const { return encima_; }

private:
    void decidir(QWindow* conTeclado);
    void revisar();
    // The program's own ordinary window in front when `conTeclado` has the keyboard; none when
    // the floating window, another program or nothing has it.
    QWindow* delante(QWindow* conTeclado) const;

    QWindow& flotante_;
    bool encima_ = true;
};

}  // namespace corro
