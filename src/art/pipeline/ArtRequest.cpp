// SPDX-License-Identifier: MIT
#include "art/pipeline/ArtRequest.h"
