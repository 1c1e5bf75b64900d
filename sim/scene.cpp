// Picks the scene a frame is rendered from.
#include "sim/scene.h"

namespace sim {

void render_scene(Scene scene, const FrameRequest& frame, const PictureSettings& settings,
                  std::uint64_t seed, std::uint8_t* grey)
{
    if (scene == Scene::ramp)
        render_ramp(frame, grey);
    else
        render_live(frame, settings, seed, grey);
}

}  // namespace sim
