#pragma once

#include <QString>

namespace corro {

// Whether one screen sample is kept as a screenshot, and why (the reason goes to diagnostics
// and tests, never to the user).
class DecisionCaptura {
public:
    static DecisionCaptura capturar(QString motivo) { return {true, std::move(motivo)}; }
    static DecisionCaptura esperar(QString motivo) { return {false, std::move(motivo)}; }

    bool esCapturar() const { return capturar_; }
    const QString& motivo() const { return motivo_; }

    bool operator==(const DecisionCaptura&) const = default;

private:
    DecisionCaptura(bool capturar, QString motivo) : capturar_(capturar), motivo_(std::move(motivo)) {}

    bool capturar_;
    QString motivo_;
};

}  // namespace corro
