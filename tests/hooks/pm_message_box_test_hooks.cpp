// Test hooks for message boxes: answer each at once and keep what it showed.
#include <mutex>

#include "platform/pm/pm_seams.h"
#include "tests/hooks/pm_test_hooks.h"

namespace {

std::mutex boxes_lock;
std::vector<pm_test::MessageBoxRecord> boxes;

ULONG answer_at_once(PCSZ text, PCSZ caption, ULONG style)
{
    std::lock_guard lock(boxes_lock);
    boxes.push_back({text != nullptr ? text : "", caption != nullptr ? caption : "", style});
    return MBID_OK;
}

}  // namespace

namespace pm_test {

void answer_message_boxes(bool on)
{
    pm_host::message_box_answer.store(on ? answer_at_once : nullptr, std::memory_order_release);
}

std::vector<MessageBoxRecord> message_boxes()
{
    std::lock_guard lock(boxes_lock);
    return boxes;
}

void clear_message_boxes()
{
    std::lock_guard lock(boxes_lock);
    boxes.clear();
}

}  // namespace pm_test
