/*
 * Stores regions as plain lists of rectangles behind handles and delivers them clipped, sorted and
 * in portions. Empty rectangles are dropped on the way in, and again after clipping. Overlapping
 * ones are neither merged nor split. The Gpi calls also demand a live presentation space, but a
 * region is not tied to the one it was created on.
 */
#include "platform/pm/regions.h"

#include <algorithm>
#include <memory>

#include "platform/base/handle_table.h"
#include "platform/pm/presentation_space.h"

namespace pm_host {
namespace {

struct Region {
    std::vector<RECTL> rects;
};

platform_base::HandleTable<Region>& region_table()
{
    static platform_base::HandleTable<Region> table;
    return table;
}

bool is_empty(const RECTL& r)
{
    // Right and top are exclusive, so equal edges already mean empty; inverted edges count as
    // empty too.
    return r.xRight <= r.xLeft || r.yTop <= r.yBottom;
}

RECTL intersect(const RECTL& a, const RECTL& b)
{
    // Rectangles that do not meet give inverted edges: x ranges 0..10 and 20..30 yield xLeft 20,
    // xRight 10. Callers must test the result with is_empty.
    return {std::max(a.xLeft, b.xLeft), std::max(a.yBottom, b.yBottom), std::min(a.xRight, b.xRight),
            std::min(a.yTop, b.yTop)};
}

// ircStart counts from 1, as in PM; 0 also means the first rectangle.
std::size_t first_index(ULONG irc_start)
{
    return irc_start == 0 ? 0 : irc_start - 1;
}

}  // namespace

bool set_region_rects(HRGN hrgn, const std::vector<RECTL>& rects)
{
    Region* region = region_table().find(hrgn);
    if (region == nullptr)
        return false;
    region->rects.clear();
    for (const RECTL& r : rects) {
        if (!is_empty(r))
            region->rects.push_back(r);
    }
    return true;
}

std::vector<RECTL> ordered_rects(std::vector<RECTL> rects, ULONG direction)
{
    const bool top_first = direction == RECTDIR_LFRT_TOPBOT || direction == RECTDIR_RTLF_TOPBOT;
    const bool left_first = direction == RECTDIR_LFRT_TOPBOT || direction == RECTDIR_LFRT_BOTTOP;
    // A row is the set of rectangles with the same yTop; xLeft decides within it. A direction that
    // is none of the RECTDIR_* values sorts like RECTDIR_RTLF_BOTTOP.
    std::stable_sort(rects.begin(), rects.end(), [=](const RECTL& a, const RECTL& b) {
        if (a.yTop != b.yTop)
            return top_first ? a.yTop > b.yTop : a.yTop < b.yTop;
        return left_first ? a.xLeft < b.xLeft : a.xLeft > b.xLeft;
    });
    return rects;
}

}  // namespace pm_host

using namespace pm_host;

HRGN GpiCreateRegion(HPS hps, LONG lCount, PRECTL arclRectangles)
{
    // A count of 0 is valid, even with a null array, and makes an empty region.
    if (!presentation_space_exists(hps) || lCount < 0 || (lCount > 0 && arclRectangles == nullptr))
        return NULLHANDLE;
    auto region = std::make_unique<Region>();
    for (LONG i = 0; i < lCount; ++i) {
        if (!is_empty(arclRectangles[i]))
            region->rects.push_back(arclRectangles[i]);
    }
    return region_table().add(std::move(region));
}

BOOL GpiQueryRegionRects(HPS hps, HRGN hrgn, PRECTL prclBound, PRGNRECT prgnrcControl, PRECTL prclRect)
{
    const Region* region = region_table().find(hrgn);
    if (!presentation_space_exists(hps) || region == nullptr || prgnrcControl == nullptr)
        return FALSE;
    std::vector<RECTL> rects;
    for (const RECTL& r : region->rects) {
        const RECTL part = prclBound != nullptr ? intersect(r, *prclBound) : r;
        if (!is_empty(part))
            rects.push_back(part);
    }
    // Sorting comes before the start index is applied, so successive calls with the same bound and
    // direction page through one consistent sequence.
    rects = ordered_rects(std::move(rects), prgnrcControl->ulDirection);

    // No room: the count of rectangles the region has from the start on.
    const std::size_t start = std::min(first_index(prgnrcControl->ircStart), rects.size());
    const std::size_t available = rects.size() - start;
    // A crc of 0 only asks for the count, so prclRect may be null here.
    if (prgnrcControl->crc == 0) {
        prgnrcControl->crcReturned = static_cast<ULONG>(available);
        return TRUE;
    }
    if (prclRect == nullptr)
        return FALSE;
    // With 5 rectangles, ircStart 3 and crc 2, start is 2 and available 3, so the third and fourth
    // are copied and crcReturned is 2. A start past the end copies nothing and still returns TRUE.
    const std::size_t n = std::min<std::size_t>(available, prgnrcControl->crc);
    std::copy_n(rects.begin() + static_cast<std::ptrdiff_t>(start), n, prclRect);
    prgnrcControl->crcReturned = static_cast<ULONG>(n);
    return TRUE;
}

BOOL GpiDestroyRegion(HPS hps, HRGN hrgn)
{
    if (!presentation_space_exists(hps))
        return FALSE;
    return region_table().remove(hrgn) ? TRUE : FALSE;
}
