// How many handles DosOpen has given out that DosClose has not closed yet.
#pragma once

#include <cstddef>

std::size_t os2_open_handle_count();
