#include "toolkit/trackbar.h"

#include <QSlider>

#include <algorithm>

#include "toolkit/qt/control_impl.h"

namespace vuvo {

namespace {

QSlider* SliderOf(const TTrackBar& bar) { return static_cast<QSlider*>(WidgetOf(bar)); }

}  // namespace

TTrackBar::TTrackBar(TComponent* owner) : TWinControl(owner) {
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setRange(0, 10);
    slider->setTickInterval(1);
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
    if (QSlider* s = SliderOf(*this)) s->setMinimum(min);
}

void TTrackBar::SetMax(int max) {
    if (QSlider* s = SliderOf(*this)) s->setMaximum(max);
}

void TTrackBar::SetPosition(int position) {
    if (QSlider* s = SliderOf(*this)) s->setValue(position);
}

int TTrackBar::Frequency() const { return SliderOf(*this) ? SliderOf(*this)->tickInterval() : 1; }

void TTrackBar::SetFrequency(int frequency) {
    if (QSlider* s = SliderOf(*this)) s->setTickInterval(std::max(frequency, 1));
}

}  // namespace vuvo
