// Regions: sets of rectangles in window coordinates (GpiCreateRegion and
// friends), and the presentation spaces they are made on.
#pragma once

#include <vector>

#include "platform/pm/pmwin.h"

namespace pm_host {

// Replaces the rectangles of the region; false for an unknown region.
bool set_region_rects(HRGN hrgn, const std::vector<RECTL>& rects);

// The rectangles in the order PM delivers them in that direction; for
// RECTDIR_LFRT_TOPBOT: top row first, left to right within a row.
std::vector<RECTL> ordered_rects(std::vector<RECTL> rects, ULONG direction);

}  // namespace pm_host
