#pragma once

#include "CorroCore/ActaLista.h"
#include "CorroCore/ConexionIA.h"
#include "CorroCore/FaseReunion.h"
#include "CorroCore/MaterialCerebro.h"
#include "CorroCore/MotivoFallo.h"
#include "CorroCore/Permiso.h"
#include "CorroCore/Pista.h"
#include "CorroCore/ProgresoProcesado.h"
#include "CorroCore/Reunion.h"
#include "CorroCore/Trozo.h"
#include "CorroCore/Usuario.h"
#include "CorroCore/json/ErrorJson.h"

#include <QJsonObject>
#include <QJsonValue>

namespace corro {

// The JSON forms of the domain values. Writing never fails; reading returns a new value or
// throws ErrorJson (a missing key, a wrong kind of value, an unknown case or text, a bad UUID,
// URL or date). Unknown keys are ignored.
template <class T>
T desdeJson(const QJsonValue& valor);

// Text-valued enumerations: their text.
QJsonValue aJson(Pista p);
QJsonValue aJson(Permiso p);
QJsonValue aJson(PasoProcesado p);
QJsonValue aJson(IAConectable ia);
QJsonValue aJson(Atribucion::Metodo m);
template <> Pista desdeJson<Pista>(const QJsonValue&);
template <> Permiso desdeJson<Permiso>(const QJsonValue&);
template <> PasoProcesado desdeJson<PasoProcesado>(const QJsonValue&);
template <> IAConectable desdeJson<IAConectable>(const QJsonValue&);
template <> Atribucion::Metodo desdeJson<Atribucion::Metodo>(const QJsonValue&);

// Enumerations with cases: {"<case>": {}} / {"<case>": {"_0": …}} / {"rescatada": {"cortada": …}}.
QJsonObject aJson(const MotivoFallo& m);
QJsonObject aJson(const FaseReunion& f);
template <> MotivoFallo desdeJson<MotivoFallo>(const QJsonValue&);
template <> FaseReunion desdeJson<FaseReunion>(const QJsonValue&);

// Records kept by the program itself (dates as seconds since 2001).
QJsonObject aJson(const Trozo& t);
QJsonObject aJson(const Reunion& r);
template <> Trozo desdeJson<Trozo>(const QJsonValue&);
template <> Reunion desdeJson<Reunion>(const QJsonValue&);

// Forms on the wire ("nombre"/"responsable" left out when none; ActaLista.fecha as ISO 8601).
QJsonObject aJson(const Usuario& u);
QJsonObject aJson(const AccionActa& a);
QJsonObject aJson(const ActaLista& a);
template <> Usuario desdeJson<Usuario>(const QJsonValue&);
template <> AccionActa desdeJson<AccionActa>(const QJsonValue&);
template <> ActaLista desdeJson<ActaLista>(const QJsonValue&);

}  // namespace corro
