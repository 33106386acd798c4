// Bringing a form to the user: restored when minimised, raised above the other windows and activated.
#pragma once

namespace vuvo {

class TForm;

void BringToFront(TForm& form);

}  // namespace vuvo
