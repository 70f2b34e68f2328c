#pragma once

#include "CorroCore/ActaLista.h"

#include <QJsonObject>

namespace corro {

// One change the user made to a meeting's notes, kept as the copy it started from and the copy
// it made, so that it can be made again on notes the server changed meanwhile (also after a
// restart, read back from disk).
struct EdicionActa {
    ActaLista desde;
    ActaLista hasta;

    // `ahora` with what this change changed: a field it changed is taken from it, and in the lists
    // and the Markdown's lines only the elements it changed, and of an element the server changed
    // too only the fields this change changed (an action's tick, owner or text; a task line's box
    // or text); what the server changed elsewhere, and every field the change left alone, stay as
    // `ahora` has them.
    ActaLista sobre(ActaLista ahora) const;

    QJsonObject json() const;
    // Throws ErrorJson when `objeto` is not one.
    static EdicionActa deJson(const QJsonObject& objeto);

    bool operator==(const EdicionActa&) const = default;
};

}  // namespace corro
