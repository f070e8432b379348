#pragma once
// The time scale's header and grid are drawn by CCalendar::DrawScale and
// CCalendar::DrawGridLines (model/Calendar.h), defined in the view kit because
// they need a device context. Both start their walk at the first unit the
// clip box shows and carry the label state of the units before it, so a
// paint costs what it shows, not what lies to its left.

namespace CalendarDrawing {

// When set, the header and grid walk every unit from the scale origin, as a
// plain walk would; what they draw must be the same either way. For tests.
void SetWalkFromOrigin(bool bFromOrigin);

} // namespace CalendarDrawing
