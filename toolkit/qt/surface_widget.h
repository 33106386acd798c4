// The widget of a control that presents a TSurface (forms, paint boxes): each paint runs the control's
// paint handler, then shows the surface over the damaged area, alpha ignored. The surface exists from the
// first time something asks for it and follows the widget's size.
#pragma once

#include <QWidget>

#include <functional>
#include <memory>

#include "toolkit/surface.h"

namespace vuvo {

class SurfaceWidget : public QWidget {
public:
    explicit SurfaceWidget(QWidget* parent = nullptr) : QWidget(parent) {}

    TSurface& Surface();
    bool HasSurface() const { return surface_ != nullptr; }
    bool InPaint() const { return inPaint_; }

    std::function<void()> onPaint;
    std::function<void()> onResize;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::unique_ptr<TSurface> surface_;
    bool inPaint_ = false;
};

}  // namespace vuvo
