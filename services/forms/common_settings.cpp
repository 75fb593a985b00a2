/*
 * Checks that raise on a bad value, so a setter must call them before it stores anything.
 */
#include "services/forms/common_settings.h"

#include "services/dos/runtime_error.h"

namespace krx::forms {

void checkColour(int colour) {
    if (colour < 0 || colour > 15) dos::raise(dos::ErrorNumber::InvalidPropertyValue);
}

// Zero passes, and top and left are not checked, so they may be negative.
void checkGeometry(const Rect& geometry) {
    if (geometry.height < 0 || geometry.width < 0) dos::raise(dos::ErrorNumber::InvalidPropertyValue);
}

}  // namespace krx::forms
