// The camera half of the program on its own, for the start-up tests while
// the display half is not there to link the real program.
#include "core/camera_startup.h"

int main()
{
    return camera_startup();
}
