// The Qt file dialog behind TOpenDialog and TSaveDialog (toolkit/dialogs.h): Qt's own dialog, not the
// desktop's, so filters, index and options behave alike everywhere. Each filter entry becomes the name
// filter "description (patterns)" with the patterns made blind to case, shown without the pattern part.
#pragma once

#include <QStringList>

#include "toolkit/dialogs.h"

namespace vuvo {

// The Qt name filters of the entries, in order.
QStringList QtNameFilters(const std::vector<TFileFilter>& filters);

class QtDialogServiceImpl : public DialogService {
public:
    TFileDialogAnswer RunFileDialog(const TFileDialogRequest& request) override;
};

}  // namespace vuvo
