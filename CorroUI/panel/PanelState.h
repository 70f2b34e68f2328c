#pragma once

#include <QObject>
#include <QPointF>

namespace corro {

// What the floating window's views draw from: orb or panel, whether the panel is open, the
// unit point it grows from (y from the top) and whether the orb is being dragged. Every field
// signals only when it really changes. Main thread only.
class PanelState : public QObject {
    Q_OBJECT
    Q_PROPERTY(Mode mode READ mode NOTIFY modeChanged)
    Q_PROPERTY(bool isOpen READ isOpen NOTIFY isOpenChanged)
    Q_PROPERTY(QPointF anchor READ anchor NOTIFY anchorChanged)
    Q_PROPERTY(bool isDragging READ isDragging NOTIFY isDraggingChanged)

public:
    enum class Mode { collapsed, expanded };
    Q_ENUM(Mode)

    using QObject::QObject;

    Mode mode() const { return mode_; }
    bool isOpen() const { return isOpen_; }
    QPointF anchor() const { return anchor_; }
    bool isDragging() const { return isDragging_; }

    void setMode(Mode mode);
    void setIsOpen(bool abierto);
    void setAnchor(QPointF anchor);
    void setIsDragging(bool arrastrando);

Q_SIGNALS:
    void modeChanged();
    void isOpenChanged();
    void anchorChanged();
    void isDraggingChanged();

private:
    Mode mode_ = Mode::collapsed;
    bool isOpen_ = false;
    QPointF anchor_{0.5, 0.5};
    bool isDragging_ = false;
};

}  // namespace corro
