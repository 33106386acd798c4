// The widget of a control that presents pixels (forms, paint boxes): each paint runs the control's paint
// handler, then shows the control's surface, a CImageViewWin32, over the damaged area, alpha ignored. The
// surface exists from the first time something asks for it and follows the widget's size, keeping the
// pixels both sizes share (new ones are 0).
#pragma once

#include <QWidget>

#include <functional>
#include <memory>

#include "core/image/image_view.h"

namespace vuvo {

class SurfaceWidget : public QWidget {
public:
    explicit SurfaceWidget(QWidget* parent = nullptr) : QWidget(parent) {}

    CImageViewWin32& Surface();
    bool HasSurface() const { return surface_ != nullptr; }
    bool InPaint() const { return inPaint_; }

    std::function<void()> onPaint;
    std::function<void()> onResize;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FitSurface();

    std::unique_ptr<CImageViewWin32> surface_;
    bool inPaint_ = false;
};

}  // namespace vuvo
