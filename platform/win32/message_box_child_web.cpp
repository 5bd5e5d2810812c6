// In the browser a box is a dialog of the page: there is no process to tie.
#include "win32/message_box_child.h"

namespace platform {

BoxChildDiesWithShow::BoxChildDiesWithShow() = default;
BoxChildDiesWithShow::~BoxChildDiesWithShow() = default;

}  // namespace platform
