/*
 * Puts a track bar on top of a QSlider, which holds the range, position and steps, so the methods
 * here read and write the slider directly. Keys handled by TrackBarSlider and calls to the setters
 * both reach OnChange through the slider's valueChanged signal.
 */
#include "toolkit/trackbar.h"

#include <QKeyEvent>
#include <QSlider>

#include <algorithm>

#include "toolkit/qt/control_impl.h"

namespace vuvo {

namespace {

// Qt's slider steps up with Up and Page Up; a Windows track bar steps down with them.
class TrackBarSlider : public QSlider {
public:
    TrackBarSlider() : QSlider(Qt::Horizontal) {}

protected:
    void keyPressEvent(QKeyEvent* event) override {
        SliderAction action = SliderNoAction;
        switch (event->key()) {
            case Qt::Key_Left:
            case Qt::Key_Up: action = SliderSingleStepSub; break;
            case Qt::Key_Right:
            case Qt::Key_Down: action = SliderSingleStepAdd; break;
            case Qt::Key_PageUp: action = SliderPageStepSub; break;
            case Qt::Key_PageDown: action = SliderPageStepAdd; break;
            case Qt::Key_Home: action = SliderToMinimum; break;
            case Qt::Key_End: action = SliderToMaximum; break;
            // Other keys keep Qt's handling; the return skips the action below, which is still
            // unset.
            default: QSlider::keyPressEvent(event); return;
        }
        triggerAction(action);
        // An accepted key is not passed on to the parent widget.
        event->accept();
    }
};

QSlider* SliderOf(const TTrackBar& bar) { return static_cast<QSlider*>(WidgetOf(bar)); }

}  // namespace

TTrackBar::TTrackBar(TComponent* owner) : TWinControl(owner) {
    auto* slider = new TrackBarSlider;
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setRange(0, 10);
    slider->setTickInterval(1);
    slider->setSingleStep(1);
    slider->setPageStep(2);
    BindWidget(*this, slider);
    slider->resize(150, 45);
    QObject::connect(slider, &QSlider::valueChanged, slider, [this](int) {
        if (OnChange) OnChange(this);
    });
}

int TTrackBar::Min() const { return SliderOf(*this) ? SliderOf(*this)->minimum() : 0; }
int TTrackBar::Max() const { return SliderOf(*this) ? SliderOf(*this)->maximum() : 0; }
int TTrackBar::Position() const { return SliderOf(*this) ? SliderOf(*this)->value() : 0; }

// Qt keeps the value inside the range and signals a change of it, as the VCL does.
void TTrackBar::SetMin(int min) {
    // Qt raises the maximum too when the new minimum passes it: on 0 to 10, SetMin(15) gives 15 to
    // 15 and moves the position to 15.
    if (QSlider* s = SliderOf(*this)) s->setMinimum(min);
}

void TTrackBar::SetMax(int max) {
    if (QSlider* s = SliderOf(*this)) s->setMaximum(max);
}

void TTrackBar::SetPosition(int position) {
    // The value is clamped to the range of the moment, so the range goes first: SetPosition(50) on
    // 0 to 10 stores 10, and a later SetMax(100) leaves it there.
    if (QSlider* s = SliderOf(*this)) s->setValue(position);
}

int TTrackBar::Frequency() const { return SliderOf(*this) ? SliderOf(*this)->tickInterval() : 1; }

void TTrackBar::SetFrequency(int frequency) {
    // Qt reads a tick interval of 0 as a request to choose one itself; the floor of 1 keeps that
    // out.
    if (QSlider* s = SliderOf(*this)) s->setTickInterval(std::max(frequency, 1));
}

int TTrackBar::LineSize() const { return SliderOf(*this) ? SliderOf(*this)->singleStep() : 1; }

void TTrackBar::SetLineSize(int size) {
    if (QSlider* s = SliderOf(*this)) s->setSingleStep(std::max(size, 1));
}

int TTrackBar::PageSize() const { return SliderOf(*this) ? SliderOf(*this)->pageStep() : 2; }

void TTrackBar::SetPageSize(int size) {
    if (QSlider* s = SliderOf(*this)) s->setPageStep(std::max(size, 1));
}

}  // namespace vuvo
