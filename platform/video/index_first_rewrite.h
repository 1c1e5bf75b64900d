// A finished fragmented mp4 rewritten as a plain one with its index (the
// moov) at the front: common players show no duration in a fragmented file
// and cannot seek in it. The plain file is written beside it under a free
// name, goes to the disk, takes the fragmented file's permissions and then
// replaces it in one rename, so the name always holds a whole file.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/video/fault_reason.h"

namespace video_host {

// fragmented: a descriptor of the file `name`, open for reading. The
// rewrite gives up at *deadline_ns on the steady clock (which another
// thread may bring forward). False with the reason when it failed or gave
// up; the fragmented file is then as it was.
bool rewrite_with_index_first(int fragmented, const char* name, const std::atomic<std::int64_t>* deadline_ns,
                              FaultReason* reason);

}  // namespace video_host
