// The selection flags of every class_array_sel are one class_array<bool>; it is compiled once, here.
#include "tiles/container/class_array.h"

namespace vuvo {

template class class_array<bool, 1024>;

}  // namespace vuvo
