#pragma once

#include <QDateTime>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace corro {

// The interface texts for QML: the lookup of Spanish literals in the language's table and the
// shared date, duration, clock and initials texts.
class TextosQml : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Textos)
    QML_SINGLETON

public:
    static TextosQml* create(QQmlEngine*, QJSEngine*);

    Q_INVOKABLE QString loc(const QString& literal) const;
    Q_INVOKABLE QString locf(const QString& formato, const QVariantList& argumentos) const;
    Q_INVOKABLE QString dia(const QDateTime& fecha) const;
    Q_INVOKABLE QString diaYHora(const QDateTime& fecha) const;
    Q_INVOKABLE QString duracion(double segundos) const;
    Q_INVOKABLE QString reloj(double segundos) const;
    Q_INVOKABLE QString iniciales(const QString& titulo) const;

private:
    TextosQml() = default;
};

}  // namespace corro
