#include "CorroCore/json/FormasJson.h"

#include "CorroCore/json/FechaISO.h"
#include "CorroCore/json/Primitivas.h"

#include <QJsonArray>

namespace corro {

namespace {

template <class... F>
struct Sobrecarga : F... {
    using F::operator()...;
};
template <class... F>
Sobrecarga(F...) -> Sobrecarga<F...>;

// Text-valued enumerations read strictly: letter case and all.
template <class E>
E enumDesdeJson(const QJsonValue& valor) {
    const QString t = json::texto(valor);
    if (const auto leido = desdeTexto<E>(t)) return *leido;
    throw ErrorJson(QStringLiteral("Cannot initialize from invalid String value ") + t);
}

QJsonObject conCero(const QJsonValue& valor) {
    return QJsonObject{{QStringLiteral("_0"), valor}};
}

const QString cero = QStringLiteral("_0");
const QString cortada = QStringLiteral("cortada");

const QStringList& casosMotivo() {
    static const QStringList casos{QStringLiteral("sinRed"), QStringLiteral("pistaMuda"),
                                   QStringLiteral("sinPermiso"), QStringLiteral("servidor"),
                                   QStringLiteral("rescatada")};
    return casos;
}

QStringList casosFase() {
    QStringList casos;
    for (const auto tipo : todos<FaseReunion::Tipo>()) casos.append(texto(tipo));
    return casos;
}

}  // namespace

QJsonValue aJson(Pista p) { return texto(p); }
QJsonValue aJson(Permiso p) { return texto(p); }
QJsonValue aJson(PasoProcesado p) { return texto(p); }
QJsonValue aJson(IAConectable ia) { return texto(ia); }
QJsonValue aJson(Atribucion::Metodo m) { return texto(m); }

template <>
Pista desdeJson<Pista>(const QJsonValue& v) { return enumDesdeJson<Pista>(v); }
template <>
Permiso desdeJson<Permiso>(const QJsonValue& v) { return enumDesdeJson<Permiso>(v); }
template <>
PasoProcesado desdeJson<PasoProcesado>(const QJsonValue& v) { return enumDesdeJson<PasoProcesado>(v); }
template <>
IAConectable desdeJson<IAConectable>(const QJsonValue& v) { return enumDesdeJson<IAConectable>(v); }
template <>
Atribucion::Metodo desdeJson<Atribucion::Metodo>(const QJsonValue& v) {
    return enumDesdeJson<Atribucion::Metodo>(v);
}

QJsonObject aJson(const MotivoFallo& m) {
    const QString& nombre = casosMotivo().at(qsizetype(m.indice()));
    return json::enCaso(nombre, m.visitar(Sobrecarga{
        [](const MotivoFallo::SinRed&) { return QJsonObject(); },
        [](const MotivoFallo::PistaMuda& c) { return conCero(aJson(c.pista)); },
        [](const MotivoFallo::SinPermiso& c) { return conCero(aJson(c.permiso)); },
        [](const MotivoFallo::Servidor& c) { return conCero(c.texto); },
        [](const MotivoFallo::Rescatada& c) { return QJsonObject{{cortada, c.cortada}}; },
    }));
}

template <>
MotivoFallo desdeJson<MotivoFallo>(const QJsonValue& valor) {
    const auto [nombre, contenido] = json::casoUnico(valor, casosMotivo());
    switch (casosMotivo().indexOf(nombre)) {
    case 0: return MotivoFallo::SinRed{};
    case 1: return MotivoFallo::PistaMuda{desdeJson<Pista>(json::requerido(contenido, cero))};
    case 2: return MotivoFallo::SinPermiso{desdeJson<Permiso>(json::requerido(contenido, cero))};
    case 3: return MotivoFallo::Servidor{json::texto(json::requerido(contenido, cero))};
    default: return MotivoFallo::Rescatada{json::logico(json::requerido(contenido, cortada))};
    }
}

QJsonObject aJson(const FaseReunion& f) {
    const auto* fallida = f.como<FaseReunion::Fallida>();
    return json::enCaso(texto(f.tipo()), fallida ? conCero(aJson(fallida->motivo)) : QJsonObject());
}

template <>
FaseReunion desdeJson<FaseReunion>(const QJsonValue& valor) {
    static const QStringList casos = casosFase();
    const auto [nombre, contenido] = json::casoUnico(valor, casos);
    if (auto fase = FaseReunion::sinMotivo(*desdeTexto<FaseReunion::Tipo>(nombre))) return *fase;
    return FaseReunion::Fallida{desdeJson<MotivoFallo>(json::requerido(contenido, cero))};
}

QJsonObject aJson(const Trozo& t) {
    return QJsonObject{
        {QStringLiteral("reunion"), json::textoUuid(t.reunion)},
        {QStringLiteral("pista"), aJson(t.pista)},
        {QStringLiteral("indice"), t.indice},
        {QStringLiteral("archivo"), json::textoUrl(t.archivo)},
        {QStringLiteral("segundos"), t.segundos},
        {QStringLiteral("subido"), t.subido},
    };
}

template <>
Trozo desdeJson<Trozo>(const QJsonValue& valor) {
    const QJsonObject o = json::objeto(valor);
    auto clave = [&](const char* nombre) { return json::requerido(o, QLatin1String(nombre)); };
    return Trozo{
        json::uuid(clave("reunion")),
        desdeJson<Pista>(clave("pista")),
        json::entero(clave("indice")),
        json::url(clave("archivo")),
        json::numero(clave("segundos")),
        json::logico(clave("subido")),
    };
}

QJsonObject aJson(const Reunion& r) {
    QJsonArray trozos;
    for (const Trozo& t : r.trozos()) trozos.append(aJson(t));
    return QJsonObject{
        {QStringLiteral("id"), json::textoUuid(r.id())},
        {QStringLiteral("titulo"), r.titulo},
        {QStringLiteral("inicio"), json::segundosDesde2001(r.inicio)},
        {QStringLiteral("duracion"), r.duracion},
        {QStringLiteral("fase"), aJson(r.fase())},
        {QStringLiteral("trozos"), trozos},
        {QStringLiteral("borrarAudio"), r.borrarAudio},
    };
}

template <>
Reunion desdeJson<Reunion>(const QJsonValue& valor) {
    const QJsonObject o = json::objeto(valor);
    auto clave = [&](const char* nombre) { return json::requerido(o, QLatin1String(nombre)); };
    QList<Trozo> trozos;
    for (const QJsonValue& t : json::lista(clave("trozos"))) trozos.append(desdeJson<Trozo>(t));
    return Reunion(json::uuid(clave("id")), json::texto(clave("titulo")),
                   json::fecha2001(clave("inicio")), json::numero(clave("duracion")),
                   desdeJson<FaseReunion>(clave("fase")), std::move(trozos),
                   json::logico(clave("borrarAudio")));
}

// Forms on the wire.

QJsonObject aJson(const Usuario& u) {
    QJsonObject o{{QStringLiteral("id"), u.id}, {QStringLiteral("correo"), u.correo}};
    if (u.nombre) o.insert(QStringLiteral("nombre"), *u.nombre);
    return o;
}

template <>
Usuario desdeJson<Usuario>(const QJsonValue& valor) {
    const QJsonObject o = json::objeto(valor);
    auto clave = [&](const char* nombre) { return json::requerido(o, QLatin1String(nombre)); };
    return Usuario{json::texto(clave("id")), json::texto(clave("correo")),
                   json::textoOpcional(o, QStringLiteral("nombre"))};
}

QJsonObject aJson(const AccionActa& a) {
    QJsonObject o{{QStringLiteral("texto"), a.texto}, {QStringLiteral("hecha"), a.hecha}};
    if (a.responsable) o.insert(QStringLiteral("responsable"), *a.responsable);
    return o;
}

template <>
AccionActa desdeJson<AccionActa>(const QJsonValue& valor) {
    const QJsonObject o = json::objeto(valor);
    auto clave = [&](const char* nombre) { return json::requerido(o, QLatin1String(nombre)); };
    return AccionActa{json::texto(clave("texto")),
                      json::textoOpcional(o, QStringLiteral("responsable")),
                      json::logico(clave("hecha"))};
}

QJsonObject aJson(const ActaLista& a) {
    QJsonArray acciones;
    for (const AccionActa& accion : a.acciones) acciones.append(aJson(accion));
    return QJsonObject{
        {QStringLiteral("id"), json::textoUuid(a.id)},
        {QStringLiteral("titulo"), a.titulo},
        {QStringLiteral("fecha"), json::textoFechaISO(a.fecha)},
        {QStringLiteral("resumen"), a.resumen},
        {QStringLiteral("decisiones"), QJsonArray::fromStringList(a.decisiones)},
        {QStringLiteral("acciones"), acciones},
        {QStringLiteral("preguntas"), QJsonArray::fromStringList(a.preguntas)},
        {QStringLiteral("markdown"), a.markdown},
    };
}

template <>
ActaLista desdeJson<ActaLista>(const QJsonValue& valor) {
    const QJsonObject o = json::objeto(valor);
    auto clave = [&](const char* nombre) { return json::requerido(o, QLatin1String(nombre)); };
    QList<AccionActa> acciones;
    for (const QJsonValue& a : json::lista(clave("acciones"))) acciones.append(desdeJson<AccionActa>(a));
    return ActaLista{
        json::uuid(clave("id")),
        json::texto(clave("titulo")),
        json::leerFechaISO(clave("fecha")),
        json::texto(clave("resumen")),
        json::textos(clave("decisiones")),
        std::move(acciones),
        json::textos(clave("preguntas")),
        json::texto(clave("markdown")),
    };
}

}  // namespace corro
