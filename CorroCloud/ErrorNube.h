#pragma once

#include "CorroCore/Casos.h"
#include "CorroCore/MotivoFallo.h"

#include <QDateTime>
#include <QString>

#include <exception>
#include <optional>

namespace corro {

// The cases of ErrorNube, in declared order.
struct CasosErrorNube {
    // The server refused work because a cap is reached ("abiertas", "segundosReunion", ...).
    struct Tope {
        std::optional<QString> codigo;
        std::optional<QDateTime> reintentarEn;
        bool operator==(const Tope&) const = default;
    };
    // An operation refused for a reason given as a code ("faltan", "put_403", a conflict code).
    struct Rechazado {
        QString codigo;
        bool operator==(const Rechazado&) const = default;
    };
    // An e-mailed sign-in code was refused; "expired" for one past its time.
    struct CodigoMal {
        std::optional<QString> motivo;
        bool operator==(const CodigoMal&) const = default;
    };
    // The server failed or answered what the client cannot use; the code is never shown.
    struct Servidor {
        QString codigo;
        bool operator==(const Servidor&) const = default;
    };
    struct SinHacer { bool operator==(const SinHacer&) const = default; };
    struct SinRed { bool operator==(const SinRed&) const = default; };
    struct Licencia { bool operator==(const Licencia&) const = default; };
    struct SinEntrar { bool operator==(const SinEntrar&) const = default; };
    struct NoExiste { bool operator==(const NoExiste&) const = default; };
    struct Estado { bool operator==(const Estado&) const = default; };
    struct NoLista { bool operator==(const NoLista&) const = default; };
    struct Vacia { bool operator==(const Vacia&) const = default; };
    struct FaltaAudio { bool operator==(const FaltaAudio&) const = default; };
    struct Token { bool operator==(const Token&) const = default; };
    struct CuentaUnida { bool operator==(const CuentaUnida&) const = default; };
    struct Actualizar { bool operator==(const Actualizar&) const = default; };
    struct Cancelado { bool operator==(const Cancelado&) const = default; };
    struct CorreoDesechable { bool operator==(const CorreoDesechable&) const = default; };
};

// The one error of the server side: transport, HTTP answers, uploads and sign-in providers.
class ErrorNube
    : public std::exception,
      public CasosErrorNube,
      public Casos<CasosErrorNube::Tope, CasosErrorNube::Rechazado, CasosErrorNube::CodigoMal,
                   CasosErrorNube::Servidor, CasosErrorNube::SinHacer, CasosErrorNube::SinRed,
                   CasosErrorNube::Licencia, CasosErrorNube::SinEntrar, CasosErrorNube::NoExiste,
                   CasosErrorNube::Estado, CasosErrorNube::NoLista, CasosErrorNube::Vacia,
                   CasosErrorNube::FaltaAudio, CasosErrorNube::Token, CasosErrorNube::CuentaUnida,
                   CasosErrorNube::Actualizar, CasosErrorNube::Cancelado,
                   CasosErrorNube::CorreoDesechable> {
public:
    using Casos::Casos;

    // The text shown to the user, in the interface language.
    QString descripcion() const;
    // The reason a meeting failed with this error: sinRed stays sinRed, everything else is the
    // server failing with descripcion().
    MotivoFallo motivo() const;
    // The reason of any failure: a request that got no answer (ErrorTransporte) is sinRed; none
    // when it is neither a server nor a network failure and the caller classifies it itself.
    static std::optional<MotivoFallo> motivoDe(std::exception_ptr fallo);

    // The case's name and code, for logs.
    const char* what() const noexcept override;

    bool operator==(const ErrorNube& otro) const { return caso() == otro.caso(); }
};

}  // namespace corro
