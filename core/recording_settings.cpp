#include "core/recording_settings.h"

recording_settings recording;
